#include "export/windows_command_line.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "c_runtime_split.h"

namespace {

using Strings = std::vector<std::string>;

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
