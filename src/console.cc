#include "console.h"

#include "control_characters.h"

bool print_line(const std::string& line) {
  std::string error = write_to_stream(stdout, line + "\n");
  if (error.empty())
    return true;
  report("write error: " + error);
  return false;
}

void report(const std::string& message) {
  // One line, whatever bytes a file name or a value brought into it.
  write_to_stream(stderr,
                  "tolvex: " + escape_control_characters(message) + "\n");
}
