#include "export/export_command.h"

#include "config/binary_sources.h"

const char kPackageManager[] = "vcpkg";

namespace {

Command package_command(const char* subcommand,
                        const std::vector<std::string>& packages,
                        bool classic, bool dry_run) {
  Command command = {kPackageManager, {subcommand}, &packages};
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

// The commands an option of the settings goes to.
enum Commands : unsigned { kInstall = 1, kUpgrade = 2, kExport = 4 };

using Texts = std::vector<std::string>;

// What the settings add to vcpkg's commands, in the order of the keys
// that give them (config/keys.cc): `option` and one of the values, one
// argument for each value.
const struct {
  const char* option;
  unsigned commands;
  Texts (*values)(const ExportSettings& settings);
} kSettingOptions[] = {
    {"--output-dir=", kExport,
     [](const ExportSettings& settings) { return Texts{settings.output_dir}; }},
    // Without a name of the user's vcpkg names the archive by the time.
    {"--output=", kExport,
     [](const ExportSettings& settings) {
       return settings.archive_name.empty() ? Texts{}
                                            : Texts{settings.archive_name};
     }},
    {"--overlay-ports=", kInstall | kUpgrade | kExport,
     [](const ExportSettings& settings) { return settings.overlay_ports; }},
    {"--overlay-triplets=", kInstall | kUpgrade | kExport,
     [](const ExportSettings& settings) { return settings.overlay_triplets; }},
    {"--binarysource=", kInstall | kUpgrade,
     [](const ExportSettings& settings) { return settings.binary_sources; }},
};

std::string format_switch(ExportFormat format) {
  for (const FormatName& known : kFormatNames) {
    if (known.format == format)
      return std::string("--") + known.name;
  }
  return "--zip";
}

// What the settings add to `command`, one of Commands: the format's
// switch first (the export's only), then each option with a value.
void append_setting_options(const ExportSettings& settings, unsigned command,
                            Command* to) {
  if (command == kExport)
    to->options.push_back(format_switch(settings.format));
  for (const auto& setting : kSettingOptions) {
    if ((setting.commands & command) == 0)
      continue;
    for (const std::string& value : setting.values(settings))
      to->options.push_back(setting.option + value);
  }
}

}  // namespace

Command install_command(const ExportSettings& settings, bool classic,
                        const RunOptions& run) {
  Command command = package_command(
      "install",
      settings.install_packages.empty() ? settings.packages
                                        : settings.install_packages,
      classic, run.dry_run);
  command.options.push_back("--recurse");
  if (run.only_binary_caching)
    command.options.push_back("--only-binarycaching");
  append_setting_options(settings, kInstall, &command);
  return command;
}

Command upgrade_command(const ExportSettings& settings, bool classic) {
  Command command =
      package_command("upgrade", settings.packages, classic, false);
  command.options.insert(command.options.begin() + 1, "--no-dry-run");
  append_setting_options(settings, kUpgrade, &command);
  return command;
}

Command export_command(const ExportSettings& settings, bool classic,
                       const RunOptions& run) {
  Command command =
      package_command("export", settings.packages, classic, run.dry_run);
  append_setting_options(settings, kExport, &command);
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
  for (const std::string& operand : *command.operands) {
    text += ' ';
    text += operand;
  }
  text += ' ';
  return text;
}
