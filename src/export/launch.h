#ifndef TOLVEX_EXPORT_LAUNCH_H_
#define TOLVEX_EXPORT_LAUNCH_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "exit_status.h"

// A program to run, found through the executable search path, and its
// arguments: `options` first, then `operands`. When the whole list does
// not fit a command line, the operands go to a private response file and
// the program gets "@FILE" in their place.
//
// The operands, the packages, are not the command's own: they are the
// list it was made from (the settings' packages), which outlives it and
// every launch prepared from it, so that a long list is copied only
// where the program gets it. Never null once the command is made.
struct Command {
  std::string program;
  std::vector<std::string> options;
  const std::vector<std::string>* operands = nullptr;
};

// A response file's content: each argument followed by a line end. vcpkg
// replaces an argument "@PATH" by the lines of that file, one argument a
// line (it trims blanks from each line and drops empty ones); the reader
// lets no line break into a package, so each one stays one line.
inline std::string response_file_text(
    const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += argument + "\n";
  return text;
}

// How the run ended, as this tool passes it on.
struct LaunchResult {
  // The exit status, named in exit_status.h: the program's own when it
  // ran; kExitNotFound (127) when it was not found; kExitCannotStart (126)
  // when it was found but could not be started; kExitFailure (1) when the
  // run was refused, stopped by a signal before the program started
  // (POSIX) or its end cannot be told; kExitControlC (0xC000013A) when a
  // console event stopped it before the program started (Windows). On
  // POSIX, when a program run as a child was ended by signal N, `signal`
  // is N and the status kExitSignalBase (128) + N; launch then ends this
  // process by the same signal, or, should N not end it, gives that
  // status.
  int status = kExitSuccess;
  // POSIX: the signal that ended the program, or 0. Always 0 on Windows.
  int signal = 0;
  // Set by launch_and_wait when this process was asked to stop while the
  // program ran, however the program then ended: POSIX, the first stop
  // signal it got (relayed to the program, or a terminal's, which reached
  // the program too); Windows, SIGINT for Ctrl-C, SIGBREAK for Ctrl-Break
  // and SIGTERM for the console closing or the session ending. The
  // caller then starts nothing more, and end_as ends this process as
  // that request would have. 0 otherwise.
  int stop_signal = 0;
  // The diagnostic, without the "tolvex: " prefix; empty when the
  // program ran.
  std::string error;
};

// What a prepared launch holds of the system's, each platform's own
// (launch-posix.cc, launch-win32.cc): the program's path and the
// arguments it gets, the response file, and what is held back while that
// file exists (POSIX: the stop signals; Windows: the console event
// handler). Dropping it removes the file and gives back what was held.
struct LaunchState;
struct DropLaunchState {
  void operator()(LaunchState* state) const;
};

// A run decided and ready to start: everything that can refuse it has
// been checked, and a response file, where one is needed, is written.
// Made by prepare_launch and taken over by launch or launch_and_wait. It
// can be moved, not copied; however it goes (refused, started, or
// dropped unstarted on any way out), its response file is removed and
// what it held back is given back, once.
struct PreparedLaunch {
  Command command;
  LaunchResult refused;  // kExitFailure and the reason, or error empty
  std::unique_ptr<LaunchState, DropLaunchState> state;  // null if refused
};

// Decides how `command` is to run: on its command line, or with its
// operands in a response file when they do not fit. Refuses what could
// not run as the user wrote it; `refused.error` then says why. A program
// that is not found, or cannot be started, is reported by the launch,
// after the announcement, and gets no response file. Several launches
// may be prepared at once, each with its own response file.
PreparedLaunch prepare_launch(const Command& command);

// Runs the prepared command directly, without a command interpreter,
// with this process's working directory, environment and standard
// streams; the launch is dropped however it ends.
//
// POSIX: this process becomes the program (exec), so signals, job
// control and the exit status are the program's own, and the call
// returns only when the program could not be started. Where a response
// file cannot be passed as an open descriptor, it runs the program as a
// child instead, relays termination signals to it, removes the file and
// ends as the child ended.
// Windows: starts the program as a child in a job that ends it should
// this process be killed, waits for it and returns its exit code.
LaunchResult launch(PreparedLaunch prepared);

// Runs the prepared command as a child and returns how it ended, for a
// run that has more to do afterwards; the launch is dropped once the
// child has ended. While it runs this process is its parent as launch's
// relayed run is: on POSIX the stop signals sent to this process are
// relayed to it (a terminal's reach it directly), on Windows the job and
// the console events are handled as by launch. This process is never
// ended here: a child ended by a signal is reported in `signal`, and a
// request to stop this process that came meanwhile in `stop_signal`.
LaunchResult launch_and_wait(PreparedLaunch prepared);

// Runs the prepared command as launch_and_wait does, with its standard
// output read into `output` in place of this process's (its standard
// input and error stay this process's): at most `limit` bytes are kept,
// and `*too_large` is set when it wrote more, the rest read and dropped
// so that it never waits on a full pipe. Reading ends when the program
// has closed its output, or has ended and what it wrote is read (a
// process it started may keep the pipe open).
LaunchResult launch_and_capture(PreparedLaunch prepared, size_t limit,
                                std::string* output, bool* too_large);

// The status to exit with to end as the program ended. Where a signal
// ended it (POSIX), ends this process by the same signal instead, without
// a core dump of its own: the program's, if any, is the one to keep.
// Where this process was asked to stop while it ran (`stop_signal`), ends
// as that request would have ended it, whatever the program did: POSIX,
// by that signal; Windows, with kExitControlC.
int end_as(const LaunchResult& result);

// What asked this process to stop, for a message: POSIX "signal N (NAME)"
// ("signal 15 (Terminated)"); Windows "Ctrl-C", "Ctrl-Break" or "the
// console closing".
std::string stop_text(const LaunchResult& result);

// How the program ended, for a message: "status N", or on POSIX "signal
// N, NAME" ("signal 15, Terminated"); Windows writes a status that does
// not fit 31 bits in hexadecimal ("status 0xC000013A").
std::string ending_text(const LaunchResult& result);

#endif  // TOLVEX_EXPORT_LAUNCH_H_
