#include "export/run_export.h"

#include <optional>
#include <string>
#include <utility>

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

bool succeeded(const LaunchResult& result) {
  return result.error.empty() && result.status == kExitSuccess &&
         result.signal == 0;
}

// Why the install stopped the run.
void report_failed_install(const Command& command,
                           const LaunchResult& result) {
  if (!result.error.empty())
    report(result.error);
  else
    report(command.program + " install failed (" + ending_text(result) +
           "); nothing was exported");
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
    report(export_run.program + " export failed (" + ending_text(result) +
           "); the versions file " + settings.versions_file +
           " was not written");
  return end_as(result);
}

// Prepares both launches, announces and runs them in order; returns the
// status to end with, or sets `failed_install` when the install failed,
// whose end the caller passes on once both launches are dropped.
int run_commands(const ExportSettings& settings, bool classic,
                 const Command& install_run, const Command& export_run,
                 bool dry_run, std::optional<LaunchResult>* failed_install) {
  const bool install = settings.install;
  // Both are prepared before either is announced, the export also in a
  // dry run with an install, so that it refuses what a real run would.
  int status = kExitFailure;
  PreparedLaunch prepared_install, prepared_export;
  if (install && !prepare(install_run, &prepared_install, &status))
    return status;
  if (!prepare(export_run, &prepared_export, &status))
    return status;

  if (install) {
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

  if (!announce("Exporting packages: ", export_run))
    return kExitFailure;
  // A dry run exports nothing to list.
  if (!settings.versions_file.empty() && !dry_run)
    return export_then_versions(settings, classic, export_run,
                                std::move(prepared_export));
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
  int status = run_commands(settings, classic, install_run, export_run,
                            dry_run, &failed_install);
  if (!failed_install)
    return status;
  // Only now, with the export's response file removed: a stop signal
  // held back for it has taken effect, as for an export alone, and this
  // process may end by the install's signal below.
  report_failed_install(install_run, *failed_install);
  return end_as(*failed_install);
}
