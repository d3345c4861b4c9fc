#ifndef TOLVEX_CONFIG_WINDOWS_NAMES_H_
#define TOLVEX_CONFIG_WINDOWS_NAMES_H_

#include <cstddef>
#include <string>

// The archive's name, which vcpkg puts inside outputDir as NAME.zip (or
// .7z), and as the folder NAME it stages the export in and removes
// before and after, and the folders of outputDir. Windows reads a file
// name by one rule: whatever follows the first dot is an extension,
// trailing dots and spaces are dropped, and what is left, in any
// capitals, may be a device. Each name is held to that rule on every
// system, since a configuration may be shared.

// Whether `name` is a device on Windows, with an extension too ("NUL",
// "nul.txt", "CON ", "COM1", "LPT\u00b9"): a file named so would be the
// device.
bool is_windows_device_name(const std::string& name);

// What Windows' rule for a file name finds wrong with a name, of a
// file or of a folder.
struct NameFault {
  enum Kind { kNone, kCharacter, kNoName, kDevice, kDroppedEnd } kind = kNone;
  char character = 0;  // the character held, or the one dropped at the end
};
NameFault windows_name_fault(const std::string& name);

// What is wrong with `name` as the archive's name, or "".
std::string archive_name_problem(const std::string& name);

// The length of what a folder path starts with that is no folder's name:
// "\\?\" or "\\.\" (either may go on with a drive), "\\" of a share (its
// server and share are names), a drive "C:".
size_t path_prefix_size(const std::string& path);

// What is wrong with the folder `path` by Windows' rule for each name in
// it, or "": the file may be read on any system, and vcpkg makes each
// folder. A part that holds a variable no shell expanded is warned of
// instead.
std::string output_dir_problem(const std::string& path);

#endif  // TOLVEX_CONFIG_WINDOWS_NAMES_H_
