#ifndef TOLVEX_MODE_H_
#define TOLVEX_MODE_H_

#include <string>

// What one run does, chosen from the command-line arguments alone.
enum class Mode {
  kUsage,        // no arguments, or "--help" alone
  kVersion,      // "--version" alone
  kExport,       // "-c" and the configuration file path, and "--dry-run"
                 // at most once, before or after them
  kUnrecognized  // anything else: nothing is done, status 0, and one
                 // line on standard error says what was not understood
};

// The mode and what the arguments said for it.
struct Invocation {
  Mode mode = Mode::kUnrecognized;
  // kExport: the path as given; "-" alone is standard input ("./-" is a
  // file of that name, as for most tools).
  std::string config_file_path;
  bool config_from_standard_input = false;
  bool dry_run = false;  // kExport: vcpkg checks and lists, writing nothing
  // kUnrecognized: what was wrong with the arguments, and where the usage
  // is, as one line: "unknown option "-C"; tolvex --help shows the
  // usage". The first argument that fits nowhere is named, with what it
  // follows.
  std::string problem;
};

// `argc` and `argv` as main() gets them, program path included.
Invocation select_mode(int argc, const char* const* argv);

#endif  // TOLVEX_MODE_H_
