// The reader's tables: package entries written as a mapping of name and
// triplet.

#include "config/read_export_settings.h"

#include <string>

#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

using namespace std::string_literals;

// A package entry may be a mapping of name and triplet: it goes to the
// triplets it names, where a plain name goes to every one.
TEST(ReadExportSettings, ReadsPackageEntriesForSomeTriplets) {
  const std::string three = "triplet: [x64-windows, x64-linux, arm64-osx]\n";
  // The expected arguments are grouped by the file's triplets, with file order inside each group.
  // In the first row zlib and fmt go to all three triplets, wil and liburing to one each and libuv
  // to two, ten arguments in all. An entry's own list only selects: [arm64-osx, x64-windows] does
  // not move arm64-osx forward. With [t, u, t] in the file, an entry for t comes out twice, once
  // for each time the file lists it. The keys may come in either order, and names stay as written,
  // so 1.50 keeps its zero.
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

// An entry may only choose among the triplets the file itself lists, and the match is exact,
// capitals included. A near miss is refused with a suggestion rather than corrected, since a
// wrongly guessed triplet would change what is exported.
TEST(ReadExportSettings, RefusesTheTripletsOfPackageEntriesWithTheirPosition) {
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  // A refused single value is called "the triplet of packages entry N", a refused list item
  // "triplet entry M of packages entry N", with the item's own position. Messages list at most ten
  // of the file's triplets: twelve become t1 to t10 "and 2 more". Without a triplet key there is
  // nothing to choose from, so even an empty string is refused. A missing value is told at its
  // key, 4:5, but ~ in a list has a place of its own. For an alias the position is where *x is
  // written, and the message adds the place of the value behind it: in the last row column 15, the
  // u inside the list.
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
      {"a triplet that is an alias of a mapping",
       "notes: &x {a: b}\npackages:\n  - {name: z, triplet: *x}\n", 3, 24,
       "the triplet of packages entry 1 must be a single value or a list, "
       "not a mapping; it is the alias *x of the value at line 1, column 8"},
      {"a listed triplet refused inside the list an alias names",
       "triplet: [t]\nnotes: &x [t, u]\npackages: [{name: z, triplet: *x}]\n",
       3, 31,
       "triplet entry 2 of packages entry 1 is \"u\", which is not the file's "
       "triplet (t); it is the alias *x of the value at line 2, column 15"},
  };
  expect_refusals(cases);
}

// Inside an entry an unknown key is an error, whereas the unknown top-level key in the warnings
// test below is ignored with a warning. Ignoring one here would change the result silently: with
// triplets taken for an unknown key and dropped, the package would go to every triplet of the
// file.
TEST(ReadExportSettings, RefusesTheKeysOfPackageEntriesWithTheirPosition) {
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  // Wrong keys are looked for before missing ones, so {Name: a} is told about Name and not that it
  // has no name. A missing name is told at the start of the entry, as there is no key to point at.
  // A key given twice is refused at the second, with the place of the first in the message:
  // columns 42 and 22 in the bracketed row. The bytes \xe2\x80\x8b are U+200B in UTF-8, put into
  // the key directly because a plain YAML key has no escapes.
  const RefusalCase cases[] = {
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
  };
  expect_refusals(cases);
}

// A name in a mapping meets the same rules as a plain entry, and the messages call it "packages
// entry N" alike. Only where the value is not a single one does the message speak of "the name of"
// the entry. The position is that of the name's value, column 19 in most bracketed rows, not that
// of the entry.
TEST(ReadExportSettings, RefusesTheNamesOfPackageEntriesWithTheirPosition) {
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  // The rows on "-" and "@" matter because the name becomes an argument to vcpkg, which would act
  // on such a word instead of taking it as a package. A colon is refused even when the triplet
  // after it is one of the file's, since the reader adds the triplet itself. In the control
  // character row the message shows the tab as it is and writes the other character out as \x1b.
  // In the row with nope, the unlisted triplet stands first, at column 22, but the error is the
  // name's, at column 34.
  const RefusalCase cases[] = {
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
  };
  expect_refusals(cases);
}

// A quote left open takes in all that follows it, so the lines after it are no longer keys or
// entries. The position wanted is the opening quote, where the mistake can be mended, and not the
// end of the file, where the text runs out.
TEST(ReadExportSettings, RefusesUnclosedQuotesInPackageEntriesWithTheirPosition) {
  const std::string two = "triplet: [x64-windows, x64-linux]\n";
  // The message names what the quote belongs to: the name, the numbered triplet of the numbered
  // entry, or, for a key, just "this key", as its text runs on to the end of the file.
  const RefusalCase cases[] = {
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

// These files are accepted: each row lists the arguments that still come out, repeats included,
// and then the warnings. A warning therefore removes nothing, and a change that dropped repeated
// arguments would fail here.
TEST(ReadExportSettings, WarnsOfPackageEntries) {
  // An entry is warned of once for an argument, however often it gives it. With [u, u, u] alone
  // the text is "gives a:u twice"; if an earlier entry gave it already, that entry is named
  // instead. A file that lists u twice yields a:u four times from two entries, yet one warning.
  // Two plain entries of the same name stay silent; a mapping has to be one of the pair, in either
  // order. In the last row the misspelt Packages is ignored whole, so its entries give no
  // arguments, and the missing key is told at 0:0, having no place in the file.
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

}  // namespace
