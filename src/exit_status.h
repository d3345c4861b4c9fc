#ifndef TOLVEX_EXIT_STATUS_H_
#define TOLVEX_EXIT_STATUS_H_

// The exit statuses tolvex ends with when it does not pass on the package
// manager's own. Scripts test for them (README, man page), so each keeps
// its number.

constexpr int kExitSuccess = 0;

// tolvex's own refusals and failures: a configuration or an argument it
// refuses, output it cannot write, a run stopped before the program
// started or whose end it cannot tell.
constexpr int kExitFailure = 1;

// The program was found but cannot be started, or was not found: the
// statuses a POSIX shell gives for the same.
constexpr int kExitCannotStart = 126;
constexpr int kExitNotFound = 127;

// Windows: a console event (Ctrl-C, Ctrl-Break) stopped the run before
// the program started; the status the system's own handling of the event
// gives a process (STATUS_CONTROL_C_EXIT).
constexpr int kExitControlC = static_cast<int>(0xC000013AU);

// POSIX: a program ended by signal N ends this process by the same signal;
// should that signal not end a process, the status is kExitSignalBase + N,
// as a shell reports it.
constexpr int kExitSignalBase = 128;

#endif  // TOLVEX_EXIT_STATUS_H_
