#ifndef TOLVEX_EXPORT_PACKAGE_VERSIONS_H_
#define TOLVEX_EXPORT_PACKAGE_VERSIONS_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/export_settings.h"

// What vcpkg says of one installed package: the package argument
// ("zlib:x64-linux") and what it is made of.
struct PackageVersion {
  std::string name;
  std::string triplet;
  std::string version;
  std::int64_t port_version = 0;
  std::vector<std::string> features;  // those installed, as vcpkg lists them
  std::string abi;
  std::vector<std::string> dependencies;  // package arguments
};

// The packages found so far, by package argument, in byte order.
using PackageVersions = std::map<std::string, PackageVersion>;

// Adds the packages of `text`, what "vcpkg x-package-info --x-json
// --x-installed" printed, to `found`. Returns "" or what is wrong with
// it, to follow "its output" in a message ("is not JSON", "gives no
// port-version for zlib:x64-linux").
std::string read_package_info(const std::string& text, PackageVersions* found);

// The package arguments that the dependencies of `found` name and that
// `found` does not hold yet, in byte order.
std::vector<std::string> missing_dependencies(const PackageVersions& found);

// The first of `asked` that `found` does not hold, or "".
std::string first_missing(const std::vector<std::string>& asked,
                          const PackageVersions& found);

// Whether `file_name` is one vcpkg gives an archive of `format` by
// itself: vcpkg-export-YYYYMMDD-HHMMSS and its extension.
bool is_vcpkg_archive_name(const std::string& file_name, ExportFormat format);

// The text of the versions file: every package of `packages`, in their
// order, each with `archive`; JSON, two blanks an indent, ending with a
// line end.
std::string versions_file_text(const PackageVersions& packages,
                               const std::string& archive);

#endif  // TOLVEX_EXPORT_PACKAGE_VERSIONS_H_
