// The reader's tables: what a document reads to as a whole, the shape of
// its root, and the keys of one value (format, install, outputDir).

#include "config/read_export_settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "known_keys.h"
#include "settings_tables.h"

namespace {

// Each row holds one whole document to the complete settings it gives, so a key that strays into
// another field fails as well. Packages come out joined as name:triplet, one block per triplet:
// [x64-windows, x64-linux] with [a, b] gives a:x64-windows, b:x64-windows, a:x64-linux,
// b:x64-linux. With no triplet key the list still holds one empty string, so zlib becomes "zlib:".
// A triplet key with no value is something else: it reads as the text "null" and gives
// "zlib:null".
TEST(ReadExportSettings, InterpretsDocuments) {
  // The inner braces go by position: triplets, output directory, packages; fields left out keep
  // their defaults. A scalar, a null or an empty mapping under packages reads as no packages,
  // whereas the fixture packages-mapping.yaml is refused for its mapping. In the row of 600
  // brackets they stand in a plain value, a quoted value and a comment, so a count of nesting that
  // ignored those contexts would go wrong there. The literal "aA\xc3\xa9" "b" is split because b
  // is a hex digit and would otherwise be drawn into the escape before it.
  const ReadCase cases[] = {
      {"typical", "triplet: x64-windows\noutputDir: D:/export\n"
                  "packages:\n  - zlib\n  - fmt\n",
       {{"x64-windows"}, "D:/export", {"zlib:x64-windows", "fmt:x64-windows"}}},
      {"triplet after the packages still applies",
       "packages: [zlib]\ntriplet: x64-linux\n",
       {{"x64-linux"}, "", {"zlib:x64-linux"}}},
      {"empty document", "", {{""}, "", {}}},
      {"null document", "~\n", {{""}, "", {}}},
      {"comment only", "# nothing here\n", {{""}, "", {}}},
      {"no triplet keeps the colon", "packages: [zlib]\n",
       {{""}, "", {"zlib:"}}},
      {"triplet without value reads as null", "triplet:\npackages: [zlib]\n",
       {{"null"}, "", {"zlib:null"}}},
      {"tilde package reads as null", "triplet: t\npackages: [~, null]\n",
       {{"t"}, "", {"null:t", "null:t"}}},
      {"empty sequence", "triplet: t\npackages: []\n", {{"t"}, "", {}}},
      {"scalar packages", "triplet: t\npackages: zlib\n", {{"t"}, "", {}}},
      {"null packages", "triplet: t\npackages:\n", {{"t"}, "", {}}},
      {"empty mapping as packages", "triplet: t\npackages: {}\n",
       {{"t"}, "", {}}},
      {"keys are case-sensitive",
       "Triplet: a\nOUTPUTDIR: b\noutputdir: c\nPackages: [d]\n",
       {{""}, "", {}}},
      {"first of a repeated key wins",
       "triplet: a\ntriplet: b\npackages: [z]\npackages: [y]\n",
       {{"a"}, "", {"z:a"}}},
      {"duplicates kept in order", "triplet: t\npackages: [b, a, b]\n",
       {{"t"}, "", {"b:t", "a:t", "b:t"}}},
      {"quotes removed",
       "triplet: 'x64-windows'\noutputDir: \"D:/my export\"\n"
       "packages: ['a', \"c\"]\n",
       {{"x64-windows"}, "D:/my export", {"a:x64-windows", "c:x64-windows"}}},
      {"numbers and booleans stay text as written",
       "triplet: 007\noutputDir: 1e3\npackages: [true, 1.50, 0x1F]\n",
       {{"007"}, "1e3", {"true:007", "1.50:007", "0x1F:007"}}},
      {"other keys ignored", "name: demo\ntriplet: t\nextra: [1, 2]\n",
       {{"t"}, "", {}}},
      {"escapes decoded; letters beyond ASCII are fine",
       "triplet: \"\\u00e9\"\noutputDir: \"a\\x41\\u00e9b\"\n"
       "packages: ['D\\x']\n",
       {{"\xc3\xa9"}, "aA\xc3\xa9" "b", {"D\\x:\xc3\xa9"}}},
      {"shell characters untouched", "packages: ['a&b|c;d\"e']\n",
       {{""}, "", {"a&b|c;d\"e:"}}},
      {"a dash or at sign later in a name is fine", "packages: [a-b@1]\n",
       {{""}, "", {"a-b@1:"}}},
      {"capitals and other characters are left to vcpkg",
       "triplet: X64-Linux\npackages: [ZLib, 'a.b', 'c]']\n",
       {{"X64-Linux"}, "", {"ZLib:X64-Linux", "a.b:X64-Linux", "c]:X64-Linux"}}},
      {"a blank in the output directory is fine",
       "outputDir: ' my  exports'\npackages: [a]\n",
       {{""}, " my  exports", {"a:"}}},
      {"lines of blanks and tabs are blank lines",
       "triplet: t\n\t\npackages:\n\t \n  - a\n \t\n  - b\n\t\t\r\n",
       {{"t"}, "", {"a:t", "b:t"}}},
      {"brackets in values and comments are no nesting",
       "note: a" + std::string(600, '[') + "\nother: '" + std::string(600, '{') +
           "'\n# " + std::string(600, '[') + "\npackages: [z]\n",
       {{""}, "", {"z:"}}},
      {"a tab-only line after a folded block scalar",
       "triplet: t\npackages:\n  - >-\n    zlib\n\t\t\t\t\t\n  - fmt\n",
       {{"t"}, "", {"zlib:t", "fmt:t"}}},
      {"tab-only lines around block scalars and in quotes",
       "triplet: t\nnotes:\n  - |\n    a\n\t\n  - 'b\n\t\n    c'\n\t\n"
       "packages: [z]\n",
       {{"t"}, "", {"z:t"}}},
      {"quotes closed later in the file, '' and \\\" inside",
       "triplet: 'it''s'\noutputDir: o\npackages: [\"a\\\"b\"]\n",
       {{"it's"}, "o", {"a\"b:it's"}}},
      {"a list of triplets, packages grouped by triplet",
       "triplet: [x64-windows, x64-linux]\npackages: [a, b]\n",
       {{"x64-windows", "x64-linux"}, "", {"a:x64-windows", "b:x64-windows",
                                          "a:x64-linux", "b:x64-linux"}}},
      {"one triplet in a list, and a repeated one",
       "triplet:\n  - t\n  - t\npackages: [a]\n", {{"t", "t"}, "", {"a:t", "a:t"}}},
      {"a list of triplets and no packages", "triplet: [a, b]\n",
       {{"a", "b"}, "", {}}},
      {"anchors and aliases", "triplet: &t x\npackages: [&p 'a', *p, *t]\n",
       {{"x"}, "", {"a:x", "a:x", "x:x"}}},
  };
  expect_reads(cases);
}

TEST(ReadExportSettings, RefusesARootThatIsNoMapping) {
  // A row gives the document, then line and column counted from 1, then the message. The list of
  // keys at its end comes from kKnownKeys, which the fixture table uses as well, so both follow
  // one constant when the keys change.
  const RefusalCase cases[] = {
      {"scalar root", "just text\n", 1, 1,
       "the file holds a single value; it must be a mapping with the keys " +
           std::string(kKnownKeys)},
      {"list root", "- zlib\n- fmt\n", 1, 1,
       "the file holds a list; it must be a mapping with the keys " +
           std::string(kKnownKeys)},
      {"list root after a comment", "# deps\n  [zlib, fmt]\n", 2, 3,
       "the file holds a list; it must be a mapping with the keys " +
           std::string(kKnownKeys)},
      {"empty list root", "[]\n", 1, 1,
       "the file holds a list; it must be a mapping with the keys " +
           std::string(kKnownKeys)},
  };
  expect_refusals(cases);
}

// A wrong value is placed at the value, and a key without a value at the key. So "format: tar" is
// refused at column 9, after the eight characters of "format: ", but "format: ~" at column 1,
// although the tilde itself stands at column 9. An empty quoted string counts as a value:
// "install: ''" is refused at column 10 with the empty text in quotes.
TEST(ReadExportSettings, RefusesFormatInstallAndOutputDirWithTheirPosition) {
  // The spelling must match as a whole: ZIP is no format, and tRUE is refused although true, True
  // and FALSE are read in the test below. A list is refused even when its only entry would be
  // valid alone, and the message names the kind found, list or mapping.
  const RefusalCase cases[] = {
      {"unknown format", "format: tar\n", 1, 9,
       "format must be zip, 7zip or raw, not \"tar\""},
      {"format in capitals", "format: ZIP\n", 1, 9,
       "format must be zip, 7zip or raw, not \"ZIP\""},
      {"format with no value", "format: ~\n", 1, 1,
       "format has no value; it must be zip, 7zip or raw"},
      {"format as a list", "format: [zip]\n", 1, 9,
       "format must be a single value, not a list"},
      {"install as some other word", "install: maybe\n", 1, 10,
       "install must be true or false, not \"maybe\""},
      {"install as a number", "packages: [a]\ninstall: 1\n", 2, 10,
       "install must be true or false, not \"1\""},
      {"install in mixed capitals", "install: tRUE\n", 1, 10,
       "install must be true or false, not \"tRUE\""},
      {"install empty", "install: ''\n", 1, 10,
       "install must be true or false, not \"\""},
      {"install with no value", "packages: [a]\ninstall:\n", 2, 1,
       "install has no value; it must be true or false"},
      {"install as a list", "install: [true]\n", 1, 10,
       "install must be a single value, not a list"},
      {"mapping as output directory", "outputDir: {a: b}\n", 1, 12,
       "outputDir must be a single value, not a mapping"},
  };
  expect_refusals(cases);
}

// The keys that only shape the command: each read whole, and nothing
// warned of.
TEST(ReadExportSettings, ReadsTheKeysThatShapeTheCommand) {
  // What the line "packages: [a]", put before every row's text, reads to when no triplet is given.
  // Both lambdas below hold it by reference, so it has to stay in scope as long as they are
  // called.
  const std::vector<std::string> a = {"a:"};
  // Expected settings for a row that sets nothing but an archive name. The zip format is written
  // out, so the row "none of them", which expects archive(""), also pins zip as the format used
  // when the key is absent.
  auto archive = [&a](const std::string& name) {
    return ExportSettings{{""}, "", a, ExportFormat::kZip, name};
  };
  // The fields are filled by position, so the format and the empty archive name must be spelled
  // out to reach the install flag behind them.
  auto install = [&a](bool value) {
    return ExportSettings{{""}, "", a, ExportFormat::kZip, "", value};
  };
  const ReadCase cases[] = {
      {"none of them", "", archive("")},
      {"zip", "format: zip\n", archive("")},
      {"7zip and a name", "format: 7zip\narchiveName: zlib-fmt\n",
       {{""}, "", a, ExportFormat::k7Zip, "zlib-fmt"}},
      {"raw", "format: raw\n", {{""}, "", a, ExportFormat::kRaw}},
      {"blanks and dots inside", "archiveName: 'my export.v2'\n",
       archive("my export.v2")},
      // Only the device names themselves are Windows' devices, and only
      // the end of a name loses its dots and blanks.
      {"COM10", "archiveName: COM10\n", archive("COM10")},
      {"COM0", "archiveName: COM0\n", archive("COM0")},
      {"COM", "archiveName: COM\n", archive("COM")},
      {"a device name after a dot", "archiveName: console.nul\n",
       archive("console.nul")},
      {"a device name after a letter", "archiveName: 'xNUL'\n",
       archive("xNUL")},
      {"CONIN", "archiveName: CONIN\n", archive("CONIN")},
      {"a superscript 4", "archiveName: 'LPT\u2074'\n",
       archive("LPT\xe2\x81\xb4")},
      {"a leading blank and dot", "archiveName: ' .deps'\n",
       archive(" .deps")},
      {"dots, then a letter", "archiveName: '.. a'\n", archive(".. a")},
      {"a version", "archiveName: 'v1.0 final'\n", archive("v1.0 final")},
      {"what Windows allows", "archiveName: '$&#%!()[]{}=+,;@~'\n",
       archive("$&#%!()[]{}=+,;@~")},
      {"letters beyond ASCII", "archiveName: \"\u00e9\"\n",
       archive("\xc3\xa9")},
      {"the longest name", "archiveName: " + std::string(251, 'a') + "\n",
       archive(std::string(251, 'a'))},
      // YAML's words for true and false, as yaml-cpp reads them.
      {"install true", "install: true\n", install(true)},
      {"install false", "install: false\n", install(false)},
      {"install capitalized", "install: True\n", install(true)},
      {"install in capitals", "install: FALSE\n", install(false)},
      {"install yes", "install: yes\n", install(true)},
      {"install No", "install: No\n", install(false)},
      {"install ON", "install: ON\n", install(true)},
      {"install off", "install: off\n", install(false)},
      {"install y", "install: y\n", install(true)},
      {"install n", "install: n\n", install(false)},
      {"install quoted", "install: 'true'\n", install(true)},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text("packages: [a]\n" + c.yaml);
    // A refusal ends the whole test here, as the settings of a refused document are not worth
    // comparing; the two checks below let the remaining rows run on.
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
    // Warnings are kept in the result beside the settings, so the comparison above does not see
    // them.
    EXPECT_TRUE(read.warnings.empty());
  }
}

}  // namespace
