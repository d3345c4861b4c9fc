#ifndef TOLVEX_EXPORT_SUBPROCESS_H_
#define TOLVEX_EXPORT_SUBPROCESS_H_

#include <functional>
#include <string>
#include <vector>

// A program to run, found through the executable search path, and its
// arguments: `options` first, then `operands`. When the whole list does
// not fit a command line, the operands go to a private response file and
// the program gets "@FILE" in their place.
struct Command {
  std::string program;
  std::vector<std::string> options;
  std::vector<std::string> operands;
};

// How the run ended, as this tool passes it on.
struct LaunchResult {
  // The program's exit status; 127 if it was not found, 126 if it was
  // found but could not be started, 1 if the run was refused.
  int status = 0;
  // The diagnostic, without the "tolvex: " prefix; empty when the
  // program ran.
  std::string error;
};

// Runs `command` directly, without a command interpreter, with this
// process's working directory, environment and standard streams.
// `announce` is called once everything that could refuse the run (a
// response file that cannot be made or cannot carry an operand) has been
// checked, just before the start; when it returns false nothing starts
// and the status is 1.
//
// POSIX: this process becomes the program (exec), so signals, job
// control and the exit status are the program's own, and the call
// returns only when the program could not be started. Where a response
// file cannot be passed as an open descriptor, it runs the program as a
// child instead, relays termination signals to it, removes the file and
// ends as the child ended.
// Windows: starts the program as a child in a job that ends it should
// this process be killed, waits for it and returns its exit code.
LaunchResult run_command(const Command& command,
                         const std::function<bool()>& announce);

#endif  // TOLVEX_EXPORT_SUBPROCESS_H_
