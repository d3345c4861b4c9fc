// One file for every runner of a team, against a real vcpkg: the triplet
// a runner can build chosen with --triplet, a feature installed and its
// files exported, the team's own ports and triplets from folders the file
// names, --strict; and the folder vcpkg stages an export in, which holds
// nothing of the user's to delete.

#include "real_vcpkg_fixture.h"

namespace {

class TeamFile : public RealVcpkg {
 protected:
  void SetUp() override {
    RealVcpkg::SetUp();
    // The team's repository: its ports and triplets beside the file.
    repository_ = case_ / "repository";
    fs::create_directories(repository_ / "ci" / "triplets");
    fs::copy(TOLVEX_TEST_PORTS, repository_ / "ci" / "ports",
             fs::copy_options::recursive);
    write_file(repository_ / "ci" / "triplets" / "x64-linux-team.cmake",
               "set(VCPKG_TARGET_ARCHITECTURE x64)\n"
               "set(VCPKG_CRT_LINKAGE dynamic)\n"
               "set(VCPKG_LIBRARY_LINKAGE static)\n"
               "set(VCPKG_CMAKE_SYSTEM_NAME Linux)\n"
               "set(VCPKG_BUILD_TYPE release)\n");
  }

  // tolvex on `config`, kept as ci/deps.yaml of the repository, from the
  // work directory, which is elsewhere.
  ProgramResult run_team_file(const std::string& config,
                              const Strings& arguments) {
    write_file(repository_ / "ci" / "deps.yaml", config);
    ProgramRun run;
    run.argv = {TOLVEX_BINARY, "-c",
                (repository_ / "ci" / "deps.yaml").string()};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = environment(temp_);
    run.directory = work_.string();
    return run_program(run);
  }

