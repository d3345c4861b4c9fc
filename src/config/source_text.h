#ifndef TOLVEX_CONFIG_SOURCE_TEXT_H_
#define TOLVEX_CONFIG_SOURCE_TEXT_H_

#include <cstddef>
#include <string>

#include <yaml-cpp/yaml.h>

// The text a configuration document was parsed from, looked at where the
// library's nodes do not tell enough: how a value was written (its
// quotes, a backslash), where a null entry's dash is, whether a position
// is past the end of the file, which bracket was left open.

// The library counts positions in UTF-8 after any byte order mark. A
// UTF-16 or UTF-32 file it converts first; there no offset is looked up.
struct Source {
  const std::string& text;
  size_t start;  // the first byte after a UTF-8 byte order mark
  bool utf8;
};

Source source_of(const std::string& text);

// The byte at `mark`, or npos for a place that cannot be looked up.
size_t offset_of(const Source& source, const YAML::Mark& mark);

// Whether `mark` lies past the last character of the file, where no
// editor can go: the library puts some errors on a line after the last.
bool past_the_end(const Source& source, const YAML::Mark& mark);

// A space or a tab.
bool is_blank(char c);

// The first character of the value written at `mark`, past any anchor
// (&name) or tag (!name) in front of it, or npos.
size_t value_start(const Source& source, const YAML::Mark& mark);

// Where the quoted value opening at `at` is closed in the text after it,
// or npos. In single quotes '' is a quote inside; in double quotes a
// backslash escapes the character after it.
size_t closing_quote(const std::string& text, size_t at);

// Whether the value at `mark` is written in double quotes with a
// backslash inside, where an escape may have been made unawares.
bool has_escape(const Source& source, const YAML::Mark& mark);

// Where to point for `entry`: its own mark, except for a "-" with
// nothing after it, whose mark the library puts on the next token.
YAML::Mark entry_mark(const Source& source, const YAML::Node& entry);

// `text` with the tabs of every line that holds only blanks turned into
// spaces, which moves no position (see the definition for why).
std::string blank_lines_without_tabs(const std::string& text);

// Where the innermost bracket still open at the end of `text` was
// opened, as words for a message ("; the list opened at ..."), or "".
std::string unclosed_bracket(const std::string& text);

#endif  // TOLVEX_CONFIG_SOURCE_TEXT_H_
