#ifndef TOLVEX_EXPORT_VCPKG_MANIFEST_H_
#define TOLVEX_EXPORT_VCPKG_MANIFEST_H_

#include <string>

// vcpkg works in manifest mode when the working directory or one above
// it holds a "vcpkg.json", and in that mode export takes no package names
// ("unexpected argument") unless "--classic" is given. Returns the path of
// the file vcpkg would find from the working directory (UTF-8), or ""
// when there is none or the working directory cannot be told.
std::string find_vcpkg_manifest();

#endif  // TOLVEX_EXPORT_VCPKG_MANIFEST_H_
