#include "mode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ModeCase {
  std::vector<const char*> user_arguments;
  Mode expected;
  std::string config_file_path = "";
  bool dry_run = false;
  bool from_standard_input = false;
};

Invocation select(const std::vector<const char*>& user_arguments) {
  std::vector<const char*> argv = {"/any/path/to/tolvex"};
  argv.insert(argv.end(), user_arguments.begin(), user_arguments.end());
  return select_mode(static_cast<int>(argv.size()), argv.data());
}

std::string joined(const std::vector<const char*>& arguments) {
  std::string text;
  for (const char* argument : arguments)
    text += std::string("[") + argument + "]";
  return text;
}

TEST(SelectMode, FollowsTheArgumentTable) {
  const ModeCase cases[] = {
      {{}, Mode::kUsage},
      {{"--help"}, Mode::kUsage},
      {{"--version"}, Mode::kVersion},
      {{"-c", "config.yaml"}, Mode::kExport, "config.yaml"},
      {{"-c", ""}, Mode::kExport, ""},
      {{"-c", "--help"}, Mode::kExport, "--help"},
      {{"-c", "--dry-run"}, Mode::kExport, "--dry-run"},
      {{"-c", "--dry-run", "--dry-run"}, Mode::kExport, "--dry-run", true},
      {{"-c", "-c"}, Mode::kExport, "-c"},
      {{"-c", "cfg", "--dry-run"}, Mode::kExport, "cfg", true},
      {{"--dry-run", "-c", "cfg"}, Mode::kExport, "cfg", true},
      {{"-c", "-"}, Mode::kExport, "-", false, true},
      {{"--dry-run", "-c", "-"}, Mode::kExport, "-", true, true},
      {{"-c", "./-"}, Mode::kExport, "./-"},
      {{"-c", "--"}, Mode::kExport, "--"},
      {{"--HELP"}, Mode::kUnrecognized},
      {{"--VERSION"}, Mode::kUnrecognized},
      {{"-V"}, Mode::kUnrecognized},
      {{"-h"}, Mode::kUnrecognized},
      {{"help"}, Mode::kUnrecognized},
      {{"--help "}, Mode::kUnrecognized},
      {{"--dry-run "}, Mode::kUnrecognized},
      {{""}, Mode::kUnrecognized},
      {{"-c"}, Mode::kUnrecognized},
      {{"--dry-run"}, Mode::kUnrecognized},
      {{"--dry-run", "-c"}, Mode::kUnrecognized},
      {{"--dry-run", "--dry-run", "-c", "cfg"}, Mode::kUnrecognized},
      {{"-c", "cfg", "--dry-run", "--dry-run"}, Mode::kUnrecognized},
      {{"--dry-run", "-c", "cfg", "--dry-run"}, Mode::kUnrecognized},
      {{"-c", "a", "-c", "b"}, Mode::kUnrecognized},
      {{"-c", "a", "--dry-run", "-c", "b"}, Mode::kUnrecognized},
      {{"--version", "-c", "cfg"}, Mode::kUnrecognized},
      {{"-c", "cfg", "--version"}, Mode::kUnrecognized},
      {{"--version", "--version"}, Mode::kUnrecognized},
      {{"--help", "x"}, Mode::kUnrecognized},
      {{"-C", "config.yaml"}, Mode::kUnrecognized},
      {{"config.yaml", "-c"}, Mode::kUnrecognized},
      {{"-c", "config.yaml", "extra"}, Mode::kUnrecognized},
      {{"--help", "--help", "--help"}, Mode::kUnrecognized},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(joined(c.user_arguments));
    Invocation invocation = select(c.user_arguments);
    EXPECT_EQ(invocation.mode, c.expected);
    EXPECT_EQ(invocation.config_file_path, c.config_file_path);
    EXPECT_EQ(invocation.dry_run, c.dry_run);
    EXPECT_EQ(invocation.config_from_standard_input, c.from_standard_input);
    EXPECT_EQ(invocation.problem.empty(), c.expected != Mode::kUnrecognized);
  }
}

TEST(SelectMode, AnEmptyArgumentVectorIsUsage) {
  // Some launchers start a program with no argv[0] at all.
  const char* const* no_arguments = nullptr;
  EXPECT_EQ(select_mode(0, no_arguments).mode, Mode::kUsage);
}

}  // namespace
