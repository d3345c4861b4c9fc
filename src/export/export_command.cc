#include "export/export_command.h"

const char kPackageManager[] = "vcpkg";

std::vector<std::string> export_options(const ExportSettings& settings) {
  return {"export", "--zip", "--output-dir=" + settings.output_dir};
}

std::vector<std::string> export_arguments(const ExportSettings& settings) {
  std::vector<std::string> arguments = export_options(settings);
  arguments.insert(arguments.end(), settings.packages.begin(),
                   settings.packages.end());
  return arguments;
}

std::string display_command(const std::vector<std::string>& arguments) {
  std::string command = kPackageManager;
  for (const std::string& argument : arguments) {
    command += ' ';
    command += argument;
  }
  command += ' ';
  return command;
}

std::string argument_problem(int index, const std::string& what) {
  return "cannot pass argument " + std::to_string(index + 1) + " to " +
         kPackageManager + ": it holds " + what;
}
