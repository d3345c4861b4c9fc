#include "workflow_command.h"

namespace {

std::string escaped(const std::string& text, bool property) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '%')
      out += "%25";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else if (property && c == ':')
      out += "%3A";
    else if (property && c == ',')
      out += "%2C";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string escape_workflow_message(const std::string& text) {
  return escaped(text, false);
}

std::string escape_workflow_property(const std::string& text) {
  return escaped(text, true);
}

std::string workflow_command(const char* command, const std::string& file,
                             int line, int column, const std::string& message) {
  return "::" + std::string(command) + " file=" +
         escape_workflow_property(file) + ",line=" + std::to_string(line) +
         ",col=" + std::to_string(column) +
         "::" + escape_workflow_message(message);
}
