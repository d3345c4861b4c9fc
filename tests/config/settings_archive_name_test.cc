// The reader's tables: archiveName, against Windows' rules for a name,
// what vcpkg does with it, and {triplet}.

#include "config/read_export_settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

TEST(ReadExportSettings, RefusesArchiveNamesWithTheirPosition) {
  // The name with both a tab and a line feed is reported as holding a control character, although
  // the tab comes first, and the message shows the tab as it is and the line feed as \x0a. A tab
  // alone gets its own wording in the next test. The s suffix on that message makes it a
  // std::string, so that + can join the hint to it.
  const RefusalCase cases[] = {
      {"archive name with no value", "packages: [a]\narchiveName:\n", 2, 1,
       "archiveName has no value; it names the archive in outputDir, "
       "without its extension, such as archiveName: my-export"},
      {"empty archive name", "archiveName: ''\n", 1, 14,
       "archiveName is empty; it names the archive in outputDir, without its "
       "extension, such as archiveName: my-export"},
      {"archive name with a slash", "archiveName: out/zlib\n", 1, 14,
       "archiveName holds \"/\": \"out/zlib\"; it names the archive in "
       "outputDir, without its extension, such as archiveName: my-export"},
      {"archive name with a backslash", "archiveName: 'out\\zlib'\n", 1, 14,
       "archiveName holds \"\\\": \"out\\zlib\"; it names the archive in "
       "outputDir, without its extension, such as archiveName: my-export"},
      {"archive name with a drive", "archiveName: 'C:x'\n", 1, 14,
       "archiveName holds \":\": \"C:x\"; it names the archive in "
       "outputDir, without its extension, such as archiveName: my-export"},
      {"archive name of a Windows device", "archiveName: nul.backup\n", 1, 14,
       "archiveName is \"nul.backup\", which Windows takes for a device, not "
       "a file; it names the archive in outputDir, without its extension, "
       "such as archiveName: my-export"},
      {"archive name of a Windows port", "archiveName: LPT3\n", 1, 14,
       "archiveName is \"LPT3\", which Windows takes for a device, not a "
       "file; it names the archive in outputDir, without its extension, "
       "such as archiveName: my-export"},
      {"archive name ..", "archiveName: ..\n", 1, 14,
       "archiveName is \"..\", which names no file; it names the archive in "
       "outputDir, without its extension, such as archiveName: my-export"},
      {"archive name .", "archiveName: '.'\n", 1, 14,
       "archiveName is \".\", which names no file; it names the archive in "
       "outputDir, without its extension, such as archiveName: my-export"},
      {"archive name with a control character", "archiveName: \"a\\tb\\n\"\n",
       1, 14,
       "archiveName holds a control character: \"a\tb\\x0a\""s + kHint},
      {"archive name as a list", "archiveName: [a]\n", 1, 14,
       "archiveName must be a single value, not a list"},
  };
  expect_refusals(cases);
}

