#include "config/source_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "config/text_encoding.h"

namespace {

}  // namespace

size_t offset_of(const SourceText& source, const YAML::Mark& mark) {
  if (mark.is_null())
    return std::string::npos;
  size_t at = source.start + static_cast<size_t>(mark.pos);
  return at < source.text.size() ? at : std::string::npos;
}

bool past_the_end(const SourceText& source, const YAML::Mark& mark) {
  return !mark.is_null() &&
         source.start + static_cast<size_t>(mark.pos) >= source.text.size();
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_blank_or_break(char c) {
  return is_blank(c) || c == '\r' || c == '\n';
}

size_t value_start(const SourceText& source, const YAML::Mark& mark) {
  const std::string& text = source.text;
  size_t at = offset_of(source, mark);
  while (at != std::string::npos && (text[at] == '&' || text[at] == '!'))
    at = text.find_first_not_of(" \t\r\n", text.find_first_of(" \t\r\n", at));
  return at;
}

size_t closing_quote(const std::string& text, size_t at) {
  char quote = text[at];
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      if (quote == '"' || i + 1 == text.size() || text[i + 1] != '\'')
        return i;
      ++i;
    }
  }
  return std::string::npos;
}

bool has_escaped_quote(const std::string& text, size_t at, size_t end) {
  end = std::min(end, text.size());
  for (size_t i = at + 1; i + 1 < end; ++i) {
    if (text[i] == '\\') {
      if (text[i + 1] == '"')
        return true;
      ++i;
    }
  }
  return false;
}

bool has_escape(const SourceText& source, const YAML::Mark& mark) {
  size_t at = value_start(source, mark);
  if (at == std::string::npos || source.text[at] != '"')
    return false;
  size_t end = closing_quote(source.text, at);
  return source.text.find('\\', at) < end;
}

// A null entry's mark is where the next token begins, often the next line
// or the end of the file. For a "-" with nothing after it, the dash is
// the place to point at. Between the dash and that token there are only
// blanks, line breaks and comments: the walk back passes each line once.
YAML::Mark entry_mark(const SourceText& source, const YAML::Mark& mark,
                      bool is_null) {
  if (!is_null || mark.is_null())
    return mark;
  const std::string& text = source.text;
  const size_t at = source.start + static_cast<size_t>(mark.pos);
  if (at > text.size())
    return mark;
  const char first = at < text.size() ? text[at] : '\0';
  for (const char* word : {"~", "null", "Null", "NULL"}) {
    if (first != word[0])
      continue;
    size_t end = at + std::strlen(word);
    if (text.compare(at, std::strlen(word), word) == 0 &&
        (end == text.size() ||
         std::strchr(" \t\r\n,]}#", text[end]) != nullptr))
      return mark;  // written out, and the mark is on it
  }
  int line_breaks = 0;
  for (size_t end = at;;) {
    size_t line_start = end;
    while (line_start > source.start && text[line_start - 1] != '\n')
      --line_start;
    // A null entry's line holds no quotes, so a '#' after a blank there
    // begins a comment.
    size_t comment = line_start;
    while (comment < end && !(text[comment] == '#' &&
                              (comment == line_start ||
                               is_blank(text[comment - 1]))))
      ++comment;
    size_t last = comment;
    while (last > line_start && is_blank_or_break(text[last - 1]))
      --last;
    if (last > line_start) {
      if (text[last - 1] != '-')
        return mark;
      YAML::Mark dash;
      dash.pos = static_cast<int>(last - 1 - source.start);
      dash.line = mark.line - line_breaks;
      dash.column = static_cast<int>(last - 1 - line_start);
      return dash;
    }
    if (line_start == source.start)
      return mark;
    end = line_start - 1;
    ++line_breaks;
  }
}

YAML::Mark mark_after(const SourceText& source, const YAML::Mark& from,
                      size_t offset) {
  YAML::Mark mark = from;
  size_t at = source.start + static_cast<size_t>(from.pos);
  for (offset = std::min(offset, source.text.size()); at < offset; ++at) {
    if (source.text[at] == '\n') {
      ++mark.line;
      mark.column = 0;
    } else {
      ++mark.column;
    }
  }
  mark.pos = static_cast<int>(at - source.start);
  return mark;
}

CharacterColumns::CharacterColumns(const SourceText& source)
    : source_(source),
      line_start_(source.start),
      counted_to_(source.start) {}

