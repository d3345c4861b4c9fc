#include "console.h"

#include <unistd.h>

#include <cstring>

#include "posix_streams.h"

void prepare_standard_streams() {
  // Either would end this process silently, leaving a template or a
  // response file cut short; ignored, they make the write fail (EPIPE,
  // EFBIG), which is reported and cleaned up after like a full disk.
  ignore_write_signals();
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
