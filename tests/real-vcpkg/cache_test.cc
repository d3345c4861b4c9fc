// A team's runners against a real vcpkg, each with a fresh vcpkg root of
// its own: the binary cache they share through a files source named in
// the file, a job that must not build, a feature added to the file after
// an install, a port bumped in the team's own folder, and each leg's own
// archive.

#include "real_vcpkg_fixture.h"

namespace {

class Runners : public RealVcpkg {
 protected:
  void SetUp() override {
    RealVcpkg::SetUp();
    repository_ = case_ / "repository";
    fs::create_directories(repository_ / "ci");
    fs::copy(TOLVEX_TEST_PORTS, repository_ / "ci" / "ports",
             fs::copy_options::recursive);
  }

  // A runner: a fresh copy of the vcpkg root and a home of its own.
  fs::path make_runner(const std::string& name) {
    fs::path runner = case_ / name;
    copy_writable(fs::path(equipment()) / "root", runner / "root");
    fs::create_directories(runner / "home");
    fs::create_directories(runner / "work");
    return runner;
  }

  // tolvex on `config`, kept as ci/deps.yaml of the repository, run on
  // `runner` from its work directory.
  ProgramResult run_on(const fs::path& runner, const std::string& config,
                       const Strings& arguments = {}) {
    write_file(repository_ / "ci" / "deps.yaml", config);
    ProgramRun run;
    run.argv = {TOLVEX_BINARY, "-c",
                (repository_ / "ci" / "deps.yaml").string()};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = environment(temp_);
    for (std::string& variable : run.environment) {
      if (variable.rfind("VCPKG_ROOT=", 0) == 0)
        variable = "VCPKG_ROOT=" + (runner / "root").string();
      else if (variable.rfind("HOME=", 0) == 0)
        variable = "HOME=" + (runner / "home").string();
    }
    run.directory = (runner / "work").string();
    return run_program(run);
  }

  // The archive unpacked into `folder`, which is made anew.
  static void unpack(const fs::path& archive, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ProgramRun run;
    run.argv = {"/usr/bin/env", "cmake", "-E", "tar", "xf",
                archive.string()};
    run.environment = {"PATH=/usr/bin:/bin"};
    run.directory = folder.string();
    ProgramResult result = run_program(run);
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }

  static size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + 1))
      ++found;
    return found;
  }

  fs::path repository_;
};

const char kSharedFile[] =
    "triplet: [x64-windows, x64-linux]\n"
    "outputDir: exports\n"
    "archiveName: deps-{triplet}\n"
    "install: true\n"
    "overlayPorts: ports\n"
    "binarySources: [clear, 'files,../cache,readwrite']\n"
    "packages:\n"
    "  - tolvex-demo-a\n"
    "  - tolvex-demo-b\n"
    "  - tolvex-demo-f[tls]\n";

// The second runner restores every package the first built, builds none,
// and exports the same archive, named for its triplet.
TEST_F(Runners, ASecondRunnerRestoresWhatTheFirstBuilt) {
  std::vector<std::string> listings;
  for (const char* name : {"first", "second"}) {
    SCOPED_TRACE(name);
    const fs::path runner = make_runner(name);
    ProgramResult result =
        run_on(runner, kSharedFile, {"--triplet", kTriplet, "--strict"});
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    const std::string cache = (repository_ / "cache").string();
    EXPECT_NE(result.out.find("--binarysource=files," + cache +
                              ",readwrite tolvex-demo-a:x64-linux"),
              std::string::npos)
        << result.out;
    const bool first = std::string(name) == "first";
    EXPECT_NE(result.out.find(std::string("Restored ") + (first ? "0" : "3") +
                              " package(s) from " + cache),
              std::string::npos)
        << result.out;
    EXPECT_EQ(count(result.out, "\nBuilding "), first ? 3u : 0u)
        << result.out;
    ASSERT_EQ(entries(runner / "work" / "exports"),
              Strings{"deps-x64-linux.zip"});
    const fs::path archive = runner / "work" / "exports" / "deps-x64-linux.zip";
    expect_headers(archive.string(), kTriplet,
                   {"tolvex-demo-a", "tolvex-demo-b", "tolvex-demo-f",
                    "tolvex-demo-f-tls"},
                   {});
    std::string names = listing(archive.string());
    listings.push_back(names);
  }
  EXPECT_EQ(listings[0], listings[1]);
}

