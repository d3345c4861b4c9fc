#include "export/run_export.h"

#include <string>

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

  // Both are prepared before either is announced, the export also in a
  // dry run with an install, so that it refuses what a real run would.
  int status = kExitFailure;
  PreparedLaunch prepared_install, prepared_export;
  if (settings.install && !prepare(install_run, &prepared_install, &status))
    return status;
  if (!prepare(export_run, &prepared_export, &status)) {
    discard_launch(&prepared_install);
    return status;
  }

  if (settings.install) {
    if (!announce("Installing packages: ", install_run)) {
      discard_launch(&prepared_install);
      discard_launch(&prepared_export);
      return kExitFailure;
    }
    LaunchResult result = launch_and_wait(&prepared_install);
    if (!succeeded(result)) {
      // The export's response file goes first: a stop signal held back
      // for it takes effect here, as for an export alone, and this
      // process may end by the install's signal below.
      discard_launch(&prepared_export);
      report_failed_install(install_run, result);
      return end_as(result);
    }
    // A dry run of the export would only find the packages not installed
    // yet, since the install's was a dry run too.
    if (dry_run) {
      discard_launch(&prepared_export);
      return kExitSuccess;
    }
  }

  if (!announce("Exporting packages: ", export_run)) {
    discard_launch(&prepared_export);
    return kExitFailure;
  }
  LaunchResult result = launch(&prepared_export);
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
