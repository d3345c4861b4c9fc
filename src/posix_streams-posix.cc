#include "posix_streams.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The signals a write can raise: SIGPIPE for a reader that went away,
// SIGXFSZ for a file size limit ("ulimit -f").
const int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

sigset_t ignored_here_only;

}  // namespace

int write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written == 0) {
      // No progress and no reason: taken as a full device, as gnulib's
      // full_write does, rather than trying for ever.
      return ENOSPC;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Left non-blocking by whoever shares it (Node, some CI runners):
      // the rest is written once there is room. The flag is theirs, and
      // stays.
      struct pollfd room = {fd, POLLOUT, 0};
      if (poll(&room, 1, -1) < 0 && errno != EINTR)
        return errno;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

void ignore_write_signals() {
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
