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

Command package_command(const char* subcommand,
                        const ExportSettings& settings, bool classic,
                        bool dry_run) {
  Command command = {kPackageManager, {subcommand}, settings.packages};
  if (dry_run)
    command.options.push_back("--dry-run");
  if (classic)
    command.options.push_back("--classic");
  return command;
}

}  // namespace

Command install_command(const ExportSettings& settings, bool classic,
                        bool dry_run) {
  return package_command("install", settings, classic, dry_run);
}

Command export_command(const ExportSettings& settings, bool classic,
                       bool dry_run) {
  Command command = package_command("export", settings, classic, dry_run);
  command.options.push_back(format_switch(settings.format));
  command.options.push_back("--output-dir=" + settings.output_dir);
  if (!settings.archive_name.empty())
    command.options.push_back("--output=" + settings.archive_name);
  return command;
}

std::string display_command(const Command& command) {
  std::string text = command.program;
  for (const auto* arguments : {&command.options, &command.operands}) {
    for (const std::string& argument : *arguments) {
      text += ' ';
      text += argument;
    }
  }
  text += ' ';
  return text;
}
