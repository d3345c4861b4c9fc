#include "console.h"

#include "control_characters.h"

bool print_line(const std::string& line) {
  std::string error = write_to_stream(stdout, line + "\n");
  if (error.empty())
    return true;
  report("write error: " + error);
  return false;
}

namespace {

// One line, whatever bytes a file name or a value brought into it.
void append_report(const std::string& message, std::string* lines) {
  *lines += "tolvex: ";
  append_escaped(message, lines);
  *lines += '\n';
}

}  // namespace

void report(const std::string& message) {
  std::string line;
  append_report(message, &line);
  write_to_stream(stderr, line);
}

void report_each(size_t count,
                 const std::function<std::string(size_t)>& message) {
  // In pieces of about 64 KiB: few writes, and little held at once.
  const size_t kPiece = 64 * 1024;
  std::string lines;
  for (size_t i = 0; i < count; ++i) {
    append_report(message(i), &lines);
    if (lines.size() >= kPiece) {
      write_to_stream(stderr, lines);
      lines.clear();
    }
  }
  if (!lines.empty())
    write_to_stream(stderr, lines);
}
