// The reader's tables: YAML the library refuses or would read as
// something else, placed where the mistake is: unclosed brackets and
// quotes, tabs, escapes and control characters.

#include "config/read_export_settings.h"


#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

using namespace std::string_literals;

// Pins how the reader reports text that is broken as YAML, or that YAML's escapes turn into
// something the user did not mean. Each test builds a table of texts with the expected line,
// column and message and passes it to the shared checker. The rows settle where a mistake is
// placed: at the quote that was opened, at the value that holds it, or at the spot where the
// library stopped. They also settle when the backslash hint is added to the message.
TEST(ReadExportSettings, RefusesUnclosedBracketsAndQuotesWithTheirPosition) {
  const RefusalCase cases[] = {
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
  };
  // Messages are compared whole, so the library's own words in parentheses are pinned too, and a
  // change in its wording fails these rows. A failed row does not stop the ones after it, and its
  // name is in the trace.
  expect_refusals(cases);
}

// Separates tabs that break the YAML from tabs the reader gets past, using a later refusal to show
// how the text was read.
TEST(ReadExportSettings, RefusesTabsTheLibraryRefusesWithTheirPosition) {
  // The first three rows fail in the library, at the tab. The last two get past their tabs and are
  // refused for the line breaks in outputDir, whose message shows the value as read. In the fourth
  // row two spaces of indentation are dropped and the tab after them stays, giving a, line break,
  // tab, line break, b, line break. In the fifth, |+ would keep trailing empty lines, yet the
  // value is only a and one line break, so the tab-only line is not part of it.
  const RefusalCase cases[] = {
      {"a tab that is indentation is still refused",
       "packages:\n  - a\n\t- b\n", 3, 1,
       "this is not valid YAML (illegal tab when looking for indentation)"},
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
  };
  expect_refusals(cases);
}

// Covers characters that YAML accepts but a setting may not hold, along with escapes the library
// itself refuses. The message writes control characters as \x and two hex digits, so they can be
// seen in the output.
TEST(ReadExportSettings, RefusesControlCharactersAndEscapesWithTheirPosition) {
  // A doubled backslash in these literals reaches YAML as one backslash, while a single one, as in
  // \x1b, puts the raw byte in the text. In "D:\export" YAML reads \e as the escape byte and the e
  // is lost, hence D:\x1bxport. In "C:\Users\me" the \U wants eight hex digits and takes the
  // characters at columns 17 to 24, so the error lands on column 25. The hint needs both double
  // quotes and a backslash, so the DEL, raw byte and block scalar rows go without it. The s suffix
  // makes a std::string, since two character arrays cannot be added.
  const RefusalCase cases[] = {
      {"a line break in a package", "packages: [ok, \"a\\nb\"]\n", 1, 16,
       "packages entry 2 holds a control character: \"a\\x0ab\""s + kHint},
      {"a line break in the triplet", "triplet: \"x\\r\\n\"\n", 1, 10,
       "triplet holds a control character: \"x\\x0d\\x0a\""s + kHint},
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
  };
  // The checker also expects no warnings beside a refusal, so a row fails if the reader returns
  // both.
  expect_refusals(cases);
}

// A value in double quotes whose escape takes in its closing quote and
// the line's end is refused at the value, as one that runs to the end.
TEST(ReadExportSettings, PlacesAnEscapeThatRunsOnAtItsValue) {
  // After \x come two hex digits, so in "D:\x" the escape takes the closing quote and the line's
  // end, and the library stops beyond the line with the mistake. \U takes eight characters: in
  // "C:\Users" these are s, e, r, s, the quote, the line's end and the first two letters of
  // packages. The position expected is therefore the opening quote, column 12 after outputDir, or
  // column 15 for the second entry of the list.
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
  // The CR LF row must give the same line and column as its twin, so the kind of line end does not
  // move a position.
  expect_refusals(cases);
}

}  // namespace
