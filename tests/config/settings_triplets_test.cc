// The reader's tables: the triplet key, and --triplet choosing among the
// file's triplets.

#include "config/read_export_settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

// Checks the triplet key in two ways: which values are refused and where, and what remains of a
// file once the options choose some of its triplets. The refusals use the shared table checker
// with default options. The choosing test sets the triplets in the read options, so it runs its
// own loops, first over files that read well and then over choices that must fail.
TEST(ReadExportSettings, RefusesTripletsWithTheirPosition) {
  // A lone value is called triplet and a listed one triplet entry N, counted from 1. A blank at
  // the end has its own message, which must win over the general one for a blank inside.
  const RefusalCase cases[] = {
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
      {"an empty triplet", "triplet: ''\npackages: [zlib]\n", 1, 10,
       "triplet is empty; name a triplet, such as x64-windows"},
      {"an empty listed triplet", "triplet: [a, \"\"]\n", 1, 14,
       "triplet entry 2 is empty; name a triplet, such as x64-windows"},
      {"a blank in the triplet", "triplet: x64 linux\npackages: [a]\n", 1, 10,
       "triplet holds a blank: \"x64 linux\"; a triplet is one word, such "
       "as x64-windows"},
      {"a blank after the triplet", "triplet: 'x64-linux '\n", 1, 10,
       "triplet ends with a blank: \"x64-linux \"; remove it"},
  };
  expect_refusals(cases);
}

// --triplet: the file as if its list of triplets held only those chosen.
TEST(ReadExportSettings, KeepsTheChosenTriplets) {
  // zlib is for all three triplets and the others name theirs, as a single value or a list, so
  // each choice leaves a different set of packages.
  const std::string three =
      "triplet: [x64-windows, x64-linux, arm64-osx]\n"
      "packages:\n  - zlib\n  - {name: wil, triplet: x64-windows}\n"
      "  - {name: liburing, triplet: [x64-linux]}\n"
      "  - {name: libuv, triplet: [x64-linux, arm64-osx]}\n";
  // Expected settings are filled by position, so their order must follow ExportSettings. Packages
  // are grouped by triplet in the file's order: choosing arm64-osx and x64-windows still puts
  // x64-windows first, and liburing drops out. A triplet listed twice stays twice, with its
  // packages. With install: true, curl[ssl] and curl become one curl:u in the export but stay two
  // entries for the install.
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
    // Made anew for each row, so no choice carries over to the next.
    ReadOptions options;
    options.triplets = c.chosen;
    EXPECT_EQ(settings_of(c.yaml, options), c.expected);
  }
  // The position is part of the error text here, and 0:0 stands for a mistake with no place in the
  // file, such as a missing triplet key. In the last row u is not in the file either, but the
  // outputDir mistake must be the one reported.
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
  // The shared refusal checker takes no options, so these rows go through refusal_of, which also
  // fails the test if the file is read after all.
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ReadOptions options;
    options.triplets = {c.chosen};
    EXPECT_EQ(refusal_of(c.yaml, options), c.error);
  }
}

}  // namespace
