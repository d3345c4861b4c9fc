#ifndef TOLVEX_CONTROL_CHARACTERS_H_
#define TOLVEX_CONTROL_CHARACTERS_H_

#include <string>

// C0 controls other than tab, and DEL. None belongs in a package name, a
// triplet or a directory, and shown raw they would move a terminal's
// cursor or split a diagnostic over lines.
bool is_control_character(char c);

// Index of the first control character in `text`, or std::string::npos.
size_t find_control_character(const std::string& text);

// `text` with every control character written as \xHH, so that it can be
// shown on one line.
std::string escape_control_characters(const std::string& text);

// The same, added to the end of `out`.
void append_escaped(const std::string& text, std::string* out);

#endif  // TOLVEX_CONTROL_CHARACTERS_H_
