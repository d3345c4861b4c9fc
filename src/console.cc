#include "console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool print_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout))
    return true;

  report(std::string("write error: ") + std::strerror(errno));
  return false;
}

void report(const std::string& message) {
  std::string line = "tolvex: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
