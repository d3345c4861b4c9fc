#include "export/run_export.h"

#include <string>
#include <vector>

#include "console.h"
#include "export/export_command.h"
#include "export/subprocess.h"
#include "export/vcpkg_manifest.h"

int run_export(const ExportSettings& settings) {
  if (settings.packages.empty())
    return print_line("No packages specified in config file.") ? 0 : 1;

  // Whatever can refuse the run does so before the announcement, so that
  // an announced export is one that starts.
  Command command = {kPackageManager, export_options(settings),
                     settings.packages};
  PreparedLaunch prepared = prepare_launch(command);
  if (!prepared.refused.error.empty()) {
    report(prepared.refused.error);
    return prepared.refused.status;
  }

  // Announced and flushed first, so the line comes before anything the
  // package manager prints; an export nobody was told about is not run.
  if (!print_line("Exporting packages: " +
                  display_command(export_arguments(settings)))) {
    discard_launch(&prepared);
    return 1;
  }
  // vcpkg will refuse the package names there; the command stays as it
  // is (the user may know better), but the reason is said up front,
  // since on POSIX nothing of tolvex is left to say it afterwards.
  std::string manifest = find_vcpkg_manifest_here();
  if (!manifest.empty())
    report("warning: " + manifest + " puts vcpkg in manifest mode here, "
           "and exporting packages by name needs classic mode: run "
           "tolvex outside that project");

  LaunchResult result = launch(&prepared);
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
