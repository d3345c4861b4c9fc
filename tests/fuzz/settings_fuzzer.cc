// libFuzzer target: arbitrary bytes as a configuration document, through
// the same code that reads a configuration file for tolvex. Every input
// must give a settings record fit to pass on, or an error message; a
// crash, a hang, a leak or a sanitizer report is a failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/read_export_settings.h"
#include "control_characters.h"
#include "export/export_command.h"
#include "export/response_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  SettingsResult read = settings_from_text(text);
  if (!read.ok) {
    if (read.error.message.empty())
      __builtin_trap();  // tolvex would report an empty reason
    return 0;
  }
  // What was accepted can be passed on as it is: no control character in
  // any value, no package that vcpkg would read as an option or a file.
  const ExportSettings& settings = read.settings;
  if (find_control_character(settings.triplet) != std::string::npos ||
      find_control_character(settings.output_dir) != std::string::npos)
    __builtin_trap();
  for (const std::string& package : settings.packages) {
    if (find_control_character(package) != std::string::npos ||
        package[0] == '-' || package[0] == '@')
      __builtin_trap();
  }
  // What the export run then makes of the record.
  std::vector<std::string> arguments = export_arguments(read.settings);
  std::string display = display_command(arguments);
  if (display.size() < arguments.size())
    __builtin_trap();
  (void)response_file_text(read.settings.packages);
  return 0;
}
