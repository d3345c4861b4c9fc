#ifndef TOLVEX_TESTS_E2E_RUN_PROGRAM_H_
#define TOLVEX_TESTS_E2E_RUN_PROGRAM_H_

#include <string>
#include <vector>

// Where the program's standard output goes.
enum class Output {
  kCaptured,    // a pipe read by the test
  kFull,        // /dev/full: every write fails with "no space"
  kClosedPipe,  // a pipe whose reading end is already closed
};

struct ProgramRun {
  std::vector<std::string> argv;         // program path first
  std::vector<std::string> environment;  // "NAME=value", the whole of it
  std::string directory;                 // working directory
  Output output = Output::kCaptured;
  bool remove_directory = false;  // start in a directory removed just before
  long file_size_limit = -1;      // bytes, with SIGXFSZ ignored; -1: none
  long stack_limit = -1;  // bytes; a quarter of it bounds the arguments
};

struct ProgramResult {
  int exit_status = -1;  // -1 when a signal ended the program
  int signal = 0;
  std::string out;
  std::string err;
};

// Runs the program in a process group of its own (so a test may send it
// terminal signals) and waits for it.
ProgramResult run_program(const ProgramRun& run);

#endif  // TOLVEX_TESTS_E2E_RUN_PROGRAM_H_
