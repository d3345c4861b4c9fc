// The exports and installs of one team's files through tolvex against a
// real vcpkg: archives, formats, triplets, manifest projects, long lists.

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <thread>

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

// Both fixture ports 4,000 times: more than a command line holds with a
// stack limit of 512 KiB.
Strings long_list() {
  Strings packages;
  for (int i = 0; i < 4000; ++i) {
    packages.push_back("tolvex-demo-a");
    packages.push_back("tolvex-demo-b");
  }
  return packages;
}

// Only tolvex's own folder for response files is left in `temp`, empty.
void expect_only_an_empty_own_folder(const fs::path& temp) {
  const fs::path own = temp / ("tolvex-" + std::to_string(geteuid()));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp),
                          fs::directory_iterator()),
            1)
      << "left in the temporary directory";
  EXPECT_TRUE(fs::is_empty(own)) << "left in tolvex's own folder";
}

// More than a command line holds with this stack limit (128 KiB of
// arguments): the list goes to vcpkg through a response file, for the
// install as for the export.
TEST_F(RealVcpkg, TakesAPackageListTooLongForACommandLine) {
  use_fixture_ports();
  const Strings packages = long_list();
  for (bool install : {false, true}) {
    SCOPED_TRACE(install ? "install and export" : "export");
    const fs::path output = case_ / (install ? "installed" : "out");
    ProgramResult result =
        tolvex(config_for(packages, output.string()) +
                   (install ? "install: true\n" : ""),
               512 * 1024);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_GT(result.out.size(), (install ? 256u : 128u) * 1024)
        << "not a long list";
    if (install) {
      EXPECT_NE(result.out.find("All requested installations completed "
                                "successfully"),
                std::string::npos);
    }
    Strings found = archives(output);
    ASSERT_EQ(found.size(), 1u);
    expect_both_headers(found[0]);
    expect_only_an_empty_own_folder(temp_);
  }
}

// Under "umask 777" the response file is still one vcpkg can read, run
// without root's leave to read any file: it takes the long list, for the
// install as for the export. A dry run, since the folders vcpkg itself
// would make under that umask would be closed to it.
TEST_F(RealVcpkg, TakesALongListWhateverTheUmask) {
  use_fixture_ports();
  umask_ = 0777;
  modes_bind_root_ = true;
  const Strings packages = long_list();
  for (bool install : {false, true}) {
    SCOPED_TRACE(install ? "install" : "export");
    ProgramResult result =
        tolvex(config_for(packages, (case_ / "out").string()) +
                   (install ? "install: true\n" : ""),
               512 * 1024, {}, {"--dry-run"});
    const std::string end =
        result.out.substr(result.out.size() - std::min<size_t>(
                                                   result.out.size(), 400));
    EXPECT_EQ(result.exit_status, 0) << end << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find(
                  install ? "The following packages are already installed:"
                          : "The following packages are already built and "
                            "will be exported:"),
              std::string::npos)
        << end;
    EXPECT_FALSE(fs::exists(case_ / "out"));
    expect_only_an_empty_own_folder(temp_);
  }
}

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
