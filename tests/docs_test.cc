// The documents against the tables they describe: each key of the
// configuration has its entry in the manual page and its row in the
// README, in the table's order, opening with the row's description;
// every option of the command line is in both; and every message text
// of the configuration's reader is in the manual page's DIAGNOSTICS
// (docs/diagnostics_test.cc holds each whole under its key). A key, an
// option or a message added without its line, or a description changed
// on one side only, fails here rather than waiting for a reader to miss
// it.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_schema.h"
#include "config/key_readers.h"
#include "config/keys.h"
#include "docs/manual_page.h"
#include "mode.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

std::string readme() {
  return read_file(fs::path(TOLVEX_SOURCE_DIR) / "README.md");
}

TEST(Documents, NameEveryKey) {
  const std::string configuration = manual_section("CONFIGURATION FILE");
  const std::string text = readme();
  for (size_t i = 0; i < kKeyCount; ++i) {
    const std::string key = kKeys[i].name;
    SCOPED_TRACE(key);
    EXPECT_NE(configuration.find(key), std::string::npos)
        << "the manual page's CONFIGURATION FILE";
    EXPECT_NE(text.find("| `" + key + "` |"), std::string::npos)
        << "the README's table of keys";
  }
}

// The keys' rows, each as written in the table.
std::vector<const Key*> table_rows() {
  std::vector<const Key*> rows;
  for (size_t i = 0; i < kKeyCount; ++i)
    rows.push_back(&kKeys[i]);
  return rows;
}

std::vector<std::string> row_names() {
  std::vector<std::string> names;
  for (const Key* key : table_rows())
    names.emplace_back(key->name);
  return names;
}

// "a, b, c", as the documents list words.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : ", ") + word;
  return text;
}

// The entries of the manual page's list of keys (CONFIGURATION FILE,
// before its first subsection).
std::vector<ManualEntry> key_entries() {
  std::vector<ManualEntry> keys;
  for (ManualEntry& entry : manual_entries("CONFIGURATION FILE")) {
    if (entry.subsection.empty() && entry.depth == 0)
      keys.push_back(std::move(entry));
  }
  return keys;
}

const ManualEntry* entry_tagged(const std::vector<ManualEntry>& entries,
                                const std::string& tag) {
  for (const ManualEntry& entry : entries) {
    if (entry.tag == tag)
      return &entry;
  }
  return nullptr;
}

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Each key has its entry in the manual page, in the table's order and
// none besides, and the entry opens with the row's own description.
TEST(KeyDocuments, ManualPageHasEachRowInItsOrder) {
  const std::vector<ManualEntry> entries = key_entries();
  std::vector<std::string> tags;
  for (const ManualEntry& entry : entries)
    tags.push_back(entry.tag);
  EXPECT_EQ(tags, row_names());
  for (const Key* key : table_rows()) {
    SCOPED_TRACE(key->name);
    const ManualEntry* entry = entry_tagged(entries, key->name);
    ASSERT_NE(entry, nullptr);
    const std::string description = folded(key->schema.description);
    EXPECT_TRUE(starts_with(entry->body, description))
        << "the entry begins \"" << entry->body.substr(0, description.size())
        << "\"\nand the row says \"" << description << "\"";
  }
}

