// tolvex: exports the packages named in a YAML configuration file with
// "vcpkg export --zip".

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "config/read_export_settings.h"
#include "config/write_default_config.h"
#include "console.h"
#include "export/run_export.h"
#include "mode.h"

namespace {

const char* const kUsageLines[] = {
    "Usage command as listed below:",
    "tolvex --help",
    "tolvex -c <config-file-path>",
};

// The template is written even when the usage text could not be: it is
// what the run is for, and the failed write is still reported.
int run_usage() {
  int status = 0;
  for (const char* line : kUsageLines) {
    if (!print_line(line)) {
      status = 1;
      break;
    }
  }

  int error = write_default_config();
  if (error == EEXIST) {
    report(std::string(kDefaultConfigFileName) +
           " already exists; it was kept as it is");
  } else if (error != 0) {
    report(std::string("cannot write ") + kDefaultConfigFileName + ": " +
           std::strerror(error));
    status = 1;
  }
  return status;
}

int run_export_mode(const std::string& config_file_path) {
  SettingsResult read = try_read_export_settings(config_file_path);
  if (!read.ok) {
    report(config_file_path + ": " + read.error);
    return 1;
  }
  return run_export(read.settings);
}

int run(int argc, char** argv) {
  prepare_standard_streams();
  switch (select_mode(argc, argv)) {
    case Mode::kUsage:
      return run_usage();
    case Mode::kExport:
      return run_export_mode(argv[2]);
    case Mode::kNothing:
      break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing may escape as an exception: that would abort with a core dump
  // instead of a message and an honest status.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unexpected error");
  }
  return 1;
}
