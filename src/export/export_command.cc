#include "export/export_command.h"

const char kPackageManager[] = "vcpkg";

namespace {

const char* format_switch(ExportFormat format) {
  switch (format) {
    case ExportFormat::k7Zip:
      return "--7zip";
    case ExportFormat::kRaw:
      return "--raw";
    case ExportFormat::kZip:
      break;
  }
  return "--zip";
}

}  // namespace

std::vector<std::string> export_options(const ExportSettings& settings,
                                        bool classic, bool dry_run) {
  std::vector<std::string> options = {"export"};
  if (dry_run)
    options.push_back("--dry-run");
  if (classic)
    options.push_back("--classic");
  options.push_back(format_switch(settings.format));
  options.push_back("--output-dir=" + settings.output_dir);
  if (!settings.archive_name.empty())
    options.push_back("--output=" + settings.archive_name);
  return options;
}

std::vector<std::string> export_arguments(const ExportSettings& settings,
                                          bool classic, bool dry_run) {
  std::vector<std::string> arguments =
      export_options(settings, classic, dry_run);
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
