// The cap on what the values of a key come to (kMaxPackageArgumentBytes),
// counted once, as each value is read: every reader draws on it, so that
// of the cap and a mistake the first in file order is told, and a list
// past the cap is stopped before it costs more.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/document.h"
#include "config/export_settings.h"
#include "config/keys.h"
#include "config/read_export_settings.h"
#include "config/read_options.h"
#include "config/read_packages.h"
#include "config/reading.h"
#include "config/text_encoding.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

std::string diagnostic_line(const Diagnostic& diagnostic) {
  return std::to_string(diagnostic.line) + ":" +
         std::to_string(diagnostic.column) + ": " + diagnostic.message;
}

std::string repeated(const std::string& line, size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (size_t i = 0; i < times; ++i)
    text += line;
  return text;
}

const std::string kPackagesCap =
    "the packages come to more than 4 MiB, far more than any export needs";
const std::string kAliasHint = "; is an alias (*name) repeated?";
const std::string kMistake = "  - 'a b'\n";
const std::string kBlankHint =
    " holds a blank: \"a b\"; put each package in an entry of its own";

// A name of 1000 bytes: with the triplet t, an argument of 1003 bytes a
// line end included, so that this many entries are one past the cap.
const std::string kLongName(1000, 'n');
const size_t kPastTheCap = kMaxPackageArgumentBytes / 1003 + 1;

// 64 triplets of three letters, and an entry of kLongName for all of
// them: 64,320 bytes an entry, so that this many are one past the cap.
std::string sixty_four_triplets() {
  std::string list = "triplet: &all [";
  for (int i = 0; i < 64; ++i)
    list += (i == 0 ? "t" : ", t") + std::to_string(10 + i);
  return list + "]\n";
}
const size_t kEntriesPastTheCap = kMaxPackageArgumentBytes / 64320 + 1;

struct FirstToldCase {
  const char* name;
  std::string yaml;
  std::string error;  // "LINE:COLUMN: message"
};

TEST(ArgumentBudget, TellsTheCapOrTheMistakeThatComesFirst) {
  const std::string plain_head =
      "triplet: t\npackages:\n  - &a " + kLongName + "\n";
  const std::string mapping_head =
      sixty_four_triplets() + "packages:\n  - {name: &n " + kLongName +
      ", triplet: *all}\n";
  const std::string mapping = "  - {name: *n, triplet: *all}\n";
  const FirstToldCase cases[] = {
      {"plain entries, the mistake past the cap",
       plain_head + repeated("  - *a\n", kPastTheCap) + kMistake,
       "2:1: " + kPackagesCap + kAliasHint},
      {"plain entries, the mistake just within the cap",
       plain_head + repeated("  - *a\n", kPastTheCap - 2) + kMistake +
           "  - *a\n",
       "4184:5: packages entry 4182" + kBlankHint},
      {"plain entries, the mistake before the cap",
       plain_head + kMistake + repeated("  - *a\n", kPastTheCap),
       "4:5: packages entry 2" + kBlankHint},
      {"an entry's triplets, the mistake past the cap",
       mapping_head + repeated(mapping, kEntriesPastTheCap) + kMistake,
       "2:1: " + kPackagesCap + kAliasHint},
      {"an entry's triplets, the mistake before the cap",
       mapping_head + kMistake + repeated(mapping, kEntriesPastTheCap),
       "4:5: packages entry 2" + kBlankHint},
      {"an entry's triplets and plain entries together",
       mapping_head + repeated(mapping, kEntriesPastTheCap - 2) +
           "  - &a " + kLongName + "\n" + repeated("  - *a\n", 64 * 2) +
           kMistake,
       "2:1: " + kPackagesCap + kAliasHint},
      {"null entries, the mistake past the cap",
       "triplet: t\npackages:\n" +
           repeated("-\n", kMaxPackageArgumentBytes / 7 + 1) + "- 'a b'\n",
       "2:1: " + kPackagesCap},
      {"null names of mappings, the mistake past the cap",
       "triplet: t\npackages:\n- &e {name: }\n" +
           repeated("- *e\n", kMaxPackageArgumentBytes / 7) + "- 'a b'\n",
       "2:1: " + kPackagesCap + kAliasHint},
      {"a list of triplets, the mistake past the cap",
       "triplet:\n  - &t " + kLongName + "\n" +
           repeated("  - *t\n", kMaxPackageArgumentBytes / 1002) + kMistake,
       "1:1: the triplets come to more than 4 MiB, far more than any export "
       "needs" + kAliasHint},
      {"a list of triplets, the mistake before the cap",
       "triplet:\n  - &t " + kLongName + "\n" + kMistake +
           repeated("  - *t\n", kMaxPackageArgumentBytes / 1002),
       "3:5: triplet entry 2 holds a blank: \"a b\"; a triplet is one word, "
       "such as x64-windows"},
  };
  for (const FirstToldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsResult read = settings_from_text(c.yaml);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

TEST(ArgumentBudget, AnEntryOfEveryKindFillsItExactly) {
  // Just at the cap, and one byte past it, with the last argument made by
  // a plain entry, a null one and an entry's own triplet in turn.
  const size_t room = kMaxPackageArgumentBytes - (kPastTheCap - 1) * 1003;
  const std::string head = "triplet: t\npackages:\n  - &a " + kLongName +
                           "\n" + repeated("  - *a\n", kPastTheCap - 2);
  const std::string fits = std::string(room - 3, 'b');
  for (const std::string& last :
       {"  - " + fits + "\n", "  - {name: " + fits + ", triplet: t}\n"}) {
    SettingsResult read = settings_from_text(head + last);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.packages.size(), kPastTheCap);
    std::string over = last;
    over.insert(over.find('b'), "b");
    read = settings_from_text(head + over);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), "2:1: " + kPackagesCap + kAliasHint);
  }
  // A null entry is "null:t", 7 bytes with its line end: as many as fit,
  // and one more.
  const std::string nulls = "triplet: t\npackages:\n" +
                            repeated("-\n", kMaxPackageArgumentBytes / 7);
  SettingsResult read = settings_from_text(nulls);
  EXPECT_TRUE(read.ok) << read.error.message;
  read = settings_from_text(nulls + "-\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(diagnostic_line(read.error), "2:1: " + kPackagesCap);
}

