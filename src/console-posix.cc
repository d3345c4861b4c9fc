#include "console.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "posix_streams.h"

namespace {

// The signals a write can raise: SIGPIPE for a reader that went away,
// SIGXFSZ for a file size limit ("ulimit -f").
const int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

sigset_t ignored_here_only;

}  // namespace

void prepare_standard_streams() {
  // Either would end this process silently, leaving a template or a
  // response file cut short; ignored, they make the write fail (EPIPE,
  // EFBIG), which is reported and cleaned up after like a full disk.
  sigemptyset(&ignored_here_only);
  for (int signal_number : kWriteSignals) {
    struct sigaction ignore = {}, before;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal_number, &ignore, &before);
    if (before.sa_handler == SIG_DFL)
      sigaddset(&ignored_here_only, signal_number);
  }
}

sigset_t signals_ignored_here_only() {
  return ignored_here_only;
}

bool standard_input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

std::string write_to_stream(std::FILE* stream, const std::string& bytes) {
  // Straight to the descriptor: stdio loses count of what a non-blocking
  // one took, and nothing of tolvex writes to these streams through it.
  int error = write_all(fileno(stream), bytes);
  return error == 0 ? "" : std::strerror(error);
}
