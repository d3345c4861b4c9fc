// Every fixture read to its own outcome.

#include "config/read_export_settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "known_keys.h"
#include "settings_tables.h"

namespace {

// Every fixture, including each input that ever made the fuzzer fail,
// is read to its own outcome, from the text as from the file: the count
// of packages it exports, or the place and message of its refusal. A
// fixture that is not in the table fails until its outcome is written.
TEST(ReadExportSettings, EveryFixtureReadsOrFailsCleanly) {
  // An empty error means the fixture must be read, even with no packages, as with empty.yaml and
  // template.yaml. For a refused fixture the count is 0 and is checked too, so a refusal must not
  // leave packages behind. Table and folder are held to each other both ways: a file without a row
  // fails in the loop, a row without a file fails at the count after it.
  const struct {
    const char* file;
    size_t packages;    // when it is read
    std::string error;  // "LINE:COLUMN: message" when it is refused, else ""
  } outcomes[] = {
      {"aliases.yaml", 2, ""},
      {"deep-nesting.yaml", 0, "1:260: values are nested too deeply"},
      {"empty.yaml", 0, ""},
      {"escapes.yaml", 0,
       "1:10: triplet holds a control character: \"a\tb\\x00\"; in double "
       "quotes a backslash starts an escape sequence: write the value in "
       "single quotes ('D:\\export') or with forward slashes (D:/export)"},
      {"null-values.yaml", 3, ""},
      {"package-entries.yaml", 16, ""},
      {"package-entry-mistakes.yaml", 0,
       "5:5: packages entry 2 has the key \"triplets\"; an entry written as "
       "a mapping takes only name and triplet: did you mean \"triplet\"?"},
      {"packages-mapping.yaml", 0,
       "2:3: packages must be a list of package names, not a mapping"},
      {"quoted.yaml", 0,
       "1:10: triplet holds a blank: \"x64 windows\"; a triplet is one word, "
       "such as x64-windows"},
      {"readme-example.yaml", 2, ""},
      {"repeated-keys.yaml", 1, ""},
      {"scalar-root.yaml", 0,
       "1:1: the file holds a single value; it must be a mapping with the "
       "keys " + std::string(kKnownKeys)},
      {"self-alias-with-tab-lines.yaml", 0,
       "8:10: triplet entry 1 must be a single value, not a list; it is the "
       "alias *p of the value at line 7, column 11"},
      {"sequence-root.yaml", 0,
       "1:1: the file holds a list; it must be a mapping with the keys " +
           std::string(kKnownKeys)},
      {"shell-characters.yaml", 0,
       "2:25: packages entry 2 holds a blank: \"$(touch x)\"; put each "
       "package in an entry of its own"},
      {"tab-lines-and-features.yaml", 0,
       "6:5: packages entry 2 names features: \"curl[ssl]\"; features are "
       "installed with install: true; without it, name the package alone "
       "(\"curl\"), and the archive holds every feature installed"},
      {"team-cache.yaml", 2, ""},
      {"template.yaml", 0, ""},
      {"triplet-last.yaml", 1, ""},
      {"unclosed-quote.yaml", 0,
       "1:10: the quote (') opened here is never closed, so the value of "
       "triplet takes in the rest of the file; add the closing quote"},
      {"unclosed.yaml", 0,
       "0:0: this is not valid YAML at the end of the file (end of sequence "
       "flow not found); the list opened at line 2, column 11 is never "
       "closed"},
      {"wrong-kinds.yaml", 0,
       "2:12: outputDir must be a single value, not a mapping"},
  };
  size_t count = 0;
  // The order of a directory's entries is not specified, so each file is looked up by name rather
  // than matched by position. Subfolders are not entered.
  for (const auto& entry :
       std::filesystem::directory_iterator(TOLVEX_FIXTURES)) {
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    const auto* outcome =
        std::find_if(std::begin(outcomes), std::end(outcomes),
                     [&file](const auto& o) { return file == o.file; });
    if (outcome == std::end(outcomes)) {
      ADD_FAILURE() << "no outcome written for this fixture";
      // Without a row the pointer is at the end of the table and must not be read, so the loop
      // goes on to the next file; the failure is already recorded.
      continue;
    }
    // Counts matched files only. Names are unique in a folder and the search stops at the first
    // match, so a row entered twice also leaves the count short.
    ++count;
    // Binary mode hands over the bytes as they are; on Windows text mode would change line ends
    // and stop at a 0x1A byte.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The same bytes are read once as text and once by path. The first result is held to the
    // table, the second to the first.
    SettingsResult read = settings_from_text(text.str());
    SettingsResult from_file = read_export_settings(entry.path().string());
    const std::string error = outcome->error;
    EXPECT_EQ(read.ok, error.empty());
    // The error line is compared only for a refusal, as a reading that succeeds still prints "0:0:
    // ".
    EXPECT_EQ(read.ok ? "" : diagnostic_line(read.error), error);
    EXPECT_EQ(read.settings.packages.size(), outcome->packages);
    EXPECT_EQ(from_file.ok, read.ok);
    EXPECT_EQ(from_file.error.message, read.error.message);
    EXPECT_EQ(from_file.settings.packages, read.settings.packages);
  }
  // Fails when a row names a fixture that is no longer in the folder.
  EXPECT_EQ(count, std::size(outcomes));
}

}  // namespace