TEST(ArgumentBudget, CountsAFolderAsItIsReadWhenThatIsLonger) {
  // "." written is 3 bytes with its line end, and read, taken against the
  // file's folder, the folder's whole path.
  const fs::path root = make_temp_root("tolvex-budget");
  const fs::path folder = root / std::string(150, 'f');
  fs::create_directory(folder);
  ReadOptions options;
  options.base_directory = folder.string();
  const SettingsResult one = settings_from_text("overlayPorts: .\n", options);
  ASSERT_TRUE(one.ok) << one.error.message;
  const size_t read_size = one.settings.overlay_ports.at(0).size() + 2;
  const size_t fit = kMaxPackageArgumentBytes / read_size;
  const std::string head = "overlayPorts:\n  - &p .\n";
  SettingsResult read =
      settings_from_text(head + repeated("  - *p\n", fit - 1), options);
  EXPECT_TRUE(read.ok) << read.error.message;
  read = settings_from_text(head + repeated("  - *p\n", fit) + "  - []\n",
                            options);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(diagnostic_line(read.error),
            "1:1: the overlay folders come to more than 4 MiB, far more than "
            "any export needs" + kAliasHint);
  fs::remove_all(root);
}

TEST(ArgumentBudget, MakesNoWarningForEachNullEntryOfAListPastIt) {
  // Without a triplet key a null entry is "null:", 6 bytes with its line
  // end: one more than the cap holds is refused, and the warning each
  // would have ("has no value, so vcpkg gets the package name "null"") is
  // never made, so that a file of dashes takes no more than its entries.
  const SourceText source = {
      "packages:\n" + repeated("-\n", kMaxPackageArgumentBytes / 6 + 1), 0};
  Document document(source);
  read_document(key_names(), &document);
  const ReadOptions options;
  Findings findings = {document.source(), options, {}, {}};
  const std::vector<std::string>& names = key_names();
  const size_t packages = static_cast<size_t>(
      std::find(names.begin(), names.end(), "packages") - names.begin());
  ExportSettings settings;
  EXPECT_FALSE(read_packages(&findings, document.keys[packages], &settings));
  EXPECT_EQ(diagnostic_line(findings.result.error), "1:1: " + kPackagesCap);
  EXPECT_TRUE(findings.result.warnings.empty());
}

TEST(ArgumentBudget, WarnsOfNullNamesInFileOrderWithinIt) {
  const SettingsResult read = settings_from_text(
      "triplet: [t, u]\n"
      "packages:\n"
      "  - a\n"
      "  -\n"
      "  - {name: , triplet: u}\n"
      "  - &e {name: }\n"
      "  - *e\n"
      "  - {triplet: t, name: }\n");
  ASSERT_TRUE(read.ok) << read.error.message;
  std::vector<std::string> warnings;
  for (const Diagnostic& warning : read.warnings)
    warnings.push_back(diagnostic_line(warning));
  // Each where it is written, also among the repeats a mapping makes.
  const std::string null = " has no value, so vcpkg gets the package name "
                           "\"null\"";
  const std::string again = " again, as packages entry 2 does";
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "4:3: packages entry 2" + null,
                          "5:5: packages entry 3 gives null:u" + again,
                          "5:6: the name of packages entry 3" + null,
                          "6:5: packages entry 4 gives null:t" + again,
                          "6:5: packages entry 4 gives null:u" + again,
                          "6:9: the name of packages entry 4" + null,
                          "7:5: the name of packages entry 5" + null,
                          "7:5: packages entry 5 gives null:t" + again,
                          "7:5: packages entry 5 gives null:u" + again,
                          "8:5: packages entry 6 gives null:t" + again,
                          "8:18: the name of packages entry 6" + null,
                      }));
  EXPECT_EQ(read.settings.packages,
            (std::vector<std::string>{"a:t", "null:t", "null:t", "null:t",
                                      "null:t", "a:u", "null:u", "null:u",
                                      "null:u", "null:u"}));
}

}  // namespace
