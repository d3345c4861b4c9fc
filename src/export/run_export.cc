#include "export/run_export.h"

#include <string>
#include <vector>

#include "console.h"
#include "export/export_command.h"
#include "export/subprocess.h"
#include "export/vcpkg_manifest.h"

int run_export(const ExportSettings& settings, bool dry_run) {
  if (settings.packages.empty())
    return print_line("No packages specified in config file.") ? 0 : 1;

  // Inside a manifest project vcpkg takes no package names unless told
  // to work in classic mode; outside one the command stays as it was.
  bool classic = in_vcpkg_manifest_project();

  // Whatever can refuse the run does so before the announcement, so that
  // an announced export is one that starts.
  Command command = {kPackageManager,
                     export_options(settings, classic, dry_run),
                     settings.packages};
  PreparedLaunch prepared = prepare_launch(command);
  if (!prepared.refused.error.empty()) {
    report(prepared.refused.error);
    return prepared.refused.status;
  }

  // Announced and flushed first, so the line comes before anything the
  // package manager prints; an export nobody was told about is not run.
  if (!print_line("Exporting packages: " +
                  display_command(
                      export_arguments(settings, classic, dry_run)))) {
    discard_launch(&prepared);
    return 1;
  }
  LaunchResult result = launch(&prepared);
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
