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

std::string windows_error_text(unsigned long error,
                               const std::string& insert) {
  return fill_first_insert(windows_error_text(error), insert);
}

std::string fill_first_insert(const std::string& text,
                              const std::string& insert) {
  std::string filled;
  for (size_t i = 0; i < text.size(); ++i) {
    bool first_insert = text.compare(i, 2, "%1") == 0 &&
                        (i + 2 == text.size() || text[i + 2] < '0' ||
                         text[i + 2] > '9');
    if (first_insert) {
      filled += insert;
      ++i;
    } else if (text.compare(i, 2, "%%") == 0) {
      filled += "%%";
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

namespace {

bool is_high_surrogate(unsigned long unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(unsigned long unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append_utf8(unsigned long code_point, std::string* out) {
  if (code_point < 0x80) {
    out->push_back(static_cast<char>(code_point));
    return;
  }
  int continuation = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
  const unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out->push_back(static_cast<char>(kLead[continuation] |
                                   (code_point >> (6 * continuation))));
  for (int shift = 6 * (continuation - 1); shift >= 0; shift -= 6)
    out->push_back(static_cast<char>(0x80 | ((code_point >> shift) & 0x3F)));
}

// The code point of the sequence at `*at`, which is moved past it; false
// for bytes that are no shortest sequence of a value up to U+10FFFF.
bool next_code_point(const std::string& text, size_t* at,
                     unsigned long* code_point) {
  unsigned char lead = static_cast<unsigned char>(text[*at]);
  int continuation = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1
                   : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
  if (continuation < 0 || text.size() - *at <= size_t(continuation))
    return false;
  const unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  unsigned long value = lead & kLeadBits[continuation];
  for (int i = 1; i <= continuation; ++i) {
    unsigned char byte = static_cast<unsigned char>(text[*at + i]);
    if ((byte & 0xC0) != 0x80)
      return false;
    value = value << 6 | (byte & 0x3F);
  }
  const unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (value < kLeast[continuation] || value > 0x10FFFF)
    return false;
  *at += continuation + 1;
  *code_point = value;
  return true;
}

}  // namespace

std::string path_to_utf8(const std::wstring& utf16) {
  std::string utf8;
  for (size_t i = 0; i < utf16.size(); ++i) {
    unsigned long unit = utf16[i];
    if (is_high_surrogate(unit) && i + 1 < utf16.size() &&
        is_low_surrogate(utf16[i + 1]))
      unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    append_utf8(unit, &utf8);
  }
  return utf8;
}

bool path_to_utf16(const std::string& utf8, std::wstring* utf16) {
  utf16->clear();
  for (size_t at = 0; at < utf8.size();) {
    unsigned long code_point = 0;
    if (!next_code_point(utf8, &at, &code_point))
      return false;
    if (code_point < 0x10000) {
      utf16->push_back(static_cast<wchar_t>(code_point));
    } else {
      code_point -= 0x10000;
      utf16->push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
      utf16->push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
    }
  }
  return true;
}
