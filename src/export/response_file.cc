#include "export/response_file.h"

std::string response_file_text(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += argument + "\n";
  return text;
}
