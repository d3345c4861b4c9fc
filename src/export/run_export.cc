#include "export/run_export.h"

#include <string>
#include <vector>

#include "console.h"
#include "export/export_command.h"
#include "export/response_file.h"
#include "export/subprocess.h"

namespace {

std::string argument_problem(int index, const char* what) {
  return "cannot pass argument " + std::to_string(index + 1) + " to " +
         kPackageManager + ": it holds " + what;
}

LaunchResult launch_package_manager(const std::vector<std::string>& arguments) {
  LaunchResult result = launch_and_wait(kPackageManager, arguments);
  if (!result.error.empty())
    result.error = std::string("cannot run ") + kPackageManager + ": " +
                   result.error;
  return result;
}

// For package lists too long for a command line: the same export, with
// the specifications in a private response file that is removed again
// once the package manager has ended, however it ended.
LaunchResult launch_with_response_file(const ExportSettings& settings) {
  LaunchResult refused;
  refused.status = 1;
  int multiline = find_multiline_argument(settings.packages);
  if (multiline >= 0) {
    // Argument numbers count as in the display line: three come first.
    refused.error = argument_problem(
        multiline + 3, "a line break, and the package list is too long "
                       "for a command line");
    return refused;
  }

  std::string path;
  std::string error =
      create_private_temp_file(response_file_text(settings.packages), &path);
  if (!error.empty()) {
    refused.error = "cannot write a response file: " + error;
    return refused;
  }
  LaunchResult result =
      launch_package_manager(response_file_arguments(settings, path));
  remove_temp_file(path);
  return result;
}

}  // namespace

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
  if (!print_line("Exporting packages: " + display_command(arguments)))
    return 1;

  LaunchResult result = launch_package_manager(arguments);
  if (result.too_long)
    result = launch_with_response_file(settings);
  if (!result.error.empty())
    report(result.error);
  return result.status;
}
