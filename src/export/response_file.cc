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

std::string response_file_refusal(const std::vector<std::string>& operands,
                                  size_t option_count) {
  int multiline = find_multiline_argument(operands);
  if (multiline < 0)
    return "";
  return argument_problem(static_cast<int>(option_count) + multiline,
                          "a line break, and the package list is too long "
                          "for a command line");
}
