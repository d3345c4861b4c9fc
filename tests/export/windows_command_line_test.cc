#include "export/windows_command_line.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// How the Microsoft C runtime splits a command line into argv[1..], for
// the round-trip check below: backslashes are literal unless they come
// before a quote; 2n backslashes and a quote give n and toggle quoting,
// 2n+1 and a quote give n and a literal quote; "" inside quotes is one
// literal quote.
Strings split_like_the_c_runtime(const std::string& line) {
  Strings arguments;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i == line.size())
      return arguments;
    std::string argument;
    bool quoted = false;
    while (i < line.size()) {
      char c = line[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < line.size() && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < line.size() && line[i] == '"') {
          argument.append(count / 2, '\\');
          if (count % 2 == 1) {
            argument.push_back('"');
            ++i;
          }
        } else {
          argument.append(count, '\\');
        }
      } else if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          argument.push_back('"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else if ((c == ' ' || c == '\t') && !quoted) {
        break;
      } else {
        argument.push_back(c);
        ++i;
      }
    }
    arguments.push_back(argument);
  }
}

struct QuotingCase {
  std::string argument;
  std::string quoted;
};

TEST(WindowsCommandLine, QuotesOnlyWhatTheRuntimeWouldSplit) {
  const QuotingCase cases[] = {
      {"export", "export"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"a\tb", "\"a\tb\""},
      {"a\nb", "\"a\nb\""},
      {"a\"b", "\"a\\\"b\""},
      {"\"", "\"\\\"\""},
      {"a\\b", "a\\b"},
      {"a\\", "a\\"},
      {"a\\\\", "a\\\\"},
      {"a b\\", "\"a b\\\\\""},
      {"a b\\\\", "\"a b\\\\\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
      {"\\\\server\\share dir\\", "\"\\\\server\\share dir\\\\\""},
      {"&|;<>^%PATH%!x!()", "&|;<>^%PATH%!x!()"},
      {"--output-dir=D:/my export", "\"--output-dir=D:/my export\""},
      {"zlib:x64-windows", "zlib:x64-windows"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
  };
  for (const QuotingCase& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(windows_command_line({c.argument}), c.quoted);
    EXPECT_EQ(split_like_the_c_runtime("vcpkg " + c.quoted),
              (Strings{"vcpkg", c.argument}));
  }
}

TEST(WindowsCommandLine, JoinsWithSingleBlanks) {
  EXPECT_EQ(windows_command_line(
                {"C:\\Program Files\\vcpkg\\vcpkg.exe", "export", "", "a b"}),
            "\"C:\\Program Files\\vcpkg\\vcpkg.exe\" export \"\" \"a b\"");
  EXPECT_EQ(windows_command_line({}), "");
}

TEST(WindowsCommandLine, EveryArgumentSurvivesTheRoundTrip) {
  const char alphabet[] = {'a', ' ', '\t', '\\', '"', '&', '^', '%', '\n'};
  std::mt19937 random(20261222);
  for (int round = 0; round < 2000; ++round) {
    Strings argv = {"vcpkg"};
    int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) {
      std::string argument;
      int length = static_cast<int>(random() % 8);
      for (int j = 0; j < length; ++j)
        argument.push_back(alphabet[random() % sizeof alphabet]);
      argv.push_back(argument);
    }
    std::string line = windows_command_line(argv);
    ASSERT_EQ(split_like_the_c_runtime(line), argv) << line;
  }
}

}  // namespace
