#ifndef TOLVEX_MODE_H_
#define TOLVEX_MODE_H_

#include <cstddef>
#include <string>
#include <vector>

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
  bool dry_run = false;  // kExport: vcpkg checks and lists, writing nothing
  // kExport: the triplets chosen among the file's, in the order given;
  // none for all of them.
  std::vector<std::string> triplets;
  // Whatever a run would only warn of refuses it, and a run that exports
  // nothing or arguments that select nothing are failures. Set wherever
  // "--strict" is among the arguments, whatever else they say.
  bool strict = false;
  MessageFormat message_format = MessageFormat::kPlain;  // kExport
  // kExport: the install restores every package from a binary cache and
  // builds none.
  bool only_binary_caching = false;
  // kUnrecognized: what was wrong with the arguments, and where the usage
  // is, as one line: "unknown option "-C"; tolvex --help shows the
  // usage". The first argument that fits nowhere is named, with what it
  // follows.
  std::string problem;
};

// An option of the command line. The table of them (mode.cc) is the one
// place an option is defined: the arguments are read by it, and the test
// of the documents holds the man page to it.
struct Option {
  const char* name;  // "--dry-run", "-c"
  // The value it takes as the man page names it ("triplet"), and as a
  // message asks for it ("a triplet, such as x64-linux"); null for an
  // option without one. A long option takes its value as the next
  // argument or after "=" ("--triplet=x64-linux").
  const char* value;
  const char* value_words;
  bool may_repeat;
  // Alone: a mode of its own (--help, --version); otherwise an option of
  // an export, before or after -c.
  bool alone;
  // What an argument after it follows, in a message; null for its name
  // and value as given.
  const char* followed_as;
  // Takes the option into `invocation`; for a value it cannot take, sets
  // its `problem` instead.
  void (*take)(Invocation* invocation, const std::string& value);
};

extern const Option kOptions[];
extern const size_t kOptionCount;

// `argc` and `argv` as main() gets them, program path included.
Invocation select_mode(int argc, const char* const* argv);

#endif  // TOLVEX_MODE_H_
