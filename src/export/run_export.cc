#include "export/run_export.h"

#include <string>

#include "console.h"
#include "exit_status.h"
#include "export/export_command.h"
#include "export/launch.h"
#include "export/vcpkg_manifest.h"

int run_export(const ExportSettings& settings) {
  if (settings.packages.empty())
    return print_line("No packages specified in config file.")
               ? kExitSuccess
               : kExitFailure;

  // Inside a manifest project vcpkg takes no package names unless told
  // to work in classic mode; outside one the command stays as it was.
  bool classic = !find_vcpkg_manifest().empty();
  Command command = export_command(settings, classic);

  // Whatever can refuse the run does so before the announcement, so that
  // an announced export is one that starts.
  PreparedLaunch prepared = prepare_launch(command);
  if (!prepared.refused.error.empty()) {
    report(prepared.refused.error);
    return prepared.refused.status;
  }

  // Announced and flushed first, so the line comes before anything the
  // package manager prints; an export nobody was told about is not run.
  if (!print_line("Exporting packages: " + display_command(command))) {
    discard_launch(&prepared);
    return kExitFailure;
  }
  LaunchResult result = launch(&prepared);
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
