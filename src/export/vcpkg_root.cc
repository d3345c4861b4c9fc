#include "export/vcpkg_root.h"

#include <system_error>

namespace fs = std::filesystem;

std::string vcpkg_root_hint(const fs::path& root, const std::string& shown,
                            const std::string& file_name) {
  if (shown.empty())
    return "";
  std::error_code error;
  if (!fs::is_regular_file(root / fs::u8path(file_name), error))
    return "";
  return "; VCPKG_ROOT is set: add \"" + shown + "\" to PATH";
}