// Windows reads a name by one rule: cut at the first dot, trailing dots
// and spaces dropped, then compared with its devices. Each name here
// would be written somewhere else than DIR/NAME.zip there, or not at all,
// and is refused on every system, at the value.
TEST(ReadExportSettings, RefusesArchiveNamesThatWindowsReadsOtherwise) {
  // The ending shared by these refusals; the table holds just the part before it.
  const char kArchiveHint[] =
      "; it names the archive in outputDir, without its extension, such as "
      "archiveName: my-export";
  // One byte more than fits: 251 bytes and the four of ".zip" make 255, while 252 would make 256.
  // Parentheses are needed, since braces would make a list of two characters.
  const std::string kLong(252, 'a');
  const ValueProblem cases[] = {
      {"'NUL '", "archiveName is \"NUL \", which Windows takes for a device, "
                 "not a file"},
      {"'CON .txt'", "archiveName is \"CON .txt\", which Windows takes for a "
                     "device, not a file"},
      {"'com1  '", "archiveName is \"com1  \", which Windows takes for a "
                   "device, not a file"},
      {"COM9", "archiveName is \"COM9\", which Windows takes for a device, "
               "not a file"},
      {"'Aux.tar.gz'", "archiveName is \"Aux.tar.gz\", which Windows takes "
                       "for a device, not a file"},
      {"\"COM\\u00b9\"", "archiveName is \"COM\xc2\xb9\", which Windows "
                         "takes for a device, not a file"},
      {"\"lpt\\u00b3.x\"", "archiveName is \"lpt\xc2\xb3.x\", which "
                           "Windows takes for a device, not a file"},
      {"\"LPT\\u00b2\"", "archiveName is \"LPT\xc2\xb2\", which Windows "
                         "takes for a device, not a file"},
      {"CONIN$", "archiveName is \"CONIN$\", which Windows takes for a "
                 "device, not a file"},
      {"conout$.log", "archiveName is \"conout$.log\", which Windows takes "
                      "for a device, not a file"},
      {"'...'", "archiveName is \"...\", which names no file"},
      {"'. '", "archiveName is \". \", which names no file"},
      {"'.. '", "archiveName is \".. \", which names no file"},
      {"' '", "archiveName is \" \", which names no file"},
      {"deps.", "archiveName ends with a dot: \"deps.\", which Windows drops, "
                "so that there it is \"deps\""},
      {"'deps '", "archiveName ends with a blank: \"deps \", which Windows "
                  "drops, so that there it is \"deps\""},
      {"'deps. .'", "archiveName ends with a dot: \"deps. .\", which Windows "
                    "drops, so that there it is \"deps\""},
      {"'a<b'", "archiveName holds \"<\": \"a<b\""},
      {"'a>b'", "archiveName holds \">\": \"a>b\""},
      {"'a\"b'", "archiveName holds a double quote: \"a\"b\""},
      {"'a|b'", "archiveName holds \"|\": \"a|b\""},
      {"'why?'", "archiveName holds \"?\": \"why?\""},
      {"'*'", "archiveName holds \"*\": \"*\""},
      {"\"a\\tb\"", "archiveName holds a tab: \"a\tb\""},
      {"'<.'", "archiveName holds \"<\": \"<.\""},
      {kLong, "archiveName is 252 bytes long, more than the 251 that leave "
              "room for the extension in a file name of 255"},
  };
  // The value's text and the full message are put together here, so a change to the hint is made
  // in one place.
  for (const auto& c : cases)
    expect_first_line_refused("archiveName", c.value, c.problem + kArchiveHint);
}

// What vcpkg does with the archive's name: it adds the extension, and it
// stages the export in OUTPUTDIR/NAME, deleting what is there first.
TEST(ReadExportSettings, ChecksTheArchiveNameAgainstWhatVcpkgDoesWithIt) {
  // Warnings are written "LINE:COLUMN: message", and an empty list means that none may be given.
  // Capitals do not hide an extension, as sdk.ZIP shows, but the dot is needed: deps-zip passes.
  // With raw there is no archive to add an extension to, so the message speaks of a folder with
  // the name unchanged.
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> warnings;
  } cases[] = {
      {"an extension", "archiveName: deps.zip\n",
       {"2:14: archiveName \"deps.zip\" names the archive without its "
        "extension, which vcpkg adds: it writes \"deps.zip.zip\""}},
      {"the 7-Zip one, for 7zip", "format: 7zip\narchiveName: deps.7z\n",
       {"3:14: archiveName \"deps.7z\" names the archive without its "
        "extension, which vcpkg adds: it writes \"deps.7z.7z\""}},
      {"in capitals, for raw", "format: raw\narchiveName: sdk.ZIP\n",
       {"3:14: archiveName \"sdk.ZIP\" names the archive without its "
        "extension, which vcpkg adds: it writes the folder \"sdk.ZIP\""}},
      {"a variable", "archiveName: 'deps-${BUILD_ID}'\n",
       {"2:14: archiveName \"deps-${BUILD_ID}\" is taken as written: no shell "
        "runs, so nothing expands \"${BUILD_ID}\""}},
      {"a name that only ends like one", "archiveName: deps-zip\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text("packages: [a]\n" + c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(warning_lines(read), c.warnings);
  }

  // The places an export could be staged in: src is a folder with a file of the user's, notes is a
  // plain file, and earlier holds .vcpkg-root and installed, which mark it as an export of
  // vcpkg's. The name deps is left unmade on purpose.
  const std::filesystem::path root = make_temp_root("tolvex-staging-");
  std::filesystem::create_directories(root / "src");
  write_file(root / "src" / "main.cc", "int main() {}\n");
  write_file(root / "notes", "");
  std::filesystem::create_directories(root / "earlier" / "installed");
  write_file(root / "earlier" / ".vcpkg-root", "");
  // Single quotes keep the backslashes of a Windows path as they are; in double quotes YAML would
  // read them as escapes.
  const std::string out = "outputDir: '" + root.string() + "'\n";
  // Joined as vcpkg joins it, with the system's separator.
  auto staged = [&root](const std::string& name) {
    return (root / name).string();
  };
  // Messages stand here without a position. The last case uses the same folder src as the first,
  // but with an empty packages list: nothing is exported, so nothing would be deleted and the name
  // is accepted.
  const struct {
    const char* name;
    std::string yaml;
    std::string error;  // "" when it is read
  } places[] = {
      {"a folder of the user's", "archiveName: src\npackages: [a]\n",
       "archiveName \"src\" has vcpkg stage the export in \"" + staged("src") +
           "\", and delete what is there first, which is a folder of yours, "
           "not an export of vcpkg's; choose another archiveName or "
           "outputDir, or move it"},
      {"a file", "archiveName: notes\npackages: [a]\n",
       "archiveName \"notes\" has vcpkg stage the export in \"" +
           staged("notes") +
           "\", and delete what is there first, which is a file of yours, "
           "not an export of vcpkg's; choose another archiveName or "
           "outputDir, or move it"},
      {"an earlier export", "archiveName: earlier\npackages: [a]\n", ""},
      {"nothing", "archiveName: deps\npackages: [a]\n", ""},
      {"a file that exports nothing", "archiveName: src\npackages: []\n", ""},
  };
  for (const auto& c : places) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(out + c.yaml);
    // An empty error in the table means the file must be read, and the next check then also
    // requires that no message was left behind.
    EXPECT_EQ(read.ok, c.error.empty());
    EXPECT_EQ(read.error.message, c.error);
  }
  std::filesystem::remove_all(root);
}

