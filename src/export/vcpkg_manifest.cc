#include "export/vcpkg_manifest.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string find_vcpkg_manifest() {
  std::error_code error;
  fs::path at = fs::current_path(error);
  if (error)
    return "";
  for (;; at = at.parent_path()) {
    fs::path manifest = at / "vcpkg.json";
    if (fs::is_regular_file(manifest, error))
      return manifest.u8string();
    if (at == at.parent_path() || at.empty())
      return "";
  }
}
