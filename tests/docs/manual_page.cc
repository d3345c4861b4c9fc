/*
 * Reduces the roff source of doc/tolvex.1 to the plain text of its sections and list entries, for
 * comparison as strings. Each call reads the page anew and walks its lines in order: parsed()
 * splits a line into macro and rest, shows_text() picks those that put words on the page, and
 * shown() renders them. A macro's words are split before escapes are resolved, and blanks are
 * folded last. Nothing is kept between calls; where the walk stands is held in local variables.
 */
#include "manual_page.h"

#include <algorithm>
#include <filesystem>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// The words of a macro line: quoted ones whole, others split at blanks.
std::vector<std::string> macro_words(const std::string& rest) {
  std::vector<std::string> words;
  for (size_t at = 0; at < rest.size();) {
    if (rest[at] == ' ') {
      ++at;
    } else if (rest[at] == '"') {
      // An unclosed quote takes the rest of the line; `at` then becomes size + 1, at which the
      // loop ends.
      size_t end = rest.find('"', at + 1);
      if (end == std::string::npos)
        end = rest.size();
      words.push_back(rest.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      size_t end = std::min(rest.find(' ', at), rest.size());
      words.push_back(rest.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

// A line of the page: a macro with the words after it, or text (no
// macro).
struct RoffLine {
  std::string macro;
  std::string rest;
};

RoffLine parsed(const std::string& line) {
  if (line.empty() || line[0] != '.')
    return {"", line};
  const size_t space = line.find(' ');
  if (space == std::string::npos)
    return {line.substr(1), ""};
  return {line.substr(1, space - 1), line.substr(space + 1)};
}

// Whether `line` shows text: a line of text, or a font macro with words.
bool shows_text(const RoffLine& line) {
  if (line.macro.empty())
    return true;
  if (line.rest.empty())
    return false;
  // parsed() ends a macro at its first blank, so two letters can match here as a whole pair, not
  // across two. Without the size test a lone "R" would be found too.
  return line.macro == "B" || line.macro == "I" || line.macro == "SS" ||
         (line.macro.size() == 2 &&
          std::string("BI BR IB IR RB RI").find(line.macro) !=
              std::string::npos);
}

// The text a line of shows_text() shows.
std::string shown(const RoffLine& line) {
  if (line.macro.empty())
    return unescaped(line.rest);
  // The font macros of two letters alternate fonts with no blank between
  // their words; .B and .I put blanks between them.
  const bool alternating = line.macro.size() == 2 && line.macro != "SS";
  // `.BR "a b" (1)` gives the words `a b` and `(1)`, shown as "a b(1)"; after .B they would be "a
  // b (1)". Splitting goes first so that a \(dq, shown as a quote, does not open or close a word.
  const std::vector<std::string> words = macro_words(line.rest);
  std::string text;
  for (size_t i = 0; i < words.size(); ++i)
    text += (i > 0 && !alternating ? " " : "") + unescaped(words[i]);
  return text;
}

std::vector<std::string> page_lines() {
  const std::string page =
      read_file(fs::path(TOLVEX_SOURCE_DIR) / "doc" / "tolvex.1");
  std::vector<std::string> lines;
  for (size_t start = 0; start < page.size();) {
    const size_t end = std::min(page.find('\n', start), page.size());
    lines.push_back(page.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The rest of a .SH line is not split into words, so a title written in quotes still has them here
// and is compared in both forms.
bool is_section(const RoffLine& line, const std::string& name) {
  const std::string title = unescaped(line.rest);
  return title == name || title == "\"" + name + "\"";
}

}  // namespace

std::string folded(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      // Blanks at the start vanish and those at the end leave one: "  a \n b " becomes "a b ".
      if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string unescaped(const std::string& line) {
  static const struct {
    const char* escape;
    const char* shown;
  } kEscapes[] = {{"\\(dq", "\""}, {"\\(aq", "'"}, {"\\(rs", "\\"},
                  {"\\(ti", "~"},  {"\\(ha", "^"}, {"\\(ga", "`"}, {"\\(em", "-"},
                  {"\\(en", "-"},  {"\\fB", ""},   {"\\fI", ""},
                  {"\\fR", ""},    {"\\fP", ""},   {"\\-", "-"},
                  {"\\&", ""},     {"\\e", "\\"},  {"\\ ", " "},
                  {"\\|", ""},     {"\\c", ""}};
  std::string out;
  // Goes over the input once, so what an escape shows is not read as an escape again: \(rsfB gives
  // \fB as text. An escape missing from the table is copied as it stands.
  for (size_t at = 0; at < line.size();) {
    bool matched = false;
    for (const auto& e : kEscapes) {
      const std::string escape = e.escape;
      if (line.compare(at, escape.size(), escape) == 0) {
        out += e.shown;
        at += escape.size();
        matched = true;
        break;
      }
    }
    if (!matched)
      out.push_back(line[at++]);
  }
  return out;
}

std::string manual_section(const std::string& name) {
  std::string text;
  bool inside = false;
  for (const std::string& text_line : page_lines()) {
    const RoffLine line = parsed(text_line);
    if (line.macro == "SH")
      inside = is_section(line, name);
    else if (inside && shows_text(line))
      text += shown(line) + "\n";
  }
  return folded(text);
}

std::vector<ManualEntry> manual_entries(const std::string& section) {
  std::vector<ManualEntry> entries;
  bool inside = false;
  std::string subsection;
  int depth = 0;
  bool tag_next = false;
  bool in_entry = false;
  for (const std::string& text_line : page_lines()) {
    const RoffLine line = parsed(text_line);
    if (line.macro == "SH") {
      inside = is_section(line, section);
      subsection.clear();
      depth = 0;
      in_entry = tag_next = false;
      continue;
    }
    if (!inside)
      continue;
    // Tested before the text branches, because shows_text() accepts .SS and the heading would end
    // up as a tag or in a body.
    if (line.macro == "SS") {
      subsection = folded(shown(line));
      depth = 0;
      in_entry = tag_next = false;
    } else if (line.macro == "TP") {
      tag_next = true;
    } else if (line.macro == "RS") {
      ++depth;
    } else if (line.macro == "RE") {
      --depth;
    } else if ((line.macro == "PP" || line.macro == "P" ||
                line.macro == "LP") &&
               depth == 0) {
      // Inside .RS a new paragraph still belongs to the entry. At depth 0 it ends the entry, and
      // text after it is dropped until the next tag.
      in_entry = false;
    } else if (shows_text(line) && tag_next) {
      entries.push_back({subsection, depth, folded(shown(line)), ""});
      tag_next = false;
      in_entry = true;
    } else if (shows_text(line) && in_entry) {
      entries.back().body += shown(line) + "\n";
    }
  }
  for (ManualEntry& entry : entries) {
    entry.body = folded(entry.body);
    // The last line of a body ends in a line break, which folded() leaves as one blank.
    if (!entry.body.empty() && entry.body.back() == ' ')
      entry.body.pop_back();
  }
  return entries;
}