int CharacterColumns::of(int line, int column) {
  const std::string& text = source_.text;
  size_t wanted = line_start_ + static_cast<size_t>(column - 1);
  if (line < line_ || (line == line_ && wanted < counted_to_)) {
    line_ = 1;
    line_start_ = counted_to_ = source_.start;
    characters_ = 0;
  }
  while (line_ < line) {
    size_t end = text.find('\n', counted_to_);
    if (end == std::string::npos)
      return column;
    line_start_ = counted_to_ = end + 1;
    characters_ = 0;
    ++line_;
  }
  wanted = line_start_ + static_cast<size_t>(column - 1);
  size_t target = std::min(wanted, text.size());
  while (counted_to_ < target) {
    counted_to_ += character_size(text, counted_to_);
    ++characters_;
  }
  return characters_ + 1 + static_cast<int>(wanted - target);
}

size_t next_token(const SourceText& source, size_t at) {
  const std::string& text = source.text;
  while (at < text.size()) {
    if (text[at] == '#')
      at = std::min(text.find('\n', at), text.size());
    else if (is_blank_or_break(text[at]))
      ++at;
    else
      break;
  }
  return at;
}

// A line of nothing but blanks is a blank line in YAML, but yaml-cpp 0.7
// refuses one where it looks for the indentation of a value that goes on
// after a line break ("illegal tab when looking for indentation"), a
// common leftover of editors. Its tabs become spaces, which moves no
// position: outside a scalar the line still says nothing, and inside a
// quoted or plain one it still gives only a line break. Block scalars,
// where spaces can be content, are put right after (block_scalar_tabs).
std::string blank_lines_without_tabs(const std::string& text) {
  std::string result = text;
  for (size_t start = 0; start < result.size();) {
    size_t end = std::min(result.find('\n', start), result.size());
    if (result.find_first_not_of(" \t\r", start) >= end)
      std::replace(result.begin() + static_cast<std::ptrdiff_t>(start),
                   result.begin() + static_cast<std::ptrdiff_t>(end), '\t',
                   ' ');
    start = end + 1;
  }
  return result;
}

namespace {

// Reads the lines of one block scalar in `original` as yaml-cpp does:
// its indentation given after the indicator or found from its first
// lines, a line less indented ending it. A tab where yaml-cpp looks for
// that indentation is refused there; YAML ends the scalar before such a
// line, which is then a comment.
void put_block_scalar_right(const std::string& original,
                            const BlockScalar& scalar, std::string* text,
                            bool* comments) {
  size_t at = scalar.header + 1;
  int indent = 1;
  bool detect = true;
  for (; at < original.size() && original[at] != '\0' &&
         std::strchr("+-123456789", original[at]) != nullptr;
       ++at) {
    if (original[at] >= '1' && original[at] <= '9') {
      indent = original[at] - '0';
      detect = false;
    }
  }
  if (scalar.parent_column >= 0)
    indent += scalar.parent_column;
  bool content_found = false;
  for (size_t line = original.find('\n', scalar.header);
       line != std::string::npos && line + 1 < original.size();) {
    ++line;
    const size_t end = std::min(original.find('\n', line), original.size());
    at = line;
    while (at < end && original[at] == ' ' &&
           (static_cast<int>(at - line) < indent ||
            (detect && !content_found)))
      ++at;
    const int column = static_cast<int>(at - line);
    if (detect && !content_found)
      indent = std::max(indent, column);
    const bool blank_only = original.find_first_not_of(" \t\r", line) >= end;
    if (at < end && original[at] == '\t' && column < indent) {
      if (blank_only) {
        (*text)[at] = '#';
        *comments = true;
      }
      return;
    }
    const bool empty = at == end || (original[at] == '\r' && at + 1 == end);
    if (!empty && column < indent)
      return;
    content_found = content_found || !empty;
    if (blank_only)
      std::copy(original.begin() + static_cast<std::ptrdiff_t>(line),
                original.begin() + static_cast<std::ptrdiff_t>(end),
                text->begin() + static_cast<std::ptrdiff_t>(line));
    line = end;
  }
}

}  // namespace

std::string block_scalar_tabs(const SourceText& source,
                              const SourceText& spaced,
                              const std::vector<BlockScalar>& scalars,
                              bool* comments) {
  std::string text = spaced.text;
  for (const BlockScalar& scalar : scalars)
    put_block_scalar_right(source.text, scalar, &text, comments);
  return text;
}

YAML::Mark mark_at(const SourceText& source, size_t offset) {
  YAML::Mark start;
  start.pos = 0;
  start.line = 0;
  start.column = 0;
  return mark_after(source, start, offset);
}
