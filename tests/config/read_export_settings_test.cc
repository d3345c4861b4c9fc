#include "config/read_export_settings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "config/keys.h"
#include "settings_printer.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

struct ReadCase {
  const char* name;
  std::string yaml;
  ExportSettings expected;
};

template <size_t count>
void expect_reads(const ReadCase (&cases)[count]) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
  }
}

TEST(ReadExportSettings, InterpretsDocuments) {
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

struct RefusalCase {
  const char* name;
  std::string yaml;
  int line, column;
  std::string message;
};

template <size_t count>
void expect_refusals(const RefusalCase (&cases)[count]) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.column, c.column);
    EXPECT_EQ(read.error.message, c.message);
    EXPECT_TRUE(read.warnings.empty());
  }
}

const char kHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

TEST(ReadExportSettings, RefusesWhatCannotBeExportedWithItsPosition) {
  const RefusalCase cases[] = {
      {"scalar root", "just text\n", 1, 1,
       "the file holds a single value; it must be a mapping with the keys " +
           key_list()},
      {"list root", "- zlib\n- fmt\n", 1, 1,
       "the file holds a list; it must be a mapping with the keys " +
           key_list()},
      {"list root after a comment", "# deps\n  [zlib, fmt]\n", 2, 3,
       "the file holds a list; it must be a mapping with the keys " +
           key_list()},
      {"empty list root", "[]\n", 1, 1,
       "the file holds a list; it must be a mapping with the keys " +
           key_list()},
      {"mapping as triplet", "triplet: {a: b}\n", 1, 10,
       "triplet must be a single value or a list, not a mapping"},
      {"empty list of triplets", "triplet: []\npackages: [a]\n", 1, 10,
       "triplet is an empty list; name at least one triplet"},
      {"list in a list of triplets", "triplet: [a, [b]]\n", 1, 14,
       "triplet entry 2 must be a single value, not a list"},
      {"blank in a listed triplet", "triplet:\n  - x64-linux\n  - 'x64 windows'\n",
       3, 5,
       "triplet entry 2 holds a blank: \"x64 windows\"; a triplet is one "
       "word, such as x64-windows"},
      {"unclosed quote in a listed triplet",
       "triplet:\n  - 'x64-linux\npackages: [a]\n", 2, 5,
       "the quote (') opened here is never closed, so triplet entry 1 takes "
       "in the rest of the file; add the closing quote"},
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
      {"list as package", "packages: [ok, [a]]\n", 1, 16,
       "packages entry 2 must be a single value, not a list"},
      {"mapping as packages", "triplet: t\npackages:\n  zlib: 1\n", 3, 3,
       "packages must be a list of package names, not a mapping"},
      {"unclosed flow sequence: no position past the end",
       "triplet: t\npackages: [zlib,\n  fmt\n", 0, 0,
       "this is not valid YAML at the end of the file (end of sequence flow "
       "not found); the list opened at line 2, column 11 is never closed"},
      {"unclosed flow mapping inside a list",
       "packages:\n  - [a, {b: c\n", 0, 0,
       "this is not valid YAML at the end of the file (end of map flow not "
       "found); the mapping opened at line 2, column 9 is never closed"},
      {"unclosed flow sequence, no final line break", "packages: [zlib", 0,
       0,
       "this is not valid YAML at the end of the file (end of sequence flow "
       "not found); the list opened at line 1, column 11 is never closed"},
      {"a tab that is indentation is still refused",
       "packages:\n  - a\n\t- b\n", 3, 1,
       "this is not valid YAML (illegal tab when looking for indentation)"},
      {"unclosed single quote runs to the end",
       "triplet: 'x64-linux\noutputDir: out\npackages: [zlib]\n", 1, 10,
       "the quote (') opened here is never closed, so the value of triplet "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed double quote in an entry",
       "packages:\n  - zlib\n  - \"fmt\n  - curl\n", 3, 5,
       "the quote (\") opened here is never closed, so packages entry 2 "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote without a final line break",
       "outputDir: \"out\npackages: [zlib]", 1, 12,
       "the quote (\") opened here is never closed, so the value of "
       "outputDir takes in the rest of the file; add the closing quote"},
      {"unclosed quote in a key", "triplet: t\n'packages: [a]\n", 2, 1,
       "the quote (') opened here is never closed, so this key takes in the "
       "rest of the file; add the closing quote"},
      {"unclosed quote in a note of the user's",
       "triplet: t\nnote: 'ours\npackages: [a]\n", 2, 7,
       "the quote (') opened here is never closed, so the value of note "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote behind an anchor", "triplet: &t 'x\npackages: [a]\n",
       1, 13,
       "the quote (') opened here is never closed, so the value of triplet "
       "takes in the rest of the file; add the closing quote"},
      {"an escaped quote does not close: the backslash hint",
       "triplet: \"x\\\"\npackages: [a]\n", 1, 10,
       "the quote (\") opened here is never closed, so the value of triplet "
       "takes in the rest of the file"s + kHint},
      {"unclosed quote under a key of the user's",
       "meta:\n  owner: 'Bob\npackages:\n  - zlib\n", 2, 10,
       "the quote (') opened here is never closed, so the value of owner "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote in a list of the user's",
       "notes:\n  - [a, b]\n  - \"c\npackages: [z]\n", 3, 5,
       "the quote (\") opened here is never closed, so notes entry 2 takes "
       "in the rest of the file; add the closing quote"},
      {"unclosed quote in a list in a list", "notes:\n  - - 'x\n", 2, 7,
       "the quote (') opened here is never closed, so entry 1 of notes "
       "entry 1 takes in the rest of the file; add the closing quote"},
      {"unclosed quote in a list that is no key's",
       "- a\n- 'b\n", 2, 3,
       "the quote (') opened here is never closed, so entry 2 of a list "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote in a mapping in a package entry, in brackets",
       "packages: [{name: zlib, triplet: ['x64]}]\n", 1, 35,
       "the quote (') opened here is never closed, so triplet entry 1 of "
       "packages entry 1 takes in the rest of the file; add the closing "
       "quote"},
      {"unclosed quote in a key of a mapping of the user's",
       "meta:\n  a: b\n  'c: d\n", 3, 3,
       "the quote (') opened here is never closed, so this key takes in the "
       "rest of the file; add the closing quote"},
      {"unclosed quote inside a closed list",
       "triplet: t\noutputDir: o\npackages: ['zlib]\n", 3, 12,
       "the quote (') opened here is never closed, so packages entry 1 "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote inside a closed mapping",
       "{triplet: 'x64-linux, packages: [a]}\n", 1, 11,
       "the quote (') opened here is never closed, so the value of triplet "
       "takes in the rest of the file; add the closing quote"},
      {"unclosed quote inside a list, no final line break",
       "packages: [a, \"b]", 1, 15,
       "the quote (\") opened here is never closed, so packages entry 2 "
       "takes in the rest of the file; add the closing quote"},
      {"a closing quote escaped by a backslash",
       "outputDir: \"D:\\exports\\\"\npackages: [zlib]\n", 1, 12,
       "the quote (\") opened here is never closed, so the value of "
       "outputDir takes in the rest of the file"s + kHint},
      {"a closing quote escaped, no final line break",
       "packages: [zlib]\noutputDir: \"D:\\exports\\\"", 2, 12,
       "the quote (\") opened here is never closed, so the value of "
       "outputDir takes in the rest of the file"s + kHint},
      {"a backslash that is no escape, on the last line without a line end",
       "packages: [a]\noutputDir: \"C:\\Users\\me\"", 2, 12,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"a closing quote escaped before another value in double quotes",
       "packages: [a]\noutputDir: \"D:\\export\\\"\narchiveName: \"deps\"\n",
       2, 12,
       "the quote (\") opened here is closed only at line 3, column 14, so "
       "the value of outputDir takes in everything up to there"s + kHint},
      {"a quote that runs on behind a tag, at the quote",
       "x: !t 'abc\npackages: [a]\n", 1, 7,
       "the quote (') opened here is never closed, so the value of x takes "
       "in the rest of the file; add the closing quote"},
      {"a quote that runs into a second document",
       "triplet: 'x64-linux\n---\npackages: [a]\n", 1, 10,
       "the quote (') opened here is never closed, so the value of triplet "
       "takes in the rest of the file; add the closing quote"},
      {"a quote that runs on in a mapping in brackets, in a block list",
       "packages:\n  - {name: x, triplet: 't}\n", 2, 24,
       "the quote (') opened here is never closed, so the triplet of "
       "packages entry 1 takes in the rest of the file; add the closing "
       "quote"},
      {"an entry that is an alias of a list",
       "triplet: t\nnotes:\n  c: &c [x]\npackages:\n  - zlib\n  - *c\n", 6,
       5,
       "packages entry 2 must be a single value, not a list; it is the "
       "alias *c of the value at line 3, column 6"},
      {"an entry in brackets that is an alias",
       "notes: &n [x]\npackages: [zlib, *n]\n", 2, 18,
       "packages entry 2 must be a single value, not a list; it is the "
       "alias *n of the value at line 1, column 8"},
      {"a value that is an alias",
       "notes: &n [x]\noutputDir: *n\n", 2, 12,
       "outputDir must be a single value, not a list; it is the alias *n of "
       "the value at line 1, column 8"},
      {"a listed triplet that is an alias, with letters beyond ASCII",
       "n: [&\u0436 '\u0436 \u0436']\ntriplet: [t, *\u0436]\n", 2, 14,
       "triplet entry 2 holds a blank: \"\u0436 \u0436\"; a triplet is one "
       "word, such as x64-windows; it is the alias *\u0436 of the value at "
       "line 1, column 5"},
      {"an empty package", "packages: [zlib, '']\n", 1, 18,
       "packages entry 2 is empty; name a package, or remove the entry"},
      {"a package of a null tag", "packages:\n  - !!null\n", 2, 5,
       "packages entry 1 is empty; name a package, or remove the entry"},
      {"an empty triplet", "triplet: ''\npackages: [zlib]\n", 1, 10,
       "triplet is empty; name a triplet, such as x64-windows"},
      {"an empty listed triplet", "triplet: [a, \"\"]\n", 1, 14,
       "triplet entry 2 is empty; name a triplet, such as x64-windows"},
      {"a tab-only line before a block scalar's first line",
       "notes: |\n\t\n  a\npackages: [z]\n", 2, 1,
       "this is not valid YAML (illegal tab when looking for indentation)"},
      {"a tab-only line inside a block scalar",
       "notes: |\n  a\n\t\n  b\npackages: [z]\n", 3, 1,
       "this is not valid YAML (illegal tab when looking for indentation)"},
      {"a block scalar keeps the tab that is its content",
       "outputDir: |\n  a\n  \t\n  b\ntriplet: t\n\t\npackages: [z]\n", 1, 12,
       "outputDir holds a control character: \"a\\x0a\t\\x0ab\\x0a\""},
      {"a block scalar kept whole ends at a tab-only line",
       "triplet: t\noutputDir: |+\n  a\n\t\npackages: [z]\n", 2, 12,
       "outputDir holds a control character: \"a\\x0a\""},
      {"features", "packages:\n  - zlib\n  - curl[ssl,http2]\n", 3, 5,
       "packages entry 2 names features: \"curl[ssl,http2]\"; features are "
       "installed with install: true; without it, name the package alone "
       "(\"curl\"), and the archive holds every feature installed"},
      {"a triplet in the package", "packages: [zlib:x64-linux]\n", 1, 12,
       "packages entry 1 holds a colon: \"zlib:x64-linux\"; the triplet "
       "comes from the triplet key: name the package alone (\"zlib\")"},
      {"two packages in one entry", "packages: [zlib, fmt curl]\n", 1, 18,
       "packages entry 2 holds a blank: \"fmt curl\"; put each package in "
       "an entry of its own"},
      {"a tab inside a package", "packages: [\"fmt\\tcurl\"]\n", 1, 12,
       "packages entry 1 holds a blank: \"fmt\tcurl\"; put each package in "
       "an entry of its own"},
      {"a blank before a package", "packages: [' zlib']\n", 1, 12,
       "packages entry 1 begins with a blank: \" zlib\"; remove it"},
      {"a blank after a package", "packages:\n  - 'zlib '\n", 2, 5,
       "packages entry 1 ends with a blank: \"zlib \"; remove it"},
      {"a blank in the triplet", "triplet: x64 linux\npackages: [a]\n", 1, 10,
       "triplet holds a blank: \"x64 linux\"; a triplet is one word, such "
       "as x64-windows"},
      {"a blank after the triplet", "triplet: 'x64-linux '\n", 1, 10,
       "triplet ends with a blank: \"x64-linux \"; remove it"},
      {"a line break in a package", "packages: [ok, \"a\\nb\"]\n", 1, 16,
       "packages entry 2 holds a control character: \"a\\x0ab\""s + kHint},
      {"a line break in the triplet", "triplet: \"x\\r\\n\"\n", 1, 10,
       "triplet holds a control character: \"x\\x0d\\x0a\""s + kHint},
      {"a directory in a legacy code page", "outputDir: caf\xe9\n", 1, 12,
       "outputDir is not valid UTF-8: \"caf\\xe9\"; save the file as UTF-8"},
      {"a package in a legacy code page", "packages:\n  - m\xfcller\n", 2, 5,
       "packages entry 1 is not valid UTF-8: \"m\\xfcller\"; save the file "
       "as UTF-8"},
      {"an overlong form and a surrogate",
       "triplet: [t, \"a\xc0\xaf" "b\xed\xa0\x80\"]\n", 1, 14,
       "triplet entry 2 is not valid UTF-8: \"a\\xc0\\xafb\\xed\\xa0\\x80\"; "
       "save the file as UTF-8"},
      {"a raw NUL byte, which the library would read as an escape",
       "packages: [ok, \"a"s + '\0' + "b\"]\n", 1, 18,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
      {"a NUL byte between values", "triplet: x64\0x2dlinux\n"s, 1, 13,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
      {"U+0004, which the library takes for the end of its input",
       "packages: [a\x04" "b]\n", 1, 13,
       "the file holds the control character U+0004 here, which YAML does "
       "not allow"},
      {"U+0004, then a NUL: the first is named",
       "packages: [a\x04" "b]\n# \0\n"s, 1, 13,
       "the file holds the control character U+0004 here, which YAML does "
       "not allow"},
      {"a NUL, then U+0004: the first is named",
       "packages: [a\0b]\n# \x04\n"s, 1, 13,
       "the file holds a NUL character (U+0000) here, which YAML does not "
       "allow"},
      {"backslash escape in double quotes", "outputDir: \"D:\\export\"\n", 1,
       12, "outputDir holds a control character: \"D:\\x1bxport\""s + kHint},
      {"backslash that is no escape", "outputDir: \"C:\\Users\\me\"\n", 1, 25,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"unknown escape", "triplet: \"x\\m\"\n", 1, 14,
       "this is not valid YAML (unknown escape character: m)"s + kHint},
      {"escaped NUL in a package", "packages: [ok, \"x\\0y\"]\n", 1, 16,
       "packages entry 2 holds a control character: \"x\\x00y\""s + kHint},
      {"line breaks of a block scalar", "outputDir: |\n  a\n  b\n", 1, 12,
       "outputDir holds a control character: \"a\\x0ab\\x0a\""},
      {"raw escape byte", "triplet: x\x1b[31m\n", 1, 10,
       "triplet holds a control character: \"x\\x1b[31m\""},
      {"DEL, double-quoted without a backslash: no hint",
       "packages: [\"a\x7f\"]\n", 1, 12,
       "packages entry 1 holds a control character: \"a\\x7f\""},
      {"position counted after a byte order mark",
       "\xef\xbb\xbftriplet: t\noutputDir: \"\\r\"\n", 2, 12,
       "outputDir holds a control character: \"\\x0d\""s + kHint},
      {"package that vcpkg would take as an option",
       "packages:\n  - zlib\n  - --x-install-root=/elsewhere\n", 3, 5,
       "packages entry 2 begins with \"-\", so vcpkg would take it as an "
       "option: \"--x-install-root=/elsewhere\""},
      {"package that vcpkg would take as a response file",
       "packages: ['@list']\n", 1, 12,
       "packages entry 1 begins with \"@\", so vcpkg would read arguments "
       "from a file of that name: \"@list\""},
      // Each bracket in a list opens a list and the mapping its first
      // entry could be the key of: the 250th is one level too deep.
      {"nesting deeper than the library allows, at the bracket",
       "packages: " + std::string(3000, '[') + "\n", 1, 260,
       "values are nested too deeply"},
  };
  expect_refusals(cases);
  // An entry that is an alias inside a list that is an alias is refused
  // at the packages value, where the entry is used, not at the alias in
  // the list it came from.
  SettingsResult read = settings_from_text(
      "notes:\n  - &bad [x]\n  - &list [*bad]\ntriplet: t\npackages: *list\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.line, 5);
  EXPECT_EQ(read.error.column, 11);
  EXPECT_EQ(read.error.message.rfind(
                "packages entry 1 must be a single value, not a list", 0),
            0u)
      << read.error.message;
}

struct WarningCase {
  const char* name;
  std::string yaml;
  std::vector<std::string> packages;  // what is read, the warnings notwithstanding
  std::vector<std::string> warnings;  // "LINE:COLUMN: message"
};

// "LINE:COLUMN: message".
std::string diagnostic_line(const Diagnostic& diagnostic) {
  return std::to_string(diagnostic.line) + ":" +
         std::to_string(diagnostic.column) + ": " + diagnostic.message;
}

std::vector<std::string> warning_lines(const SettingsResult& read) {
  std::vector<std::string> lines;
  for (const Diagnostic& warning : read.warnings)
    lines.push_back(diagnostic_line(warning));
  return lines;
}

template <size_t count>
void expect_warnings(const WarningCase (&cases)[count]) {
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.packages, c.packages);
    EXPECT_EQ(warning_lines(read), c.warnings);
  }
}

// Valid, and read as written, but almost surely not meant: one warning
// each, in file order.
TEST(ReadExportSettings, WarnsOfWhatIsValidButNotMeant) {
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
  EXPECT_EQ(config_warning_text("c.yaml", {2, 1, "text"}),
            "c.yaml:2:1: warning: text");
}

// A package entry may be a mapping of name and triplet: it goes to the
// triplets it names, where a plain name goes to every one.
TEST(ReadExportSettings, ReadsPackageEntriesForSomeTriplets) {
  const std::string three = "triplet: [x64-windows, x64-linux, arm64-osx]\n";
  const ReadCase cases[] = {
      {"grouped by triplet in the list's order, each in file order",
       three + "outputDir: exports\npackages:\n  - zlib\n  - fmt\n"
               "  - name: wil\n    triplet: x64-windows\n"
               "  - name: liburing\n    triplet: [x64-linux]\n"
               "  - {name: libuv, triplet: [x64-linux, arm64-osx]}\n",
       {{"x64-windows", "x64-linux", "arm64-osx"}, "exports",
        {"zlib:x64-windows", "fmt:x64-windows", "wil:x64-windows",
         "zlib:x64-linux", "fmt:x64-linux", "liburing:x64-linux",
         "libuv:x64-linux", "zlib:arm64-osx", "fmt:arm64-osx",
         "libuv:arm64-osx"}}},
      {"an entry's own order of triplets does not matter",
       three + "packages:\n  - {name: a, triplet: [arm64-osx, x64-windows]}\n"
               "  - b\n",
       {{"x64-windows", "x64-linux", "arm64-osx"}, "",
        {"a:x64-windows", "b:x64-windows", "b:x64-linux", "a:arm64-osx",
         "b:arm64-osx"}}},
      {"a mapping without triplet is for every triplet",
       "triplet: [t, u]\npackages: [{name: a}, b]\n",
       {{"t", "u"}, "", {"a:t", "b:t", "a:u", "b:u"}}},
      {"the file's one triplet, and the keys in either order",
       "triplet: t\npackages:\n  - triplet: t\n    name: a\n",
       {{"t"}, "", {"a:t"}}},
      {"the packages before the triplets in the file",
       "packages:\n  - {name: a, triplet: u}\n  - b\ntriplet: [t, u]\n",
       {{"t", "u"}, "", {"b:t", "a:u", "b:u"}}},
      {"a triplet listed twice in the file gets its entries twice",
       "triplet: [t, u, t]\npackages: [{name: a, triplet: t}]\n",
       {{"t", "u", "t"}, "", {"a:t", "a:t"}}},
      {"entries only for one triplet leave the others without packages",
       "triplet: [t, u]\npackages: [{name: a, triplet: u}]\n",
       {{"t", "u"}, "", {"a:u"}}},
      {"anchors and aliases",
       "triplet: [&t t, u]\nnotes: &both [t, u]\n"
       "packages: [{name: &n a, triplet: *t}, {name: *n, triplet: *both}]\n",
       {{"t", "u"}, "", {"a:t", "a:t", "a:u"}}},
      {"the name is read as a plain entry is: quotes, numbers",
       "triplet: [t, u]\npackages: [{name: '007', triplet: \"u\"}, "
       "{name: 1.50, triplet: [t]}]\n",
       {{"t", "u"}, "", {"1.50:t", "007:u"}}},
  };
  expect_reads(cases);
}

TEST(ReadExportSettings, RefusesPackageEntriesWithTheirPosition) {
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  const RefusalCase cases[] = {
      {"a triplet the file does not make, a near miss",
       two + "packages:\n  - zlib\n  - name: wil\n    triplet: x64-windwos\n",
       5, 14,
       "the triplet of packages entry 2 is \"x64-windwos\", which is not one "
       "of the file's triplets (x64-windows, x64-linux); did you mean "
       "\"x64-windows\"?"},
      {"a triplet the file does not make, in other capitals",
       two + "packages: [{name: a, triplet: X64-Linux}]\n", 2, 31,
       "the triplet of packages entry 1 is \"X64-Linux\", which is not one "
       "of the file's triplets (x64-windows, x64-linux); did you mean "
       "\"x64-linux\"?"},
      {"a triplet that shows as one of the file's, its invisible character "
       "named",
       two + "packages: [{name: a, triplet: \"x64-linux\\u200b\"}]\n", 2, 31,
       "the triplet of packages entry 1 is \"x64-linux<U+200B>\", which is "
       "not one of the file's triplets (x64-windows, x64-linux); did you "
       "mean \"x64-linux\"?"},
      {"a triplet that resembles none, in a list",
       two + "packages:\n  - name: libuv\n    triplet:\n      - x64-linux\n"
             "      - arm64-osx\n",
       6, 9,
       "triplet entry 2 of packages entry 1 is \"arm64-osx\", which is not "
       "one of the file's triplets (x64-windows, x64-linux)"},
      {"not the file's one triplet",
       "triplet: x64-linux\npackages: [{name: wil, triplet: x64-windows}]\n",
       2, 33,
       "the triplet of packages entry 1 is \"x64-windows\", which is not the "
       "file's triplet (x64-linux)"},
      {"a file without a triplet key",
       "packages: [{name: wil, triplet: x64-windows}]\n", 1, 33,
       "the triplet of packages entry 1 is \"x64-windows\", which is not the "
       "file's triplet; the file has no triplet key"},
      {"an empty triplet in a file without a triplet key",
       "packages: [{name: wil, triplet: ''}]\n", 1, 33,
       "the triplet of packages entry 1 is \"\", which is not the file's "
       "triplet; the file has no triplet key"},
      {"a long list of the file's triplets is cut short",
       "triplet: [t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12]\n"
       "packages: [{name: z, triplet: arm64-osx}]\n",
       2, 31,
       "the triplet of packages entry 1 is \"arm64-osx\", which is not one of "
       "the file's triplets (t1, t2, t3, t4, t5, t6, t7, t8, t9, t10 and 2 "
       "more)"},
      {"a triplet with no value",
       two + "packages:\n  - name: a\n    triplet:\n", 4, 5,
       "the triplet of packages entry 1 has no value; name one of the file's "
       "triplets (x64-windows, x64-linux)"},
      {"a listed triplet with no value",
       two + "packages: [{name: a, triplet: [x64-linux, ~]}]\n", 2, 43,
       "triplet entry 2 of packages entry 1 has no value; name one of the "
       "file's triplets (x64-windows, x64-linux)"},
      {"an empty list of triplets", two + "packages: [{name: a, triplet: []}]\n",
       2, 31,
       "the triplet of packages entry 1 is an empty list, so the entry "
       "exports nothing; name at least one triplet, or leave triplet out to "
       "export it for every triplet"},
      {"a mapping as the triplet",
       two + "packages:\n  - name: a\n    triplet: {x64-linux: yes}\n", 4, 14,
       "the triplet of packages entry 1 must be a single value or a list, "
       "not a mapping"},
      {"a list in the list of triplets",
       two + "packages: [{name: a, triplet: [x64-linux, [x64-windows]]}]\n",
       2, 43,
       "triplet entry 2 of packages entry 1 must be a single value, not a "
       "list"},
      {"a control character in a triplet",
       two + "packages: [{name: a, triplet: \"x64-linux\\n\"}]\n", 2, 31,
       "the triplet of packages entry 1 holds a control character: "
       "\"x64-linux\\x0a\""s + kHint},
      {"no name", two + "packages:\n  - zlib\n  - triplet: x64-linux\n", 4, 5,
       "packages entry 2 has no name; an entry written as a mapping takes "
       "only name and triplet, such as {name: zlib, triplet: x64-windows}"},
      {"an empty mapping", two + "packages: [a, {}]\n", 2, 15,
       "packages entry 2 has no name; an entry written as a mapping takes "
       "only name and triplet, such as {name: zlib, triplet: x64-windows}"},
      {"another key, a near miss of triplet",
       two + "packages:\n  - name: a\n    triplets: [x64-linux]\n", 4, 5,
       "packages entry 1 has the key \"triplets\"; an entry written as a "
       "mapping takes only name and triplet: did you mean \"triplet\"?"},
      {"another key, a near miss of name, before the name is missed",
       two + "packages: [{Name: a, triplet: x64-linux}]\n", 2, 13,
       "packages entry 1 has the key \"Name\"; an entry written as a mapping "
       "takes only name and triplet: did you mean \"name\"?"},
      {"another key that shows as name, its invisible character named",
       two + "packages:\n  - name\xe2\x80\x8b: a\n", 3, 5,
       "packages entry 1 has the key \"name<U+200B>\"; an entry written as "
       "a mapping takes only name and triplet: did you mean \"name\"?"},
      {"another key that resembles neither",
       two + "packages:\n  - name: a\n    version: 2\n", 4, 5,
       "packages entry 1 has the key \"version\"; an entry written as a "
       "mapping takes only name and triplet"},
      {"a list as a key", two + "packages: [{name: a, [b]: c}]\n", 2, 22,
       "packages entry 1 has a list as a key; an entry written as a mapping "
       "takes only name and triplet"},
      {"a mapping as the name", two + "packages:\n  - name: {zlib: 1}\n", 3,
       11, "the name of packages entry 1 must be a single value, not a mapping"},
      {"a list as the name", two + "packages: [{name: [zlib, fmt]}]\n", 2, 19,
       "the name of packages entry 1 must be a single value, not a list"},
      {"a name with features, as for a plain entry",
       two + "packages:\n  - zlib\n  - name: curl[ssl]\n    triplet: x64-linux\n",
       4, 11,
       "packages entry 2 names features: \"curl[ssl]\"; features are "
       "installed with install: true; without it, name the package alone "
       "(\"curl\"), and the archive holds every feature installed"},
      {"a name with a triplet of its own",
       two + "packages: [{name: 'zlib:x64-linux', triplet: x64-linux}]\n", 2,
       19,
       "packages entry 1 holds a colon: \"zlib:x64-linux\"; the triplet comes "
       "from the triplet key: name the package alone (\"zlib\")"},
      {"a name with a blank", two + "packages: [{name: fmt curl}]\n", 2, 19,
       "packages entry 1 holds a blank: \"fmt curl\"; put each package in an "
       "entry of its own"},
      {"a name ending with a blank", two + "packages: [{name: 'zlib '}]\n", 2,
       19, "packages entry 1 ends with a blank: \"zlib \"; remove it"},
      {"a name that vcpkg would take as an option",
       two + "packages: [{name: --x-install-root=x}]\n", 2, 19,
       "packages entry 1 begins with \"-\", so vcpkg would take it as an "
       "option: \"--x-install-root=x\""},
      {"a name that vcpkg would take as a response file",
       two + "packages: [{name: '@list', triplet: x64-linux}]\n", 2, 19,
       "packages entry 1 begins with \"@\", so vcpkg would read arguments "
       "from a file of that name: \"@list\""},
      {"a control character in a name",
       two + "packages: [{name: \"a\\tb\\x1b\"}]\n", 2, 19,
       "packages entry 1 holds a control character: \"a\tb\\x1b\""s + kHint},
      {"the name is checked before the triplet",
       two + "packages: [{triplet: nope, name: 'a b'}]\n", 2, 34,
       "packages entry 1 holds a blank: \"a b\"; put each package in an entry "
       "of its own"},
      // An alias is named where it is written, inside an entry too.
      {"a name that is an alias of a list",
       "notes: &x [a]\npackages:\n  - name: *x\n", 3, 11,
       "the name of packages entry 1 must be a single value, not a list; it "
       "is the alias *x of the value at line 1, column 8"},
      {"a triplet that is an alias of a mapping",
       "notes: &x {a: b}\npackages:\n  - {name: z, triplet: *x}\n", 3, 24,
       "the triplet of packages entry 1 must be a single value or a list, "
       "not a mapping; it is the alias *x of the value at line 1, column 8"},
      {"a listed triplet refused inside the list an alias names",
       "triplet: [t]\nnotes: &x [t, u]\npackages: [{name: z, triplet: *x}]\n",
       3, 31,
       "triplet entry 2 of packages entry 1 is \"u\", which is not the file's "
       "triplet (t); it is the alias *x of the value at line 2, column 15"},
      {"an entry that is an alias of a mapping with another key",
       "m: &m {name: z, version: 2}\npackages: [*m]\n", 2, 12,
       "packages entry 1 has the key \"version\"; an entry written as a "
       "mapping takes only name and triplet; it is the alias *m of the value "
       "at line 1, column 17"},
      {"a name given twice",
       "packages:\n  - name: wil\n    triplet: x64-windows\n    name: zlib\n",
       4, 5,
       "packages entry 1 has name a second time; the first is at line 2, "
       "column 5; an entry written as a mapping takes only name and triplet "
       "once each"},
      {"a triplet given twice, in brackets",
       two + "packages: [{name: a, triplet: x64-linux, triplet: x64-windows}]\n",
       2, 42,
       "packages entry 1 has triplet a second time; the first is at line 2, "
       "column 22; an entry written as a mapping takes only name and "
       "triplet once each"},
      {"an unclosed quote in a name",
       two + "packages:\n  - name: 'wil\n    triplet: x64-windows\n", 3, 11,
       "the quote (') opened here is never closed, so the name of packages "
       "entry 1 takes in the rest of the file; add the closing quote"},
      {"an unclosed quote in a listed triplet",
       two + "packages:\n  - name: wil\n    triplet:\n      - \"x64-windows\n"
             "outputDir: out\n",
       5, 9,
       "the quote (\") opened here is never closed, so triplet entry 1 of "
       "packages entry 1 takes in the rest of the file; add the closing "
       "quote"},
      {"an unclosed quote in a key of an entry",
       two + "packages:\n  - name: wil\n    'triplet: x64-windows\n", 4, 5,
       "the quote (') opened here is never closed, so this key takes in the "
       "rest of the file; add the closing quote"},
  };
  expect_refusals(cases);
}

TEST(ReadExportSettings, WarnsOfPackageEntries) {
  const WarningCase cases[] = {
      {"a package argument given plain and again for one triplet",
       "triplet: [x64-windows, x64-linux]\npackages:\n  - zlib\n  - fmt\n"
       "  - name: zlib\n    triplet: x64-linux\n",
       {"zlib:x64-windows", "fmt:x64-windows", "zlib:x64-linux",
        "fmt:x64-linux", "zlib:x64-linux"},
       {"5:5: packages entry 3 gives zlib:x64-linux again, as packages entry "
        "1 does"}},
      {"an entry for one triplet, then a plain one",
       "triplet: [t, u]\npackages: [{name: a, triplet: u}, a]\n",
       {"a:t", "a:u", "a:u"},
       {"2:35: packages entry 2 gives a:u again, as packages entry 1 does"}},
      {"two entries for overlapping triplets",
       "triplet: [t, u, v]\npackages:\n  - {name: a, triplet: [t, u]}\n"
       "  - {name: a, triplet: [u, v]}\n",
       {"a:t", "a:u", "a:u", "a:v"},
       {"4:5: packages entry 2 gives a:u again, as packages entry 1 does"}},
      {"one entry that names a triplet twice",
       "triplet: [t, u]\npackages: [{name: a, triplet: [u, u]}]\n",
       {"a:u", "a:u"}, {"2:12: packages entry 1 gives a:u twice"}},
      {"one entry that names a triplet three times is named once",
       "triplet: [t, u]\npackages: [{name: a, triplet: [u, u, u]}]\n",
       {"a:u", "a:u", "a:u"}, {"2:12: packages entry 1 gives a:u twice"}},
      {"an entry that names a triplet twice after a plain one is named once",
       "triplet: [t, u]\npackages: [a, {name: a, triplet: [u, u]}]\n",
       {"a:t", "a:u", "a:u", "a:u"},
       {"2:15: packages entry 2 gives a:u again, as packages entry 1 does"}},
      {"a triplet the file lists twice names the entry once",
       "triplet: [u, u]\npackages: [a, {name: a, triplet: u}]\n",
       {"a:u", "a:u", "a:u", "a:u"},
       {"2:15: packages entry 2 gives a:u again, as packages entry 1 does"}},
      {"a plain name twice stays silent beside entry mappings",
       "triplet: [t, u]\npackages: [a, a, {name: b, triplet: t}]\n",
       {"a:t", "a:t", "b:t", "a:u", "a:u"}, {}},
      {"the same name for other triplets is no repeat",
       "triplet: [t, u]\npackages: [{name: a, triplet: t}, "
       "{name: a, triplet: u}]\n",
       {"a:t", "a:u"}, {}},
      {"a name with no value, as for a plain entry",
       "triplet: t\npackages:\n  - name:\n    triplet: t\n", {"null:t"},
       {"3:5: the name of packages entry 1 has no value, so vcpkg gets the "
        "package name \"null\""}},
      {"keys meant as the top-level ones, with entry mappings under them",
       "triplet: [t, u]\nPackages:\n  - {name: a, triplet: t}\nname: demo\n",
       {},
       {"2:1: unknown key \"Packages\" is ignored; did you mean "
        "\"packages\"?",
        "0:0: the file has no packages key, so it exports nothing"}},
  };
  expect_warnings(cases);
}

// A value as written after its key, and what is wrong with it.
struct ValueProblem {
  std::string value;
  std::string problem;
};

// `KEY: VALUE` on the first line, with packages after it, is refused at
// the value with `message`.
void expect_first_line_refused(const std::string& key,
                               const std::string& value,
                               const std::string& message) {
  SCOPED_TRACE(value);
  SettingsResult read =
      settings_from_text(key + ": " + value + "\npackages: [a]\n");
  ASSERT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("c.yaml", read.error),
            "c.yaml:1:" + std::to_string(key.size() + 3) + ": " + message);
}

