// A team's file on the runners of a CI matrix, against a real vcpkg: the
// triplet a runner can build chosen with --triplet, a feature installed
// and its files exported, the team's own ports and triplets from folders
// the file names, --strict.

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


}  // namespace
