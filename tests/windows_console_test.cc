#include "windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "console.h"

#include <gtest/gtest.h>

#include "windows_text.h"

namespace {

// Valid text converts; anything else is refused (Windows would pass it
// on altered) and comes out with U+FFFD, as a console is to show it.
TEST(WindowsText, Utf8BecomesUtf16WithReplacementForStrayBytes) {
  struct Case {
    std::string utf8;
    std::wstring utf16;
    bool valid;
  };
  const Case cases[] = {
      {"", L"", true},
      {"D:/\xd0\xad\xd0\xba\xd1\x81\xd0\xbf\xd0\xbe\xd1\x80\xd1\x82",
       L"D:/\u042d\u043a\u0441\u043f\u043e\u0440\u0442", true},
      {"C:\\Users\\J\xc3\xb6rg\n", L"C:\\Users\\J\u00f6rg\n", true},
      {"\xf0\x9f\x93\xa6", L"\xd83d\xdce6", true},
      {"a\xff" "b", L"a\xfffd" L"b", false},
      {"J\xc3", L"J\xfffd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::wstring utf16 = L"left over";
    EXPECT_EQ(to_utf16(c.utf8, &utf16), c.valid);
    EXPECT_EQ(utf16, c.utf16);
  }
}

TEST(WindowsConsole, PiecesNeverSplitASurrogatePair) {
  const std::wstring text = L"ab\xd83d\xdce6" L"c";
  EXPECT_EQ(console_piece_end(text, 0, 2), 2u);
  EXPECT_EQ(console_piece_end(text, 0, 3), 2u);
  EXPECT_EQ(console_piece_end(text, 2, 2), 4u);
  EXPECT_EQ(console_piece_end(text, 4, 8192), 5u);
}

// Files, pipes and the null device get the bytes as they are; only a
// console gets UTF-16.
TEST(WindowsConsole, OnlyAConsoleIsAConsole) {
  wchar_t directory[MAX_PATH + 1], name[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, directory);
  GetTempFileNameW(directory, L"tvx", 0, name);
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  EXPECT_FALSE(is_console(file));
  CloseHandle(file);

  HANDLE reader = nullptr, writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  EXPECT_FALSE(is_console(writer));
  CloseHandle(reader);
  CloseHandle(writer);

  HANDLE null_device = CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(is_console(null_device));
  CloseHandle(null_device);
  EXPECT_FALSE(is_console(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(is_console(nullptr));

  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  if (console == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "no console to open here";
  EXPECT_TRUE(is_console(console));
  CloseHandle(console);
}

// Every character device is tried as a console first, since a console
// handle without read access does not say it is one; the null device,
// which is none, still takes the bytes. (Wine runs these tests without a
// console, so a write-only console handle cannot be shown here.)
TEST(WindowsConsole, ACharacterDeviceThatIsNoConsoleTakesTheBytes) {
  HANDLE null_device = CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileType(null_device), static_cast<DWORD>(FILE_TYPE_CHAR));
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(null_device), _O_WRONLY);
  ASSERT_GE(fd, 0);
  std::FILE* stream = _fdopen(fd, "wb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(write_to_stream(stream, "D:/\xd0\xad\xd0\xba\n"), "");
  std::fclose(stream);
}

}  // namespace
