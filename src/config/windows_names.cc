#include "config/windows_names.h"

#include <cctype>

#include "config/shell_variables.h"

namespace {

// A file name on Windows holds none of these, nor a control character; a
// slash or backslash would make a path, and a colon a drive ("C:x") or a
// stream of another file ("a:b"), each outside outputDir.
const char kNotInAName[] = "/\\:<>\"|?*\t";

// One path component takes 255 bytes on Linux and 255 UTF-16 units on
// Windows, which are never more than the bytes; the longest extension,
// ".zip", must fit too.
const size_t kMostArchiveNameBytes = 255 - 4;

std::string character_words(char c) {
  return c == '\t'  ? "a tab"
         : c == '"' ? "a double quote"
                    : "\"" + std::string(1, c) + "\"";
}

// `name` as Windows keeps it, its dots and blanks at the end dropped.
std::string as_windows_keeps(const std::string& name) {
  return name.substr(0, name.find_last_not_of(". ") + 1);
}

}  // namespace

bool is_windows_device_name(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (base == device)
      return true;
  }
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)
    return false;
  const std::string number = base.substr(3);
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
         number == "\xc2\xb9" || number == "\xc2\xb2" ||
         number == "\xc2\xb3";
}

NameFault windows_name_fault(const std::string& name) {
  NameFault fault;
  size_t bad = name.find_first_of(kNotInAName);
  if (bad != std::string::npos) {
    fault.kind = NameFault::kCharacter;
    fault.character = name[bad];
  } else if (name.find_first_not_of(". ") == std::string::npos) {
    fault.kind = NameFault::kNoName;
  } else if (is_windows_device_name(name)) {
    fault.kind = NameFault::kDevice;
  } else if (name.back() == '.' || name.back() == ' ') {
    fault.kind = NameFault::kDroppedEnd;
    fault.character = name.back();
  }
  return fault;
}

std::string archive_name_problem(const std::string& name) {
  const std::string quoted = "\"" + name + "\"";
  if (name.empty())
    return "archiveName is empty";
  const NameFault fault = windows_name_fault(name);
  switch (fault.kind) {
    case NameFault::kCharacter:
      return "archiveName holds " + character_words(fault.character) + ": " +
             quoted;
    // Windows drops them all, which leaves the folder outputDir itself.
    case NameFault::kNoName:
      return "archiveName is " + quoted + ", which names no file";
    case NameFault::kDevice:
      return "archiveName is " + quoted +
             ", which Windows takes for a device, not a file";
    case NameFault::kDroppedEnd:
      return "archiveName ends with " +
             std::string(fault.character == '.' ? "a dot" : "a blank") +
             ": " + quoted + ", which Windows drops, so that there it is \"" +
             as_windows_keeps(name) + "\"";
    case NameFault::kNone:
      break;
  }
  if (name.size() > kMostArchiveNameBytes)
    return "archiveName is " + std::to_string(name.size()) +
           " bytes long, more than the " +
           std::to_string(kMostArchiveNameBytes) +
           " that leave room for the extension in a file name of 255";
  return "";
}

size_t path_prefix_size(const std::string& path) {
  auto separator = [&](size_t at) {
    return at < path.size() && (path[at] == '/' || path[at] == '\\');
  };
  size_t size = 0;
  if (separator(0) && separator(1))
    size = path.size() > 3 && (path[2] == '?' || path[2] == '.') &&
                   separator(3)
               ? 4
               : 2;
  if (path.size() >= size + 2 &&
      std::isalpha(static_cast<unsigned char>(path[size])) &&
      path[size + 1] == ':')
    size += 2;
  return size;
}

std::string output_dir_problem(const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  const std::string unexpanded = unexpanded_part(path);
  size_t at = path_prefix_size(path);
  while (at < path.size()) {
    size_t end = path.find_first_of("/\\", at);
    if (end == std::string::npos)
      end = path.size();
    const std::string part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == "." || part == ".." ||
        (!unexpanded.empty() && part.find(unexpanded) != std::string::npos))
      continue;
    const std::string name = "\"" + part + "\"";
    const NameFault fault = windows_name_fault(part);
    switch (fault.kind) {
      case NameFault::kCharacter:
        return "outputDir " + quoted + " holds " +
               character_words(fault.character) + " in the folder name " +
               name + ", which Windows does not allow" +
               (fault.character == '?'
                    ? "; Windows PowerShell 5.1 writes \"?\" for each "
                      "character it cannot pass through a pipe"
                    : "");
      case NameFault::kNoName:
        return "outputDir " + quoted + " has the folder name " + name +
               ", which names no folder";
      case NameFault::kDevice:
        return "outputDir " + quoted + " has the folder name " + name +
               ", which Windows takes for a device, not a folder";
      case NameFault::kDroppedEnd:
        return "outputDir " + quoted + " has the folder name " + name +
               (fault.character == '.' ? ", which ends with a dot"
                                       : ", which ends with a blank") +
               " that Windows drops, so that there it is \"" +
               as_windows_keeps(part) + "\"";
      case NameFault::kNone:
        break;
    }
  }
  return "";
}
