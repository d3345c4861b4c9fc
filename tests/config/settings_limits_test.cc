// The reader's tables: the cap on what a file expands to, and nesting
// past the library's limit.

#include "config/read_export_settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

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

TEST(ReadExportSettings, RefusesNestingDeeperThanTheLibraryAllowsAtTheBracket) {
  const RefusalCase cases[] = {
      // Each bracket in a list opens a list and the mapping its first
      // entry could be the key of: the 250th is one level too deep.
      {"nesting deeper than the library allows, at the bracket",
       "packages: " + std::string(3000, '[') + "\n", 1, 260,
       "values are nested too deeply"},
  };
  expect_refusals(cases);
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

}  // namespace
