#include "export/vcpkg_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "windows_text.h"
#endif

namespace fs = std::filesystem;

std::string vcpkg_root_hint(const std::string& file_name) {
#ifdef _WIN32
  // The variable as Windows holds it, so that a directory outside the
  // legacy code page is looked in as it is named.
  const wchar_t* value = _wgetenv(L"VCPKG_ROOT");
  if (value == nullptr || *value == L'\0')
    return "";
  fs::path directory(value);
  std::string shown = to_utf8(value);
#else
  const char* value = std::getenv("VCPKG_ROOT");
  if (value == nullptr || *value == '\0')
    return "";
  fs::path directory(value);
  std::string shown = value;
#endif
  std::error_code error;
  if (!fs::is_regular_file(directory / fs::u8path(file_name), error))
    return "";
  return "; VCPKG_ROOT is set: add \"" + shown + "\" to PATH";
}
