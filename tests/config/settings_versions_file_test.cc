// The reader's tables: versionsFile, the file the versions of every
// exported package are written to after the export.

#include "config/read_export_settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

// The versions file: kept as written (taken against the working
// directory, as vcpkg takes outputDir), warned of as outputDir is, and
// refused where it can only be a folder.
TEST(ReadExportSettings, ReadsAVersionsFile) {
#ifdef _WIN32
  // Decides what the row D:/v.json expects: a drive path on Windows, so no warning, and elsewhere
  // a relative path through a folder named D:, which is warned of.
  const bool kWindows = true;
#else
  const bool kWindows = false;
#endif
  const std::filesystem::path root = make_temp_root("tolvex-versions-");
  // The folder has to exist: its path is refused below without a trailing slash to give it away,
  // while the same path with /versions.json after it is accepted.
  std::filesystem::create_directories(root / "meta");
  const std::string folder = (root / "meta").string();
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string value;
    std::string path;
    // Places are line:column. The packages line comes first and "versionsFile: " takes 14 columns,
    // so the value stands at 2:15.
    std::vector<std::string> warnings;
  } reads[] = {
      {"versions.json", "versions.json", {}},
      {"'exports/my versions.json'", "exports/my versions.json", {}},
      {"../v", "../v", {}},
      {"'" + folder + "/versions.json'", folder + "/versions.json", {}},
      {"\"\\u00e9.json\"", "\xc3\xa9.json", {}},
      {"'~/v.json'", "~/v.json",
       {"2:15: versionsFile \"~/v.json\" is taken as written: no shell "
        "runs, so nothing expands \"~\""}},
      {"$OUT/v.json", "$OUT/v.json",
       {"2:15: versionsFile \"$OUT/v.json\" is taken as written: no shell "
        "runs, so nothing expands \"$OUT\""}},
      {"D:/v.json", "D:/v.json",
       kWindows ? std::vector<std::string>{}
                : std::vector<std::string>{
                      "2:15: versionsFile \"D:/v.json\" is a Windows drive "
                      "path; here it is a folder \"D:\" in the working "
                      "directory"}},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.value);
    SettingsResult read =
        settings_from_text("packages: [a]\nversionsFile: " + c.value + "\n");
    ASSERT_TRUE(read.ok) << read.error.message;
    // The settings are compared whole, so a versionsFile that disturbed another field would show
    // here. With no triplet key there is one empty triplet, and package a becomes "a:".
    ExportSettings expected = {{""}, "", {"a:"}};
    expected.versions_file = c.path;
    EXPECT_EQ(read.settings, expected);
    EXPECT_EQ(warning_lines(read), c.warnings);
  }
  const char kHint[] =
      "; name the file to write, such as versionsFile: exports/versions.json";
  const struct {
    std::string value;
    // The place is the value's, 2:15, except where nothing is written after the key: then only the
    // key can be pointed at, 2:1. The list is refused without the hint.
    std::string error;
  } refusals[] = {
      {"", "2:1: versionsFile has no value"s + kHint},
      {"''", "2:15: versionsFile is empty"s + kHint},
      {"'" + folder + "'", "2:15: versionsFile \"" + folder +
                               "\" names a folder" + kHint},
      {"'" + folder + "/../meta/.'", "2:15: versionsFile \"" + folder +
                                         "/../meta/.\" names a folder" +
                                         kHint},
      {"out/", "2:15: versionsFile \"out/\" names a folder"s + kHint},
      {"'out\\'", "2:15: versionsFile \"out\\\" names a folder"s + kHint},
      {"[a, b]", "2:15: versionsFile must be a single value, not a list"},
  };
  // The archive itself, however its path is written.
  const struct {
    std::string keys;
    std::string error;
  } archives[] = {
      {"archiveName: deps\nversionsFile: deps.zip\n",
       "3:15: versionsFile \"deps.zip\" is the archive vcpkg writes"s + kHint},
      {"outputDir: out\narchiveName: deps\nformat: 7zip\n"
       "versionsFile: ./out//deps.7z\n",
       "5:15: versionsFile \"./out//deps.7z\" is the archive vcpkg writes"s +
           kHint},
      {"versionsFile: out/x/../deps\nformat: raw\narchiveName: deps\n"
       "outputDir: out/\n",
       "2:15: versionsFile \"out/x/../deps\" is the archive vcpkg writes"s +
           kHint},
      // Named from the root, the working directory being where vcpkg
      // writes it.
      {"archiveName: deps\nversionsFile: '" + here + "/deps.zip'\n",
       "3:15: versionsFile \"" + here +
           "/deps.zip\" is the archive vcpkg writes" + kHint},
      // vcpkg deletes the folder it stages in, and the next run would be
      // refused for what the file left there.
      {"outputDir: out\narchiveName: deps\nversionsFile: out/deps/v.json\n",
       "4:15: versionsFile \"out/deps/v.json\" lies in \"out/deps\", the "
       "folder vcpkg stages the export in and deletes first"s + kHint},
      {"archiveName: deps\nformat: 7zip\nversionsFile: ./deps/x/v.json\n",
       "4:15: versionsFile \"./deps/x/v.json\" lies in \"deps\", the folder "
       "vcpkg stages the export in and deletes first"s + kHint},
  };
  for (const auto& c : archives) {
    SCOPED_TRACE(c.keys);
    SettingsResult read = settings_from_text("packages: [a]\n" + c.keys);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  // Beside the archive, or named like another format's: kept.
  for (const char* keys :
       {"archiveName: deps\nversionsFile: deps.7z\n",
        "outputDir: out\narchiveName: deps\nversionsFile: deps.zip\n",
        "versionsFile: vcpkg-export-20270104-101500.zip\n"}) {
    // The first differs in extension (.7z against the default .zip), the second in folder (the
    // archive goes to out/), and the third sets no archiveName to clash with.
    SCOPED_TRACE(keys);
    EXPECT_TRUE(settings_from_text("packages: [a]\n"s + keys).ok);
  }
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.value);
    SettingsResult read =
        settings_from_text("packages: [a]\nversionsFile: " + c.value + "\n");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
