#include "windows_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Valid text is plain UTF-8; an unpaired surrogate, which a Windows name
// may hold, keeps its own three bytes instead of becoming U+FFFD.
TEST(WindowsText, PathsKeepEveryUnitTheWayBack) {
  const struct {
    std::wstring utf16;
    std::string utf8;
  } cases[] = {
      {L"", ""},
      {L"D:/\u042d\u043a\u0441\u043f\u043e\u0440\u0442",
       "D:/\xd0\xad\xd0\xba\xd1\x81\xd0\xbf\xd0\xbe\xd1\x80\xd1\x82"},
      {L"a\xd83d\xdce6", "a\xf0\x9f\x93\xa6"},
      {L"\x7f\x80\x7ff\x800\xffff", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
      {L"dir\xd800", "dir\xed\xa0\x80"},
      {L"\xdfff" L"x", "\xed\xbf\xbfx"},
      {L"\xdc00\xd800", "\xed\xb0\x80\xed\xa0\x80"},
      {L"\xd83d" L"a\xdce6", "\xed\xa0\xbd" "a\xed\xb3\xa6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_to_utf8(c.utf16), c.utf8);
    std::wstring back = L"stale";
    EXPECT_TRUE(path_to_utf16(c.utf8, &back));
    EXPECT_EQ(back, c.utf16);
  }
  EXPECT_EQ(path_to_utf8(L"C:\\Users\\J\u00f6rg"),
            to_utf8(L"C:\\Users\\J\u00f6rg"));
}

TEST(WindowsText, BytesNoPathHoldsAreRefused) {
  const char* const cases[] = {
      "\xff",              // never in UTF-8
      "a\x80",             // a continuation byte alone
      "\xc0\xaf",          // "/" written long
      "\xe0\x80\xaf",      // the same in three bytes
      "\xe2\x82",          // cut short
      "\xf4\x90\x80\x80",  // past U+10FFFF
  };
  for (const char* bytes : cases) {
    std::wstring utf16;
    EXPECT_FALSE(path_to_utf16(bytes, &utf16)) << bytes;
  }
}

// The system's texts are fetched with their inserts left in; the one
// that names what failed gets its name, and nothing else changes.
TEST(WindowsText, TheFirstInsertTakesTheName) {
  const std::string kPath = "C:\\vcpkg\\vcpkg.exe";
  const struct {
    const char* text;
    std::string filled;
  } cases[] = {
      {"Bad EXE format for %1", "Bad EXE format for " + kPath},
      {"%1 is not a valid Win32 application", kPath +
                                                  " is not a valid Win32 "
                                                  "application"},
      {"%1 and %1", kPath + " and " + kPath},
      {"%10 and %2 stay", "%10 and %2 stay"},
      {"%%1 is a percent sign and a 1", "%%1 is a percent sign and a 1"},
      {"Access is denied", "Access is denied"},
      {"ends in %", "ends in %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fill_first_insert(c.text, kPath), c.filled);
  }
  // ERROR_BAD_EXE_FORMAT's own text, whatever its words.
  std::string text = windows_error_text(193, kPath);
  EXPECT_EQ(text.find("%1"), std::string::npos) << text;
  EXPECT_NE(text.find(kPath), std::string::npos) << text;
}

}  // namespace
