// The reader's tables: what is valid and read as written but almost
// surely not meant, warned of in file order; keys nearly known, refused
// with --strict.

#include "config/read_export_settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "known_keys.h"
#include "settings_tables.h"

namespace {

// Valid, and read as written, but almost surely not meant: one warning
// each, in file order.
TEST(ReadExportSettings, WarnsOfKeysNearlyKnown) {
  // A row holds a label, the file's text, the packages expected as NAME:TRIPLET, and the warnings
  // as line:column: text. The warning about a missing packages key has no place in the file, so it
  // carries 0:0 and comes last. It also follows a misspelt PACKAGES, since the suggestion is only
  // printed and the key stays unread. Nearness forgives capitals, underscores and a dropped, added
  // or swapped letter: rtiplte is triplet with tr and et each swapped.
  const WarningCase cases[] = {
      {"a typical file says nothing",
       "# the team's export\nname: demo\nnotes: [a, b]\ntriplet: t\n"
       "outputDir: out\npackages: [zlib]\n",
       {"zlib:t"}, {}},
      {"keys plainly meant as known ones",
       "Triplet: t\npackges: [a]\noutput_dir: o\noutputdir: o\n"
       "PACKAGES: [b]\ntriplte: t\npkgs: [c]\n",
       {},
       {"1:1: unknown key \"Triplet\" is ignored; did you mean \"triplet\"?",
        "2:1: unknown key \"packges\" is ignored; did you mean \"packages\"?",
        "3:1: unknown key \"output_dir\" is ignored; did you mean "
        "\"outputDir\"?",
        "4:1: unknown key \"outputdir\" is ignored; did you mean "
        "\"outputDir\"?",
        "5:1: unknown key \"PACKAGES\" is ignored; did you mean "
        "\"packages\"?",
        "6:1: unknown key \"triplte\" is ignored; did you mean \"triplet\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"two neighbours swapped twice", "rtiplte: t\n", {},
       {"1:1: unknown key \"rtiplte\" is ignored; did you mean \"triplet\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"keys that resemble nothing stay silent",
       "name: a\nversion: 1\ndescription: d\ncomment: c\nauthor: me\n"
       "outputs: o\npackage-notes: n\ntriple: x\n",
       {}, {"8:1: unknown key \"triple\" is ignored; did you mean "
            "\"triplet\"?",
            "0:0: the file has no packages key, so it exports nothing"}},
      {"a short key is near only with its letters kept",
       "normal: a\nform: b\nforms: c\nformal: d\nfort: e\nforma: f\n"
       "fromat: g\nformatt: h\n",
       {},
       {"7:1: unknown key \"fromat\" is ignored; did you mean \"format\"?",
        "8:1: unknown key \"formatt\" is ignored; did you mean "
        "\"format\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"other words for the keys",
       "output: a\noutDir: b\nOUT_DIR: c\noutputPath: d\ndestination: e\n"
       "archive: f\narchiveFormat: zip\n",
       {},
       {"1:1: unknown key \"output\" is ignored; did you mean \"outputDir\"?",
        "2:1: unknown key \"outDir\" is ignored; did you mean \"outputDir\"?",
        "3:1: unknown key \"OUT_DIR\" is ignored; did you mean "
        "\"outputDir\"?",
        "4:1: unknown key \"outputPath\" is ignored; did you mean "
        "\"outputDir\"?",
        "5:1: unknown key \"destination\" is ignored; did you mean "
        "\"outputDir\"?",
        "6:1: unknown key \"archive\" is ignored; did you mean "
        "\"archiveName\"?",
        "7:1: unknown key \"archiveFormat\" is ignored; did you mean "
        "\"format\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"characters that show nothing are left out, and shown",
       "outputDir\u200b: a\n\u2060Packages: [b]\nformat\u00ad\u00ad: c\n", {},
       {"1:1: unknown key \"outputDir<U+200B>\" is ignored; did you mean "
        "\"outputDir\"?",
        "2:1: unknown key \"<U+2060>Packages\" is ignored; did you mean "
        "\"packages\"?",
        "3:1: unknown key \"format<U+00AD><U+00AD>\" is ignored; did you "
        "mean \"format\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"a zero-width no-break space inside a key, once or three times",
       "archive\ufeffName: a\nfor\ufeffm\ufeffat\ufeff: b\npackages: []\n", {},
       {"1:1: unknown key \"archive<U+FEFF>Name\" is ignored; did you mean "
        "\"archiveName\"?",
        "2:1: unknown key \"for<U+FEFF>m<U+FEFF>at<U+FEFF>\" is ignored; did "
        "you mean \"format\"?"}},
      {"a key plainly meant as install", "packages: [a]\ninstal: true\n",
       {"a:"},
       {"2:1: unknown key \"instal\" is ignored; did you mean "
        "\"install\"?"}},
      {"keys plainly meant as archiveName, format and triplet",
       "archivename: a\nformats: zip\ntriplets: [t]\nArchive_Name: b\n", {},
       {"1:1: unknown key \"archivename\" is ignored; did you mean "
        "\"archiveName\"?",
        "2:1: unknown key \"formats\" is ignored; did you mean \"format\"?",
        "3:1: unknown key \"triplets\" is ignored; did you mean "
        "\"triplet\"?",
        "4:1: unknown key \"Archive_Name\" is ignored; did you mean "
        "\"archiveName\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
  };
  // The rows for format show how near is near enough: fromat and formatt hold all six of its
  // letters and are warned of, while forma and formal lack the t and stay silent. triple, a letter
  // short of the longer triplet, is still taken for it. Characters that show nothing are left out
  // before comparing but printed as code points, so that outputDir<U+200B> can be told from
  // outputDir in the message.
  expect_warnings(cases);
}

// Valid, and read as written, but almost surely not meant: one warning
// each, in file order.
TEST(ReadExportSettings, WarnsOfValuesLeftEmpty) {
  // A null is read as the text null rather than as a missing key: triplet: with nothing after it
  // gives a:null, while a file without triplet gives a: with nothing after the colon. When both
  // are null the result is null:null. The quoted 'null' gives the same text, but it is a string to
  // YAML, so it is not warned of.
  const WarningCase cases[] = {
      {"packages as a single value",
       "triplet: t\npackages: zlib\n", {},
       {"2:11: packages must be a list of package names; as a single value "
        "it exports nothing"}},
      {"packages with no value", "packages:\ntriplet: t\n", {},
       {"1:1: packages must be a list of package names; with no value it "
        "exports nothing"}},
      {"triplet and outputDir with no value",
       "triplet:\noutputDir: ~\npackages: [a]\n", {"a:null"},
       {"1:1: triplet has no value, so every package goes to vcpkg as "
        "NAME:null",
        "2:1: outputDir has no value, so vcpkg gets --output-dir=null, a "
        "directory named \"null\""}},
      {"package entries with no value",
       "triplet: t\npackages:\n  -\n  - zlib\n  - ~\n  -   # note\n  - null\n"
       "  -\n",
       {"null:t", "zlib:t", "null:t", "null:t", "null:t", "null:t"},
       {"3:3: packages entry 1 has no value, so vcpkg gets the package name "
        "\"null\"",
        "5:5: packages entry 3 has no value, so vcpkg gets the package name "
        "\"null\"",
        "6:3: packages entry 4 has no value, so vcpkg gets the package name "
        "\"null\"",
        "7:5: packages entry 5 has no value, so vcpkg gets the package name "
        "\"null\"",
        "8:3: packages entry 6 has no value, so vcpkg gets the package name "
        "\"null\""}},
      {"a listed triplet with no value", "triplet:\n  - t\n  -\npackages: [a]\n",
       {"a:t", "a:null"},
       {"3:3: triplet entry 2 has no value, so the packages of that entry "
        "go to vcpkg as NAME:null"}},
      {"an empty last entry before the next key",
       "packages:\n  - zlib\n  -\nnotes: n\n", {"zlib:", "null:"},
       {"3:3: packages entry 2 has no value, so vcpkg gets the package name "
        "\"null\""}},
      {"warnings in file order, not in the order the keys are read",
       "packages:\n  -\ntriplet:\n", {"null:null"},
       {"2:3: packages entry 1 has no value, so vcpkg gets the package name "
        "\"null\"",
        "3:1: triplet has no value, so every package goes to vcpkg as "
        "NAME:null"}},
      {"an empty file", "", {}, {"0:0: the file has no packages key, so it "
                                "exports nothing"}},
      {"comments only", "# triplet: x64-linux\n# packages: [zlib]\n", {},
       {"0:0: the file has no packages key, so it exports nothing"}},
      {"an empty mapping as packages", "triplet: t\npackages: {}\n", {},
       {"2:11: packages must be a list of package names; as an empty "
        "mapping it exports nothing"}},
      {"no packages key, after the other warnings",
       "triplet:\nnotes: n\n", {},
       {"1:1: triplet has no value, so every package goes to vcpkg as "
        "NAME:null",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"an empty list is no missing key", "packages: []\n", {}, {}},
      // An empty triplet ('') is refused (above).
      {"triplets with no value, single and listed",
       "triplet: [x64-linux, ~]\npackages: [a]\n",
       {"a:x64-linux", "a:null"},
       {"1:22: triplet entry 2 has no value, so the packages of that entry "
        "go to vcpkg as NAME:null"}},
      {"a quoted null is a name", "packages: ['null', \"~\"]\n",
       {"null:", "~:"}, {}},
  };
  // The column tells where the null is. In a list it is the null's own place if one is written, 5
  // for "  - ~", and the dash's, 3, if not; in [x64-linux, ~] the ~ stands at 1:22. For a key it
  // is the key's place even where ~ is written, as outputDir: ~ is reported at 2:1.
  expect_warnings(cases);
}

// Valid, and read as written, but almost surely not meant: one warning
// each, in file order.
TEST(ReadExportSettings, WarnsOfWhatIsIgnored) {
  // Ignored text must leave no trace in the packages. The first of a repeated key counts even when
  // it is empty, so packages: followed by packages: [a] exports nothing. The merge row would give
  // a:t if << brought in triplet, and the row with --- would do so if the second document were
  // read; both expect a: instead.
  const WarningCase cases[] = {
      {"a repeated key: the first counts, with its warning, and each "
       "repeat is named",
       "packages:\npackages: [a]\ntriplet: t\npackages: [b]\n", {},
       {"1:1: packages must be a list of package names; with no value it "
        "exports nothing",
        "2:1: packages is repeated here and ignored; the one at line 1, "
        "column 1 is read",
        "4:1: packages is repeated here and ignored; the one at line 1, "
        "column 1 is read"}},
      {"a key slipped out of an entry's indentation",
       "triplet: [x64-windows, x64-linux]\npackages:\n  - zlib\n"
       "  - name: wil\ntriplet: x64-windows\n",
       {"zlib:x64-windows", "wil:x64-windows", "zlib:x64-linux",
        "wil:x64-linux"},
       {"5:1: triplet is repeated here and ignored; the one at line 1, "
        "column 1 is read"}},
      {"a merge key, which is not applied",
       "base: &b {triplet: t}\n<<: *b\npackages: [a]\n", {"a:"},
       {"2:1: the merge key << is ignored: tolvex does not merge mappings; "
        "write out the keys it would bring"}},
      {"a second document, which is not read",
       "packages: [a]\n---\ntriplet: t\n", {"a:"},
       {"2:1: a second document begins here and is ignored: tolvex reads "
        "the first document of a file only"}},
      {"a second document after an end marker",
       "packages: [a]\n...\n# notes\ntriplet: t\n", {"a:"},
       {"4:1: a second document begins here and is ignored: tolvex reads "
        "the first document of a file only"}},
      {"install repeated", "packages: [a]\ninstall: true\ninstall: false\n",
       {"a:"},
       {"3:1: install is repeated here and ignored; the one at line 2, "
        "column 1 is read"}},
  };
  expect_warnings(cases);
  // The reader's warnings hold line, column and text but no file name; the name is put in front
  // here, and the word warning between place and text.
  EXPECT_EQ(config_warning_text("c.yaml", {2, 1, "text"}),
            "c.yaml:2:1: warning: text");
}

// With --strict a key tolvex does not know is refused; one of the user's
// own (x-...) is never looked at, with --strict or without.
TEST(ReadExportSettings, StrictRefusesUnknownKeys) {
  // x-outputdir is there because, without its x-, it would be one capital away from outputDir and
  // warned of. The list and mapping under x-notes show that the value is not looked at either.
  const std::string own =
      "x-notes: [anything, {at: all}]\nx-outputdir: o\npackages: [a]\n";
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "not strict");
    ReadOptions options;
    options.strict = strict;
    SettingsResult read = settings_from_text(own, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    // Without this a key that was looked at and merely warned of would pass, as a near miss does
    // not make the read fail.
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.settings, (ExportSettings{{""}, "", {"a:"}}));
  }
  // notes resembles no known key, so without strict nothing at all is said of it. That first read
  // is the control: only the option differs in the second.
  const std::string unknown = "packages: [a]\nnotes: x\n";
  SettingsResult read = settings_from_text(unknown);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.warnings.empty());
  ReadOptions strict;
  strict.strict = true;
  read = settings_from_text(unknown, strict);
  EXPECT_FALSE(read.ok);
  // The list of known keys is taken from kKnownKeys, so the expected text changes with that
  // constant and needs no edit here.
  EXPECT_EQ(diagnostic_line(read.error),
            "2:1: unknown key \"notes\"; tolvex knows " + std::string(kKnownKeys) +
                ", and a key of your own begins with x-");
  // A near miss is warned of, which --strict makes a failure in its turn.
  read = settings_from_text("packages: [a]\narchivename: x\n", strict);
  // Nearness is decided before strictness: under the same option notes was refused, but
  // archivename is kept as a warning, and the read succeeds.
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{"2:1: unknown key \"archivename\" is "
                                     "ignored; did you mean \"archiveName\"?"});
}

// Linear in the file: the place of the first of a repeated key is found
// once, however far down the file it is.
TEST(ReadExportSettings, WarnsOfEveryRepeatOfAKeyFarDown) {
  std::string yaml;
  for (int i = 0; i < 2000; ++i)
    yaml += "# a comment of the team's\n";
  for (int i = 0; i < 2001; ++i)
    yaml += "triplet: a\n";
  SettingsResult read = settings_from_text(yaml);
  ASSERT_TRUE(read.ok) << read.error.message;
  ASSERT_EQ(read.warnings.size(), 2001u);
  EXPECT_EQ(diagnostic_line(read.warnings[1999]),
            "4001:1: triplet is repeated here and ignored; the one at line "
            "2001, column 1 is read");
}

}  // namespace
