#include "export/export_command.h"

#include "config/binary_sources.h"
#include "config/keys.h"

const char kPackageManager[] = "vcpkg";

namespace {

Command package_command(const char* subcommand,
                        const std::vector<std::string>& packages,
                        bool classic, bool dry_run) {
  Command command = {kPackageManager, {subcommand}, packages};
  if (dry_run)
    command.options.push_back("--dry-run");
  if (classic)
    command.options.push_back("--classic");
  return command;
}

void append(const std::vector<std::string>& arguments, Command* command) {
  command->options.insert(command->options.end(), arguments.begin(),
                          arguments.end());
}

}  // namespace

Command install_command(const ExportSettings& settings, bool classic,
                        bool dry_run, bool only_binary_caching) {
  Command command = package_command(
      "install",
      settings.install_packages.empty() ? settings.packages
                                        : settings.install_packages,
      classic, dry_run);
  command.options.push_back("--recurse");
  if (only_binary_caching)
    command.options.push_back("--only-binarycaching");
  append(key_arguments(settings).install_options, &command);
  return command;
}

Command upgrade_command(const ExportSettings& settings, bool classic) {
  Command command =
      package_command("upgrade", settings.packages, classic, false);
  command.options.insert(command.options.begin() + 1, "--no-dry-run");
  append(key_arguments(settings).install_options, &command);
  return command;
}

Command export_command(const ExportSettings& settings, bool classic,
                       bool dry_run) {
  Command command =
      package_command("export", settings.packages, classic, dry_run);
  const KeyArguments arguments = key_arguments(settings);
  append(arguments.export_switches, &command);
  append(arguments.export_options, &command);
  return command;
}

Command package_info_command(const std::vector<std::string>& packages,
                             bool classic) {
  Command command =
      package_command("x-package-info", packages, classic, false);
  append({"--x-json", "--x-installed"}, &command);
  return command;
}

std::string display_command(const Command& command) {
  std::string text = command.program;
  for (const std::string& option : command.options) {
    text += ' ';
    text += shown_argument(option);
  }
  for (const std::string& operand : command.operands) {
    text += ' ';
    text += operand;
  }
  text += ' ';
  return text;
}
