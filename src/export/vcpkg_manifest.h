#ifndef TOLVEX_EXPORT_VCPKG_MANIFEST_H_
#define TOLVEX_EXPORT_VCPKG_MANIFEST_H_

#include <string>

// vcpkg works in manifest mode when the working directory or one above
// it holds a "vcpkg.json", and in that mode export takes no package names
// ("unexpected argument") unless "--classic" is given. Returns the path of
// the file vcpkg would find from `directory` (UTF-8), or "" when there is
// none.
std::string find_vcpkg_manifest(const std::string& directory);

// The same, from the working directory.
std::string find_vcpkg_manifest_here();

#endif  // TOLVEX_EXPORT_VCPKG_MANIFEST_H_