// {triplet} in the archive's name stands for the run's one triplet.
TEST(ReadExportSettings, NamesTheArchiveForTheRunsTriplet) {
  const std::string two = "triplet: [x64-linux, arm64-osx]\npackages: [a]\n";
  // chosen stands for the --triplet options of the run; empty means that the file's triplets are
  // used. Both places of {triplet} in a name are replaced, and the match is exact: {Triplet} with
  // a capital stays as text. A name that begins with a brace must be quoted, or YAML would read a
  // mapping.
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> chosen;
    std::string archive_name;
  } cases[] = {
      {"the file's one triplet",
       "triplet: x64-linux\narchiveName: deps-{triplet}\n", {}, "deps-x64-linux"},
      {"chosen with --triplet, twice in the name",
       two + "archiveName: '{triplet}-deps-{triplet}'\n", {"arm64-osx"},
       "arm64-osx-deps-arm64-osx"},
      {"another variable is taken as written",
       "triplet: t\narchiveName: 'deps-{Triplet}-{name}'\n", {},
       "deps-{Triplet}-{name}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.triplets = c.chosen;
    EXPECT_EQ(settings_of(c.yaml, options).archive_name, c.archive_name);
  }
  // What counts is the number of triplets in the run, not in the file, so choosing both is refused
  // just as choosing none is, and the message suggests the first. A missing triplet key is refused
  // rather than replaced by an empty name. The last case shows that the name is checked again
  // after replacement: '{triplet}' passes as written, but becomes "x:y", and the message gives
  // both forms.
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> chosen;
    std::string error;
  } refusals[] = {
      {"two triplets in the run", two + "archiveName: deps-{triplet}\n", {},
       "3:14: archiveName \"deps-{triplet}\" names the run's one triplet, "
       "and this run has 2 (x64-linux, arm64-osx); choose one with "
       "--triplet, such as --triplet x64-linux"},
      {"both chosen", two + "archiveName: deps-{triplet}\n",
       {"x64-linux", "arm64-osx"},
       "3:14: archiveName \"deps-{triplet}\" names the run's one triplet, "
       "and this run has 2 (x64-linux, arm64-osx); choose one with "
       "--triplet, such as --triplet x64-linux"},
      {"no triplet key", "packages: [a]\narchiveName: deps-{triplet}\n", {},
       "2:14: archiveName \"deps-{triplet}\" names the run's triplet, and "
       "the file has no triplet key"},
      {"a name Windows refuses, once replaced",
       "triplet: 'x:y'\npackages: [a]\narchiveName: '{triplet}'\n", {},
       "3:14: archiveName holds \":\": \"x:y\", which archiveName "
       "\"{triplet}\" names for triplet x:y"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.triplets = c.chosen;
    // The whole line is compared, position included, so a refusal with the right words at the
    // wrong place fails.
    EXPECT_EQ(refusal_of(c.yaml, options), c.error);
  }
}

}  // namespace
