#include "mode.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What a row expects of the Invocation, named field by field: a mode,
// then only what differs from the defaults, such as
// exports("cfg").with(&RunOptions::dry_run).from_standard_input().
struct Expected {
  Mode mode = Mode::kUnrecognized;
  std::string config_file_path;
  bool config_from_standard_input = false;
  std::vector<std::string> triplets;
  RunOptions run;

  Expected& from_standard_input() {
    config_from_standard_input = true;
    return *this;
  }
  Expected& triplets_chosen(std::vector<std::string> chosen) {
    triplets = std::move(chosen);
    return *this;
  }
  // A switch of the run, by its field: with(&RunOptions::strict).
  Expected& with(bool RunOptions::*field) {
    run.*field = true;
    return *this;
  }
};

Expected in_mode(Mode mode, const std::string& config_file_path = "") {
  Expected expected;
  expected.mode = mode;
  expected.config_file_path = config_file_path;
  return expected;
}

Expected usage() {
  return in_mode(Mode::kUsage);
}

Expected version() {
  return in_mode(Mode::kVersion);
}

Expected exports(const std::string& config_file_path) {
  return in_mode(Mode::kExport, config_file_path);
}

Expected unrecognized() {
  return in_mode(Mode::kUnrecognized);
}

struct ModeCase {
  std::vector<const char*> user_arguments;
  Expected expected;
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
      {{}, usage()},
      {{"--help"}, usage()},
      {{"--version"}, version()},
      {{"-c", "config.yaml"}, exports("config.yaml")},
      {{"-c", ""}, exports("")},
      {{"-c", "--help"}, exports("--help")},
      {{"-c", "--dry-run"}, exports("--dry-run")},
      {{"-c", "--dry-run", "--dry-run"},
       exports("--dry-run").with(&RunOptions::dry_run)},
      {{"-c", "-c"}, exports("-c")},
      {{"-c", "cfg", "--dry-run"}, exports("cfg").with(&RunOptions::dry_run)},
      {{"--dry-run", "-c", "cfg"}, exports("cfg").with(&RunOptions::dry_run)},
      {{"-c", "-"}, exports("-").from_standard_input()},
      {{"--dry-run", "-c", "-"},
       exports("-").with(&RunOptions::dry_run).from_standard_input()},
      {{"-c", "./-"}, exports("./-")},
      {{"-c", "--"}, exports("--")},
      {{"--HELP"}, unrecognized()},
      {{"--VERSION"}, unrecognized()},
      {{"-V"}, unrecognized()},
      {{"-h"}, unrecognized()},
      {{"help"}, unrecognized()},
      {{"--help "}, unrecognized()},
      {{"--dry-run "}, unrecognized()},
      {{""}, unrecognized()},
      {{"-c"}, unrecognized()},
      {{"--dry-run"}, unrecognized()},
      {{"--dry-run", "-c"}, unrecognized()},
      {{"--dry-run", "--dry-run", "-c", "cfg"}, unrecognized()},
      {{"-c", "cfg", "--dry-run", "--dry-run"}, unrecognized()},
      {{"--dry-run", "-c", "cfg", "--dry-run"}, unrecognized()},
      {{"-c", "a", "-c", "b"}, unrecognized()},
      {{"-c", "a", "--dry-run", "-c", "b"}, unrecognized()},
      {{"--version", "-c", "cfg"}, unrecognized()},
      {{"-c", "cfg", "--version"}, unrecognized()},
      {{"--version", "--version"}, unrecognized()},
      {{"--help", "x"}, unrecognized()},
      {{"-C", "config.yaml"}, unrecognized()},
      {{"config.yaml", "-c"}, unrecognized()},
      {{"-c", "config.yaml", "extra"}, unrecognized()},
      {{"--help", "--help", "--help"}, unrecognized()},
      // Triplets chosen, in the order given, either form, either side.
      {{"-c", "cfg", "--triplet", "x64-linux"},
       exports("cfg").triplets_chosen({"x64-linux"})},
      {{"--triplet=b", "-c", "-", "--dry-run", "--triplet", "a"},
       exports("-")
           .with(&RunOptions::dry_run)
           .from_standard_input()
           .triplets_chosen({"b", "a"})},
      {{"--triplet", "-c", "-c", "cfg"},
       exports("cfg").triplets_chosen({"-c"})},
      {{"-c", "--triplet"}, exports("--triplet")},
      {{"-c", "cfg", "--triplet"}, unrecognized()},
      {{"-c", "cfg", "--triplet="}, unrecognized()},
      {{"-c", "cfg", "--triplet", ""}, unrecognized()},
      {{"--triplet", "x"}, unrecognized()},
      // --strict, anywhere, even where nothing else is understood.
      {{"-c", "cfg", "--strict"}, exports("cfg").with(&RunOptions::strict)},
      {{"--strict", "--dry-run", "-c", "cfg"},
       exports("cfg").with(&RunOptions::dry_run).with(&RunOptions::strict)},
      {{"-c", "--strict"}, exports("--strict")},
      {{"-c", "--strict", "x"}, unrecognized()},
      {{"--triplet", "--strict", "-c", "cfg"},
       exports("cfg").triplets_chosen({"--strict"})},
      {{"--dryrun", "--strict"}, unrecognized().with(&RunOptions::strict)},
      {{"--help", "--strict"}, unrecognized().with(&RunOptions::strict)},
      {{"--strict"}, unrecognized().with(&RunOptions::strict)},
      {{"--strict=yes", "-c", "cfg"}, unrecognized()},
      {{"-c", "cfg", "--strict", "--strict"},
       unrecognized().with(&RunOptions::strict)},
      {{"-c", "cfg", "--only-binarycaching"},
       exports("cfg").with(&RunOptions::only_binary_caching)},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(joined(c.user_arguments));
    Invocation invocation = select(c.user_arguments);
    const Expected& expected = c.expected;
    EXPECT_EQ(invocation.mode, expected.mode);
    EXPECT_EQ(invocation.config_file_path, expected.config_file_path);
    EXPECT_EQ(invocation.config_from_standard_input,
              expected.config_from_standard_input);
    EXPECT_EQ(invocation.triplets, expected.triplets);
    EXPECT_EQ(fields_of(invocation.run), fields_of(expected.run));
    EXPECT_EQ(invocation.problem.empty(),
              expected.mode != Mode::kUnrecognized);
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
