#include "config/source_text.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

namespace {

const size_t npos = std::string::npos;

// Line breaks in a UTF-16 or UTF-32 text, counted by code unit; the
// encoding is told as the library tells it, by byte order mark or by
// where the zero bytes of the first character are.
size_t wide_line_breaks(const std::string& text) {
  auto starts = [&text](const char* bytes, size_t size) {
    return text.compare(0, size, std::string(bytes, size)) == 0;
  };
  size_t width = 2;
  bool big_endian = false;
  if (text.size() >= 4 &&
      (starts("\0\0", 2) || text.compare(1, 3, std::string(3, '\0')) == 0))
    width = 4;
  if (starts("\0", 1) || starts("\xfe\xff", 2))
    big_endian = true;
  size_t breaks = 0;
  for (size_t at = 0; at + width <= text.size(); at += width) {
    unsigned long unit = 0;
    for (size_t i = 0; i < width; ++i) {
      size_t byte = big_endian ? at + i : at + width - 1 - i;
      unit = unit << 8 | static_cast<unsigned char>(text[byte]);
    }
    breaks += unit == '\n' ? 1 : 0;
  }
  return breaks;
}

// The mark of the byte at `offset`, as the library would count it.
YAML::Mark mark_at(const Source& source, size_t offset) {
  const std::string& text = source.text;
  YAML::Mark mark;
  mark.pos = static_cast<int>(offset - source.start);
  mark.line = static_cast<int>(std::count(
      text.begin() + static_cast<std::ptrdiff_t>(source.start),
      text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  size_t line_start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  line_start = line_start == npos || line_start < source.start
                   ? source.start
                   : line_start + 1;
  mark.column = static_cast<int>(offset - line_start);
  return mark;
}

// The lists and mappings written in brackets that are open at the point
// where the parser stopped, innermost last.
struct OpenBrackets : YAML::EventHandler {
  struct Open {
    YAML::Mark mark;
    bool list;
    bool flow;
  };
  std::vector<Open> open;

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark& mark, const std::string&,
                       YAML::anchor_t, YAML::EmitterStyle::value style)
      override {
    open.push_back({mark, true, style == YAML::EmitterStyle::Flow});
  }
  void OnSequenceEnd() override { close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value style) override {
    open.push_back({mark, false, style == YAML::EmitterStyle::Flow});
  }
  void OnMapEnd() override { close(); }
  void close() {
    if (!open.empty())
      open.pop_back();
  }
};

}  // namespace

Source source_of(const std::string& text) {
  if (text.compare(0, 3, "\xef\xbb\xbf") == 0)
    return {text, 3, true};
  bool wide = text.compare(0, 2, "\xff\xfe") == 0 ||
              text.compare(0, 2, "\xfe\xff") == 0 || text.find('\0') < 4;
  return {text, 0, !wide};
}

size_t offset_of(const Source& source, const YAML::Mark& mark) {
  if (!source.utf8 || mark.is_null())
    return npos;
  size_t at = source.start + static_cast<size_t>(mark.pos);
  return at < source.text.size() ? at : npos;
}

bool past_the_end(const Source& source, const YAML::Mark& mark) {
  if (mark.is_null())
    return false;
  if (source.utf8)
    return source.start + static_cast<size_t>(mark.pos) >=
           source.text.size();
  return static_cast<size_t>(mark.line) >= wide_line_breaks(source.text);
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

size_t value_start(const Source& source, const YAML::Mark& mark) {
  const std::string& text = source.text;
  size_t at = offset_of(source, mark);
  while (at != npos && (text[at] == '&' || text[at] == '!'))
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
  return npos;
}

bool has_escape(const Source& source, const YAML::Mark& mark) {
  size_t at = value_start(source, mark);
  if (at == npos || source.text[at] != '"')
    return false;
  size_t end = closing_quote(source.text, at);
  return source.text.find('\\', at) < end;
}

// A null entry's mark is where the next token begins, often the next line
// or the end of the file. For a "-" with nothing after it, the dash is
// the place to point at.
YAML::Mark entry_mark(const Source& source, const YAML::Node& entry) {
  YAML::Mark mark = entry.Mark();
  if (!entry.IsNull() || !source.utf8 || mark.is_null())
    return mark;
  const std::string& text = source.text;
  size_t at = std::min(source.start + static_cast<size_t>(mark.pos),
                       text.size());
  for (const char* word : {"~", "null", "Null", "NULL"}) {
    size_t end = at + std::strlen(word);
    if (text.compare(at, std::strlen(word), word) == 0 &&
        (end == text.size() ||
         std::strchr(" \t\r\n,]}#", text[end]) != nullptr))
      return mark;  // written out, and the mark is on it
  }
  // Back over blanks, line breaks and comments (a null entry's line holds
  // no quotes, so a '#' after a blank there begins one).
  for (size_t end = at; end > source.start;) {
    size_t line_start = text.rfind('\n', end - 1);
    line_start = line_start == npos || line_start < source.start
                     ? source.start
                     : line_start + 1;
    size_t comment = line_start;
    while (comment < end && !(text[comment] == '#' &&
                              (comment == line_start ||
                               is_blank(text[comment - 1]))))
      ++comment;
    size_t last = text.find_last_not_of(" \t\r\n", comment - 1);
    if (comment > line_start && last != npos && last >= line_start)
      return text[last] == '-' ? mark_at(source, last) : mark;
    end = line_start == source.start ? line_start : line_start - 1;
  }
  return mark;
}

std::string unclosed_bracket(const std::string& text) {
  std::istringstream in(text);
  OpenBrackets brackets;
  try {
    YAML::Parser parser(in);
    parser.HandleNextDocument(brackets);
  } catch (const std::exception&) {
    // Expected: this is the parse that failed before.
  }
  for (auto it = brackets.open.rbegin(); it != brackets.open.rend(); ++it) {
    if (it->flow)
      return std::string("; the ") + (it->list ? "list" : "mapping") +
             " opened at line " + std::to_string(it->mark.line + 1) +
             ", column " + std::to_string(it->mark.column + 1) +
             " is never closed";
  }
  return "";
}

// A line of nothing but blanks is a blank line in YAML, but yaml-cpp 0.7
// refuses one that begins with a tab ("illegal tab when looking for
// indentation"), a common leftover of editors. Its tabs become spaces,
// which moves no position: outside a scalar the line still says nothing,
// and inside one it still gives only a line break.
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

