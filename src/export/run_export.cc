#include "export/run_export.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/staging_folder.h"
#include "console.h"
#include "exit_status.h"
#include "export/export_command.h"
#include "export/launch.h"
#include "export/vcpkg_manifest.h"
#include "export/versions_file.h"

namespace {

// Whatever can refuse a run does so before the first announcement, so
// that an announced command is one that starts; `refused` then gives the
// status to end with.
bool prepare(const Command& command, PreparedLaunch* prepared,
             int* refused) {
  *prepared = prepare_launch(command);
  if (prepared->refused.error.empty())
    return true;
  report(prepared->refused.error);
  *refused = prepared->refused.status;
  return false;
}

// Announced and flushed first, so the line comes before anything the
// package manager prints; a command nobody was told about is not run.
bool announce(const char* what, const Command& command) {
  return print_line(std::string(what) + display_command(command));
}

// A run this process was asked to stop during did not succeed, however
// the program ended: nothing is to follow it.
bool succeeded(const LaunchResult& result) {
  return result.error.empty() && result.status == kExitSuccess &&
         result.signal == 0 && result.stop_signal == 0;
}

// A command run and waited for before the export: the install, then the
// upgrade.
struct Step {
  const char* announcement;
  Command command;
};

// How a run of `command` that did not succeed ended: "vcpkg install
// failed (status 1)", or "stopped by signal 15 (Terminated) while vcpkg
// install ran (it ended with status 0)" when this process was asked to
// stop while it ran.
std::string failed_words(const Command& command, const LaunchResult& result) {
  const std::string run = command.program + " " + command.options.front();
  if (result.stop_signal != 0 && result.stop_signal != result.signal)
    return "stopped by " + stop_text(result) + " while " + run +
           " ran (it ended with " + ending_text(result) + ")";
  return run + " failed (" + ending_text(result) + ")";
}

// Why a step stopped the run: "vcpkg install failed (status 1); nothing
// was exported", with a line of its own for an install that was to build
// nothing.
void report_failed_step(const Command& command, const LaunchResult& result,
                        const RunOptions& options) {
  if (!result.error.empty()) {
    report(result.error);
    return;
  }
  report(failed_words(command, result) + "; nothing was exported");
  const std::string& subcommand = command.options.front();
  if (options.only_binary_caching && subcommand == "install" &&
      result.signal == 0 && result.stop_signal == 0)
    report("with --only-binarycaching nothing is built: a package was not "
           "in the binary cache (see binarySources and "
           "VCPKG_BINARY_SOURCES)");
}

// vcpkg deletes what is where it stages the export when the export
// starts, not when the file was read: the install, the user or another
// program may have made something there meanwhile. So it is looked at
// again right before each start, the install's too, since a refusal
// after it would leave the user to wonder why the install ran. The
// file's folder was looked at when it was read and stays what it was.
bool staging_folder_kept(const ExportSettings& settings, bool installed) {
  if (settings.archive_name.empty())
    return true;
  const std::string problem = staging_folder_problem(settings, "");
  if (problem.empty())
    return true;
  report(problem + (installed ? "; the packages are installed, and "
                                "nothing was exported"
                              : ""));
  return false;
}

// The export of a run that writes the versions file afterwards: waited
// for, and the file written only when it succeeded.
int export_then_versions(const ExportSettings& settings, bool classic,
                         const Command& export_run, PreparedLaunch prepared) {
  const ArchiveTimes before = vcpkg_named_archives(settings);
  LaunchResult result = launch_and_wait(std::move(prepared));
  if (succeeded(result))
    return write_versions_file(settings, classic, before);
  if (!result.error.empty())
    report(result.error);
  else
    report(failed_words(export_run, result) + "; the versions file " +
           settings.versions_file + " was not written");
  return end_as(result);
}

// Prepares every launch, announces and runs them in order; returns the
// status to end with, or sets `failed` to the step that failed and how,
// whose end the caller passes on once every launch is dropped.
int run_commands(const ExportSettings& settings, bool classic,
                 const std::vector<Step>& steps, const Command& export_run,
                 const RunOptions& options,
                 std::optional<std::pair<size_t, LaunchResult>>* failed) {
  // All are prepared before any is announced, the export also in a dry
  // run with an install, so that it refuses what a real run would.
  int status = kExitFailure;
  std::vector<PreparedLaunch> prepared(steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!prepare(steps[i].command, &prepared[i], &status))
      return status;
  }
  PreparedLaunch prepared_export;
  if (!prepare(export_run, &prepared_export, &status))
    return status;

  for (size_t i = 0; i < steps.size(); ++i) {
    if (!staging_folder_kept(settings, i > 0) ||
        !announce(steps[i].announcement, steps[i].command))
      return kExitFailure;
    LaunchResult result = launch_and_wait(std::move(prepared[i]));
    if (!succeeded(result)) {
      failed->emplace(i, result);
      return kExitFailure;
    }
    // A dry run of what follows would only find the packages not
    // installed yet, since the install's was a dry run too.
    if (options.dry_run)
      return kExitSuccess;
  }

  if (!staging_folder_kept(settings, !steps.empty()) ||
      !announce("Exporting packages: ", export_run))
    return kExitFailure;
  // A dry run exports nothing to list.
  if (!settings.versions_file.empty() && !options.dry_run)
    return export_then_versions(settings, classic, export_run,
                                std::move(prepared_export));
  LaunchResult result = launch(std::move(prepared_export));
  if (!result.error.empty())
    report(result.error);
  return result.status;
}

}  // namespace

int run_export(const ExportSettings& settings, const RunOptions& options) {
  if (settings.packages.empty())
    return print_line("No packages specified in config file.") &&
                   !options.strict
               ? kExitSuccess
               : kExitFailure;

  // Inside a manifest project vcpkg takes no package names unless told
  // to work in classic mode; outside one they need no switch.
  bool classic = in_vcpkg_manifest_project();
  Command export_run = export_command(settings, classic, options);
  std::vector<Step> steps;
  if (settings.install)
    steps.push_back(
        {"Installing packages: ", install_command(settings, classic, options)});
  // vcpkg's upgrade without --no-dry-run is a dry run of its own; a dry
  // run of tolvex ends with the install's.
  if (settings.upgrade)
    steps.push_back(
        {"Upgrading packages: ", upgrade_command(settings, classic)});

  std::optional<std::pair<size_t, LaunchResult>> failed;
  int status =
      run_commands(settings, classic, steps, export_run, options, &failed);
  if (!failed)
    return status;
  // Only now, with the response files removed: a stop signal held back
  // for them has taken effect, as for an export alone, and this process
  // may end by the step's signal, or the stop signal it got while the
  // step ran, below.
  report_failed_step(steps[failed->first].command, failed->second, options);
  return end_as(failed->second);
}
