// tolvex: exports the packages named in a YAML configuration file with
// "vcpkg export".

#include <exception>
#include <string>
#include <vector>

#include "config/read_export_settings.h"
#include "config/write_default_config.h"
#include "console.h"
#include "exit_status.h"
#include "export/run_export.h"
#include "mode.h"
#ifdef _WIN32
#include "windows_text.h"
#endif

namespace {

const char* const kUsageLines[] = {
    "Usage command as listed below:",
    "tolvex --help",
    "tolvex -c <config-file-path>",
};

// The template is written even when the usage text could not be: it is
// what the run is for, and the failed write is still reported.
int run_usage() {
  int status = kExitSuccess;
  for (const char* line : kUsageLines) {
    if (!print_line(line)) {
      status = kExitFailure;
      break;
    }
  }

  bool existed = false;
  std::string error = write_default_config(&existed);
  if (existed) {
    report(std::string(kDefaultConfigFileName) +
           " already exists; it was kept as it is");
  } else if (!error.empty()) {
    report(std::string("cannot write ") + kDefaultConfigFileName + ": " +
           error);
    status = kExitFailure;
  }
  return status;
}

int run_export_mode(const std::string& config_file_path) {
  SettingsResult read = read_export_settings(config_file_path);
  if (!read.ok) {
    report(config_error_text(config_file_path, read.error));
    return kExitFailure;
  }
  for (const Diagnostic& warning : read.warnings)
    report(config_warning_text(config_file_path, warning));
  return run_export(read.settings);
}

int run(int argc, char** argv) {
  prepare_standard_streams();
  switch (select_mode(argc, argv)) {
    case Mode::kUsage:
      return run_usage();
    case Mode::kExport:
      return run_export_mode(argv[2]);
    case Mode::kUnrecognized:
      // Still status 0, which scripts may rely on; but a mistyped option
      // should not pass unnoticed.
      report(unrecognized_arguments_text(argc, argv));
      break;
  }
  return kExitSuccess;
}

// Nothing may escape as an exception: that would abort with a core dump
// instead of a message and an honest status.
int guarded_run(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unexpected error");
  }
  return kExitFailure;
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16, turned into the UTF-8
// the rest of the program works in: a configuration path outside the
// legacy code page arrives intact on every Windows version.
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(to_utf8(wide_argv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  return guarded_run(argc, argv.data());
}
#else
int main(int argc, char** argv) {
  return guarded_run(argc, argv);
}
#endif