// Windows reads a name by one rule: cut at the first dot, trailing dots
// and spaces dropped, then compared with its devices. Each name here
// would be written somewhere else than DIR/NAME.zip there, or not at all,
// and is refused on every system, at the value.
TEST(ReadExportSettings, RefusesArchiveNamesThatWindowsReadsOtherwise) {
  const char kArchiveHint[] =
      "; it names the archive in outputDir, without its extension, such as "
      "archiveName: my-export";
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
  for (const auto& c : cases)
    expect_first_line_refused("archiveName", c.value, c.problem + kArchiveHint);
}

// Each folder name in outputDir is held to the rule of an archive's name,
// on every system, with what a path has besides its names: separators,
// a drive at the start, a share, "\\?\" and "\\.\", "." and "..".
TEST(ReadExportSettings, RefusesOutputDirsThatWindowsReadsOtherwise) {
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
    EXPECT_TRUE(read.ok) << read.error.message;
  }
}

// No shell reads the file, so "~" and variables stay as written on every
// system; a drive path is Windows' own, and elsewhere names a folder of
// the working directory.
TEST(ReadExportSettings, WarnsOfAnOutputDirThatIsNotWhatItSeems) {
#ifdef _WIN32
  const bool kWindows = true;
#else
  const bool kWindows = false;
#endif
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
    EXPECT_EQ(warning_lines(read), expected);
  }
}

