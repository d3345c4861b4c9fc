// The reader's tables: the folders a file names (outputDir, overlayPorts,
// overlayTriplets), as Windows reads them, as they may mislead, and
// through a link.

#include "config/read_export_settings.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

// Each folder name in outputDir is held to the rule of an archive's name,
// on every system, with what a path has besides its names: separators,
// a drive at the start, a share, "\\?\" and "\\.\", "." and "..".
TEST(ReadExportSettings, RefusesOutputDirsThatWindowsReadsOtherwise) {
  // Goes with the "?" row alone: a question mark may be what is left of a letter lost on the way
  // into the file. The other forbidden characters get the plain message.
  const char kPipe[] =
      "; Windows PowerShell 5.1 writes \"?\" for each character it cannot "
      "pass through a pipe";
  const ValueProblem cases[] = {
      {"NUL", "outputDir \"NUL\" has the folder name \"NUL\", which Windows "
              "takes for a device, not a folder"},
      {"'out/com1.txt/x'", "outputDir \"out/com1.txt/x\" has the folder "
                           "name \"com1.txt\", which Windows takes for a "
                           "device, not a folder"},
      {"'C:\\work\\Con '", "outputDir \"C:\\work\\Con \" has the folder name "
                           "\"Con \", which Windows takes for a device, not "
                           "a folder"},
      {"'\\\\server\\share\\aux'", "outputDir \"\\\\server\\share\\aux\" has "
                                   "the folder name \"aux\", which Windows "
                                   "takes for a device, not a folder"},
      {"\"\\\\\\\\?\\\\C:\\\\LPT\\u00b3\"",
       "outputDir \"\\\\?\\C:\\LPT\xc2\xb3\" has the folder name "
       "\"LPT\xc2\xb3\", which Windows takes for a device, not a folder"},
      {"'out:stream'", "outputDir \"out:stream\" holds \":\" in the folder "
                       "name \"out:stream\", which Windows does not allow"},
      {"/srv/D:/out", "outputDir \"/srv/D:/out\" holds \":\" in the folder "
                      "name \"D:\", which Windows does not allow"},
      {"DE:/out", "outputDir \"DE:/out\" holds \":\" in the folder name "
                  "\"DE:\", which Windows does not allow"},
      {"'C:\\x:y'", "outputDir \"C:\\x:y\" holds \":\" in the folder name "
                    "\"x:y\", which Windows does not allow"},
      {"'\\\\?\\C:\\out:x'", "outputDir \"\\\\?\\C:\\out:x\" holds \":\" in "
                             "the folder name \"out:x\", which Windows does "
                             "not allow"},
      {"exports ?", "outputDir \"exports ?\" holds \"?\" in the folder name "
                    "\"exports ?\", which Windows does not allow" +
                        std::string(kPipe)},
      {"'\\\\server\\sh*re'", "outputDir \"\\\\server\\sh*re\" holds \"*\" "
                              "in the folder name \"sh*re\", which Windows "
                              "does not allow"},
      {"'a<b'", "outputDir \"a<b\" holds \"<\" in the folder name \"a<b\", "
                "which Windows does not allow"},
      {"'x/a>b'", "outputDir \"x/a>b\" holds \">\" in the folder name "
                  "\"a>b\", which Windows does not allow"},
      {"'a|b'", "outputDir \"a|b\" holds \"|\" in the folder name \"a|b\", "
                "which Windows does not allow"},
      {"'a\"b'", "outputDir \"a\"b\" holds a double quote in the folder "
                 "name \"a\"b\", which Windows does not allow"},
      {"\"a\\tb\"", "outputDir \"a\tb\" holds a tab in the folder name "
                    "\"a\tb\", which Windows does not allow"},
      {"'out/.../x'", "outputDir \"out/.../x\" has the folder name \"...\", "
                      "which names no folder"},
      {"'out\\ \\x'", "outputDir \"out\\ \\x\" has the folder name \" \", "
                      "which names no folder"},
      {"'out.'", "outputDir \"out.\" has the folder name \"out.\", which "
                 "ends with a dot that Windows drops, so that there it is "
                 "\"out\""},
      {"'my exports /x'", "outputDir \"my exports /x\" has the folder name "
                          "\"my exports \", which ends with a blank that "
                          "Windows drops, so that there it is \"my "
                          "exports\""},
  };
  for (const auto& c : cases)
    expect_first_line_refused("outputDir", c.value, c.problem);

  // What a path has besides its names, and names Windows keeps.
  for (const char* value :
       {"'C:\\work\\out'", "'\\\\server\\share\\out'", "//server/share/out",
        "'..\\out'", "./out", "'\\\\?\\C:\\work\\out'",
        "'\\\\?\\UNC\\server\\share\\out'", "'\\\\.\\C:\\out'", "'C:out'",
        "'C:'", "/srv/out//x/", "a/./b/../c", ".", "..", "' my  exports'",
        "outputs.v2", "'.out'", "'com10'", "'nul-backup'", "'lpt'"}) {
    SCOPED_TRACE(value);
    SettingsResult read =
        settings_from_text("outputDir: " + std::string(value) +
                           "\npackages: [a]\n");
    // Only the absence of a refusal is checked. Off Windows some of these values, such as
    // 'C:\work\out', still bring a warning, which the next test covers.
    EXPECT_TRUE(read.ok) << read.error.message;
  }
}

