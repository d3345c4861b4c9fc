// tolvex: exports the packages named in a YAML configuration file with
// "vcpkg export".

#include <exception>
#include <string>
#include <vector>

#include "config/read_export_settings.h"
#include "config/write_default_config.h"
#include "console.h"
#include "control_characters.h"
#include "exit_status.h"
#include "export/run_export.h"
#include "main.h"
#include "mode.h"
#include "workflow_command.h"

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

// With --message-format=github, each message that has a place in the
// file is also a workflow command on standard output, where GitHub
// Actions reads them, and annotates that line; the lines on standard
// error stay as they are. Standard input is no file of the repository
// and gets none. Returns false when standard output could not be
// written.
bool annotate(const Invocation& invocation, const char* command,
              const std::string& config_name,
              const std::vector<Diagnostic>& diagnostics) {
  if (invocation.message_format != MessageFormat::kGitHub ||
      invocation.config_from_standard_input)
    return true;
  std::string lines;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.line == 0)
      continue;
    lines += workflow_command(command, escape_control_characters(config_name),
                              diagnostic.line, diagnostic.column,
                              escape_control_characters(diagnostic.message));
    lines += '\n';
  }
  if (lines.empty())
    return true;
  const std::string error = write_to_stream(stdout, lines);
  if (error.empty())
    return true;
  report("write error: " + error);
  return false;
}

int run_export_mode(const Invocation& invocation) {
  std::string config_name = invocation.config_file_path;
  ReadOptions options;
  options.triplets = invocation.triplets;
  options.only_binary_caching = invocation.run.only_binary_caching;
  options.strict = invocation.run.strict;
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
    annotate(invocation, "error", config_name, {read.error});
    return kExitFailure;
  }
  report_each(read.warnings.size(), [&](size_t i) {
    return config_warning_text(config_name, read.warnings[i]);
  });
  if (!annotate(invocation, "warning", config_name, read.warnings))
    return kExitFailure;
  // A CI job that asked for strictness fails where another would go on:
  // nothing it did not mean runs.
  if (invocation.run.strict && !read.warnings.empty())
    return kExitFailure;
  const int status = run_export(read.settings, invocation.run);
  // A refusal says why on standard error, after the line of standard
  // output that scripts read.
  if (invocation.run.strict && read.settings.packages.empty())
    report(config_name + ": nothing to export" +
           (invocation.triplets.empty() ? "" : " for the chosen triplets") +
           ", and --strict fails a run that exports nothing");
  return status;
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
      return invocation.run.strict ? kExitFailure : kExitSuccess;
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
