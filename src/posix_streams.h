#ifndef TOLVEX_POSIX_STREAMS_H_
#define TOLVEX_POSIX_STREAMS_H_

// What the POSIX files (console-posix.cc, file-posix.cc, launch-posix.cc)
// share about writing to descriptors; posix_streams-posix.cc defines it.

#include <signal.h>

#include <string>

// Writes all of `bytes` to the descriptor `fd`, waiting for room where it
// is non-blocking. Returns 0 or the errno of the failed write.
int write_all(int fd, const std::string& bytes);

// Makes this process ignore SIGPIPE and SIGXFSZ, which a write can raise,
// and notes which of them had their default action until then.
void ignore_write_signals();

// The signals that ignore_write_signals made this process ignore though
// they had their default action at start (of SIGPIPE and SIGXFSZ).
// A program run from here gets them back as they were found.
sigset_t signals_ignored_here_only();

#endif  // TOLVEX_POSIX_STREAMS_H_