// The keys that only shape the command: each read whole, and nothing
// warned of.
TEST(ReadExportSettings, ReadsTheKeysThatShapeTheCommand) {
  const std::vector<std::string> a = {"a:"};
  auto archive = [&a](const std::string& name) {
    return ExportSettings{{""}, "", a, ExportFormat::kZip, name};
  };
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
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
    EXPECT_TRUE(read.warnings.empty());
  }
}

// A small file of one long anchor and many aliases would expand to
// megabytes of arguments.
TEST(ReadExportSettings, RefusesPackagesPastTheCap) {
  std::string bomb = "triplet: x64-linux\npackages:\n  - &a " +
                     std::string(5000, 'a') + "\n";
  for (int i = 0; i < 1000; ++i)
    bomb += "  - *a\n";
  SettingsResult read = settings_from_text(bomb);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("c.yaml", read.error),
            "c.yaml:2:1: the packages come to more than 4 MiB, far more than "
            "any export needs; is an alias (*name) repeated?");

  // Without an alias in the file, none is asked about.
  std::string names = "triplet: t\npackages:\n";
  for (int i = 0; i < 1100; ++i)
    names += "  - " + std::string(4000, 'a') + "\n";
  read = settings_from_text(names);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.message,
            "the packages come to more than 4 MiB, far more than any export "
            "needs");

  // Just at the cap, and one byte past it (each package argument counted
  // with a line end), in aliases to keep the text small.
  const size_t name_size = 1000;
  const size_t count = kMaxPackageArgumentBytes / (name_size + 3);
  std::string yaml =
      "triplet: t\npackages:\n  - &a " + std::string(name_size, 'a') + "\n";
  for (size_t i = 1; i < count; ++i)
    yaml += "  - *a\n";
  size_t room = kMaxPackageArgumentBytes - count * (name_size + 3);
  std::string last = "  - " + std::string(room - 3, 'b') + "\n";
  read = settings_from_text(yaml + last);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(read.settings.packages.size(), count + 1);
  read = settings_from_text(yaml + "  - " + std::string(room - 2, 'b') + "\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.line, 2);

  // Every triplet counts: with two, half as many entries pass.
  auto two_triplets = [name_size](size_t entries) {
    std::string yaml = "triplet: [t, u]\npackages:\n  - &a " +
                       std::string(name_size, 'a') + "\n";
    for (size_t i = 1; i < entries; ++i)
      yaml += "  - *a\n";
    return yaml;
  };
  EXPECT_TRUE(settings_from_text(two_triplets(count / 2)).ok);
  read = settings_from_text(two_triplets(count / 2 + 1));
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.line, 2);

  // An entry's own triplets count alike, an alias of a list of them too.
  auto listed = [name_size](size_t entries) {
    std::string yaml = "triplet: [&t " + std::string(name_size, 't') +
                       "]\nnotes: &all [*t]\npackages:\n";
    for (size_t i = 0; i < entries; ++i)
      yaml += "  - {name: a, triplet: *all}\n";
    return yaml;
  };
  read = settings_from_text(listed(count));
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(read.settings.packages.size(), count);
  read = settings_from_text(listed(count + 1));
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.line, 3);
  EXPECT_EQ(read.error.message,
            "the packages come to more than 4 MiB, far more than any export "
            "needs; is an alias (*name) repeated?");

  // The first of the cap and a mistake in file order is the one told:
  // the packages are counted as they are read, plain entries and an
  // entry's triplets alike, so a mistake past the cap is never reached.
  const std::string cap_message =
      "2:1: the packages come to more than 4 MiB, far more than any export "
      "needs; is an alias (*name) repeated?";
  const std::string mistake = "  - 'a b'\n";
  const std::string blank_of = "holds a blank: \"a b\"; put each package "
                               "in an entry of its own";
  const struct {
    const char* name;
    std::string yaml;
    std::string error;  // "LINE:COLUMN: message"
  } first_told[] = {
      {"plain entries, the mistake past the cap", yaml + "  - *a\n" + mistake,
       cap_message},
      {"plain entries, the mistake before the cap",
       "triplet: t\npackages:\n  - &a " + std::string(name_size, 'a') +
           "\n" + mistake + yaml.substr(yaml.find("  - *a")) + "  - *a\n",
       "4:5: packages entry 2 " + blank_of},
      {"null entries, the mistake past the cap",
       "triplet: t\npackages:\n" +
           [] {
             std::string dashes;
             for (size_t i = 0; i <= kMaxPackageArgumentBytes / 7; ++i)
               dashes += "-\n";
             return dashes;
           }() +
           "- 'a b'\n",
       "2:1: the packages come to more than 4 MiB, far more than any export "
       "needs"},
      {"an entry's triplets, the mistake past the cap",
       listed(count + 1) + mistake,
       "3:1: the packages come to more than 4 MiB, far more than any export "
       "needs; is an alias (*name) repeated?"},
  };
  for (const auto& c : first_told) {
    SCOPED_TRACE(c.name);
    read = settings_from_text(c.yaml);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }

  // A list of triplets is capped alike, even where no package would use
  // its copies.
  std::string triplets =
      "notes: n\ntriplet:\n  - &t " + std::string(name_size, 't') + "\n";
  for (size_t i = 1; i < kMaxPackageArgumentBytes / (name_size + 2); ++i)
    triplets += "  - *t\n";
  EXPECT_TRUE(settings_from_text(triplets).ok);
  read = settings_from_text(triplets + "  - *t\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.line, 2);
  EXPECT_EQ(read.error.column, 1);
  EXPECT_EQ(read.error.message,
            "the triplets come to more than 4 MiB, far more than any export "
            "needs; is an alias (*name) repeated?");
}

