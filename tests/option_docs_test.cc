// The documents of the options against their rows (kOptions): each row's
// name, value and description, as the manual page's SYNOPSIS and OPTIONS
// and the README's table of options give them, in the rows' order, and
// nothing else there. An option added, changed or removed in one place
// only fails here.

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mode.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<Option> rows() {
  return {kOptions, kOptions + kOptionCount};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The lines of one section of the manual page, as written: from its
// ".SH" line to the next one.
std::vector<std::string> manual_section(const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines_of(
           read_file(fs::path(TOLVEX_SOURCE_DIR) / "doc" / "tolvex.1"))) {
    if (line.compare(0, 4, ".SH ") == 0)
      inside = line == ".SH " + name;
    else if (inside)
      section.push_back(line);
  }
  return section;
}

// Text as roff writes it where it is to show as typed: each "-" as "\-".
std::string roff(const std::string& text) {
  std::string written;
  for (char c : text)
    written += c == '-' ? std::string("\\-") : std::string(1, c);
  return written;
}

// The synopsis of an export: what it needs first ("-c config-file-path"),
// then each other option of an export in brackets, its value in italics
// and "..." after one that may repeat, in the rows' order.
std::vector<std::string> export_synopsis() {
  std::vector<std::string> lines;
  for (const Option& option : rows()) {
    if (has_trait(option, kNeededForExport)) {
      lines.push_back(".B tolvex " + roff(option.name));
      if (option.value != nullptr)
        lines.push_back(std::string(".I ") + option.value);
    }
  }
  for (const Option& option : rows()) {
    if (has_trait(option, kAlone) || has_trait(option, kNeededForExport))
      continue;
    const std::string repeat = has_trait(option, kMayRepeat) ? "..." : "";
    if (option.value == nullptr) {
      lines.push_back(".RB [ " + roff(option.name) + " ]" + repeat);
    } else {
      lines.push_back(".RB [ " + roff(option.name));
      lines.push_back(std::string(".IR ") + option.value + " ]" + repeat);
    }
  }
  return lines;
}

TEST(OptionDocuments, TheSynopsisShowsEachOptionOnce) {
  const std::vector<std::string> synopsis = manual_section("SYNOPSIS");
  // Each form of the command ends at a ".br".
  std::vector<std::vector<std::string>> forms(1);
  for (const std::string& line : synopsis) {
    if (line == ".br")
      forms.emplace_back();
    else
      forms.back().push_back(line);
  }
  std::vector<std::vector<std::string>> expected = {{".B tolvex"}};
  for (const Option& option : rows()) {
    if (has_trait(option, kAlone))
      expected.push_back({".B tolvex " + roff(option.name)});
  }
  expected.push_back(export_synopsis());
  ASSERT_GE(forms.size(), expected.size());
  EXPECT_EQ(std::vector<std::vector<std::string>>(
                forms.begin(), forms.begin() + expected.size()),
            expected);
  // Forms after those show another order (an option of an export before
  // -c); each option they name is a row's.
  for (size_t i = expected.size(); i < forms.size(); ++i) {
    for (const std::string& line : forms[i]) {
      std::istringstream words(line);
      for (std::string word; words >> word;) {
        if (word.compare(0, 2, "\\-") != 0)
          continue;
        bool known = false;
        for (const Option& option : rows())
          known = known || word == roff(option.name);
        EXPECT_TRUE(known) << word << " in \"" << line << "\"";
      }
    }
  }
}

// An entry of OPTIONS: its tag (".B \-\-strict", ".BI \-\-triplet "
// triplet"") and the first line of its paragraph.
struct Entry {
  std::string tag;
  std::string first_line;
  bool operator==(const Entry& other) const {
    return tag == other.tag && first_line == other.first_line;
  }
};

void PrintTo(const Entry& entry, std::ostream* out) {
  *out << "\n" << entry.tag << "\n" << entry.first_line;
}

TEST(OptionDocuments, OptionsHasAnEntryForEachRowOpenedByItsDescription) {
  const std::vector<std::string> options = manual_section("OPTIONS");
  std::vector<Entry> entries;
  for (size_t i = 0; i + 2 < options.size(); ++i) {
    if (options[i] == ".TP")
      entries.push_back({options[i + 1], options[i + 2]});
  }
  std::vector<Entry> expected;
  for (const Option& option : rows()) {
    const std::string tag =
        option.value == nullptr
            ? ".B " + roff(option.name)
            : ".BI " + roff(option.name) + " \" " + option.value + "\"";
    expected.push_back({tag, roff(option.description)});
  }
  EXPECT_EQ(entries, expected);
}

TEST(OptionDocuments, TheReadmeTablesEachRow) {
  const std::vector<std::string> readme =
      lines_of(read_file(fs::path(TOLVEX_SOURCE_DIR) / "README.md"));
  std::vector<std::string> table;
  bool inside = false;
  for (const std::string& line : readme) {
    if (line == "| option | what it does |")
      inside = true;
    else if (inside && line.compare(0, 1, "|") != 0)
      break;
    else if (inside && line != "|---|---|")
      table.push_back(line);
  }
  std::vector<std::string> expected;
  for (const Option& option : rows()) {
    std::string name = option.name;
    if (option.value != nullptr)
      name += std::string(" <") + option.value + ">";
    expected.push_back("| `" + name + "` | " + option.description + " |");
  }
  EXPECT_EQ(table, expected);
}

}  // namespace
