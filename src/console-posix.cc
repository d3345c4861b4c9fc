#include "console.h"

#include <signal.h>

#include <cerrno>
#include <cstring>

void prepare_standard_streams() {
  // A reader that went away (a closed pipe) must show up as a failed
  // write that is reported, not as a silent death by SIGPIPE. The package
  // manager gets the default action back (see the process launch).
  signal(SIGPIPE, SIG_IGN);
}

std::string write_to_stream(std::FILE* stream, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  if (std::fflush(stream) == 0 && !std::ferror(stream))
    return "";
  return std::strerror(errno);
}
