#ifndef TOLVEX_EXPORT_VCPKG_ROOT_H_
#define TOLVEX_EXPORT_VCPKG_ROOT_H_

#include <filesystem>
#include <string>

// vcpkg's own instructions have users set VCPKG_ROOT to the directory
// they cloned it into, which is also where the program lies; a user who
// did that and nothing more finds no vcpkg on PATH. The program is still
// looked for on PATH only, so that what runs is what the user's shell
// would run; this only says where it is.
//
// `root` is the variable's value as the system holds it and `shown` the
// same as messages write it (each platform's launch reads it). When it
// names a directory holding `file_name` (a regular file, "vcpkg" or
// "vcpkg.exe"): "; VCPKG_ROOT is set: add "SHOWN" to PATH". Otherwise,
// and when the variable is unset or empty (`shown` empty), "".
std::string vcpkg_root_hint(const std::filesystem::path& root,
                            const std::string& shown,
                            const std::string& file_name);

#endif  // TOLVEX_EXPORT_VCPKG_ROOT_H_
