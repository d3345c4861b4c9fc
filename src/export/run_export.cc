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

  std::vector<std::string> arguments = export_arguments(settings);
  int unpassable = find_unpassable_argument(arguments);
  if (unpassable >= 0) {
    report(argument_problem(unpassable, "a NUL byte"));
    return 1;
  }

  // Announced and flushed first, so the line comes before anything the
  // package manager prints; an export nobody was told about is not run.
  Command command = {kPackageManager, export_options(settings),
                     settings.packages};
  LaunchResult result = run_command(command, [&arguments] {
    if (!print_line("Exporting packages: " + display_command(arguments)))
      return false;
    // vcpkg will refuse the package names there; the command stays as it
    // is (the user may know better), but the reason is said up front,
    // since on POSIX nothing of tolvex is left to say it afterwards.
    std::string manifest = find_vcpkg_manifest_here();
    if (!manifest.empty())
      report("warning: " + manifest + " puts vcpkg in manifest mode here, "
             "and exporting packages by name needs classic mode: run "
             "tolvex outside that project");
    return true;
  });
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
