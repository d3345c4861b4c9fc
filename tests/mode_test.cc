#include "mode.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

struct ModeCase {
  std::vector<const char*> user_arguments;
  Mode expected;
};

TEST(SelectMode, FollowsTheArgumentTable) {
  const ModeCase cases[] = {
      {{}, Mode::kUsage},
      {{"--help"}, Mode::kUsage},
      {{"-c", "config.yaml"}, Mode::kExport},
      {{"-c", ""}, Mode::kExport},
      {{"-c", "--help"}, Mode::kExport},
      {{"--HELP"}, Mode::kUnrecognized},
      {{"-h"}, Mode::kUnrecognized},
      {{"help"}, Mode::kUnrecognized},
      {{"--help "}, Mode::kUnrecognized},
      {{""}, Mode::kUnrecognized},
      {{"-c"}, Mode::kUnrecognized},
      {{"--help", "x"}, Mode::kUnrecognized},
      {{"-C", "config.yaml"}, Mode::kUnrecognized},
      {{"config.yaml", "-c"}, Mode::kUnrecognized},
      {{"-c", "config.yaml", "extra"}, Mode::kUnrecognized},
      {{"--help", "--help", "--help"}, Mode::kUnrecognized},
  };
  for (const ModeCase& c : cases) {
    std::vector<const char*> argv = {"/any/path/to/tolvex"};
    argv.insert(argv.end(), c.user_arguments.begin(), c.user_arguments.end());
    SCOPED_TRACE(testing::Message() << c.user_arguments.size() << " arguments");
    EXPECT_EQ(select_mode(static_cast<int>(argv.size()), argv.data()),
              c.expected);
  }
}

TEST(SelectMode, AnEmptyArgumentVectorIsUsage) {
  // Some launchers start a program with no argv[0] at all.
  const char* const* no_arguments = nullptr;
  EXPECT_EQ(select_mode(0, no_arguments), Mode::kUsage);
}

}  // namespace