TEST(ReadExportSettings, SaysWhyAFileCannotBeRead) {
  SettingsResult read =
      read_export_settings(TOLVEX_FIXTURES "/no such file.yaml");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(config_error_text("x.yaml", read.error),
            "x.yaml: cannot read the file: No such file or directory");

  read = read_export_settings(TOLVEX_FIXTURES);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error.message, "cannot read the file: Is a directory");

  read = settings_from_text("outputDir: [a]\n");
  EXPECT_EQ(config_error_text("d/x.yaml", read.error),
            "d/x.yaml:1:12: outputDir must be a single value, not a list");
}

std::string utf16le(const std::string& ascii_with_marks) {
  // The marks stand for letters whose UTF-16 code unit holds a 0x1A byte.
  std::string bytes = "\xff\xfe";
  for (char c : ascii_with_marks) {
    if (c == '1') {
      bytes += "\x1a\x04";  // U+041A CYRILLIC CAPITAL LETTER KA
    } else if (c == '2') {
      bytes += "\x1a\x01";  // U+011A LATIN CAPITAL LETTER E WITH CARON
    } else {
      bytes.push_back(c);
      bytes.push_back('\0');
    }
  }
  return bytes;
}

// The same configuration in the encodings Windows editors and shells
// write; a reader in text mode stops at the first 0x1A byte on Windows.
TEST(ReadExportSettings, ReadsEveryEncodingToTheSameSettings) {
  const std::string plain =
      "triplet: t\noutputDir: D:/x\npackages:\n  - zlib\n  - boost\n";
  std::string crlf;
  for (char c : plain)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string output_dir;
  } cases[] = {
      {"UTF-8", plain, "D:/x"},
      {"UTF-8 with byte order mark", "\xef\xbb\xbf" + plain, "D:/x"},
      {"CR LF", crlf, "D:/x"},
      {"Ctrl-Z in a comment", "# \x1a\n" + plain, "D:/x"},
      {"UTF-16 LE, 0x1A bytes in a comment and a value",
       utf16le("# 1\r\ntriplet: t\r\noutputDir: D:/2xport\r\npackages:\r\n"
               "  - zlib\r\n  - boost\r\n"),
       "D:/\xc4\x9axport"},
  };
  // A directory of this run's own: another build's tests may run at the
  // same time.
  const std::string directory = make_temp_root("tolvex-encodings-").string();
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = directory + "/config.yaml";
    std::ofstream(path, std::ios::binary) << c.bytes;
    SettingsResult read = read_export_settings(path);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.triplets, std::vector<std::string>{"t"});
    EXPECT_EQ(read.settings.output_dir, c.output_dir);
    EXPECT_EQ(read.settings.packages,
              (std::vector<std::string>{"zlib:t", "boost:t"}));
  }
  std::filesystem::remove_all(directory);
}

