// The reader's tables: install: true, the features it takes, and what
// comes with it (the upgrade, --only-binarycaching).

#include "config/read_export_settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"

namespace {

using namespace std::string_literals;

// With install: true a package may name features as vcpkg writes them:
// the install takes them, the export the package alone, once a triplet
// where only entries with features name it.
TEST(ReadExportSettings, ReadsFeaturesForTheInstall) {
  const std::string two = "install: true\ntriplet: [t, u]\n";
  // The first list is what the export takes, the second what the install takes, each written out
  // as name:triplet. The triplets are fixed at t and u, so a row that uses this must begin with
  // the text in two.
  auto installing = [](std::vector<std::string> packages,
                       std::vector<std::string> install_packages) {
    ExportSettings settings = {{"t", "u"}, "", std::move(packages)};
    settings.install = true;
    // An empty list here stands for no list of its own: without features in the file, the install
    // takes the export's packages.
    settings.install_packages = std::move(install_packages);
    return settings;
  };
  // Both lists go triplet by triplet, and in file order within each. In the first row u gets four
  // install arguments, curl[ssl,http2] and curl[core] among them, but the export has curl:u once,
  // since it drops the brackets and would otherwise name the package twice. In the second row a
  // plain curl follows zlib, and the export puts curl:t at that place, not at the earlier place of
  // curl[ssl].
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
         // The helper above fixes two triplets, so this row with one builds its value in a lambda
         // called on the spot.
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
  // A refused file should stop the test here with its message, before the warnings are compared.
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{"6:5: packages entry 3 gives "
                                     "curl[ssl]:t again, as packages entry "
                                     "2 does"});
}

TEST(ReadExportSettings, RefusesFeaturesNotWrittenAsVcpkgWritesThem) {
  // The ending shared by the messages on badly written features. Where it is added, the s suffix
  // turns the literals before it into a std::string, as two char arrays cannot be joined with +.
  const char kWay[] =
      "; write them as vcpkg does, such as curl[ssl,http2]";
  // Each row gives the file, the line and column of the refused value, and the message. In
  // packages: ['curl[']  the list opens at column 11 and the quoted entry at 12. A blank after a
  // comma belongs to the feature, hence " http2" in the message. The last two rows fail earlier,
  // in the YAML parser: inside brackets an unquoted [ ends the plain value, so the position is
  // that bracket, column 22 in [zlib, curl[ssl]]. In a block list, as in the first row, the same
  // bracket is ordinary text and needs no quotes.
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

// What comes with the install: the upgrade, --only-binarycaching.
TEST(ReadExportSettings, ReadsWhatComesWithTheInstall) {
  const std::string install = "packages: [a]\ninstall: true\n";
  // A file without a triplet key reads as one empty triplet, which leaves the package argument
  // ending in its colon.
  ExportSettings upgraded = {{""}, "", {"a:"}};
  upgraded.install = true;
  upgraded.upgrade = true;
  // Copied from the settings above so that the two expected values differ in the upgrade alone.
  ExportSettings installed = upgraded;
  installed.upgrade = false;
  // These rows carry the command line option beside the file's text. Both rows that set it expect
  // the same settings as a plain install: the option is checked against the file but changes
  // nothing in what is read.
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
    // Made anew for each row, so that an option set for one does not carry over to the next.
    ReadOptions options;
    options.only_binary_caching = c.only_binary_caching;
    EXPECT_EQ(settings_of(c.yaml, options), c.expected);
  }
  // The errors begin with LINE:COLUMN. An upgrade with a value is refused at that value, even
  // where install: false follows on a later line; without a value there is only the key to point
  // at, 3:1. The option is not in the file, so its clash with a missing install key is told at
  // 0:0, but with install: off the value at 2:10 is the place to change.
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
    EXPECT_EQ(refusal_of(c.yaml, options), c.error);
  }
}

}  // namespace