  fs::path repository_;
};

// The README's team file, run on a Linux runner of a CI matrix: only its
// triplet is installed and exported, the feature's header among them.
TEST_F(TeamFile, ALinuxRunnerBuildsItsOwnTripletWithAFeature) {
  const fs::path output = work_ / "exports";
  const std::string config =
      "triplet: [x64-windows, x64-linux]\n"
      "outputDir: exports\n"
      "archiveName: deps\n"
      "install: true\n"
      "overlayPorts: ports\n"
      "packages:\n"
      "  - tolvex-demo-f[tls]\n"
      "  - name: tolvex-demo-a\n"
      "    triplet: x64-windows\n"
      "  - name: tolvex-demo-b\n"
      "    triplet: x64-linux\n";
  ProgramResult result = run_team_file(config, {"--triplet", "x64-linux"});
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  const std::string ports =
      "--overlay-ports=" + (repository_ / "ci" / "ports").string();
  EXPECT_EQ(result.out.rfind("Installing packages: vcpkg install --recurse " +
                                 ports +
                                 " tolvex-demo-f[tls]:x64-linux "
                                 "tolvex-demo-b:x64-linux \n",
                             0),
            0u)
      << result.out;
  EXPECT_NE(result.out.find("Exporting packages: vcpkg export --zip "
                            "--output-dir=exports --output=deps " +
                            ports +
                            " tolvex-demo-f:x64-linux "
                            "tolvex-demo-b:x64-linux \n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("x64-windows"), std::string::npos);
  ASSERT_EQ(entries(output), Strings{"deps.zip"});
  expect_headers((output / "deps.zip").string(), kTriplet,
                 {"tolvex-demo-f", "tolvex-demo-f-tls", "tolvex-demo-b"},
                 {"tolvex-demo-a"});
}

// A triplet of the team's own, from the folder the file names, installed
// and exported with install: true.
TEST_F(TeamFile, ATripletOfTheTeamsOwn) {
  const std::string config =
      "triplet: x64-linux-team\n"
      "outputDir: exports\n"
      "archiveName: team\n"
      "install: true\n"
      "overlayPorts: ports\n"
      "overlayTriplets: [triplets]\n"
      "packages: [tolvex-demo-a]\n";
  ProgramResult result = run_team_file(config, {});
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  ASSERT_EQ(entries(work_ / "exports"), Strings{"team.zip"});
  expect_headers((work_ / "exports" / "team.zip").string(), "x64-linux-team",
                 {"tolvex-demo-a"}, {});
}

// A CI job with --strict: a misspelt key fails it, and nothing is written.
TEST_F(TeamFile, StrictLeavesNoArchiveForAMisspeltKey) {
  const std::string config =
      "triplet: x64-linux\n"
      "outputDir: exports\n"
      "archivename: deps\n"
      "packages: [tolvex-demo-a]\n";
  ProgramResult result = run_team_file(config, {"--strict"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("warning: unknown key \"archivename\" is "
                            "ignored; did you mean \"archiveName\"?"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(work_ / "exports"));
}

// vcpkg stages an export in OUTPUTDIR/NAME and deletes what is there first,
// in every format: a folder of the user's there is kept and the run
// refused; an export of vcpkg's there before is replaced.
TEST_F(TeamFile, TheStagingFolderHoldsNothingOfTheUsers) {
  fs::create_directories(work_ / "src");
  write_file(work_ / "src" / "main.cc", "int main() {}\n");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(format);
    ProgramResult result =
        tolvex(std::string("triplet: x64-linux\noutputDir: .\narchiveName: "
                           "src\nformat: ") +
               format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(work_ / "src" / "main.cc"), "int main() {}\n");
    EXPECT_EQ(entries(work_), Strings{"src"});
  }
  const std::string raw =
      "triplet: x64-linux\noutputDir: .\narchiveName: sdk\nformat: raw\n"
      "packages: [tolvex-demo-a]\n";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("raw export " + std::to_string(run));
    ProgramResult result = tolvex(raw);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_TRUE(fs::is_regular_file(work_ / "sdk" / "installed" / kTriplet /
                                    "include" / "tolvex-demo-a.h"));
  }
}

// The files under `folder`, counted.
size_t file_count(const fs::path& folder) {
  size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory())
      ++count;
  }
  return count;
}

std::string staging_refusal(const std::string& name, const std::string& shown,
                            const std::string& loss) {
  return "archiveName \"" + name + "\" has vcpkg stage the export in \"" +
         shown + "\", and delete what is there first, which " + loss;
}

const char kYours[] =
    "is a folder of yours, not an export of vcpkg's; choose another "
    "archiveName or outputDir, or move it";

// A project with vcpkg as a submodule in ./vcpkg, which VCPKG_ROOT names,
// and a second clone of vcpkg in work/vcpkg-fork: an export named like
// either would delete it. Both are kept, in every format, and the run is
// refused before the install.
TEST_F(TeamFile, AVcpkgRootAndAClonesAreKept) {
  const fs::path project = case_ / "project";
  copy_writable(fs::path(equipment()) / "root", project / "vcpkg");
  write_file(project / "vcpkg" / "local.patch", "our change\n");
  copy_writable(fs::path(equipment()) / "root",
                project / "work" / "vcpkg-fork");
  fs::create_directory(project / "work" / "vcpkg-fork" / "ports");
  fs::copy(TOLVEX_TEST_PORTS "/tolvex-demo-a",
           project / "work" / "vcpkg-fork" / "ports" / "our-lib",
           fs::copy_options::recursive);
  const size_t root_files = file_count(project / "vcpkg");
  const size_t fork_files = file_count(project / "work" / "vcpkg-fork");
  use_fixture_ports();
  struct Clone {
    const char* output_dir;
    const char* name;
    std::string error;
  };
  const Clone clones[] = {
      {".", "vcpkg",
       "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
           staging_refusal("vcpkg", "./vcpkg",
                           "is the vcpkg root that VCPKG_ROOT names, not an "
                           "export of vcpkg's; choose another archiveName "
                           "or outputDir") +
           "\n"},
      {"work", "vcpkg-fork",
       "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
           staging_refusal("vcpkg-fork", "work/vcpkg-fork", kYours) + "\n"},
  };
  extra_environment_.push_back("VCPKG_ROOT=" + (project / "vcpkg").string());
  for (const Clone& clone : clones) {
    for (const char* format : {"zip", "7zip", "raw"}) {
      SCOPED_TRACE(std::string(clone.name) + ", " + format);
      ProgramResult result =
          tolvex(std::string("triplet: x64-linux\noutputDir: ") +
                     clone.output_dir + "\narchiveName: " + clone.name +
                     "\nformat: " + format +
                     "\ninstall: true\npackages: [tolvex-demo-a]\n",
                 -1, project);
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, clone.error);
      EXPECT_EQ(file_count(project / "vcpkg"), root_files);
      EXPECT_EQ(file_count(project / "work" / "vcpkg-fork"), fork_files);
      EXPECT_EQ(read_file(project / "vcpkg" / "local.patch"), "our change\n");
    }
  }
}

