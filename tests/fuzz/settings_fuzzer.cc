// libFuzzer target: arbitrary bytes as a configuration document, through
// the same code that reads a configuration file for tolvex. Every input
// must give a settings record that keeps the reader's guarantees (see
// export_settings.h), or an error message; and what the export run makes
// of the record must carry it to vcpkg unchanged. A crash, a hang, a leak,
// a sanitizer report or a trap is a failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "c_runtime_split.h"
#include "config/read_export_settings.h"
#include "control_characters.h"
#include "export/export_command.h"
#include "export/launch.h"
#include "export/windows_command_line.h"

namespace {

bool has_blank(const std::string& text) {
  return text.find_first_of(" \t") != std::string::npos;
}

bool has_control_character(const std::string& text) {
  return find_control_character(text) != std::string::npos;
}

// The reader's guarantees, each of which a trap here shows broken.
bool keeps_the_guarantees(const ExportSettings& settings) {
  const std::string& name = settings.archive_name;
  if (settings.triplets.empty() || has_control_character(settings.output_dir) ||
      has_control_character(name) ||
      name.find_first_of("/\\:<>\"|?*\t") != std::string::npos ||
      name.size() > 251 ||
      (!name.empty() && (name.back() == '.' || name.back() == ' ')))
    return false;
  for (const std::string& triplet : settings.triplets) {
    if (has_control_character(triplet) || has_blank(triplet))
      return false;
  }
  // Grouped by triplet, in the list's order: each package's triplet is
  // the one of its group, and the groups never go back in the list. A
  // package entry may be for some triplets only, so a group may be empty.
  size_t group = 0;
  size_t bytes = 0;
  for (const std::string& package : settings.packages) {
    size_t colon = package.find(':');
    if (colon == std::string::npos)
      return false;
    std::string package_name = package.substr(0, colon);
    const std::string triplet = package.substr(colon + 1);
    while (group < settings.triplets.size() &&
           settings.triplets[group] != triplet)
      ++group;
    if (group == settings.triplets.size() || has_control_character(package) ||
        has_blank(package) || package_name.find('[') != std::string::npos ||
        (!package_name.empty() &&
         (package_name[0] == '-' || package_name[0] == '@')))
      return false;
    bytes += package.size() + 1;
  }
  return bytes <= kMaxPackageArgumentBytes;
}

// The packages as vcpkg reads them back from a response file: one a
// line, each trimmed of blanks, blank lines dropped.
std::vector<std::string> read_back(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos)
      lines.push_back(
          line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  SettingsResult read = settings_from_text(text);
  if (!read.ok) {
    if (read.error.message.empty())
      __builtin_trap();  // tolvex would report an empty reason
    return 0;
  }
  const ExportSettings& settings = read.settings;
  if (!keeps_the_guarantees(settings))
    __builtin_trap();

  // A response file gives vcpkg exactly the packages.
  if (read_back(response_file_text(settings.packages)) != settings.packages)
    __builtin_trap();

  // On Windows the arguments go through one command line, which the C
  // runtime splits back into the same list.
  for (bool classic : {false, true}) {
    for (bool dry_run : {false, true}) {
      for (const Command& command :
           {export_command(settings, classic, dry_run),
            install_command(settings, classic, dry_run)}) {
        std::vector<std::string> argv = {command.program};
        argv.insert(argv.end(), command.options.begin(),
                    command.options.end());
        argv.insert(argv.end(), command.operands.begin(),
                    command.operands.end());
        if (split_like_the_c_runtime(windows_command_line(argv)) != argv)
          __builtin_trap();
      }
    }
  }
  return 0;
}
