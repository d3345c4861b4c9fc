// libFuzzer target: arbitrary bytes as a configuration document, through
// the same code that reads a configuration file for tolvex. Every input
// must give a settings record that keeps the reader's guarantees (see
// export_settings.h), or an error message; and what the export run makes
// of the record must carry it to vcpkg unchanged; and a text read in
// UTF-16 must give what it gives in UTF-8. A crash, a hang, a leak, a
// sanitizer report or a trap is a failure.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "c_runtime_split.h"
#include "config/read_export_settings.h"
#include "config/text_encoding.h"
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

// vcpkg's form of a list of features: "[a,b-2]", "[core]", "[*]".
bool is_feature_list(const std::string& features) {
  if (features.size() < 3 || features.front() != '[' || features.back() != ']')
    return false;
  const std::string list = features.substr(1, features.size() - 2);
  for (size_t start = 0; start <= list.size();) {
    size_t end = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, end - start);
    if (name != "core" && name != "*" &&
        (name.empty() ||
         name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") !=
             std::string::npos))
      return false;
    start = end + 1;
  }
  return true;
}

// The install's packages, where they are its own: each the export's
// package, or one with features, grouped by the same triplets.
bool install_packages_agree(const ExportSettings& settings) {
  const std::vector<std::string>& install = settings.install_packages;
  if (install.empty())
    return true;
  if (!settings.install || install.size() < settings.packages.size())
    return false;
  size_t bytes = 0;
  for (const std::string& package : install) {
    size_t colon = package.find(':');
    if (colon == std::string::npos || has_control_character(package) ||
        has_blank(package))
      return false;
    size_t features = package.find('[');
    if (features < colon &&
        !is_feature_list(package.substr(features, colon - features)))
      return false;
    bytes += package.size() + 1;
  }
  return bytes <= kMaxPackageArgumentBytes;
}

// The reader's guarantees, each of which a trap here shows broken.
bool keeps_the_guarantees(const ExportSettings& settings) {
  if (!install_packages_agree(settings))
    return false;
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

// `text` in UTF-16 LE with a byte order mark, or "" when it is not
// well-formed UTF-8 that the library reads as UTF-8 (it takes U+0004 for
// the end of a UTF-8 text, and the first bytes may tell another
// encoding), or begins with U+0000, which after the mark FF FE would
// make it UTF-32.
std::string as_utf16(const std::string& text) {
  if (text.empty() || text[0] == '\0' ||
      text.find('\x04') != std::string::npos)
    return "";
  const DecodedText decoded = utf8_text_of(text);
  if (!decoded.fault.empty() || decoded.source.start != 0)
    return "";
  std::string wide = "\xff\xfe";
  for (size_t at = 0; at < text.size();) {
    size_t size = character_size(text, at);
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (size == 1 && lead >= 0x80)
      return "";
    uint32_t c = size == 1 ? lead : lead & (0x7f >> size);
    for (size_t i = 1; i < size; ++i)
      c = c << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    // Overlong forms, surrogates and code points past U+10FFFF are no
    // UTF-8.
    if ((size == 3 && c < 0x800) || (size == 4 && c < 0x10000) ||
        (c >= 0xd800 && c < 0xe000) || c > 0x10ffff)
      return "";
    at += size;
    std::vector<uint32_t> units = {c};
    if (c >= 0x10000)
      units = {0xd800 + ((c - 0x10000) >> 10), 0xdc00 + ((c - 0x10000) & 0x3ff)};
    for (uint32_t unit : units) {
      wide.push_back(static_cast<char>(unit & 0xff));
      wide.push_back(static_cast<char>(unit >> 8));
    }
  }
  return wide;
}

bool same_diagnostic(const Diagnostic& a, const Diagnostic& b) {
  return a.line == b.line && a.column == b.column && a.message == b.message;
}

bool same_reading(const SettingsResult& a, const SettingsResult& b) {
  if (a.ok != b.ok || !same_diagnostic(a.error, b.error) ||
      a.warnings.size() != b.warnings.size())
    return false;
  for (size_t i = 0; i < a.warnings.size(); ++i) {
    if (!same_diagnostic(a.warnings[i], b.warnings[i]))
      return false;
  }
  return a.settings == b.settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  SettingsResult read = settings_from_text(text);
  const std::string wide = as_utf16(text);
  if (!wide.empty() && !same_reading(read, settings_from_text(wide)))
    __builtin_trap();
  if (!read.ok) {
    if (read.error.message.empty())
      __builtin_trap();  // tolvex would report an empty reason
    return 0;
  }
  const ExportSettings& settings = read.settings;
  if (!keeps_the_guarantees(settings))
    __builtin_trap();

  // A response file gives vcpkg exactly the packages.
  for (const std::vector<std::string>* packages :
       {&settings.packages, &settings.install_packages}) {
    if (read_back(response_file_text(*packages)) != *packages)
      __builtin_trap();
  }

  // On Windows the arguments go through one command line, which the C
  // runtime splits back into the same list.
  for (bool classic : {false, true}) {
    for (bool dry_run : {false, true}) {
      RunOptions run;
      run.dry_run = dry_run;
      run.only_binary_caching = dry_run;
      for (const Command& command : {export_command(settings, classic, run),
                                     install_command(settings, classic, run),
                                     upgrade_command(settings, classic)}) {
        std::vector<std::string> argv = {command.program};
        argv.insert(argv.end(), command.options.begin(),
                    command.options.end());
        argv.insert(argv.end(), command.operands->begin(),
                    command.operands->end());
        if (split_like_the_c_runtime(windows_command_line(argv)) != argv)
          __builtin_trap();
      }
    }
  }
  return 0;
}
