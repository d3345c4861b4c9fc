#include "export/run_export.h"

#include <optional>
#include <string>
#include <utility>

#include "config/staging_folder.h"
#include "console.h"
#include "exit_status.h"
#include "export/export_command.h"
#include "export/launch.h"
#include "export/vcpkg_manifest.h"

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

// Why the install stopped the run.
void report_failed_install(const Command& command,
                           const LaunchResult& result) {
  if (!result.error.empty())
    report(result.error);
  else if (result.stop_signal != 0 && result.stop_signal != result.signal)
    report("stopped by " + stop_text(result) + " while " + command.program +
           " install ran (it ended with " + ending_text(result) +
           "); nothing was exported");
  else
    report(command.program + " install failed (" + ending_text(result) +
           "); nothing was exported");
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

// Prepares both launches, announces and runs them in order; returns the
// status to end with, or sets `failed_install` when the install failed,
// whose end the caller passes on once both launches are dropped.
int run_commands(const ExportSettings& settings, const Command& install_run,
                 const Command& export_run, bool install, bool dry_run,
                 std::optional<LaunchResult>* failed_install) {
  // Both are prepared before either is announced, the export also in a
  // dry run with an install, so that it refuses what a real run would.
  int status = kExitFailure;
  PreparedLaunch prepared_install, prepared_export;
  if (install && !prepare(install_run, &prepared_install, &status))
    return status;
  if (!prepare(export_run, &prepared_export, &status))
    return status;

  if (install) {
    if (!staging_folder_kept(settings, false))
      return kExitFailure;
    if (!announce("Installing packages: ", install_run))
      return kExitFailure;
    LaunchResult result = launch_and_wait(std::move(prepared_install));
    if (!succeeded(result)) {
      *failed_install = result;
      return kExitFailure;
    }
    // A dry run of the export would only find the packages not installed
    // yet, since the install's was a dry run too.
    if (dry_run)
      return kExitSuccess;
  }

  if (!staging_folder_kept(settings, install) ||
      !announce("Exporting packages: ", export_run))
    return kExitFailure;
  LaunchResult result = launch(std::move(prepared_export));
  if (!result.error.empty())
    report(result.error);
  return result.status;
}

}  // namespace

int run_export(const ExportSettings& settings, bool dry_run, bool strict) {
  if (settings.packages.empty())
    return print_line("No packages specified in config file.") && !strict
               ? kExitSuccess
               : kExitFailure;

  // Inside a manifest project vcpkg takes no package names unless told
  // to work in classic mode; outside one they need no switch.
  bool classic = in_vcpkg_manifest_project();
  Command export_run = export_command(settings, classic, dry_run);
  Command install_run;
  if (settings.install)
    install_run = install_command(settings, classic, dry_run);

  std::optional<LaunchResult> failed_install;
  int status = run_commands(settings, install_run, export_run,
                            settings.install, dry_run, &failed_install);
  if (!failed_install)
    return status;
  // Only now, with the export's response file removed: a stop signal
  // held back for it has taken effect, as for an export alone, and this
  // process may end by the install's signal, or the stop signal it got
  // while the install ran, below.
  report_failed_install(install_run, *failed_install);
  return end_as(*failed_install);
}
