#ifndef TOLVEX_EXPORT_VCPKG_MANIFEST_H_
#define TOLVEX_EXPORT_VCPKG_MANIFEST_H_

// vcpkg works in manifest mode when the working directory or one above
// it holds a "vcpkg.json", and in that mode export takes no package names
// ("unexpected argument") unless "--classic" is given. Whether the working
// directory is in such a project; any entry of that name counts, as it
// does for vcpkg.
bool in_vcpkg_manifest_project();

#endif  // TOLVEX_EXPORT_VCPKG_MANIFEST_H_
