/*
 * Finds the first piece of a path that a shell or cmd.exe would have replaced, and warns of it as
 * written. unexpanded_part scans from left to right and returns at the first match;
 * warn_of_unexpanded quotes that text, and an empty result means no warning.
 */
#include "config/shell_variables.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "config/reading.h"

namespace {

bool is_name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

std::string unexpanded_part(const std::string& path) {
  if (!path.empty() && path[0] == '~')
    return path.substr(0, path.find_first_of("/\\"));
  for (size_t at = 0; at + 1 < path.size(); ++at) {
    char next = path[at + 1];
    if (path[at] == '$' && next == '{') {
      size_t end = path.find('}', at);
      // "${}" names nothing and an unclosed "${" has no end, so both are passed over and the scan
      // goes on.
      if (end != std::string::npos && end > at + 2)
        return path.substr(at, end + 1 - at);
    } else if (path[at] == '$' && is_name_character(next) &&
               !std::isdigit(static_cast<unsigned char>(next))) {
      size_t end = at + 1;
      while (end < path.size() && is_name_character(path[end]))
        ++end;
      // PowerShell's $env:NAME, in any capitals.
      if (end - at == 4 && end + 1 < path.size() && path[end] == ':' &&
          is_name_character(path[end + 1]) &&
          std::equal(path.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     path.begin() + static_cast<std::ptrdiff_t>(end), "env",
                     [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == b;
                     })) {
        // In "$env:TEMP/x" `end` moves from the colon at 4 to 9, so "$env:TEMP" is returned whole.
        for (++end; end < path.size() && is_name_character(path[end]);)
          ++end;
      }
      return path.substr(at, end - at);
    } else if (path[at] == '%' && is_name_character(next)) {
      // Parentheses count as part of the name, so "%ProgramFiles(x86)%" is found whole. The
      // closing percent sign is required: "50%off" has none and gives nothing.
      size_t end = at + 1;
      while (end < path.size() &&
             (is_name_character(path[end]) || path[end] == '(' ||
              path[end] == ')'))
        ++end;
      if (end < path.size() && path[end] == '%')
        return path.substr(at, end + 1 - at);
    }
  }
  return "";
}

// Warns of the first part of `path`, the value of `key`, that a shell
// would have replaced.
void warn_of_unexpanded(Findings* findings, const Value& value,
                        const char* key, const std::string& path) {
  const std::string unexpanded = unexpanded_part(path);
  if (!unexpanded.empty())
    warn(findings, value, value.mark(),
         std::string(key) + " \"" + path + "\" is taken as written: no "
         "shell runs, so nothing expands \"" + unexpanded + "\"");
}
