#ifndef TOLVEX_CONFIG_SOURCE_TEXT_H_
#define TOLVEX_CONFIG_SOURCE_TEXT_H_

#include <cstddef>
#include <string>
#include <vector>

#include <yaml-cpp/mark.h>

#include "config/text_encoding.h"

// The text a configuration document was parsed from, looked at where the
// library's nodes do not tell enough: how a value was written (its
// quotes, a backslash), where a null entry's dash is, whether a position
// is past the end of the file, which column an editor shows. The text
// itself, SourceText, is made where it is decoded (text_encoding.h).

// The byte at `mark`, or npos for a place that cannot be looked up.
size_t offset_of(const SourceText& source, const YAML::Mark& mark);

// Whether `mark` lies past the last character of the file, where no
// editor can go: the library puts some errors on a line after the last.
bool past_the_end(const SourceText& source, const YAML::Mark& mark);

// A space or a tab.
bool is_blank(char c);

// A blank or a line break (CR or LF).
bool is_blank_or_break(char c);

// The first character of the value written at `mark`, past any anchor
// (&name) or tag (!name) in front of it, or npos.
size_t value_start(const SourceText& source, const YAML::Mark& mark);

// Where the quoted value opening at `at` is closed in the text after it,
// or npos. In single quotes '' is a quote inside; in double quotes a
// backslash escapes the character after it.
size_t closing_quote(const std::string& text, size_t at);

// Whether the double-quoted value opening at `at` holds a quote escaped
// by a backslash before `end`: the quote meant to close it, often, after
// a Windows path ("D:\exports\").
bool has_escaped_quote(const std::string& text, size_t at, size_t end);

// Whether the value at `mark` is written in double quotes with a
// backslash inside, where an escape may have been made unawares.
bool has_escape(const SourceText& source, const YAML::Mark& mark);

// Where to point for a list entry at `mark`: there, except for a "-"
// with nothing after it (`is_null`), whose mark the library puts on the
// next token. Costs only the text between the dash and that token.
YAML::Mark entry_mark(const SourceText& source, const YAML::Mark& mark,
                      bool is_null);

// The mark of the byte at `offset` of the text.
YAML::Mark mark_at(const SourceText& source, size_t offset);

// The mark of the byte at `offset`, counted on from `from`, a mark at or
// before it: the cost is the text between them.
YAML::Mark mark_after(const SourceText& source, const YAML::Mark& from,
                      size_t offset);

// Turns the library's columns, which count bytes, into the characters an
// editor counts, for places asked in file order: each answer costs the
// text between it and the place asked before.
class CharacterColumns {
 public:
  explicit CharacterColumns(const SourceText& source);
  // The column, counted from 1 in characters, of the place at byte
  // column `column` (from 1) of line `line` (from 1).
  int of(int line, int column);

 private:
  const SourceText& source_;
  int line_ = 1;
  size_t line_start_;
  size_t counted_to_;  // the byte up to which the line's characters
  int characters_ = 0;  // are counted, and how many there are
};

// The first character at or after `at` that is neither a blank, a line
// break nor in a comment.
size_t next_token(const SourceText& source, size_t at);

// `text` with the tabs of every line that holds only blanks turned into
// spaces, which moves no position (see the definition for why).
std::string blank_lines_without_tabs(const std::string& text);

// Where a block scalar (| or >) begins, and the column of the block
// collection it is in (-1 at the top).
struct BlockScalar {
  size_t header;
  int parent_column;
};

// The lines of the block scalars `scalars` of `spaced` (in file order),
// the text above made from `source`, made what YAML reads in `source`: a tab that is
// content is kept, and a line that ends the scalar begins a comment
// where its first tab was. Sets `*comments` when a line is made a
// comment.
std::string block_scalar_tabs(const SourceText& source,
                              const SourceText& spaced,
                              const std::vector<BlockScalar>& scalars,
                              bool* comments);

#endif  // TOLVEX_CONFIG_SOURCE_TEXT_H_
