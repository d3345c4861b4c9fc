#include "windows_text.h"

#include <windows.h>

namespace {

// With MB_ERR_INVALID_CHARS in `flags` it fails on bytes that are not
// valid UTF-8; without, they become U+FFFD.
bool convert(const std::string& utf8, DWORD flags, std::wstring* utf16) {
  int length = static_cast<int>(utf8.size());
  int size =
      MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, nullptr, 0);
  if (size <= 0)
    return false;
  utf16->resize(static_cast<size_t>(size));
  MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, &(*utf16)[0],
                      size);
  return true;
}

}  // namespace

bool to_utf16(const std::string& utf8, std::wstring* utf16) {
  utf16->clear();
  if (utf8.empty() || convert(utf8, MB_ERR_INVALID_CHARS, utf16))
    return true;
  convert(utf8, 0, utf16);
  return false;
}

std::string to_utf8(const std::wstring& utf16) {
  if (utf16.empty())
    return "";
  int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(),
                                 static_cast<int>(utf16.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(),
                        static_cast<int>(utf16.size()), &utf8[0], size,
                        nullptr, nullptr);
  return utf8;
}

std::string windows_error_text(unsigned long error) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : L"";
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  if (text.empty())
    return "error " + std::to_string(error);
  return to_utf8(text);
}
