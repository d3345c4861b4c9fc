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

  bool classic = !find_vcpkg_manifest_here().empty();
  std::vector<std::string> arguments = export_arguments(settings, classic);
  int unpassable = find_unpassable_argument(arguments);
  if (unpassable >= 0) {
    report(argument_problem(unpassable, "a NUL byte"));
    return 1;
  }

  // Announced and flushed first, so the line comes before anything the
  // package manager prints; an export nobody was told about is not run.
  Command command = {kPackageManager, export_options(settings, classic),
                     settings.packages};
  LaunchResult result = run_command(command, [&arguments] {
    return print_line("Exporting packages: " + display_command(arguments));
  });
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
