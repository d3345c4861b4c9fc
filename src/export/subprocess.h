#ifndef TOLVEX_EXPORT_SUBPROCESS_H_
#define TOLVEX_EXPORT_SUBPROCESS_H_

#include <string>
#include <vector>

// How a launched program ended, as this tool passes it on.
struct LaunchResult {
  // The program's exit status; 128+N if a signal N ended it; 127 if it
  // was not found and 126 if it was found but could not be started.
  int status = 0;
  // Why the program could not be started; empty when it ran.
  std::string error;
  // The arguments did not fit on a command line; nothing was started.
  bool too_long = false;
};

// Starts `program`, found through the executable search path, directly
// with `arguments` (no command interpreter), inheriting the working
// directory, the environment and the standard streams, and waits for it.
// Interrupt and quit signals are ignored by this process while it waits,
// as system() does, so that they end only the program.
LaunchResult launch_and_wait(const std::string& program,
                             const std::vector<std::string>& arguments);

#endif  // TOLVEX_EXPORT_SUBPROCESS_H_
