// The command line's messages against the manual page's DIAGNOSTICS:
// each line select_mode() leaves for tolvex to print is the tag of an
// entry under "Arguments", its variable parts in the page's
// placeholders, and what it names after "after" is one the entry lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostic_entries.h"
#include "manual_page.h"
#include "mode.h"

namespace {

struct ArgumentCase {
  std::vector<const char*> arguments;  // after the program's path
  // Pairs of a text in the message and the placeholder the page has for it. Where one text fills
  // two places, as with --dry-run given twice, it is listed twice, first as word and then as what.
  // "x" is given with its quotes because a bare x also occurs in "tolvex: ".
  MessageParts parts;
  // A text the message names, as written on the command line, and the form in which the page's
  // entry lists it: --triplet x64-linux is listed as --triplet triplet. Left empty where a row has
  // nothing to check there.
  MessageParts listed = {};
};

const char kArguments[] = "Arguments";

// The arguments are string literals, so the pointers kept here stay valid while the tests run.
const ArgumentCase kCases[] = {
    {{"-C"}, {{"-C", "option"}}},
    {{"--config", "a.yaml"}, {{"--config", "option"}}},
    {{"-c"}, {}},
    {{"--dry-run"}, {{"--dry-run", "option"}}, {{"--dry-run", "--dry-run"}}},
    {{"--strict"}, {{"--strict", "option"}}, {{"--strict", "--strict"}}},
    {{"--triplet", "x64-linux"},
     {{"--triplet", "option"}},
     {{"--triplet", "--triplet"}}},
    {{"--only-binarycaching"},
     {{"--only-binarycaching", "option"}},
     {{"--only-binarycaching", "--only-binarycaching"}}},
    {{"--message-format=github"},
     {{"--message-format", "option"}},
     {{"--message-format", "--message-format"}}},
    {{"-c", "a.yaml", "--triplet"}, {}},
    {{"--triplet=", "-c", "a.yaml"}, {}},
    {{"-c", "a.yaml", "--message-format"}, {}},
    {{"--message-format=", "-c", "a.yaml"}, {}},
    {{"-c", "a.yaml", "--message-format=GitHub"}, {{"GitHub", "format"}}},
    {{"-c", "a.yaml", "--message-format", "json"}, {{"json", "format"}}},
    {{"config.yaml"}, {{"config.yaml", "word"}}},
    {{"-"}, {{"-", "word"}}},
    {{"--help", "x"},
     {{"\"x\"", "\"word\""}, {"--help", "what"}},
     {{"--help", "--help"}}},
    {{"--version", "-c", "a.yaml"},
     {{"-c", "word"}, {"--version", "what"}},
     {{"--version", "--version"}}},
    {{"-c", "a.yaml", "--dry-run", "--dry-run"},
     {{"--dry-run", "word"}, {"--dry-run", "what"}},
     {{"--dry-run", "--dry-run"}}},
    {{"--strict", "-c", "a.yaml", "--strict"},
     {{"--strict", "word"}, {"the configuration file", "what"}},
     {{"the configuration file", "the configuration file"}}},
    {{"-c", "a.yaml", "--strict", "--strict"},
     {{"--strict", "word"}, {"--strict", "what"}},
     {{"--strict", "--strict"}}},
    {{"--triplet", "x64-linux", "-C", "-c", "a.yaml"},
     {{"-C", "word"}, {"--triplet x64-linux", "what"}},
     {{"--triplet x64-linux", "--triplet triplet"}}},
    {{"-c", "a.yaml", "-c", "b.yaml"},
     {{"-c", "word"}, {"the configuration file", "what"}},
     {{"the configuration file", "the configuration file"}}},
    {{"--only-binarycaching", "--only-binarycaching", "-c", "a.yaml"},
     {{"--only-binarycaching", "word"}, {"--only-binarycaching", "what"}},
     {{"--only-binarycaching", "--only-binarycaching"}}},
    {{"--message-format=github", "--help", "-c", "a.yaml"},
     {{"--help", "word"}, {"--message-format github", "what"}},
     {{"--message-format github", "--message-format format"}}},
    {{"-c", "a.yaml", "--version"},
     {{"--version", "word"}, {"the configuration file", "what"}},
     {{"the configuration file", "the configuration file"}}},
};

TEST(ArgumentMessagesDocument, GiveEachMessageUnderArguments) {
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  for (const ArgumentCase& c : kCases) {
    // select_mode() takes what main() gets, so the program's name fills index 0 and the count is
    // one more than the row's arguments: {"-C"} gives 2.
    std::vector<const char*> argv = {"tolvex"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const Invocation invocation =
        select_mode(static_cast<int>(argv.size()), argv.data());
    std::string given;
    for (const char* argument : c.arguments)
      given += std::string(" ") + argument;
    SCOPED_TRACE("tolvex" + given);
    // The problem is compared only for a refused command line; a row that is accepted ends the
    // test here, with the command in the trace.
    ASSERT_EQ(invocation.mode, Mode::kUnrecognized);
    const std::string message = "tolvex: " + invocation.problem;
    // The entry is sought by the text with placeholders, so {"config.yaml"} looks for word in its
    // place; the message as printed goes along because the pairs in listed are in its words.
    expect_entry_under(entries, kArguments, with_placeholders(message, c.parts),
                       message, c.listed);
  }
}

}  // namespace
