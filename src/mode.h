#ifndef TOLVEX_MODE_H_
#define TOLVEX_MODE_H_

#include <string>

// What one run does, chosen from the command-line arguments alone.
enum class Mode {
  kUsage,        // no arguments, or "--help" alone
  kExport,       // "-c" and the configuration file path
  kUnrecognized  // anything else: nothing is done, status 0, and one
                 // line on standard error says what was not understood
};

// `argc` and `argv` as main() gets them, program path included.
Mode select_mode(int argc, const char* const* argv);

// For arguments that select no mode: what was wrong with them, and where
// the usage is, as one line: "unknown option "-C"; tolvex --help shows
// the usage".
std::string unrecognized_arguments_text(int argc, const char* const* argv);

#endif  // TOLVEX_MODE_H_
