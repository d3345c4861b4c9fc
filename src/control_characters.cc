#include "control_characters.h"

bool is_control_character(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t') || byte == 0x7f;
}

size_t find_control_character(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_control_character(text[i]))
      return i;
  }
  return std::string::npos;
}

void append_escaped(const std::string& text, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  size_t at = find_control_character(text);
  if (at == std::string::npos) {
    *out += text;
    return;
  }
  out->append(text, 0, at);
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (!is_control_character(c)) {
      out->push_back(c);
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    *out += "\\x";
    out->push_back(kHex[byte >> 4]);
    out->push_back(kHex[byte & 0xf]);
  }
}

std::string escape_control_characters(const std::string& text) {
  std::string escaped;
  append_escaped(text, &escaped);
  return escaped;
}
