#ifndef TOLVEX_MODE_H_
#define TOLVEX_MODE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "export/run_options.h"

// What one run does, chosen from the command-line arguments alone.
enum class Mode {
  kUsage,        // no arguments, or "--help" alone
  kVersion,      // "--version" alone
  kExport,       // "-c" and the configuration file path, with the options
                 // of an export before or after them
  kUnrecognized  // anything else: nothing is done, and one line on
                 // standard error says what was not understood
};

// How the messages about the configuration are written: each as one line
// on standard error, and with kGitHub each that has a place in the file
// also as a GitHub Actions workflow command on standard output.
enum class MessageFormat { kPlain, kGitHub };

// The mode and what the arguments said for it.
struct Invocation {
  Mode mode = Mode::kUnrecognized;
  // kExport: the path as given; "-" alone is standard input ("./-" is a
  // file of that name, as for most tools).
  std::string config_file_path;
  bool config_from_standard_input = false;
  // kExport: the triplets chosen among the file's, in the order given;
  // none for all of them.
  std::vector<std::string> triplets;
  MessageFormat message_format = MessageFormat::kPlain;  // kExport
  // kExport: what the command line asks of the run. An option taken
  // first (kTakenFirst, as --strict) sets its field in every mode,
  // wherever it is among the arguments, whatever else they say.
  RunOptions run;
  // kUnrecognized: what was wrong with the arguments, and where the usage
  // is, as one line: "unknown option "-C"; tolvex --help shows the
  // usage". The first argument that fits nowhere is named, with what it
  // follows.
  std::string problem;
};

// What sets an option apart, as the flags of its row; an option with none
// (kPlain) is an option of an export, once, before or after -c.
constexpr unsigned kPlain = 0;
// A mode of its own (--help, --version), with no argument beside it.
constexpr unsigned kAlone = 1U << 0U;
// May be given again, each time taken (--triplet).
constexpr unsigned kMayRepeat = 1U << 1U;
// What an export cannot be without (-c): the other options of an export
// given without it name it and its value's words.
constexpr unsigned kNeededForExport = 1U << 2U;
// Taken wherever it is among the arguments before any is read in order,
// so that it holds also for arguments that select nothing (--strict).
constexpr unsigned kTakenFirst = 1U << 3U;

// An option of the command line. The table of them (mode.cc) is the one
// place an option is defined: the arguments are read by it, and the test
// of the documents holds the man page and the README to it.
struct Option {
  const char* name;  // "--dry-run", "-c"
  // The value it takes as the man page names it ("triplet"), and as a
  // message asks for it ("a triplet, such as x64-linux"); null for an
  // option without one. A long option takes its value as the next
  // argument or after "=" ("--triplet=x64-linux").
  const char* value;
  const char* value_words;
  unsigned traits;  // kPlain, or kAlone, kMayRepeat, ... joined with |
  // What an argument after it follows, in a message; null for its name
  // and value as given.
  const char* followed_as;
  // What it does, in one sentence: the first line of its entry under the
  // man page's OPTIONS, and its row of the README's table of options.
  const char* description;
  // Takes the option into `invocation`; for a value it cannot take, sets
  // its `problem` instead.
  void (*take)(Invocation* invocation, const std::string& value);
};

inline bool has_trait(const Option& option, unsigned trait) {
  return (option.traits & trait) != 0;
}

extern const Option kOptions[];
extern const size_t kOptionCount;

// `argc` and `argv` as main() gets them, program path included.
Invocation select_mode(int argc, const char* const* argv);

#endif  // TOLVEX_MODE_H_