// A job that must not build, with an empty cache: it fails with tolvex's
// line, and nothing is installed or exported.
TEST_F(Runners, OnlyBinaryCachingWithAnEmptyCacheBuildsNothing) {
  fs::create_directories(repository_ / "cache");
  const fs::path runner = make_runner("consumer");
  ProgramResult result = run_on(runner, kSharedFile,
                                {"--triplet", kTriplet,
                                 "--only-binarycaching"});
  EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
  EXPECT_EQ(result.err,
            "tolvex: vcpkg install failed (status 1); nothing was exported\n"
            "tolvex: with --only-binarycaching nothing is built: a package "
            "was not in the binary cache (see binarySources and "
            "VCPKG_BINARY_SOURCES)\n");
  EXPECT_NE(result.out.find("Installing packages: vcpkg install --recurse "
                            "--only-binarycaching "),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("Exporting packages:"), std::string::npos);
  EXPECT_EQ(entries(runner / "root" / "installed" / kTriplet / "include"),
            Strings{});
  EXPECT_FALSE(fs::exists(runner / "work" / "exports"));
  EXPECT_EQ(entries(repository_ / "cache"), Strings{});
}

// A feature the file names after the package was installed without it is
// installed (vcpkg rebuilds it, with --recurse), and exported.
TEST_F(Runners, AFeatureAddedToTheFileEndsUpInTheArchive) {
  const fs::path runner = make_runner("runner");
  const std::string file =
      "triplet: x64-linux\noutputDir: exports\narchiveName: deps\n"
      "install: true\noverlayPorts: ports\npackages:\n";
  ProgramResult result = run_on(runner, file + "  - tolvex-demo-f\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  const fs::path archive = runner / "work" / "exports" / "deps.zip";
  expect_headers(archive.string(), kTriplet, {"tolvex-demo-f"},
                 {"tolvex-demo-f-tls"});
  result = run_on(runner, file + "  - tolvex-demo-f[tls]\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  expect_headers(archive.string(), kTriplet,
                 {"tolvex-demo-f", "tolvex-demo-f-tls"}, {});
}

// The team's own port bumped from 1.0.0 to 1.1.0: with upgrade: true the
// archive holds the new build; without it, as before, the old one.
TEST_F(Runners, ABumpedPortIsUpgradedOnlyWithUpgrade) {
  const fs::path runner = make_runner("runner");
  const fs::path port = repository_ / "ci" / "ports" / "tolvex-demo-a";
  const std::string file =
      "triplet: x64-linux\noutputDir: exports\narchiveName: deps\n"
      "install: true\noverlayPorts: ports\n"
      "packages: [tolvex-demo-a, tolvex-demo-b]\n";
  const fs::path archive = runner / "work" / "exports" / "deps.zip";
  const fs::path header = case_ / "unpacked" / "deps" / "installed" /
                          kTriplet / "include" / "tolvex-demo-a.h";
  const std::string old_header = read_file(port / "tolvex-demo-a.h");
  const std::string new_header = old_header + "// 1.1.0\n";

  // Nothing outdated: the upgrade changes nothing and ends with status 0.
  ProgramResult result = run_on(runner, file + "upgrade: true\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Upgrading packages: vcpkg upgrade --no-dry-run "
                            "--overlay-ports=" +
                            (repository_ / "ci" / "ports").string() +
                            " tolvex-demo-a:x64-linux "
                            "tolvex-demo-b:x64-linux \n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("are up-to-date"), std::string::npos)
      << result.out;

  write_file(port / "vcpkg.json",
             "{\"name\": \"tolvex-demo-a\", \"version\": \"1.1.0\"}\n");
  write_file(port / "tolvex-demo-a.h", new_header);
  for (bool upgrade : {false, true}) {
    SCOPED_TRACE(upgrade ? "upgrade: true" : "no upgrade");
    result = run_on(runner, file + (upgrade ? "upgrade: true\n" : ""));
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find("Upgrading packages:") != std::string::npos,
              upgrade);
    unpack(archive, case_ / "unpacked");
    EXPECT_EQ(read_file(header), upgrade ? new_header : old_header);
  }
}

}  // namespace