// A port whose build makes out/deps with a file in it: the folder is
// looked at again before the export starts, kept, and nothing exported.
TEST_F(TeamFile, AFolderMadeDuringTheInstallIsKept) {
  use_fixture_ports();
  extra_environment_.push_back("VCPKG_KEEP_ENV_VARS=TOLVEX_TEST_MAKE_FOLDER");
  extra_environment_.push_back("TOLVEX_TEST_MAKE_FOLDER=" +
                               (work_ / "out" / "deps").string());
  ProgramResult result = tolvex(
      "triplet: x64-linux\noutputDir: out\narchiveName: deps\ninstall: true\n"
      "packages: [tolvex-demo-m]\n");
  EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
  EXPECT_EQ(result.out.rfind(
                "Installing packages: vcpkg install --recurse "
                "tolvex-demo-m:x64-linux \n",
                0),
            0u)
      << result.out;
  EXPECT_EQ(result.out.find("Exporting packages:"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.err,
            "tolvex: " + staging_refusal("deps", "out/deps", kYours) +
                "; the packages are installed, and nothing was exported\n");
  EXPECT_EQ(read_file(work_ / "out" / "deps" / "report.txt"),
            "made during the install\n");
  EXPECT_EQ(entries(work_ / "out"), Strings{"deps"});
}

// An export that did not finish: a raw export without the .vcpkg-root
// vcpkg writes last is named so in every format; once removed, the next
// run exports, and a finished export there is replaced.
TEST_F(TeamFile, AnExportThatDidNotFinishIsNamedSo) {
  const std::string raw =
      "triplet: x64-linux\noutputDir: out\narchiveName: deps\nformat: raw\n"
      "packages: [tolvex-demo-a]\n";
  ProgramResult result = tolvex(raw);
  ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(entries(work_ / "out" / "deps"),
            (Strings{".vcpkg-root", "installed", "scripts", "vcpkg"}));
  EXPECT_EQ(entries(work_ / "out" / "deps" / "scripts"),
            (Strings{"buildsystems", "cmake"}));
  fs::remove(work_ / "out" / "deps" / ".vcpkg-root");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(format);
    result = tolvex(std::string("triplet: x64-linux\noutputDir: out\n"
                                "archiveName: deps\nformat: ") +
                    format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tolvex: " + (case_ / "config.yaml").string() + ":3:14: " +
                  staging_refusal(
                      "deps", "out/deps",
                      "is an export that vcpkg did not finish (it has no "
                      ".vcpkg-root, which vcpkg writes last); remove that "
                      "folder, or choose another archiveName or outputDir") +
                  "\n");
  }
  // Removed, as the message says, the folder is a finished export again
  // after a raw export, which each format then replaces.
  fs::remove_all(work_ / "out" / "deps");
  for (const char* format : {"zip", "7zip", "raw"}) {
    SCOPED_TRACE(std::string("then ") + format);
    ASSERT_EQ(tolvex(raw).exit_status, 0);
    ASSERT_TRUE(fs::exists(work_ / "out" / "deps" / ".vcpkg-root"));
    result = tolvex(std::string("triplet: x64-linux\noutputDir: out\n"
                                "archiveName: deps\nformat: ") +
                    format + "\npackages: [tolvex-demo-a]\n");
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  }
  EXPECT_EQ(entries(work_ / "out"), (Strings{"deps", "deps.7z", "deps.zip"}));
}

}  // namespace
