// tolvex: exports the packages named in a YAML configuration file with
// "vcpkg export".

#include <exception>
#include <string>

#include "config/read_export_settings.h"
#include "config/write_default_config.h"
#include "console.h"
#include "exit_status.h"
#include "export/run_export.h"
#include "main.h"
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

int run_version() {
  return print_line("tolvex " TOLVEX_VERSION) ? kExitSuccess : kExitFailure;
}

// How messages name a configuration read from standard input.
const char kStandardInputName[] = "<stdin>";

int run_export_mode(const Invocation& invocation) {
  std::string config_name = invocation.config_file_path;
  ReadOptions options;
  options.triplets = invocation.triplets;
  options.only_binary_caching = invocation.only_binary_caching;
  options.strict = invocation.strict;
  SettingsResult read;
  if (invocation.config_from_standard_input) {
    // A user at a terminal would be waited on with no prompt, which is
    // never what "-c -" in a script or CI job meant.
    if (standard_input_is_terminal()) {
      report("-c - reads the configuration from standard input, which is "
             "a terminal");
      return kExitFailure;
    }
    config_name = kStandardInputName;
    read = read_export_settings_from_standard_input(options);
  } else {
    read = read_export_settings(config_name, options);
  }
  if (!read.ok) {
    report(config_error_text(config_name, read.error));
    return kExitFailure;
  }
  report_each(read.warnings.size(), [&](size_t i) {
    return config_warning_text(config_name, read.warnings[i]);
  });
  // A CI job that asked for strictness fails where another would go on:
  // nothing it did not mean runs.
  if (invocation.strict && !read.warnings.empty())
    return kExitFailure;
  return run_export(read.settings, invocation.dry_run, invocation.strict,
                    invocation.only_binary_caching);
}

int run(int argc, char** argv) {
  prepare_standard_streams();
  Invocation invocation = select_mode(argc, argv);
  switch (invocation.mode) {
    case Mode::kUsage:
      return run_usage();
    case Mode::kVersion:
      return run_version();
    case Mode::kExport:
      return run_export_mode(invocation);
    case Mode::kUnrecognized:
      // Still status 0 unless --strict asks otherwise, which scripts may
      // rely on; but a mistyped option should not pass unnoticed.
      report(invocation.problem);
      return invocation.strict ? kExitFailure : kExitSuccess;
  }
  return kExitSuccess;
}

}  // namespace

int tolvex_main(int argc, char** argv) {
  // Nothing may escape as an exception: that would abort with a core dump
  // instead of a message and an honest status.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unexpected error");
  }
  return kExitFailure;
}
