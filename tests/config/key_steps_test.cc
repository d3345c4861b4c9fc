#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/read_export_settings.h"
#include "test_files.h"

namespace {

// What is refused once every key is read comes in the order of the
// table's steps: each key settled in the table's order (the triplets
// chosen, the archive named for the run's triplet, the versions file held
// against it), then each checked (the staging folder, the run's options).
// A file with two such mistakes is refused for the first alone.
struct Reading {
  std::string yaml;  // after "packages: [a]"
  ReadOptions options;
};

SettingsResult read(const Reading& reading) {
  return settings_from_text("packages: [a]\n" + reading.yaml,
                            reading.options);
}

struct TwoMistakes {
  const char* name;
  Reading first;   // a file of the mistake found first alone
  Reading second;  // one of the mistake found after it alone
  Reading both;
};

TEST(KeySteps, RefuseAFileForTheMistakeTheirOrderFindsFirst) {
  const std::filesystem::path root = make_temp_root("tolvex-steps-");
  std::filesystem::create_directories(root / "mine");
  write_file(root / "mine" / "notes", "");
  const std::string out = "outputDir: '" + root.string() + "'\n";
  const std::string staged_in_mine = out + "archiveName: mine\n";
  // A versions file in the staging folder, which is the user's own once
  // `root / "src"` holds something.
  const std::string staged_in_src = out + "archiveName: src\n";
  const std::string in_src = staged_in_src + "versionsFile: '" +
                             (root / "src" / "v.json").string() + "'\n";
  const std::string two = "triplet: [a, b]\n";
  const std::string named = "archiveName: deps-{triplet}\n";
  const std::string is_archive = "archiveName: deps\nversionsFile: deps.zip\n";
  ReadOptions chosen;
  chosen.triplets = {"c"};
  ReadOptions cached;
  cached.only_binary_caching = true;
  const TwoMistakes cases[] = {
      {"a chosen triplet before the archive named for the run's one",
       {two, chosen}, {two + named, {}}, {two + named, chosen}},
      {"the versions file in the staging folder before the folder",
       {in_src, {}}, {staged_in_src, {}}, {in_src, {}}},
      {"the versions file before the run's options",
       {is_archive, {}}, {"", cached}, {is_archive, cached}},
      {"the staging folder before the run's options",
       {staged_in_mine, {}}, {"", cached}, {staged_in_mine, cached}},
  };
  std::vector<SettingsResult> firsts;
  for (const TwoMistakes& c : cases)
    firsts.push_back(read(c.first));
  std::filesystem::create_directories(root / "src");
  write_file(root / "src" / "main.cc", "int main() {}\n");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TwoMistakes& c = cases[i];
    SCOPED_TRACE(c.name);
    const SettingsResult& first = firsts[i];
    const SettingsResult second = read(c.second);
    ASSERT_FALSE(first.ok);
    ASSERT_FALSE(second.ok);
    ASSERT_NE(first.error.message, second.error.message);
    const SettingsResult both = read(c.both);
    EXPECT_FALSE(both.ok);
    EXPECT_EQ(both.error.message, first.error.message);
  }
  std::filesystem::remove_all(root);
}

// The packages, read before install in the table's order, may name
// features when the file installs them, wherever install is written.
TEST(KeySteps, LookAtInstallBeforeThePackagesAreRead) {
  for (const char* yaml :
       {"install: true\npackages: ['curl[ssl]']\n",
        "packages: ['curl[ssl]']\ninstall: true\n"}) {
    SCOPED_TRACE(yaml);
    const SettingsResult read = settings_from_text(yaml);
    ASSERT_TRUE(read.ok) << read.error.message;
    EXPECT_EQ(read.settings.install_packages,
              std::vector<std::string>{"curl[ssl]:"});
  }
}

}  // namespace
