// The documents against the tables they describe: every key of the
// configuration and every option of the command line is in the manual
// page and the README, and every message text of the configuration's
// reader is in the manual page's DIAGNOSTICS. A key, an option or a
// message added without its line fails here rather than waiting for a
// reader to miss it.

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_schema.h"
#include "config/keys.h"
#include "mode.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// `text` with runs of blanks and line breaks made one blank.
std::string folded(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// A line of roff text with its escapes made the characters they show.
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
  for (size_t at = 0; at < line.size();) {
    bool matched = false;
    for (const auto& e : kEscapes) {
      std::string escape = e.escape;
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

// The words of a macro line: quoted ones whole, others split at blanks.
std::vector<std::string> macro_words(const std::string& rest) {
  std::vector<std::string> words;
  for (size_t at = 0; at < rest.size();) {
    if (rest[at] == ' ') {
      ++at;
    } else if (rest[at] == '"') {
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

// One section of the manual page (".SH NAME" to the next .SH) as the
// text it shows, folded.
std::string manual_section(const std::string& name) {
  const std::string page = read_file(fs::path(TOLVEX_SOURCE_DIR) / "doc" /
                                     "tolvex.1");
  std::string text;
  bool inside = false;
  for (size_t start = 0; start < page.size();) {
    size_t end = std::min(page.find('\n', start), page.size());
    const std::string line = page.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 4, ".SH ") == 0) {
      inside = unescaped(line.substr(4)) == name ||
               unescaped(line.substr(4)) == "\"" + name + "\"";
      continue;
    }
    if (!inside)
      continue;
    if (line.empty() || line[0] != '.') {
      text += unescaped(line) + "\n";
      continue;
    }
    const size_t space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos
                                                 ? std::string::npos
                                                 : space - 1);
    if (space == std::string::npos)
      continue;
    std::vector<std::string> words = macro_words(line.substr(space + 1));
    // The font macros of two letters alternate fonts with no blank
    // between their words; .B and .I put blanks between them.
    const bool alternating = macro.size() == 2 && macro != "TP" &&
                             macro != "PP" && macro != "SS" &&
                             macro != "RS" && macro != "IP" && macro != "TH";
    if (macro != "B" && macro != "I" && !alternating && macro != "SS")
      continue;
    std::string shown;
    for (size_t i = 0; i < words.size(); ++i)
      shown += (i > 0 && !alternating ? " " : "") + unescaped(words[i]);
    text += shown + "\n";
  }
  return folded(text);
}

std::string readme() {
  return read_file(fs::path(TOLVEX_SOURCE_DIR) / "README.md");
}

TEST(Documents, NameEveryKey) {
  const std::string configuration = manual_section("CONFIGURATION FILE");
  const std::string text = readme();
  for (const std::string& key : key_names()) {
    SCOPED_TRACE(key);
    EXPECT_NE(configuration.find(key), std::string::npos)
        << "the manual page's CONFIGURATION FILE";
    EXPECT_NE(text.find("| `" + key + "` |"), std::string::npos)
        << "the README's table of keys";
  }
}

TEST(Documents, NameEveryOption) {
  const std::string options = manual_section("OPTIONS");
  const std::string text = readme();
  for (size_t i = 0; i < kOptionCount; ++i) {
    const Option& option = kOptions[i];
    SCOPED_TRACE(option.name);
    std::string synopsis = option.name;
    if (option.value != nullptr)
      synopsis += std::string(" ") + option.value;
    EXPECT_NE(options.find(synopsis), std::string::npos)
        << "the manual page's OPTIONS";
    EXPECT_NE(text.find(std::string("`") + option.name), std::string::npos)
        << "the README";
  }
}

// The string literals of a C++ source, each as the program holds it.
std::vector<std::string> literals_of(const std::string& source) {
  std::vector<std::string> found;
  for (size_t at = 0; at < source.size(); ++at) {
    if (source.compare(at, 2, "//") == 0) {
      at = source.find('\n', at);
      if (at == std::string::npos)
        break;
    } else if (source[at] == '\'') {
      at = source.find('\'', source[at + 1] == '\\' ? at + 3 : at + 2);
    } else if (source[at] == '"' &&
               (at == 0 || source[at - 1] != 'R')) {
      std::string literal;
      for (++at; at < source.size() && source[at] != '"'; ++at) {
        if (source[at] != '\\') {
          literal.push_back(source[at]);
          continue;
        }
        char next = source[++at];
        if (next == 'x') {
          literal.push_back(static_cast<char>(
              std::stoi(source.substr(at + 1, 2), nullptr, 16)));
          at += 2;
        } else {
          literal.push_back(next == 'n'   ? '\n'
                            : next == 't' ? '\t'
                            : next == 'r' ? '\r'
                            : next == '0' ? '\0'
                                          : next);
        }
      }
      found.push_back(literal);
    }
  }
  return found;
}

// A literal that is part of a message, worth finding in the manual page:
// words, not a name, a format or a piece of punctuation.
bool is_message_text(const std::string& literal) {
  std::string text = folded(literal);
  while (!text.empty() && (text.front() == ' ' || text.front() == ';'))
    text.erase(0, 1);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  for (char c : literal) {
    if (static_cast<unsigned char>(c) < 0x20 && c != ' ')
      return false;
  }
  return text.size() >= 6 && text.find(' ') != std::string::npos;
}

TEST(Documents, GiveEveryMessageOfTheReader) {
  const std::string diagnostics = manual_section("DIAGNOSTICS");
  // The keys' descriptions are an editor's, in the schema, not messages.
  const std::string schema = config_schema_text();
  size_t checked = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(TOLVEX_SOURCE_DIR) / "src" / "config")) {
    if (entry.path().extension() != ".cc")
      continue;
    for (const std::string& literal : literals_of(read_file(entry.path()))) {
      if (!is_message_text(literal) ||
          schema.find(literal) != std::string::npos)
        continue;
      ++checked;
      std::string text = folded(literal);
      while (!text.empty() && (text.front() == ' ' || text.front() == ';'))
        text.erase(0, 1);
      while (!text.empty() && text.back() == ' ')
        text.pop_back();
      EXPECT_NE(diagnostics.find(text), std::string::npos)
          << entry.path().filename().string() << ": \"" << literal << "\"";
    }
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