// `utf8` in UTF-16 or UTF-32 (`width` bytes a unit), in either byte
// order, with a byte order mark or without.
std::string encoded(const std::string& utf8, size_t width, bool big_endian,
                    bool byte_order_mark) {
  std::vector<char32_t> code_points;
  if (byte_order_mark)
    code_points.push_back(0xfeff);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t size = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = size == 1 ? lead : lead & (0x7f >> size);
    for (size_t k = 1; k < size; ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    code_points.push_back(c);
    i += size;
  }
  std::vector<uint32_t> units;
  for (char32_t c : code_points) {
    if (width == 2 && c >= 0x10000) {
      units.push_back(0xd800 + ((c - 0x10000) >> 10));
      units.push_back(0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
      units.push_back(c);
    }
  }
  std::string bytes;
  for (uint32_t unit : units) {
    for (size_t k = 0; k < width; ++k) {
      size_t shift = 8 * (big_endian ? width - 1 - k : k);
      bytes.push_back(static_cast<char>(unit >> shift & 0xff));
    }
  }
  return bytes;
}

std::string reading_of(const SettingsResult& read) {
  std::string text = read.ok ? "read:" : "refused:";
  for (const std::string& package : read.settings.packages)
    text += " " + package;
  text += "\n" + diagnostic_line(read.error);
  for (const std::string& line : warning_lines(read))
    text += "\n" + line;
  return text;
}

// What a file says is the same in every encoding: every refusal, place
// and warning. Columns count characters.
TEST(ReadExportSettings, SaysTheSameInEveryEncoding) {
  const struct {
    const char* name;
    std::string yaml;
    std::string reading;  // in UTF-8
  } cases[] = {
      {"an unclosed quote",
       "triplet: x64-windows\noutputDir: 'D:/export\npackages: [zlib, fmt]\n",
       "refused:\n2:12: the quote (') opened here is never closed, so the "
       "value of outputDir takes in the rest of the file; add the closing "
       "quote"},
      {"a line of a tab",
       "triplet: t\npackages:\n  - a\n\t\n  - b\n",
       "read: a:t b:t\n0:0: "},
      {"a lone dash",
       "triplet: t\npackages:\n  - a\n  -\n\n\n",
       "read: a:t null:t\n0:0: \n4:3: packages entry 2 has no value, so "
       "vcpkg gets the package name \"null\""},
      {"a backslash in double quotes",
       "outputDir: \"D:\\export\"\n",
       "refused:\n1:12: outputDir holds a control character: "
       "\"D:\\x1bxport\""s + kHint},
      {"an unclosed bracket, no final line break", "packages: [zlib",
       "refused:\n0:0: this is not valid YAML at the end of the file (end "
       "of sequence flow not found); the list opened at line 1, column 11 "
       "is never closed"},
      {"an unclosed quote, no final line break",
       "outputDir: \"out\npackages: [zlib]",
       "refused:\n1:12: the quote (\") opened here is never closed, so the "
       "value of outputDir takes in the rest of the file; add the closing "
       "quote"},
      {"columns in characters",
       "packages: [\u042d\u043a\u0441\u043f\u043e\u0440\u0442, \"a b\"]\n",
       "refused:\n1:21: packages entry 2 holds a blank: \"a b\"; put each "
       "package in an entry of its own"},
      {"a character beyond 16 bits",
       "packages: [\U0001F600, \"a b\"]\n",
       "refused:\n1:15: packages entry 2 holds a blank: \"a b\"; put each "
       "package in an entry of its own"},
      {"warnings in characters too",
       "packages: [\"\u0416\", ~]\nfo\u0433mat: zip\n",
       "read: \u0416: null:\n0:0: \n1:17: packages entry 2 has no value, "
       "so vcpkg gets the package name \"null\""},
      {"a bracket's column in characters",
       "packages: [\u0416, [a\n",
       "refused:\n0:0: this is not valid YAML at the end of the file (end "
       "of sequence flow not found); the list opened at line 1, column 15 "
       "is never closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reading_of(settings_from_text(c.yaml)), c.reading);
    const struct {
      const char* name;
      std::string bytes;
    } forms[] = {
        {"UTF-8 with byte order mark", "\xef\xbb\xbf" + c.yaml},
        {"UTF-16 LE", encoded(c.yaml, 2, false, true)},
        {"UTF-16 BE", encoded(c.yaml, 2, true, true)},
        {"UTF-16 LE without byte order mark", encoded(c.yaml, 2, false, false)},
        {"UTF-16 BE without byte order mark", encoded(c.yaml, 2, true, false)},
        {"UTF-32 LE", encoded(c.yaml, 4, false, true)},
        {"UTF-32 BE without byte order mark", encoded(c.yaml, 4, true, false)},
    };
    for (const auto& form : forms) {
      SCOPED_TRACE(form.name);
      EXPECT_EQ(reading_of(settings_from_text(form.bytes)), c.reading);
    }
  }
}

// What vcpkg does with the archive's name: it adds the extension, and it
// stages the export in OUTPUTDIR/NAME, deleting what is there first.
TEST(ReadExportSettings, ChecksTheArchiveNameAgainstWhatVcpkgDoesWithIt) {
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

  const std::filesystem::path root = make_temp_root("tolvex-staging-");
  std::filesystem::create_directories(root / "src");
  write_file(root / "src" / "main.cc", "int main() {}\n");
  write_file(root / "notes", "");
  std::filesystem::create_directories(root / "earlier" / "installed");
  write_file(root / "earlier" / ".vcpkg-root", "");
  const std::string out = "outputDir: '" + root.string() + "'\n";
  // Joined as vcpkg joins it, with the system's separator.
  auto staged = [&root](const std::string& name) {
    return (root / name).string();
  };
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
    EXPECT_EQ(read.ok, c.error.empty());
    EXPECT_EQ(read.error.message, c.error);
  }
  std::filesystem::remove_all(root);
}

// A link to a folder: vcpkg would delete the link to stage an export
// there, so archiveName refuses it; an overlay folder is read through it.
TEST(ReadExportSettings, TakesALinkToAFolderForWhatIsDoneWithIt) {
  const std::filesystem::path root = make_temp_root("tolvex-links-");
  std::filesystem::create_directories(root / "ports");
  std::error_code error;
  std::filesystem::create_directory_symlink(root / "ports", root / "link",
                                            error);
  if (error || !std::filesystem::is_symlink(root / "link")) {
    std::filesystem::remove_all(root);
    GTEST_SKIP() << "no link could be made here: "
                 << (error ? error.message() : "none was made");
  }
  const std::string link = (root / "link").lexically_normal().string();
  SettingsResult staged = settings_from_text(
      "outputDir: '" + root.string() + "'\narchiveName: link\npackages: [a]\n");
  EXPECT_FALSE(staged.ok);
  EXPECT_EQ(staged.error.message,
            "archiveName \"link\" has vcpkg stage the export in \"" +
                root.string() + "/link\", and delete what is there first, "
                "which is a link of yours, not an export of vcpkg's; choose "
                "another archiveName or outputDir, or move it");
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

// A file that is no valid UTF-16 or UTF-32 is refused where it stops
// being so, as the library would read something else there: a surrogate
// without its pair, a unit past U+10FFFF, bytes cut short. No character
// is dropped.
TEST(ReadExportSettings, RefusesMalformedTextWhereItIs) {
  const std::string before = "packages: [a]\noutputDir: ";
  const struct {
    const char* name;
    std::string bytes;  // after `before` in the encoding
    size_t width;
    std::string error;  // "LINE:COLUMN: message"
  } cases[] = {
      {"a low surrogate alone", "a\0\x00\xdc"s + "b\0", 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xDC00)"},
      {"a high surrogate before a letter", "a\0\x00\xd8"s + "b\0c\0", 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD800)"},
      {"two high surrogates, then a low one", "\x00\xd8\x3d\xd8\x00\xde"s, 2,
       "2:12: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD800)"},
      {"a high surrogate at the end", "a\0\x3d\xd8"s, 2,
       "2:13: the file is not valid UTF-16 here: a surrogate without its pair "
       "(0xD83D)"},
      {"an odd last byte", "a\0b\0c"s, 2,
       "2:14: the file is not valid UTF-16 here: its last bytes are no whole "
       "character"},
      {"U+0004", "a\0\x04\0b\0"s, 2,
       "2:13: the file holds the control character U+0004 here, which YAML "
       "does not allow"},
      {"U+0000", "a\0\0\0b\0"s, 2,
       "2:13: the file holds a NUL character (U+0000) here, which YAML does "
       "not allow"},
      {"a surrogate in UTF-32", "a\0\0\0\x00\xd8\0\0"s, 4,
       "2:13: the file is not valid UTF-32 here: a surrogate without its pair "
       "(0xD800)"},
      {"past U+10FFFF", "\x00\x00\x11\x00"s, 4,
       "2:12: the file is not valid UTF-32 here: a unit past the last "
       "character, U+10FFFF (0x00110000)"},
      {"a unit cut short", "a\0\0\0b\0"s, 4,
       "2:13: the file is not valid UTF-32 here: its last bytes are no whole "
       "character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text(encoded(before, c.width, false, true) + c.bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

// With install: true a package may name features as vcpkg writes them:
// the install takes them, the export the package alone, once a triplet
// where only entries with features name it.
TEST(ReadExportSettings, ReadsFeaturesForTheInstall) {
  const std::string two = "install: true\ntriplet: [t, u]\n";
  auto installing = [](std::vector<std::string> packages,
                       std::vector<std::string> install_packages) {
    ExportSettings settings = {{"t", "u"}, "", std::move(packages)};
    settings.install = true;
    settings.install_packages = std::move(install_packages);
    return settings;
  };
  const ReadCase cases[] = {
      {"plain and mapping entries, quoted and in a block list",
       two + "packages:\n  - zlib\n  - curl[ssl,http2]\n"
             "  - {name: 'curl[core]', triplet: u}\n  - \"x[*]\"\n",
       installing({"zlib:t", "curl:t", "x:t", "zlib:u", "curl:u", "x:u"},
                  {"zlib:t", "curl[ssl,http2]:t", "x[*]:t", "zlib:u",
                   "curl[ssl,http2]:u", "curl[core]:u", "x[*]:u"})},
      {"a package named plain too is exported where the plain entry is",
       two + "packages: ['curl[ssl]', zlib, curl]\n",
       installing({"zlib:t", "curl:t", "zlib:u", "curl:u"},
                  {"curl[ssl]:t", "zlib:t", "curl:t", "curl[ssl]:u", "zlib:u",
                   "curl:u"})},
      {"without features the install takes the export's packages",
       two + "packages: [zlib]\n", installing({"zlib:t", "zlib:u"}, {})},
      {"a feature with a dash, and digits",
       "install: true\ntriplet: t\npackages: ['curl[non-http,http2]']\n",
       [] {
         ExportSettings settings = {{"t"}, "", {"curl:t"}};
         settings.install = true;
         settings.install_packages = {"curl[non-http,http2]:t"};
         return settings;
       }()},
  };
  expect_reads(cases);
  // Nothing is repeated by naming a feature, but an entry as written is.
  SettingsResult read = settings_from_text(
      two + "packages:\n  - curl\n  - {name: 'curl[ssl]', triplet: t}\n"
            "  - {name: 'curl[ssl]', triplet: [t]}\n");
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{"6:5: packages entry 3 gives "
                                     "curl[ssl]:t again, as packages entry "
                                     "2 does"});
}

TEST(ReadExportSettings, RefusesFeaturesNotWrittenAsVcpkgWritesThem) {
  const char kWay[] =
      "; write them as vcpkg does, such as curl[ssl,http2]";
  const RefusalCase cases[] = {
      {"not closed", "install: true\npackages:\n  - curl[ssl\n", 3, 5,
       "packages entry 1 does not close its list of features: \"curl[ssl\""s +
           kWay},
      {"an opening bracket alone", "install: true\npackages: ['curl[']\n", 2,
       12,
       "packages entry 1 does not close its list of features: \"curl[\""s +
           kWay},
      {"no feature", "install: true\npackages: ['curl[]']\n", 2, 12,
       "packages entry 1 names no feature in its brackets: \"curl[]\""s +
           kWay},
      {"more after them", "install: true\npackages: ['curl[ssl]x']\n", 2, 12,
       "packages entry 1 goes on after its list of features: "
       "\"curl[ssl]x\""s + kWay},
      {"a triplet after them",
       "install: true\npackages: [zlib, 'curl[ssl]:x64-linux']\n", 2, 18,
       "packages entry 2 goes on after its list of features: "
       "\"curl[ssl]:x64-linux\""s + kWay},
      {"an empty one", "install: true\npackages: ['curl[ssl,,http2]']\n", 2,
       12,
       "packages entry 1 names an empty feature: \"curl[ssl,,http2]\""s +
           kWay},
      {"an empty one last", "install: true\npackages: ['curl[ssl,]']\n", 2,
       12, "packages entry 1 names an empty feature: \"curl[ssl,]\""s + kWay},
      {"an empty one first", "install: true\npackages: ['curl[,ssl]']\n", 2,
       12, "packages entry 1 names an empty feature: \"curl[,ssl]\""s + kWay},
      {"capitals", "install: true\npackages:\n  - {name: 'curl[SSL]'}\n", 3,
       12,
       "packages entry 1 names the feature \"SSL\", which is none: vcpkg's "
       "are lower case letters, digits and \"-\", or core or *: "
       "\"curl[SSL]\""s + kWay},
      {"a blank", "install: true\npackages: ['curl[ssl, http2]']\n", 2, 12,
       "packages entry 1 names the feature \" http2\", which is none: "
       "vcpkg's are lower case letters, digits and \"-\", or core or *: "
       "\"curl[ssl, http2]\""s + kWay},
      {"the package's own name is still checked",
       "install: true\npackages: ['cu rl[ssl]']\n", 2, 12,
       "packages entry 1 holds a blank: \"cu rl\"; put each package in an "
       "entry of its own"},
      {"install that is not true refuses them",
       "install: false\npackages: ['curl[ssl]']\n", 2, 12,
       "packages entry 1 names features: \"curl[ssl]\"; features are "
       "installed with install: true; without it, name the package alone "
       "(\"curl\"), and the archive holds every feature installed"},
      {"in brackets without quotes: YAML's list, with the hint",
       "install: true\npackages: [zlib, curl[ssl]]\n", 2, 22,
       "this is not valid YAML (end of sequence flow not found); in "
       "brackets, a package with features needs quotes, as in "
       "['curl[ssl]']"},
      {"in a mapping in brackets",
       "install: true\npackages: [{name: curl[ssl], triplet: t}]\n", 2, 23,
       "this is not valid YAML (end of map flow not found); in brackets, a "
       "package with features needs quotes, as in ['curl[ssl]']"},
  };
  expect_refusals(cases);
}

// --triplet: the file as if its list of triplets held only those chosen.
TEST(ReadExportSettings, KeepsTheChosenTriplets) {
  const std::string three =
      "triplet: [x64-windows, x64-linux, arm64-osx]\n"
      "packages:\n  - zlib\n  - {name: wil, triplet: x64-windows}\n"
      "  - {name: liburing, triplet: [x64-linux]}\n"
      "  - {name: libuv, triplet: [x64-linux, arm64-osx]}\n";
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> chosen;
    ExportSettings expected;
  } cases[] = {
      {"one", three, {"x64-linux"},
       {{"x64-linux"}, "", {"zlib:x64-linux", "liburing:x64-linux",
                            "libuv:x64-linux"}}},
      {"two, in the file's order, not the options'", three,
       {"arm64-osx", "x64-windows"},
       {{"x64-windows", "arm64-osx"},
        "",
        {"zlib:x64-windows", "wil:x64-windows", "zlib:arm64-osx",
         "libuv:arm64-osx"}}},
      {"one the file lists twice", "triplet: [t, u, t]\npackages: [a]\n",
       {"t"}, {{"t", "t"}, "", {"a:t", "a:t"}}},
      {"one no package is for", "triplet: [t, u]\npackages: [{name: a, "
                                "triplet: t}]\n",
       {"u"}, {{"u"}, "", {}}},
      {"features for the install, chosen alike",
       "install: true\ntriplet: [t, u]\npackages: ['curl[ssl]', z]\n", {"u"},
       {{"u"}, "", {"curl:u", "z:u"}, ExportFormat::kZip, "", true,
        {"curl[ssl]:u", "z:u"}}},
      {"features for the install, where the install has more than the export",
       "install: true\ntriplet: [t, u]\npackages: ['curl[ssl]', curl, zlib]\n",
       {"u"},
       {{"u"}, "", {"curl:u", "zlib:u"}, ExportFormat::kZip, "", true,
        {"curl[ssl]:u", "curl:u", "zlib:u"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.triplets = c.chosen;
    SettingsResult read = settings_from_text(c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
  }
  const struct {
    const char* name;
    std::string yaml;
    std::string chosen;
    std::string error;  // "LINE:COLUMN: message"
  } refusals[] = {
      {"a near miss", three, "x64-linx",
       "1:10: --triplet x64-linx is not one of the file's triplets "
       "(x64-windows, x64-linux, arm64-osx); did you mean \"x64-linux\"?"},
      {"the file's one triplet", "triplet: x64-linux\npackages: [a]\n",
       "x64-windows",
       "1:10: --triplet x64-windows is not the file's triplet (x64-linux)"},
      {"no triplet key", "packages: [a]\n", "x64-linux",
       "0:0: --triplet x64-linux chooses among the file's triplets, and the "
       "file has no triplet key"},
      {"the file's mistakes come first", "triplet: [t]\noutputDir: [o]\n",
       "u", "2:12: outputDir must be a single value, not a list"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.triplets = {c.chosen};
    SettingsResult read = settings_from_text(c.yaml, options);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

// The team's own folders, taken against the file's folder and passed on
// absolute; each must be a folder.
TEST(ReadExportSettings, ReadsOverlayFolders) {
  const std::filesystem::path root = make_temp_root("tolvex-overlays-");
  std::filesystem::create_directories(root / "ci" / "ports");
  std::filesystem::create_directories(root / "ci" / "my triplets");
  write_file(root / "ci" / "file", "");
  ReadOptions options;
  options.base_directory = (root / "ci").string();
  auto in = [&root](const std::string& path) {
    return (root / path).lexically_normal().string();
  };
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> ports, triplets;
  } cases[] = {
      {"one of each, relative",
       "overlayPorts: ports\noverlayTriplets: 'my triplets'\n",
       {in("ci/ports")}, {in("ci/my triplets")}},
      {"lists, with dots and an absolute path",
       "overlayPorts: [./ports, ../ci/ports, '" + in("ci/ports") + "']\n",
       {in("ci/ports"), in("ci/ports"), in("ci/ports")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    ExportSettings expected = {{""}, "", {"a:"}};
    expected.overlay_ports = c.ports;
    expected.overlay_triplets = c.triplets;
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
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  std::filesystem::remove_all(root);
}

// The binary caches, in vcpkg's syntax: a files source's folder taken
// against the file's folder and passed on absolute (escaped as vcpkg
// reads it); what vcpkg would refuse is refused at its value.
TEST(ReadExportSettings, ReadsBinarySources) {
  const std::filesystem::path root = make_temp_root("tolvex-sources-");
  std::filesystem::create_directories(root / "ci" / "cache");
  write_file(root / "ci" / "file", "");
  ReadOptions options;
  options.base_directory = (root / "ci").string();
  auto in = [&root](const std::string& path) {
    return (root / path).lexically_normal().string();
  };
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> sources;
  } cases[] = {
      {"one, relative", "binarySources: files,cache\n",
       {"files," + in("ci/cache")}},
      {"a list, in file order, a folder not made yet",
       "binarySources:\n  - clear\n  - files,../new,readwrite\n"
       "  - default,read\n",
       {"clear", "files," + in("new") + ",readwrite", "default,read"}},
      {"absolute, its . steps dropped",
       "binarySources: 'files," + in("ci") + "/./cache,write'\n",
       {"files," + in("ci/cache") + ",write"}},
      {"several in one value, escapes kept, the path escaped",
       "binarySources: 'clear;;files,a`,b;nuget,https://f/`;x,read'\n",
       {"clear;;files," + in("ci/a") + "`,b;nuget,https://f/`;x,read"}},
      {"the other providers",
       "binarySources:\n  - \"http,https://c/{name}/{version}/{sha}.zip,"
       "readwrite,Authorization: Bearer x\"\n"
       "  - x-azblob,https://a.blob.core.windows.net/c,sv=1&sig=2,read\n"
       "  - nugetconfig,nuget.config\n  - nugettimeout,600\n"
       "  - x-gcs,gs://b/p\n  - x-aws,s3://b/p,write\n"
       "  - x-aws-config,no-sign-request\n  - interactive\n"
       "  - x-cos,cos://b\n  - x-az-universal,o,p,f,read\n"
       "  - x-azcopy,https://a/c\n  - x-azcopy-sas,https://a/c,t,write\n"
       "  - http,http://c/{{x}}\n",
       {"http,https://c/{name}/{version}/{sha}.zip,readwrite,Authorization: "
        "Bearer x",
        "x-azblob,https://a.blob.core.windows.net/c,sv=1&sig=2,read",
        "nugetconfig," + in("ci/nuget.config"), "nugettimeout,600",
        "x-gcs,gs://b/p", "x-aws,s3://b/p,write",
        "x-aws-config,no-sign-request", "interactive", "x-cos,cos://b",
        "x-az-universal,o,p,f,read", "x-azcopy,https://a/c",
        "x-azcopy-sas,https://a/c,t,write", "http,http://c/{{x}}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_TRUE(read.warnings.empty());
    ExportSettings expected = {{""}, "", {"a:"}};
    expected.binary_sources = c.sources;
    EXPECT_EQ(read.settings, expected);
  }
  const std::string unknown =
      " is not a binary source vcpkg takes: \"bogus\" is no provider of "
      "vcpkg's; it knows clear, default, files, http, nuget, nugetconfig, "
      "nugettimeout, interactive, x-azblob, x-gcs, x-aws and x-aws-config";
  const std::string not_taken = " is not a binary source vcpkg takes: ";
  const struct {
    const char* name;
    std::string yaml;
    std::string error;
  } refusals[] = {
      {"an unknown provider", "binarySources: bogus,x\n",
       "2:16: binarySources \"bogus,x\"" + unknown},
      {"one after a good one", "binarySources: 'clear;bogus'\n",
       "2:16: binarySources \"clear;bogus\"" + not_taken +
           "\"bogus\" is no provider of vcpkg's; it knows clear, default, "
           "files, http, nuget, nugetconfig, nugettimeout, interactive, "
           "x-azblob, x-gcs, x-aws and x-aws-config"},
      {"files without a path", "binarySources: [clear, files]\n",
       "2:24: binarySources entry 2 \"files\"" + not_taken +
           "a files source is written files,PATH[,read|write|readwrite]"},
      {"files with an empty path", "binarySources: 'files,'\n",
       "2:16: binarySources \"files,\"" + not_taken + "it names no path"},
      {"files with too much", "binarySources: files,c,read,x\n",
       "2:16: binarySources \"files,c,read,x\"" + not_taken +
           "a files source is written files,PATH[,read|write|readwrite]"},
      {"a mode that is none", "binarySources: files,c,rw\n",
       "2:16: binarySources \"files,c,rw\"" + not_taken +
           "\"rw\" is not read, write or readwrite"},
      {"clear with an argument", "binarySources: clear,x\n",
       "2:16: binarySources \"clear,x\"" + not_taken +
           "a clear source is written clear"},
      {"default with a path", "binarySources: default,/c\n",
       "2:16: binarySources \"default,/c\"" + not_taken +
           "\"/c\" is not read, write or readwrite"},
      {"http without its scheme", "binarySources: http,cache/{sha}\n",
       "2:16: binarySources \"http,cache/{sha}\"" + not_taken +
           "the URL of an http source begins with https://, not "
           "\"cache/{sha}\""},
      {"http with an unknown variable", "binarySources: http,https://c/{x}\n",
       "2:16: binarySources \"http,https://c/{x}\"" + not_taken +
           "its URL names the variable {x}, which vcpkg does not know: it "
           "replaces {name}, {version}, {sha} and {triplet}"},
      {"http without {sha}", "binarySources: http,https://c/{name}\n",
       "2:16: binarySources \"http,https://c/{name}\"" + not_taken +
           "its URL names variables but not {sha}, which tells one "
           "package's build from another"},
      {"http with a brace alone", "binarySources: http,https://c/{sha\n",
       "2:16: binarySources \"http,https://c/{sha\"" + not_taken +
           "its URL \"https://c/{sha\" has a brace that opens or closes no "
           "variable; write a brace alone as {{ or }}"},
      {"x-azblob without a token", "binarySources: x-azblob,https://a/c\n",
       "2:16: binarySources \"x-azblob,https://a/c\"" + not_taken +
           "an x-azblob source is written "
           "x-azblob,URL,SAS[,read|write|readwrite]"},
      {"x-azblob with the token's ?", "binarySources: x-azblob,https://a/c,?sv=1\n",
       "2:16: binarySources \"x-azblob,https://a/c,***\"" + not_taken +
           "the SAS token of an x-azblob source must be given without its "
           "\"?\", and not be empty"},
      {"x-gcs elsewhere", "binarySources: x-gcs,s3://b\n",
       "2:16: binarySources \"x-gcs,s3://b\"" + not_taken +
           "the URL of an x-gcs source begins with gs://, not \"s3://b\""},
      {"nugettimeout not a number", "binarySources: nugettimeout,0\n",
       "2:16: binarySources \"nugettimeout,0\"" + not_taken +
           "its time \"0\" is not a positive number of seconds"},
      {"x-aws-config", "binarySources: x-aws-config,sign\n",
       "2:16: binarySources \"x-aws-config,sign\"" + not_taken +
           "x-aws-config takes only no-sign-request, not \"sign\""},
      {"a backtick at the end", "binarySources: files,c`\n",
       "2:16: binarySources \"files,c`\"" + not_taken +
           "it ends with a ` that takes no character after it"},
      {"a file where the folder is", "binarySources: files,file,write\n",
       "2:16: binarySources \"files,file,write\" names the folder \"" +
           in("ci/file") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      {"a folder under a file", "binarySources: [clear, 'files,file/c/d']\n",
       "2:24: binarySources entry 2 \"files,file/c/d\" names the folder \"" +
           in("ci/file/c/d") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      // A refusal shows the source without its secret.
      {"a token in a refused source",
       "binarySources: x-azblob,https://a/c,sv=SECRET,readwrit\n",
       "2:16: binarySources \"x-azblob,https://a/c,***,readwrit\"" +
           not_taken + "\"readwrit\" is not read, write or readwrite"},
      {"a header in a refused source",
       "binarySources: 'http,https://c/{x},readwrite,Authorization: B T'\n",
       "2:16: binarySources \"http,https://c/{x},readwrite,***\"" +
           not_taken +
           "its URL names the variable {x}, which vcpkg does not know: it "
           "replaces {name}, {version}, {sha} and {triplet}"},
      {"a token beside a file in the way",
       "binarySources: 'x-azblob,https://a/c,SECRET,read;files,file/c'\n",
       "2:16: binarySources \"x-azblob,https://a/c,***,read;files,file/c\" "
       "names the folder \"" +
           in("ci/file/c") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      {"empty", "binarySources: ''\n",
       "2:16: binarySources is empty; name a source, such as files,PATH"},
      {"no value", "binarySources:\n",
       "2:1: binarySources has no value; name a source, such as files,PATH"},
      {"an empty list", "binarySources: []\n",
       "2:16: binarySources is an empty list; name at least one source"},
      {"a mapping", "binarySources: {files: c}\n",
       "2:16: binarySources must be a single value or a list, not a "
       "mapping"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  SettingsResult read =
      settings_from_text("packages: [a]\nbinarySources: x-gha,read\n",
                         options);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{
                "2:16: binarySources \"x-gha,read\": vcpkg has removed the "
                "x-gha provider, and ignores it"});
  read = settings_from_text(
      "packages: [a]\nbinarySources: 'x-azblob,https://a/c,SECRET;x-gha'\n",
      options);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{
                "2:16: binarySources \"x-azblob,https://a/c,***;x-gha\": "
                "vcpkg has removed the x-gha provider, and ignores it"});
  std::filesystem::remove_all(root);
}

// What comes with the install: the upgrade, --only-binarycaching.
TEST(ReadExportSettings, ReadsWhatComesWithTheInstall) {
  const std::string install = "packages: [a]\ninstall: true\n";
  ExportSettings upgraded = {{""}, "", {"a:"}};
  upgraded.install = true;
  upgraded.upgrade = true;
  ExportSettings installed = upgraded;
  installed.upgrade = false;
  const struct {
    const char* name;
    std::string yaml;
    bool only_binary_caching;
    ExportSettings expected;
  } cases[] = {
      {"upgrade", install + "upgrade: yes\n", false, upgraded},
      {"upgrade: false", install + "upgrade: false\n", false, installed},
      {"upgrade: false without the install",
       "packages: [a]\nupgrade: false\n", false, {{""}, "", {"a:"}}},
      {"--only-binarycaching", install, true, installed},
      {"--only-binarycaching, upgrade: false", install + "upgrade: no\n",
       true, installed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.only_binary_caching = c.only_binary_caching;
    SettingsResult read = settings_from_text(c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
  }
  const struct {
    const char* name;
    std::string yaml;
    bool only_binary_caching;
    std::string error;
  } refusals[] = {
      {"upgrade without the install", "packages: [a]\nupgrade: true\n", false,
       "2:10: upgrade: true rebuilds installed packages whose port changed, "
       "after the install; it needs install: true"},
      {"upgrade with install: false",
       "upgrade: true\ninstall: false\npackages: [a]\n", false,
       "1:10: upgrade: true rebuilds installed packages whose port changed, "
       "after the install; it needs install: true"},
      {"upgrade not a boolean", install + "upgrade: maybe\n", false,
       "3:10: upgrade must be true or false, not \"maybe\""},
      {"upgrade without a value", install + "upgrade:\n", false,
       "3:1: upgrade has no value; it must be true or false"},
      {"upgrade with --only-binarycaching", install + "upgrade: true\n", true,
       "3:10: upgrade: true may build packages, and --only-binarycaching "
       "builds none (vcpkg's upgrade does not take it); leave out one of "
       "them"},
      {"--only-binarycaching without the install", "packages: [a]\n", true,
       "0:0: --only-binarycaching is for the install, and the file does not "
       "install its packages; add install: true"},
      {"--only-binarycaching with install: false",
       "packages: [a]\ninstall: off\n", true,
       "2:10: --only-binarycaching is for the install, and the file does not "
       "install its packages; add install: true"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.only_binary_caching = c.only_binary_caching;
    SettingsResult read = settings_from_text(c.yaml, options);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

// {triplet} in the archive's name stands for the run's one triplet.
TEST(ReadExportSettings, NamesTheArchiveForTheRunsTriplet) {
  const std::string two = "triplet: [x64-linux, arm64-osx]\npackages: [a]\n";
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
    SettingsResult read = settings_from_text(c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.archive_name, c.archive_name);
  }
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
    SettingsResult read = settings_from_text(c.yaml, options);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
}

// With --strict a key tolvex does not know is refused; one of the user's
// own (x-...) is never looked at, with --strict or without.
TEST(ReadExportSettings, StrictRefusesUnknownKeys) {
  const std::string own =
      "x-notes: [anything, {at: all}]\nx-outputdir: o\npackages: [a]\n";
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "not strict");
    ReadOptions options;
    options.strict = strict;
    SettingsResult read = settings_from_text(own, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.settings, (ExportSettings{{""}, "", {"a:"}}));
  }
  const std::string unknown = "packages: [a]\nnotes: x\n";
  SettingsResult read = settings_from_text(unknown);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.warnings.empty());
  ReadOptions strict;
  strict.strict = true;
  read = settings_from_text(unknown, strict);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(diagnostic_line(read.error),
            "2:1: unknown key \"notes\"; tolvex knows " + key_list() +
                ", and a key of your own begins with x-");
  // A near miss is warned of, which --strict makes a failure in its turn.
  read = settings_from_text("packages: [a]\narchivename: x\n", strict);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{"2:1: unknown key \"archivename\" is "
                                     "ignored; did you mean \"archiveName\"?"});
}

// The versions file: kept as written (taken against the working
// directory, as vcpkg takes outputDir), warned of as outputDir is, and
// refused where it can only be a folder.
TEST(ReadExportSettings, ReadsAVersionsFile) {
#ifdef _WIN32
  const bool kWindows = true;
#else
  const bool kWindows = false;
#endif
  const std::filesystem::path root = make_temp_root("tolvex-versions-");
  std::filesystem::create_directories(root / "meta");
  const std::string folder = (root / "meta").string();
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string value;
    std::string path;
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
    ExportSettings expected = {{""}, "", {"a:"}};
    expected.versions_file = c.path;
    EXPECT_EQ(read.settings, expected);
    EXPECT_EQ(warning_lines(read), c.warnings);
  }
  const char kHint[] =
      "; name the file to write, such as versionsFile: exports/versions.json";
  const struct {
    std::string value;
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

// What the library's tree makes of a file's triplets, packages, outputDir
// and install, the first place of a repeated key counting, in the
// settings' terms: the reader of events must read the same.
ExportSettings tree_settings(const std::string& yaml) {
  const YAML::Node root = YAML::Load(yaml);
  ExportSettings settings;
  const YAML::Node triplet = root["triplet"];
  if (triplet && triplet.IsScalar())
    settings.triplets = {triplet.Scalar()};
  else if (triplet && triplet.IsSequence())
    settings.triplets = triplet.as<std::vector<std::string>>();
  if (root["outputDir"])
    settings.output_dir = root["outputDir"].Scalar();
  if (root["install"])
    settings.install = root["install"].as<bool>();
  for (const std::string& triplet_name : settings.triplets) {
    for (const YAML::Node& package : root["packages"]) {
      const std::string name = package.Scalar();
      settings.packages.push_back(name.substr(0, name.find('[')) + ":" +
                                  triplet_name);
      if (settings.install)
        settings.install_packages.push_back(name + ":" + triplet_name);
    }
  }
  if (settings.install_packages == settings.packages)
    settings.install_packages.clear();
  return settings;
}

// A key written as an alias is the text it names, as the tree reads it:
// the first place of a key counts, written as an alias or not.
TEST(ReadExportSettings, ReadsKeysWrittenAsAliasesAsTheTreeDoes) {
  const ReadCase cases[] = {
      {"packages", "k: &k packages\ntriplet: x64-linux\n*k : [zlib, fmt]\n",
       {{"x64-linux"}, "", {"zlib:x64-linux", "fmt:x64-linux"}}},
      {"triplet, before a plain one",
       "notes: &k triplet\n*k : x64-windows\ntriplet: x64-linux\n"
       "packages: [zlib]\n",
       {{"x64-windows"}, "", {"zlib:x64-windows"}}},
      {"a plain one before the alias",
       "notes: &k triplet\ntriplet: x64-linux\n*k : x64-windows\n"
       "packages: [zlib]\n",
       {{"x64-linux"}, "", {"zlib:x64-linux"}}},
      {"install and outputDir, anchored in a list",
       "keys: [&i install, &o outputDir]\n*i : true\n*o : out\n"
       "triplet: t\npackages: ['curl[ssl]', zlib]\n",
       {{"t"}, "out", {"curl:t", "zlib:t"}, ExportFormat::kZip, "", true,
        {"curl[ssl]:t", "zlib:t"}}},
      {"an anchored key is read, and its alias repeats it",
       "&p packages: [a]\n*p : [b]\ntriplet: t\n", {{"t"}, "", {"a:t"}}},
      {"an alias of a list is no key of the table",
       "k: &k [packages]\n*k : [a]\npackages: [b]\n", {{""}, "", {"b:"}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read = settings_from_text(c.yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings, c.expected);
    EXPECT_EQ(tree_settings(c.yaml), c.expected);
  }
  const WarningCase warnings[] = {
      {"a plain key after the alias is the repeat",
       "notes: &k triplet\n*k : x64-windows\ntriplet: x64-linux\n"
       "packages: [zlib]\n",
       {"zlib:x64-windows"},
       {"3:1: triplet is repeated here and ignored; the one at line 2, "
        "column 1 is read"}},
      {"an alias after a plain key is the repeat",
       "notes: &k install\ninstall: false\n*k  : true\n",
       {},
       {"3:1: install is repeated here and ignored; the one at line 2, "
        "column 1 is read",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"a near miss written as an alias, at each alias",
       "n: &k Packages\n*k : [a]\nx: y\n*k : [b]\npackages: [c]\n", {"c:"},
       {"2:1: unknown key \"Packages\" is ignored; did you mean "
        "\"packages\"?",
        "4:1: unknown key \"Packages\" is ignored; did you mean "
        "\"packages\"?"}},
      {"the merge key written as an alias",
       "m: &m <<\nb: &b {triplet: t}\n*m : *b\npackages: [a]\n", {"a:"},
       {"3:1: the merge key << is ignored: tolvex does not merge mappings; "
        "write out the keys it would bring"}},
  };
  expect_warnings(warnings);
  const RefusalCase refusals[] = {
      {"the value of a key written as an alias",
       "k: &k outputDir\n*k : [a]\n", 2, 6,
       "outputDir must be a single value, not a list"},
      {"a null under a key written as an alias, at the alias",
       "k: &k archiveName\npackages: [a]\n*k :\n", 3, 1,
       "archiveName has no value; it names the archive in outputDir, "
       "without its extension, such as archiveName: my-export"},
  };
  expect_refusals(refusals);
}

// Whatever is reached through an alias is refused where the alias is
// written, naming the value it stands for, nulls too; warnings of what
// an alias brings are placed where it is written.
TEST(ReadExportSettings, NamesTheAliasAValueIsReachedThrough) {
  const std::filesystem::path root = make_temp_root("tolvex-aliases-");
  std::filesystem::create_directories(root / "ports");
  ReadOptions options;
  options.base_directory = root.string();
  const struct {
    const char* name;
    std::string yaml;
    std::string error;  // "LINE:COLUMN: message"
  } refusals[] = {
      {"a null overlay entry", "notes: &n ~\ntriplet: t\n"
                               "overlayPorts: [ports, *n]\n",
       "3:23: overlayPorts entry 2 has no value; name a folder; it is the "
       "alias *n of the value at line 1, column 8"},
      {"a null overlay", "notes: &n\ntriplet: t\noverlayTriplets: *n\n",
       "3:18: overlayTriplets has no value; name a folder; it is the alias "
       "*n of the value at line 1, column 8"},
      {"a null entry triplet in a list",
       "triplet: [t]\nnotes: &n ~\npackages: [{name: z, triplet: [*n]}]\n",
       "3:32: triplet entry 1 of packages entry 1 has no value; name one of "
       "the file's triplets (t); it is the alias *n of the value at line 2, "
       "column 8"},
      {"a null entry triplet",
       "triplet: t\nnotes: &n ~\npackages:\n  - name: z\n    triplet: *n\n",
       "5:14: the triplet of packages entry 1 has no value; name one of the "
       "file's triplets (t); it is the alias *n of the value at line 2, "
       "column 8"},
      {"a null format", "n: &n null\nformat: *n\n",
       "2:9: format has no value; it must be zip, 7zip or raw; it is the "
       "alias *n of the value at line 1, column 4"},
      {"a null install", "n: &n\ninstall: *n\n",
       "2:10: install has no value; it must be true or false; it is the "
       "alias *n of the value at line 1, column 4"},
      // *list stands for the list at line 3, whose entry is *bad.
      {"an alias of an alias",
       "notes:\n  - &bad [x]\n  - &list [*bad]\npackages: *list\n",
       "4:11: packages entry 1 must be a single value, not a list; it is "
       "the alias *list of the value at line 3, column 12"},
      {"an entry of an alias's list, itself plain",
       "notes:\n  - &bad [x]\n  - &list [[y], *bad]\npackages: *list\n",
       "4:11: packages entry 1 must be a single value, not a list; it is "
       "the alias *list of the value at line 3, column 12"},
      {"a chosen triplet against an aliased triplet",
       "t: &t a\ntriplet: *t\npackages: [z]\n",
       "2:10: --triplet b is not the file's triplet (a); it is the alias *t "
       "of the value at line 1, column 4"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ReadOptions chosen = options;
    if (std::string(c.name).find("chosen") != std::string::npos)
      chosen.triplets = {"b"};
    SettingsResult read = settings_from_text(c.yaml, chosen);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  std::filesystem::remove_all(root);

  const WarningCase warnings[] = {
      {"a null package entry, at each alias",
       "triplet: t\npackages: [&n ~, *n]\n", {"null:t", "null:t"},
       {"2:12: packages entry 1 has no value, so vcpkg gets the package "
        "name \"null\"",
        "2:18: packages entry 2 has no value, so vcpkg gets the package "
        "name \"null\""}},
      {"a repeat made by an alias, at the alias",
       "triplet: t\npackages: [zlib, &z {name: fmt}, *z]\n",
       {"zlib:t", "fmt:t", "fmt:t"},
       {"2:34: packages entry 3 gives fmt:t again, as packages entry 2 "
        "does"}},
      {"a null outputDir, at the alias", "n: &n\noutputDir: *n\n", {},
       {"2:12: outputDir has no value, so vcpkg gets --output-dir=null, a "
        "directory named \"null\"",
        "0:0: the file has no packages key, so it exports nothing"}},
      {"a null name, at the alias",
       "n: &n\npackages:\n  - {name: *n}\n", {"null:"},
       {"3:12: the name of packages entry 1 has no value, so vcpkg gets "
        "the package name \"null\""}},
  };
  expect_warnings(warnings);
}

// A value in double quotes whose escape takes in its closing quote and
// the line's end is refused at the value, as one that runs to the end.
TEST(ReadExportSettings, PlacesAnEscapeThatRunsOnAtItsValue) {
  const RefusalCase cases[] = {
      {"a hex escape that takes in the line's end",
       "triplet: t\npackages: [a]\noutputDir: \"D:\\x\"\narchiveName: b\n",
       3, 12,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"the same with CR LF line ends",
       "triplet: t\r\npackages: [a]\r\noutputDir: \"D:\\x\"\r\narchiveName: "
       "b\r\n",
       3, 12,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"a long escape that takes in the next line",
       "outputDir: \"C:\\Users\"\npackages: [a]\n", 1, 12,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
      {"in a list, at the entry",
       "packages: [a, \"b\\x\"\n  ]\n", 1, 15,
       "this is not valid YAML (bad character found while scanning hex "
       "number)"s + kHint},
  };
  expect_refusals(cases);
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

// Every list key's values count against the cap as written, before a
// folder is looked up: a long path that comes out short, repeated by
// aliases, is stopped there.
TEST(ReadExportSettings, CountsAliasedOverlaysAgainstTheCap) {
  std::string dots;
  for (int i = 0; i < 5000; ++i)
    dots += "./";
  std::string yaml = "notes: &p '" + dots + "'\ntriplet: t\noverlayPorts:\n";
  const size_t fit = kMaxPackageArgumentBytes / (dots.size() + 2);
  for (size_t i = 0; i < fit; ++i)
    yaml += "  - *p\n";
  SettingsResult read = settings_from_text(yaml + "packages: [a]\n");
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(read.settings.overlay_ports.size(), fit);
  read = settings_from_text(yaml + "  - *p\npackages: [a]\n");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(diagnostic_line(read.error),
            "3:1: the overlay folders come to more than 4 MiB, far more than "
            "any export needs; is an alias (*name) repeated?");
}

// Nesting past the library's limit is refused where it is, however the
// brackets are written; brackets that open nothing are no nesting.
TEST(ReadExportSettings, RefusesNestingPastTheLimitWhereItIs) {
  std::string entries, commas, braces, spread;
  for (int i = 0; i < 100000; ++i) {
    entries += "[a,";
    commas += "[,";
    braces += "{a: ";
    spread += "[ 'x]' , # ]\n";
  }
  const RefusalCase cases[] = {
      {"a value before each bracket", "notes: " + entries + "\n", 1, 755,
       "values are nested too deeply"},
      {"a comma before each bracket", "notes: " + commas + "\n", 1, 506,
       "values are nested too deeply"},
      {"mappings", "notes: " + braces + "\n", 1, 1997,
       "values are nested too deeply"},
      {"a bracket in quotes and a comment on each line",
       "packages:\n  - " + spread, 250, 1, "values are nested too deeply"},
  };
  expect_refusals(cases);
  // In quotes, in a block scalar, in a plain value and in a comment a
  // bracket opens nothing; closed again, nesting within the limit reads.
  const std::string within = std::string(450, '[') + std::string(450, ']');
  const std::string many(600, '[');
  const std::string yaml = "notes:\n  - |\n    " + many + "\n  - '" + many +
                           "'\n  - a" + many + "\n  - \"" + many +
                           "\"\n  # " + many + "\n  - " + within +
                           "\n  - {a: " + within + "}\npackages: [z]\n";
  SettingsResult read = settings_from_text(yaml);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(read.settings.packages, std::vector<std::string>{"z:"});
}

// Every fixture, including each input that ever made the fuzzer fail,
// is read to its own outcome, from the text as from the file: the count
// of packages it exports, or the place and message of its refusal. A
// fixture that is not in the table fails until its outcome is written.
TEST(ReadExportSettings, EveryFixtureReadsOrFailsCleanly) {
  const struct {
    const char* file;
    size_t packages;    // when it is read
    const char* error;  // "LINE:COLUMN: message" when it is refused, else ""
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
       "keys triplet, outputDir, packages, archiveName, format, install, "
       "overlayPorts, overlayTriplets, binarySources, upgrade and "
       "versionsFile"},
      {"self-alias-with-tab-lines.yaml", 0,
       "8:10: triplet entry 1 must be a single value, not a list; it is the "
       "alias *p of the value at line 7, column 11"},
      {"sequence-root.yaml", 0,
       "1:1: the file holds a list; it must be a mapping with the keys "
       "triplet, outputDir, packages, archiveName, format, install, "
       "overlayPorts, overlayTriplets, binarySources, upgrade and "
       "versionsFile"},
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
  for (const auto& entry :
       std::filesystem::directory_iterator(TOLVEX_FIXTURES)) {
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    const auto* outcome =
        std::find_if(std::begin(outcomes), std::end(outcomes),
                     [&file](const auto& o) { return file == o.file; });
    if (outcome == std::end(outcomes)) {
      ADD_FAILURE() << "no outcome written for this fixture";
      continue;
    }
    ++count;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SettingsResult read = settings_from_text(text.str());
    SettingsResult from_file = read_export_settings(entry.path().string());
    const std::string error = outcome->error;
    EXPECT_EQ(read.ok, error.empty());
    EXPECT_EQ(read.ok ? "" : diagnostic_line(read.error), error);
    EXPECT_EQ(read.settings.packages.size(), outcome->packages);
    EXPECT_EQ(from_file.ok, read.ok);
    EXPECT_EQ(from_file.error.message, read.error.message);
    EXPECT_EQ(from_file.settings.packages, read.settings.packages);
  }
  EXPECT_EQ(count, std::size(outcomes));
}

}  // namespace