// No shell reads the file, so "~" and variables stay as written on every
// system; a drive path is Windows' own, and elsewhere names a folder of
// the working directory.
TEST(ReadExportSettings, WarnsOfAnOutputDirThatIsNotWhatItSeems) {
#ifdef _WIN32
  // Decides only whether the drive warning is expected; the warning about "~" and variables is the
  // same on every system.
  const bool kWindows = true;
#else
  const bool kWindows = false;
#endif
  // Off Windows a backslash is an ordinary character, so 'C:\Users\me\out' is one folder name as a
  // whole, while D:/export starts with the folder "D:". A tilde counts only at the start of the
  // path and runs to the next separator, as in "~builder/out"; "out~" and "a/~/b" bring nothing. A
  // lone "$", "$1", "${}" and "%%" name no variable and bring nothing either.
  const struct {
    std::string value;
    std::string variable;  // what is not expanded, or ""
    std::string drive_folder;  // off Windows, or ""
  } cases[] = {
      {"D:/export", "", "D:"},
      {"'C:\\Users\\me\\out'", "", "C:\\Users\\me\\out"},
      {"'d:'", "", "d:"},
      {"'D:\\'", "", "D:\\"},
      {"~/exports", "~", ""},
      {"'~'", "~", ""},
      {"~builder/out", "~builder", ""},
      {"$HOME/exports", "$HOME", ""},
      {"'${HOME}/exports'", "${HOME}", ""},
      {"out/$X_1", "$X_1", ""},
      {"'%USERPROFILE%\\exports'", "%USERPROFILE%", ""},
      {"'C:/%ProgramFiles(x86)%/out'", "%ProgramFiles(x86)%", "C:"},
      {"'$env:USERPROFILE\\exports'", "$env:USERPROFILE", ""},
      {"'$Env:TEMP/out'", "$Env:TEMP", ""},
      {"'$envy/out'", "$envy", ""},
      // Valid as they are, and no shell would change them either.
      {"exports", "", ""},
      {"D:export", "", ""},
      {"out~", "", ""},
      {"a/~/b", "", ""},
      {"'$'", "", ""},
      {"'$1/x'", "", ""},
      {"'${}'", "", ""},
      {"100%", "", ""},
      {"'50% of 100%'", "", ""},
      {"'%%'", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SettingsResult read =
        settings_from_text("packages: [a]\noutputDir: " + c.value + "\n");
    ASSERT_TRUE(read.ok) << read.error.message;
    // Taken from the settings read and not from the row, because the row's value still has its
    // YAML quotes, which the warning does not show.
    const std::string quoted = "\"" + read.settings.output_dir + "\"";
    std::vector<std::string> expected;
    if (!c.drive_folder.empty() && !kWindows)
      expected.push_back("2:12: outputDir " + quoted +
                         " is a Windows drive path; here it is a folder \"" +
                         c.drive_folder + "\" in the working directory");
    if (!c.variable.empty())
      expected.push_back("2:12: outputDir " + quoted +
                         " is taken as written: no shell runs, so nothing "
                         "expands \"" + c.variable + "\"");
    // For the rows with neither text the expected list is empty, so a needless warning fails as
    // well.
    EXPECT_EQ(warning_lines(read), expected);
  }
}

// A link to a folder: vcpkg would delete the link to stage an export
// there, so archiveName refuses it; an overlay folder is read through it.
TEST(ReadExportSettings, TakesALinkToAFolderForWhatIsDoneWithIt) {
  const std::filesystem::path root = make_temp_root("tolvex-links-");
  std::filesystem::create_directories(root / "ports");
  // With an error code the call reports a failure instead of throwing. Windows may deny making
  // links to an ordinary user, and that should skip the test, not fail it.
  std::error_code error;
  std::filesystem::create_directory_symlink(root / "ports", root / "link",
                                            error);
  // The link itself is looked at too, so a call that reports success but leaves no link is also a
  // reason to skip.
  if (error || !std::filesystem::is_symlink(root / "link")) {
    // GTEST_SKIP returns from the test, so the folder has to be removed before it.
    std::filesystem::remove_all(root);
    GTEST_SKIP() << "no link could be made here: "
                 << (error ? error.message() : "none was made");
  }
  // Normalizing works on the text alone and does not follow the link. The overlay checks below
  // thus expect the path of the link, not that of ports behind it.
  const std::string link = (root / "link").lexically_normal().string();
  // The path is put in single quotes so that the backslashes of a Windows path are not read as
  // YAML escapes. The export would be staged in outputDir joined with archiveName, which here is
  // exactly the link.
  SettingsResult staged = settings_from_text(
      "outputDir: '" + root.string() + "'\narchiveName: link\npackages: [a]\n");
  EXPECT_FALSE(staged.ok);
  EXPECT_EQ(staged.error.message,
            "archiveName \"link\" has vcpkg stage the export in \"" +
                root.string() + "/link\", and delete what is there first, "
                "which is a link of yours, not an export of vcpkg's; choose "
                "another archiveName or outputDir, or move it");
  // One key gives the link as an absolute path and the other by its bare name. With the base
  // directory set to root, both must come out as the same path.
  SettingsResult overlay = settings_from_text(
      "packages: [a]\noverlayPorts: '" + link + "'\noverlayTriplets: [link]\n",
      [&root] {
        ReadOptions options;
        options.base_directory = root.string();
        return options;
      }());
  ASSERT_TRUE(overlay.ok) << overlay.error.message;
  EXPECT_EQ(overlay.settings.overlay_ports, std::vector<std::string>{link});
  EXPECT_EQ(overlay.settings.overlay_triplets,
            std::vector<std::string>{link});
  std::filesystem::remove_all(root);
}

// The team's own folders, taken against the file's folder and passed on
// absolute; each must be a folder.
TEST(ReadExportSettings, ReadsOverlayFolders) {
  // The tree has two real folders, one with a blank in its name, and a plain file to be refused.
  // The base directory is root/ci, so a relative "ports" in a row means root/ci/ports.
  const std::filesystem::path root = make_temp_root("tolvex-overlays-");
  std::filesystem::create_directories(root / "ci" / "ports");
  std::filesystem::create_directories(root / "ci" / "my triplets");
  write_file(root / "ci" / "file", "");
  ReadOptions options;
  options.base_directory = (root / "ci").string();
  // Takes a path from root, not from the base directory, so expected values start with "ci/".
  // Normalizing removes dot segments and gives the system's own separators, the form the settings
  // are expected to hold.
  auto in = [&root](const std::string& path) {
    return (root / path).lexically_normal().string();
  };
  // Each row's folders: the field of the settings they are read into and
  // what it holds; every other field is as for a file without the keys.
  using Folders = std::vector<std::string> ExportSettings::*;
  // Each row pairs a member pointer with the folders expected in that field, so one loop can check
  // either overlay field. The three spellings in the list row all come out as root/ci/ports and
  // are kept as three entries: repeated folders are not merged.
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::pair<Folders, std::vector<std::string>>> read;
  } cases[] = {
      {"one of each, relative",
       "overlayPorts: ports\noverlayTriplets: 'my triplets'\n",
       {{&ExportSettings::overlay_ports, {in("ci/ports")}},
        {&ExportSettings::overlay_triplets, {in("ci/my triplets")}}}},
      {"lists, with dots and an absolute path",
       "overlayPorts: [./ports, ../ci/ports, '" + in("ci/ports") + "']\n",
       {{&ExportSettings::overlay_ports,
         {in("ci/ports"), in("ci/ports"), in("ci/ports")}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    // Starts from what "packages: [a]" alone reads to and then sets only the fields the row names.
    // A folder that landed in the wrong overlay field would fail the comparison.
    ExportSettings expected = {{""}, "", {"a:"}};
    for (const auto& [field, folders] : c.read)
      expected.*field = folders;
    EXPECT_EQ(read.settings, expected);
  }
  const struct {
    const char* name;
    std::string yaml;
    std::string error;
  } refusals[] = {
      {"missing", "overlayPorts: nope\n",
       "2:15: overlayPorts \"nope\" names \"" + in("ci/nope") +
           "\", which does not exist"},
      {"a file", "overlayTriplets: [ports, file]\n",
       "2:26: overlayTriplets entry 2 \"file\" names \"" + in("ci/file") +
           "\", which is not a folder"},
      {"no value", "overlayPorts:\n",
       "2:1: overlayPorts has no value; name a folder"},
      {"a listed one with no value", "overlayPorts:\n  - ports\n  -\n",
       "4:3: overlayPorts entry 2 has no value; name a folder"},
      {"empty", "overlayPorts: ''\n",
       "2:15: overlayPorts is empty; name a folder"},
      {"an empty list", "overlayTriplets: []\n",
       "2:18: overlayTriplets is an empty list; name at least one folder"},
      {"a mapping", "overlayPorts: {a: b}\n",
       "2:15: overlayPorts must be a single value or a list, not a "
       "mapping"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, place included, with the same options as above, because the
    // messages name the path after it was joined to the base directory.
    EXPECT_EQ(refusal_of("packages: [a]\n" + c.yaml, options), c.error);
  }
  // Comes after both tables, since the refusals need the folders on disk as well: "[ports, file]"
  // must get past ports to reach the file.
  std::filesystem::remove_all(root);
}

}  // namespace
