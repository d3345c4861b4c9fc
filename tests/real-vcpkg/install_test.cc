// The installs of one team's files through tolvex against a real vcpkg:
// what is missing installed, then exported; a dry run; a failed install;
// a stopped install's build and vcpkg's lock on its root.

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "real_vcpkg_fixture.h"

namespace {

// Whether `path` exists within a minute (a first build of a triplet
// detects its compiler first).
bool appears_within_a_minute(const fs::path& path) {
  for (int i = 0; i < 600 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return fs::exists(path);
}

// Ends every process of group `group` and waits until none is left.
void end_group(long group) {
  kill(static_cast<pid_t>(-group), SIGKILL);
  for (int i = 0; i < 600; ++i) {
    if (kill(static_cast<pid_t>(-group), 0) != 0 && errno == ESRCH)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// What the troubleshooting says of vcpkg's lock on its root: another
// vcpkg waits for it only a moment, then fails. A stop signal to tolvex
// alone ends the install's vcpkg, but not the processes it started to
// build a port, which hold the lock until they end; one to tolvex's
// whole group ends them all, and the root is free at once.
TEST_F(RealVcpkg, AStoppedInstallsBuildKeepsTheLockUnlessItsGroupIsStopped) {
  const fs::path building =
      suite_ / "root" / "buildtrees" / "tolvex-demo-slow" / "building";
  write_file(case_ / "config.yaml",
             "triplet: x64-linux\ninstall: true\noutputDir: out\n"
             "packages: [tolvex-demo-slow]\n");
  for (bool whole_group : {false, true}) {
    SCOPED_TRACE(whole_group ? "to the group" : "to tolvex alone");
    fs::remove(building);
    ProgramRun run;
    run.argv = {TOLVEX_BINARY, "-c", (case_ / "config.yaml").string()};
    run.environment = environment(temp_);
    run.environment.push_back("VCPKG_OVERLAY_PORTS=" TOLVEX_TEST_PORTS);
    run.directory = work_.string();
    run.output = Output::kDiscarded;  // the build would hold a pipe open
    StartedProgram started = start_program(run);
    ASSERT_TRUE(appears_within_a_minute(building)) << "the build never ran";
    kill(static_cast<pid_t>(whole_group ? -started.id : started.id),
         SIGTERM);
    EXPECT_EQ(finish_program(&started).signal, SIGTERM);

    ProgramRun other;
    other.argv = {(fs::path(equipment()) / "bin" / "vcpkg").string(),
                  "export", "--zip", "--output-dir=" + (case_ / "out").string(),
                  std::string("tolvex-demo-a:") + kTriplet};
    other.environment = environment(temp_);
    other.directory = work_.string();
    ProgramResult result = run_program(other);
    end_group(started.id);
    // Said on standard error.
    if (whole_group) {
      EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    } else {
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_NE(result.err.find("waiting to take filesystem lock..."),
                std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find("failed to take lock, another vcpkg may be "
                                "running against the same directory"),
                std::string::npos)
          << result.err;
    }
  }
}

// install: true installs what is missing (here a port for a triplet
// nothing installed it for), then exports it; a second run installs
// nothing new and exports again.
TEST_F(RealVcpkg, InstallInstallsWhatIsMissingThenExportsIt) {
  use_fixture_ports();
  const fs::path output = case_ / "out";
  const std::string config = "triplet: [" + std::string(kTriplet) + ", " +
                             kTripletToInstall + "]\noutputDir: '" +
                             output.string() +
                             "'\narchiveName: deps\npackages: "
                             "[tolvex-demo-a]\ninstall: true\n";
  const fs::path header = suite_ / "root" / "installed" / kTripletToInstall /
                          "include" / "tolvex-demo-a.h";
  ASSERT_FALSE(fs::exists(header)) << "installed before the test";
  const std::string install_line =
      "Installing packages: vcpkg install --recurse tolvex-demo-a:x64-linux "
      "tolvex-demo-a:" + std::string(kTripletToInstall) + " \n";
  const std::string export_line =
      "Exporting packages: vcpkg export --zip --output-dir=" +
      output.string() + " --output=deps tolvex-demo-a:x64-linux "
      "tolvex-demo-a:" + kTripletToInstall + " \n";

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ProgramResult result = tolvex(config);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind(install_line, 0), 0u) << result.out;
    size_t exported = result.out.find(export_line);
    ASSERT_NE(exported, std::string::npos) << result.out;
    std::string installing = result.out.substr(0, exported);
    EXPECT_EQ(installing.find("will be built and installed") !=
                  std::string::npos,
              run == 1)
        << installing;
    EXPECT_NE(installing.find("The following packages are already "
                              "installed:\n    tolvex-demo-a:x64-linux"),
              std::string::npos)
        << installing;
    EXPECT_TRUE(fs::is_regular_file(header));
    EXPECT_EQ(entries(output), Strings{"deps.zip"});
    expect_headers((output / "deps.zip").string(), kTriplet,
                   {"tolvex-demo-a"}, {});
    expect_headers((output / "deps.zip").string(), kTripletToInstall,
                   {"tolvex-demo-a"}, {});
    fs::remove(output / "deps.zip");
  }
}

// A dry run with install: true shows the install's plan and changes
// nothing: nothing installed, no archive.
TEST_F(RealVcpkg, ADryRunInstallShowsItsPlanAndChangesNothing) {
  use_fixture_ports();
  const fs::path output = case_ / "out";
  const fs::path header = suite_ / "root" / "installed" / kTripletToInstall /
                          "include" / "tolvex-demo-b.h";
  ProgramResult result =
      tolvex("triplet: " + std::string(kTripletToInstall) +
                 "\noutputDir: '" + output.string() +
                 "'\npackages: [tolvex-demo-b]\ninstall: true\n",
             -1, {}, {"--dry-run"});
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.rfind("Installing packages: vcpkg install --dry-run "
                             "--recurse "
                             "tolvex-demo-b:" +
                                 std::string(kTripletToInstall) + " \n",
                             0),
            0u)
      << result.out;
  EXPECT_NE(result.out.find("The following packages will be built and "
                            "installed:\n    tolvex-demo-b:" +
                            std::string(kTripletToInstall)),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("Exporting packages:"), std::string::npos);
  EXPECT_FALSE(fs::exists(header));
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(archives(work_).empty());
}

// A port that does not exist fails the install: nothing is exported, and
// tolvex says so and ends with vcpkg's status.
TEST_F(RealVcpkg, AFailedInstallExportsNothing) {
  use_fixture_ports();
  const fs::path output = case_ / "out";
  ProgramResult result =
      tolvex(config_for({"tolvex-demo-a", "tolvex-no-such-port"},
                        output.string()) +
             "install: true\n");
  EXPECT_NE(result.exit_status, 0);
  // vcpkg's own error, on standard error here, then tolvex's line.
  EXPECT_NE(result.err.find("tolvex-no-such-port does not exist"),
            std::string::npos)
      << result.err;
  const std::string line = "tolvex: vcpkg install failed (status " +
                           std::to_string(result.exit_status) +
                           "); nothing was exported\n";
  ASSERT_GE(result.err.size(), line.size()) << result.err;
  EXPECT_EQ(result.err.substr(result.err.size() - line.size()), line);
  EXPECT_EQ(result.out.rfind("Installing packages: vcpkg install --recurse "
                             "tolvex-demo-a:x64-linux "
                             "tolvex-no-such-port:x64-linux \n",
                             0),
            0u)
      << result.out;
  EXPECT_EQ(result.out.find("Exporting packages:"), std::string::npos);
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(archives(work_).empty());
}

// In a manifest project both commands work in classic mode, and leave
// nothing in the project.
TEST_F(RealVcpkg, InstallsAndExportsFromInsideAManifestProject) {
  use_fixture_ports();
  const fs::path project = case_ / "project";
  fs::create_directories(project);
  write_file(project / "vcpkg.json", "{\"name\": \"a-project\"}\n");
  const fs::path output = case_ / "out";
  ProgramResult result = tolvex(
      config_for(kBothPorts, output.string()) + "install: true\n", -1,
      project);
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.rfind("Installing packages: vcpkg install --classic "
                             "--recurse "
                             "tolvex-demo-a:x64-linux "
                             "tolvex-demo-b:x64-linux \n",
                             0),
            0u)
      << result.out;
  EXPECT_NE(result.out.find("Exporting packages: vcpkg export --classic "
                            "--zip --output-dir=" + output.string() +
                            " tolvex-demo-a:x64-linux "
                            "tolvex-demo-b:x64-linux \n"),
            std::string::npos)
      << result.out;
  Strings found = archives(output);
  ASSERT_EQ(found.size(), 1u);
  expect_both_headers(found[0]);
  EXPECT_EQ(entries(project), Strings{"vcpkg.json"});
}

}  // namespace
