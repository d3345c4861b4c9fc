#include "export/response_file.h"

std::string response_file_text(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += argument + "\n";
  return text;
}

int find_multiline_argument(const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].find_first_of("\r\n") != std::string::npos)
      return static_cast<int>(i);
  }
  return -1;
}