// A cell of a Markdown table as a reader sees it: code spans without
// their backticks, a link as its text.
std::string markdown_shown(const std::string& cell) {
  std::string out;
  bool in_code = false;
  for (size_t at = 0; at < cell.size(); ++at) {
    const char c = cell[at];
    if (c == '`') {
      in_code = !in_code;
      continue;
    }
    const size_t close = in_code || c != '[' ? std::string::npos
                                             : cell.find("](", at);
    if (close != std::string::npos &&
        cell.find_first_of("[`", at + 1) > close) {
      out += cell.substr(at + 1, close - at - 1);
      at = std::min(cell.find(')', close), cell.size());
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// The README's table of keys: each row's key and what the row says of
// it, in the README's order.
std::vector<std::pair<std::string, std::string>> readme_key_rows() {
  const std::string text = readme();
  std::vector<std::pair<std::string, std::string>> rows;
  const size_t table = text.find("| key | what it is |");
  if (table == std::string::npos)
    return rows;
  for (size_t start = text.find('\n', table) + 1; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 4, "|---") == 0)
      continue;
    if (line.compare(0, 3, "| `") != 0)
      break;
    const size_t key_end = line.find("` | ", 3);
    if (key_end == std::string::npos || line.size() < key_end + 6)
      break;
    rows.emplace_back(line.substr(3, key_end - 3),
                      folded(markdown_shown(line.substr(
                          key_end + 4, line.size() - key_end - 6))));
  }
  return rows;
}

TEST(KeyDocuments, ReadmeTableHasEachRowInItsOrder) {
  const auto rows = readme_key_rows();
  std::vector<std::string> keys;
  for (const auto& row : rows)
    keys.push_back(row.first);
  EXPECT_EQ(keys, row_names());
  for (const Key* key : table_rows()) {
    SCOPED_TRACE(key->name);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
      return r.first == key->name;
    });
    ASSERT_NE(row, rows.end());
    const std::string description = folded(key->schema.description);
    EXPECT_TRUE(starts_with(row->second, description))
        << "the README's row begins \""
        << row->second.substr(0, description.size())
        << "\"\nand the table's row says \"" << description << "\"";
  }
}

// A key of choices names each of them in its description, which the
// documents then hold.
TEST(KeyDocuments, DescriptionOfAChoiceNamesEveryChoice) {
  for (const Key* key : table_rows()) {
    if (key->schema.shape != ValueShape::kChoice)
      continue;
    SCOPED_TRACE(key->name);
    ASSERT_NE(key->schema.choices, nullptr);
    const std::string description = key->schema.description;
    for (const std::string& choice : key->schema.choices())
      EXPECT_NE(description.find(" " + choice), std::string::npos) << choice;
  }
}

// The first key of true and false lists YAML's words for them, as the
// reader takes them; the others say they take the same.
TEST(KeyDocuments, BooleanKeysGiveTheWordsTaken) {
  std::vector<std::string> lower;
  for (const std::string& word : boolean_words()) {
    if (std::none_of(word.begin(), word.end(), [](char c) {
          return std::isupper(static_cast<unsigned char>(c));
        }))
      lower.push_back(word);
  }
  const std::string listed = "words for true and false as the YAML library "
                             "reads them (";
  const std::vector<ManualEntry> entries = key_entries();
  std::string first;
  for (const Key* key : table_rows()) {
    if (key->schema.shape != ValueShape::kBoolean)
      continue;
    SCOPED_TRACE(key->name);
    const ManualEntry* entry = entry_tagged(entries, key->name);
    ASSERT_NE(entry, nullptr);
    if (!first.empty()) {
      EXPECT_NE(entry->body.find("Its words for true and false are those of " +
                                 first + "."),
                std::string::npos);
      continue;
    }
    first = key->name;
    const size_t at = entry->body.find(listed);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + listed.size();
    std::vector<std::string> words;
    for (size_t start = from; start < entry->body.size();) {
      const size_t end = entry->body.find(", ", start);
      const std::string word = entry->body.substr(start, end - start);
      if (end == std::string::npos ||
          word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") !=
              std::string::npos)
        break;
      words.push_back(word);
      start = end + 2;
    }
    std::sort(words.begin(), words.end());
    std::sort(lower.begin(), lower.end());
    EXPECT_EQ(words, lower);
  }
}

// The other words warned of as meaning a key are those the page lists.
TEST(KeyDocuments, ManualPageListsTheOtherWordsForAKey) {
  std::vector<std::string> words;
  for (const OtherWord& other : kOtherWords)
    words.emplace_back(other.word);
  EXPECT_NE(manual_section("CONFIGURATION FILE")
                .find("another word for it (" + joined(words) + ")"),
            std::string::npos);
}

// DIAGNOSTICS says what a key stands for in its messages: each key.
TEST(KeyDocuments, DiagnosticsNameEveryKey) {
  EXPECT_NE(manual_section("DIAGNOSTICS")
                .find("a key (" + joined(row_names()) + ")"),
            std::string::npos);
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
