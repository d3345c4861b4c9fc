#ifndef TOLVEX_MODE_H_
#define TOLVEX_MODE_H_

// What one run does, chosen from the command-line arguments alone.
enum class Mode {
  kUsage,   // no arguments, or "--help" alone
  kExport,  // "-c" and the configuration file path
  kNothing  // anything else: no output, status 0
};

// `argc` and `argv` as main() gets them, program path included.
Mode select_mode(int argc, const char* const* argv);

#endif  // TOLVEX_MODE_H_
