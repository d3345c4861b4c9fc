// The reader's tables: anchors and aliases, read as the library's tree
// reads them, refused and warned of where the alias is written.

#include "config/read_export_settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

TEST(ReadExportSettings, RefusesWhatAnAliasStandsForWithItsPosition) {
  const RefusalCase cases[] = {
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
  // rfind with position 0 matches at the start or not at all, so this checks how the message
  // begins and leaves its ending open.
  EXPECT_EQ(read.error.message.rfind(
                "packages entry 1 must be a single value, not a list", 0),
            0u)
      << read.error.message;
}

// What the library's tree makes of a file's triplets, packages, outputDir
// and install, the first place of a repeated key counting, in the
// settings' terms: the reader of events must read the same.
ExportSettings tree_settings(const std::string& yaml) {
  // The const root makes a lookup of a missing key give a node that tests false, which the checks
  // below rely on.
  const YAML::Node root = YAML::Load(yaml);
  ExportSettings settings;
  const YAML::Node triplet = root["triplet"];
  // With no triplet key neither branch runs and the default stays: one empty name. The loop below
  // then still runs once, which is how a file without triplets gives "b:" for package b.
  if (triplet && triplet.IsScalar())
    settings.triplets = {triplet.Scalar()};
  else if (triplet && triplet.IsSequence())
    settings.triplets = triplet.as<std::vector<std::string>>();
  if (root["outputDir"])
    settings.output_dir = root["outputDir"].Scalar();
  // as<bool> throws on a value that is no boolean, so a case given to this helper needs a proper
  // install value or none.
  if (root["install"])
    settings.install = root["install"].as<bool>();
  // Triplets are the outer loop, so the packages of one triplet stand together, in file order.
  // Entries are taken as plain text; one written as a mapping with a name is not understood here,
  // so such cases belong in tables that do not call this helper.
  for (const std::string& triplet_name : settings.triplets) {
    for (const YAML::Node& package : root["packages"]) {
      const std::string name = package.Scalar();
      // Features are cut off for the export and kept for the install: 'curl[ssl]' with triplet t
      // gives "curl:t" here and "curl[ssl]:t" below. Without a bracket, find gives npos and substr
      // keeps the whole name.
      settings.packages.push_back(name.substr(0, name.find('[')) + ":" +
                                  triplet_name);
      if (settings.install)
        settings.install_packages.push_back(name + ":" + triplet_name);
    }
  }
  // An empty install list stands for "the same as packages". Had install: true come with zlib
  // alone, both lists would hold "zlib:t" and this one would be cleared; one feature on one
  // package keeps the whole list, zlib included.
  if (settings.install_packages == settings.packages)
    settings.install_packages.clear();
  return settings;
}

// A key written as an alias is the text it names, as the tree reads it:
// the first place of a key counts, written as an alias or not.
TEST(ReadExportSettings, ReadsKeysWrittenAsAliasesAsTheTreeDoes) {
  // The expected settings are filled in by position, so the install case has to spell out the
  // format and an empty string to reach install and its list. The blank in "*k :" matters: a colon
  // may be part of an alias name in YAML, so "*k:" need not be read as the alias k followed by a
  // value.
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
    // Both the reader and the tree are held to the same written expectation, so the two agreeing
    // on a wrong answer would still fail.
    EXPECT_EQ(tree_settings(c.yaml), c.expected);
  }
  // A case lists the packages expected and then the warnings as "LINE:COLUMN: message", with 0:0
  // for one about the file as a whole. The near miss is warned of at both aliases as an unknown
  // key, not as a repeat, and the unknown keys n and x draw no warning. In the merge case the
  // package stays "a:", not "a:t", which shows that the triplet was not brought in.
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
  // The first overlayPorts entry must name a folder that is there, so that the refusal falls to
  // the null in entry 2.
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
    // The case's name is a switch: the word "chosen" in it stands for running with --triplet b.
    // Renaming a case can therefore change what it tests. The options are copied for each case so
    // that the choice does not carry over to the next.
    if (std::string(c.name).find("chosen") != std::string::npos)
      chosen.triplets = {"b"};
    SettingsResult read = settings_from_text(c.yaml, chosen);
    // EXPECT rather than ASSERT lets the remaining cases run and the temporary folder be removed
    // after a failure.
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(diagnostic_line(read.error), c.error);
  }
  std::filesystem::remove_all(root);

  // These cases name no folder, so they can run once the root is gone. A null is passed on as the
  // text "null", and a repeated package is warned of but kept, so fmt:t is expected twice. The
  // warning about the whole file comes after the one with a place.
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

}  // namespace
