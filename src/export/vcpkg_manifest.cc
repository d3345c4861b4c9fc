#include "export/vcpkg_manifest.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string find_vcpkg_manifest(const std::string& directory) {
  std::error_code error;
  for (fs::path at = fs::u8path(directory);; at = at.parent_path()) {
    fs::path manifest = at / "vcpkg.json";
    if (fs::is_regular_file(manifest, error))
      return manifest.u8string();
    if (at == at.parent_path() || at.empty())
      return "";
  }
}

std::string find_vcpkg_manifest_here() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? "" : find_vcpkg_manifest(here.u8string());
}
