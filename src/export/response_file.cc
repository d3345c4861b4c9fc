#include "export/response_file.h"

#include "export/export_command.h"

std::string response_file_text(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += argument + "\n";
  return text;
}

int find_multiline_argument(const std::vector<std::string>& arguments) {
  return find_argument_holding(arguments, "\r\n");
}
