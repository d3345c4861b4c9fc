// The exports of one team's files through tolvex against a real vcpkg:
// archives, formats, triplets, manifest projects.

#include "real_vcpkg_fixture.h"

namespace {

TEST_F(RealVcpkg, ExportsIntoADirectoryWithABlankAndALetterBeyondAscii) {
  const fs::path output = case_ / "my exports" / "\xc3\x9c" "bersicht";
  ProgramResult result =
      tolvex(config_for({"tolvex-demo-a", "tolvex-demo-b"}, output.string()));
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  expect_announced(result,
                   "vcpkg export --zip "
                       "--output-dir=" + output.string() +
                       " tolvex-demo-a:x64-linux "
                       "tolvex-demo-b:x64-linux");
  EXPECT_EQ(result.err, "");
  Strings found = archives(output);
  ASSERT_EQ(found.size(), 1u);
  expect_both_headers(found[0]);
}

TEST_F(RealVcpkg, PassesOnThatAPackageIsNotInstalled) {
  const fs::path output = case_ / "out";
  ProgramResult result =
      tolvex(config_for({"tolvex-demo-a", "zlib"}, output.string()));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.out.find("There are packages that have not been built"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(archives(output).empty());
  EXPECT_TRUE(archives(work_).empty());
}

struct DryRunCase {
  const char* name;
  Strings packages;
  bool manifest_project;
  int status;
  const char* said;  // what vcpkg's output holds
};

// vcpkg checks that every package is installed and lists what it would
// export, writing nothing; the order of --dry-run and --classic is its
// own concern.
TEST_F(RealVcpkg, DryRunChecksThePackagesAndWritesNothing) {
  const DryRunCase cases[] = {
      {"all installed", {"tolvex-demo-a", "tolvex-demo-b"}, false, 0,
       "The following packages are already built and will be exported:\n"
       "    tolvex-demo-a:x64-linux\n    tolvex-demo-b:x64-linux\n"},
      {"one not installed", {"tolvex-demo-a", "zlib"}, false, 1,
       "There are packages that have not been built. To build them run:\n"
       "vcpkg install zlib:x64-linux\n"},
      {"in a manifest project", {"tolvex-demo-a", "tolvex-demo-b"}, true, 0,
       "The following packages are already built and will be exported:\n"
       "    tolvex-demo-a:x64-linux\n    tolvex-demo-b:x64-linux\n"},
  };
  for (const DryRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path output = case_ / "out";
    const fs::path directory = c.manifest_project ? case_ / "project" : work_;
    fs::create_directories(directory);
    if (c.manifest_project)
      write_file(directory / "vcpkg.json", "{\"name\": \"a-project\"}\n");
    ProgramResult result = tolvex(config_for(c.packages, output.string()), -1,
                                  directory, {"--dry-run"});
    EXPECT_EQ(result.exit_status, c.status) << result.out << result.err;
    std::string command = "vcpkg export --dry-run ";
    if (c.manifest_project)
      command += "--classic ";
    command += "--zip --output-dir=" + output.string();
    for (const std::string& package : c.packages)
      command += " " + package + ":x64-linux";
    expect_announced(result, command);
    EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(entries(directory),
              c.manifest_project ? Strings{"vcpkg.json"} : Strings{});
  }
}

// "--output-dir=" with nothing after it: vcpkg writes into the working
// directory.
TEST_F(RealVcpkg, WithoutAnOutputDirectoryExportsIntoTheWorkingDirectory) {
  ProgramResult result = tolvex(config_for({"tolvex-demo-a"}, ""));
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  expect_announced(result,
                   "vcpkg export --zip "
                       "--output-dir= tolvex-demo-a:x64-linux");
  EXPECT_EQ(archives(work_).size(), 1u);
}

// A user's own project, where vcpkg works in manifest mode: tolvex asks
// for classic mode, and the export works from the project's root and from
// a folder below it, leaving nothing in the project.
TEST_F(RealVcpkg, ExportsFromInsideAManifestProject) {
  const fs::path project = case_ / "project";
  fs::create_directories(project / "src" / "deep");
  write_file(project / "vcpkg.json", "{\"name\": \"a-project\"}\n");
  for (const fs::path& directory : {project, project / "src" / "deep"}) {
    SCOPED_TRACE(directory.string());
    const fs::path output = case_ / "out" / directory.filename();
    ProgramResult result =
        tolvex(config_for({"tolvex-demo-a", "tolvex-demo-b"}, output.string()),
               -1, directory);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    expect_announced(result,
                     "vcpkg export --classic "
                         "--zip --output-dir=" + output.string() +
                         " tolvex-demo-a:x64-linux "
                         "tolvex-demo-b:x64-linux");
    Strings found = archives(output);
    ASSERT_EQ(found.size(), 1u);
    expect_both_headers(found[0]);
  }
  Strings left;
  for (const auto& entry : fs::recursive_directory_iterator(project))
    left.push_back(fs::relative(entry.path(), project).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Strings{"src", "src/deep", "vcpkg.json"}));
}

// vcpkg takes manifest mode for anything named vcpkg.json and then fails
// to read it ("Failed to load manifest"); in classic mode it exports.
TEST_F(RealVcpkg, ExportsBelowAFolderNamedVcpkgJson) {
  const fs::path project = case_ / "project";
  fs::create_directories(project / "vcpkg.json");
  const fs::path output = case_ / "out";
  ProgramResult result =
      tolvex(config_for({"tolvex-demo-a"}, output.string()), -1, project);
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  expect_announced(result, "vcpkg export --classic --zip --output-dir=" +
                               output.string() + " tolvex-demo-a:x64-linux");
  EXPECT_EQ(archives(output).size(), 1u);
}

// A stable name: one NAME.zip, which the next run replaces.
TEST_F(RealVcpkg, AnArchiveNameGivesOneArchiveThatTheNextRunReplaces) {
  const fs::path output = case_ / "out";
  const std::string config =
      config_for({"tolvex-demo-a", "tolvex-demo-b"}, output.string()) +
      "archiveName: nightly\n";
  ProgramResult result = tolvex(config);
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  expect_announced(result,
                   "vcpkg export --zip "
                       "--output-dir=" + output.string() +
                       " --output=nightly tolvex-demo-a:x64-linux "
                       "tolvex-demo-b:x64-linux");
  EXPECT_EQ(entries(output), Strings{"nightly.zip"});

  write_file(output / "nightly.zip", "not an archive");
  result = tolvex(config);
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(entries(output), Strings{"nightly.zip"});
  expect_both_headers((output / "nightly.zip").string());
}

TEST_F(RealVcpkg, SevenZipAndRawFormats) {
  const fs::path output = case_ / "out";
  const std::string packages =
      config_for({"tolvex-demo-a", "tolvex-demo-b"}, output.string());
  ProgramResult result =
      tolvex(packages + "format: 7zip\narchiveName: seven\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(entries(output), Strings{"seven.7z"});
  expect_both_headers((output / "seven.7z").string());

  result = tolvex(packages + "format: raw\narchiveName: plain\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(entries(output), (Strings{"plain", "seven.7z"}));
  for (const char* port : {"tolvex-demo-a", "tolvex-demo-b"})
    EXPECT_TRUE(fs::is_regular_file(output / "plain" / "installed" /
                                    kTriplet / "include" /
                                    (std::string(port) + ".h")))
        << port;
}

TEST_F(RealVcpkg, TwoTripletsGiveOneArchiveHoldingBoth) {
  const fs::path output = case_ / "out";
  ProgramResult result =
      tolvex("triplet: [" + std::string(kTriplet) + ", " + kSecondTriplet +
             "]\noutputDir: '" + output.string() +
             "'\narchiveName: both\npackages: [tolvex-demo-a, "
             "tolvex-demo-b]\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  expect_announced(result,
                   "vcpkg export --zip "
                       "--output-dir=" + output.string() +
                       " --output=both tolvex-demo-a:x64-linux "
                       "tolvex-demo-b:x64-linux "
                       "tolvex-demo-a:x64-linux-release "
                       "tolvex-demo-b:x64-linux-release");
  EXPECT_EQ(entries(output), Strings{"both.zip"});
  expect_both_headers((output / "both.zip").string());
  expect_both_headers((output / "both.zip").string(), kSecondTriplet);
}

// A package entry for one triplet: its port is in the archive for that
// triplet only, a plain entry's for both.
TEST_F(RealVcpkg, AnEntryForOneTripletExportsItForThatTripletOnly) {
  const fs::path output = case_ / "out";
  ProgramResult result =
      tolvex("triplet: [" + std::string(kTriplet) + ", " + kSecondTriplet +
             "]\noutputDir: '" + output.string() +
             "'\narchiveName: some\npackages:\n  - tolvex-demo-a\n"
             "  - name: tolvex-demo-b\n    triplet: " + kSecondTriplet + "\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  expect_announced(result,
                   "vcpkg export --zip "
                       "--output-dir=" + output.string() +
                       " --output=some tolvex-demo-a:x64-linux "
                       "tolvex-demo-a:x64-linux-release "
                       "tolvex-demo-b:x64-linux-release");
  EXPECT_EQ(entries(output), Strings{"some.zip"});
  const std::string archive = (output / "some.zip").string();
  expect_headers(archive, kTriplet, {"tolvex-demo-a"}, {"tolvex-demo-b"});
  expect_both_headers(archive, kSecondTriplet);
}

// vcpkg refuses a package that is not installed for a triplet asked; an
// entry for the one triplet it is installed for exports it.
TEST_F(RealVcpkg, APackageInstalledForOneTripletExportsWhenListedForIt) {
  const fs::path output = case_ / "out";
  const std::string start = "triplet: [" + std::string(kTriplet) + ", " +
                            kSecondTriplet + "]\noutputDir: '" +
                            output.string() + "'\npackages:\n";
  ProgramResult result =
      tolvex(start + "  - tolvex-demo-a\n  - " + kSecondOnly + "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.out.find("There are packages that have not been built"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(archives(output).empty());

  result = tolvex(start + "  - tolvex-demo-a\n  - {name: " + kSecondOnly +
                  ", triplet: " + kSecondTriplet + "}\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  Strings found = archives(output);
  ASSERT_EQ(found.size(), 1u);
  expect_headers(found[0], kTriplet, {"tolvex-demo-a"}, {kSecondOnly});
  expect_headers(found[0], kSecondTriplet, {"tolvex-demo-a", kSecondOnly},
                 {});
}

}  // namespace

int main(int argc, char** argv) {
  if (equipment().empty()) {
    std::printf(
        "real-vcpkg: skipped: set TOLVEX_REAL_VCPKG to a folder holding "
        "bin/vcpkg and root/ (such as ../shared/vcpkg) to run these tests\n");
    return kSkipped;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
