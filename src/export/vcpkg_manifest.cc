#include "export/vcpkg_manifest.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// vcpkg takes manifest mode as soon as the name exists, whatever it names
// (a directory, a link to nothing), and only then fails to read it; so
// the name itself is looked at, not what it leads to. Kept as the
// system's own path throughout: on Windows a directory name that is no
// valid UTF-16 (an unpaired surrogate, which NTFS allows) has no UTF-8
// form, and converting it would throw.
fs::path manifest_from(fs::path at) {
  std::error_code error;
  for (;; at = at.parent_path()) {
    fs::path manifest = at / "vcpkg.json";
    if (fs::exists(fs::symlink_status(manifest, error)))
      return manifest;
    if (at == at.parent_path() || at.empty())
      return fs::path();
  }
}

}  // namespace

bool in_vcpkg_manifest_project() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  return !error && !manifest_from(here).empty();
}
