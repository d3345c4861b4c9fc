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
  std::vector<std::string> triplets = {};
  bool strict = false;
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
      // Triplets chosen, in the order given, either form, either side.
      {{"-c", "cfg", "--triplet", "x64-linux"}, Mode::kExport, "cfg", false,
       false, {"x64-linux"}},
      {{"--triplet=b", "-c", "-", "--dry-run", "--triplet", "a"},
       Mode::kExport, "-", true, true, {"b", "a"}},
      {{"--triplet", "-c", "-c", "cfg"}, Mode::kExport, "cfg", false, false,
       {"-c"}},
      {{"-c", "--triplet"}, Mode::kExport, "--triplet"},
      {{"-c", "cfg", "--triplet"}, Mode::kUnrecognized},
      {{"-c", "cfg", "--triplet="}, Mode::kUnrecognized},
      {{"-c", "cfg", "--triplet", ""}, Mode::kUnrecognized},
      {{"--triplet", "x"}, Mode::kUnrecognized},
      // --strict, anywhere, even where nothing else is understood.
      {{"-c", "cfg", "--strict"}, Mode::kExport, "cfg", false, false, {},
       true},
      {{"--strict", "--dry-run", "-c", "cfg"}, Mode::kExport, "cfg", true,
       false, {}, true},
      {{"-c", "--strict"}, Mode::kExport, "--strict"},
      {{"--triplet", "--strict", "-c", "cfg"}, Mode::kExport, "cfg", false,
       false, {"--strict"}},
      {{"--dryrun", "--strict"}, Mode::kUnrecognized, "", false, false, {},
       true},
      {{"--help", "--strict"}, Mode::kUnrecognized, "", false, false, {},
       true},
      {{"--strict"}, Mode::kUnrecognized, "", false, false, {}, true},
      {{"--strict=yes", "-c", "cfg"}, Mode::kUnrecognized},
      {{"-c", "cfg", "--strict", "--strict"}, Mode::kUnrecognized, "", false,
       false, {}, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(joined(c.user_arguments));
    Invocation invocation = select(c.user_arguments);
    EXPECT_EQ(invocation.mode, c.expected);
    EXPECT_EQ(invocation.config_file_path, c.config_file_path);
    EXPECT_EQ(invocation.dry_run, c.dry_run);
    EXPECT_EQ(invocation.config_from_standard_input, c.from_standard_input);
    EXPECT_EQ(invocation.triplets, c.triplets);
    EXPECT_EQ(invocation.strict, c.strict);
    EXPECT_EQ(invocation.problem.empty(), c.expected != Mode::kUnrecognized);
  }
}

// The first argument that fits nowhere is named, with what it follows.
TEST(SelectMode, SaysWhatWasNotUnderstood) {
  const struct {
    std::vector<const char*> user_arguments;
    const char* problem;  // before "; tolvex --help shows the usage"
  } cases[] = {
      {{"-C"}, "unknown option \"-C\""},
      {{"--dry-run=x"}, "unknown option \"--dry-run=x\""},
      {{"-c"}, "-c needs the path of a configuration file"},
      {{"--dry-run"}, "--dry-run needs -c and the path of a configuration "
                      "file"},
      {{"--strict", "--triplet", "t"},
       "--strict needs -c and the path of a configuration file"},
      {{"help"}, "unexpected argument \"help\""},
      {{"--help", "x"}, "unexpected argument \"x\" after --help"},
      {{"--version", "-c", "c"}, "unexpected argument \"-c\" after --version"},
      {{"-c", "a", "b"},
       "unexpected argument \"b\" after the configuration file"},
      {{"-c", "a", "--dry-run", "--dry-run"},
       "unexpected argument \"--dry-run\" after --dry-run"},
      {{"--triplet", "t", "x"}, "unexpected argument \"x\" after --triplet t"},
      {{"-c", "a", "--triplet=u", "--help"},
       "unexpected argument \"--help\" after --triplet u"},
      {{"-c", "a", "--triplet"}, "--triplet needs a triplet, such as x64-linux"},
      {{"-c", "a", "--triplet="},
       "--triplet needs a triplet, such as x64-linux"},
      {{"-c", "a", "--message-format=json"},
       "--message-format must be github, not \"json\""},
      {{"--message-format", "GitHub", "-c", "a"},
       "--message-format must be github, not \"GitHub\""},
      {{"-c", "a", "--message-format"},
       "--message-format needs a message format: github"},
      {{"-c", "a", "--message-format="},
       "--message-format needs a message format: github"},
      {{"-c", "a", "--message-format=github", "--message-format=github"},
       "unexpected argument \"--message-format=github\" after "
       "--message-format github"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.user_arguments));
    EXPECT_EQ(select(c.user_arguments).problem,
              std::string(c.problem) + "; tolvex --help shows the usage");
  }
}

TEST(SelectMode, TakesTheMessageFormat) {
  const struct {
    std::vector<const char*> user_arguments;
    MessageFormat format;
  } cases[] = {
      {{"-c", "a"}, MessageFormat::kPlain},
      {{"-c", "a", "--message-format=github"}, MessageFormat::kGitHub},
      {{"--message-format", "github", "--strict", "-c", "a"},
       MessageFormat::kGitHub},
      {{"-c", "--message-format=github"}, MessageFormat::kPlain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.user_arguments));
    const Invocation invocation = select(c.user_arguments);
    EXPECT_EQ(invocation.mode, Mode::kExport);
    EXPECT_EQ(invocation.message_format, c.format);
    EXPECT_EQ(invocation.problem, "");
  }
}

TEST(SelectMode, AnEmptyArgumentVectorIsUsage) {
  // Some launchers start a program with no argv[0] at all.
  const char* const* no_arguments = nullptr;
  EXPECT_EQ(select_mode(0, no_arguments).mode, Mode::kUsage);
}

}  // namespace
