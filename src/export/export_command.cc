#include "export/export_command.h"

const char kPackageManager[] = "vcpkg";

namespace {

std::vector<std::string> fixed_arguments(const ExportSettings& settings) {
  return {"export", "--zip", "--output-dir=" + settings.output_dir};
}

}  // namespace

std::vector<std::string> export_arguments(const ExportSettings& settings) {
  std::vector<std::string> arguments = fixed_arguments(settings);
  arguments.insert(arguments.end(), settings.packages.begin(),
                   settings.packages.end());
  return arguments;
}

std::vector<std::string> response_file_arguments(
    const ExportSettings& settings, const std::string& response_file_path) {
  std::vector<std::string> arguments = fixed_arguments(settings);
  arguments.push_back("@" + response_file_path);
  return arguments;
}

std::string display_command(const std::vector<std::string>& arguments) {
  std::string command = kPackageManager;
  for (const std::string& argument : arguments)
    command += " " + argument;
  command += " ";
  return command;
}

int find_argument_holding(const std::vector<std::string>& arguments,
                          const std::string& characters) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].find_first_of(characters) != std::string::npos)
      return static_cast<int>(i);
  }
  return -1;
}

int find_unpassable_argument(const std::vector<std::string>& arguments) {
  return find_argument_holding(arguments, std::string(1, '\0'));
}
