#ifndef TOLVEX_EXPORT_WAIT_RELAYING_POSIX_H_
#define TOLVEX_EXPORT_WAIT_RELAYING_POSIX_H_

#include <signal.h>

#include <string>

// SIGTERM, SIGHUP, SIGINT and SIGQUIT: the signals that stop a run.
sigset_t stop_signals();

// For a run that needs this process to outlive the program (a response
// file to remove afterwards): starts the program at `path` with `argv` as
// a child whose signal mask is `child_mask`, relays the stop signals sent
// to this process to it, and waits until it has ended. A signal the
// terminal sends reaches the whole foreground group, the child included,
// and is not relayed, so that it arrives once. The stop signals may be
// blocked on entry (held back while the file was made); if one is
// pending then, nothing is started and the result is EINTR. Returns 0
// and sets `wait_status`, or returns the errno of a failed start.
int wait_relaying(const std::string& path, char* const argv[],
                  const sigset_t& child_mask, int* wait_status);

// Ends this process as the child that `wait_status` describes ended, so
// that the caller sees a death by signal as such; says which signal in
// one line first, except for SIGINT and SIGPIPE, whose cause the user
// knows. Returns the exit status for an ordinary end.
int end_as(const std::string& program, int wait_status);

#endif  // TOLVEX_EXPORT_WAIT_RELAYING_POSIX_H_
