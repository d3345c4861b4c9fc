// One file for every runner of a team: triplets chosen per run, features
// installed, the team's own ports and triplets, and --strict for a CI job
// that must fail where another run would only warn.

#include "tolvex_fixture.h"

namespace {

// The entries cover three forms: zlib names no triplet and goes with each one chosen, wil names
// one, and liburing gives a list of one. With both triplets chosen that makes zlib and wil for
// x64-windows, then zlib and liburing for x64-linux. The "[" of the first line stands in column
// 10, which is where the near miss below is reported, so a change to this text can move the
// expected positions.
const char kTeamFile[] =
    "triplet: [x64-windows, x64-linux]\n"
    "outputDir: exports\n"
    "install: true\n"
    "packages:\n"
    "  - zlib\n"
    "  - name: wil\n"
    "    triplet: x64-windows\n"
    "  - name: liburing\n"
    "    triplet: [x64-linux]\n";

class Team : public Tolvex {
 protected:
  void SetUp() override {
    // The base class goes first, because the folders below are made under work_. They must exist
    // before a file names them as overlays: a folder that is missing is an error of its own,
    // tested below with "other".
    Tolvex::SetUp();
    fs::create_directories(work_ / "ci" / "ports");
    fs::create_directories(work_ / "ci" / "triplets");
  }

  // A folder of the work directory as tolvex passes it on: absolute.
  std::string absolute(const std::string& relative) const {
    // Normalizing drops a "." step and settles the separators, so "./triplets" in a file in ci and
    // "ci/triplets" here end as the same text. The comparison is by characters, not by what the
    // paths lead to.
    return (work_ / fs::u8path(relative)).lexically_normal().u8string();
  }
};

TEST_F(Team, TripletsChosenPerRun) {
  const TableRun cases[] = {
      {"the Linux runner's",
       kTeamFile,
       "Installing packages: vcpkg install --recurse zlib:x64-linux "
       "liburing:x64-linux \nstand-in vcpkg: 4 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir=exports "
       "zlib:x64-linux liburing:x64-linux \nstand-in vcpkg: 5 arguments\n",
       "",
       0,
       {{"install", "--recurse", "zlib:x64-linux", "liburing:x64-linux"},
        {"export", "--zip", "--output-dir=exports", "zlib:x64-linux",
         "liburing:x64-linux"}},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux"}},
      {"the Windows runner's, before -c, in a dry run",
       kTeamFile,
       "Installing packages: vcpkg install --dry-run --recurse "
       "zlib:x64-windows "
       "wil:x64-windows \nstand-in vcpkg: 5 arguments\n",
       "",
       0,
       {{"install", "--dry-run", "--recurse", "zlib:x64-windows",
         "wil:x64-windows"}},
       {"--triplet=x64-windows", "--dry-run", "-c", "ci/deps.yaml"}},
      {"both, named in the other order: the file's order",
       kTeamFile,
       "Installing packages: vcpkg install --recurse zlib:x64-windows "
       "wil:x64-windows "
       "zlib:x64-linux liburing:x64-linux \nstand-in vcpkg: 6 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir=exports "
       "zlib:x64-windows wil:x64-windows zlib:x64-linux liburing:x64-linux "
       "\nstand-in vcpkg: 7 arguments\n",
       "",
       0,
       {{"install", "--recurse", "zlib:x64-windows", "wil:x64-windows",
         "zlib:x64-linux", "liburing:x64-linux"},
        {"export", "--zip", "--output-dir=exports", "zlib:x64-windows",
         "wil:x64-windows", "zlib:x64-linux", "liburing:x64-linux"}},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux", "--triplet",
        "x64-windows"}},
      {"a near miss",
       kTeamFile,
       "",
       "tolvex: ci/deps.yaml:1:10: --triplet x64-linx is not one of the "
       "file's triplets (x64-windows, x64-linux); did you mean "
       "\"x64-linux\"?\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linx"}},
      {"a file without a triplet key",
       "packages: [zlib]\n",
       "",
       "tolvex: ci/deps.yaml: --triplet x64-linux chooses among the file's "
       "triplets, and the file has no triplet key\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux"}},
      {"no value",
       kTeamFile,
       "",
       "tolvex: --triplet needs a triplet, such as x64-linux; tolvex --help "
       "shows the usage\n",
       0,
       {},
       {"-c", "ci/deps.yaml", "--triplet"}},
      {"a triplet no package is for: nothing to export",
       "triplet: [t, u]\npackages: [{name: a, triplet: t}]\n",
       kNoPackages,
       "",
       0,
       {},
       {"-c", "ci/deps.yaml", "--triplet", "u"}},
  };
  expect_runs(cases);
}

TEST_F(Team, FeaturesGoToTheInstall) {
  const TableRun cases[] = {
      {"the install takes them, the export the package once",
       "triplet: x64-linux\ninstall: true\npackages:\n  - zlib\n"
       "  - curl[ssl,http2]\n  - {name: 'curl[core]'}\n",
       "Installing packages: vcpkg install --recurse zlib:x64-linux "
       "curl[ssl,http2]:x64-linux curl[core]:x64-linux \n"
       "stand-in vcpkg: 5 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir= zlib:x64-linux "
       "curl:x64-linux \nstand-in vcpkg: 5 arguments\n",
       "",
       0,
       {{"install", "--recurse", "zlib:x64-linux", "curl[ssl,http2]:x64-linux",
         "curl[core]:x64-linux"},
        {"export", "--zip", "--output-dir=", "zlib:x64-linux",
         "curl:x64-linux"}},
       {"-c", "ci/deps.yaml"}},
      {"without install: true, refused",
       "triplet: t\npackages:\n  - curl[ssl]\n",
       "",
       "tolvex: ci/deps.yaml:3:5: packages entry 1 names features: "
       "\"curl[ssl]\"; features are installed with install: true; without "
       "it, name the package alone (\"curl\"), and the archive holds every "
       "feature installed\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"malformed",
       "install: true\npackages:\n  - curl[ssl,,http2]\n",
       "",
       "tolvex: ci/deps.yaml:3:5: packages entry 1 names an empty feature: "
       "\"curl[ssl,,http2]\"; write them as vcpkg does, such as "
       "curl[ssl,http2]\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"in brackets without quotes",
       "install: true\npackages: [zlib, curl[ssl]]\n",
       "",
       "tolvex: ci/deps.yaml:2:22: this is not valid YAML (end of sequence "
       "flow not found); in brackets, a package with features needs "
       "quotes, as in ['curl[ssl]']\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
  };
  expect_runs(cases);
}

TEST_F(Team, TheTeamsOwnPortsAndTriplets) {
  const std::string ports = "--overlay-ports=" + absolute("ci/ports");
  const std::string triplets = "--overlay-triplets=" + absolute("ci/triplets");
  const TableRun cases[] = {
      {"after each command's own options, before the packages",
       "triplet: x64-linux\noutputDir: out\narchiveName: deps\n"
       "install: true\noverlayPorts: ports\noverlayTriplets: [./triplets]\n"
       "packages: [zlib]\n",
       "Installing packages: vcpkg install --recurse " + ports + " " +
           triplets +
           " zlib:x64-linux \nstand-in vcpkg: 5 arguments\n"
           "Exporting packages: vcpkg export --zip --output-dir=out "
           "--output=deps " +
           ports + " " + triplets +
           " zlib:x64-linux \nstand-in vcpkg: 7 arguments\n",
       "",
       0,
       {{"install", "--recurse", ports, triplets, "zlib:x64-linux"},
        {"export", "--zip", "--output-dir=out", "--output=deps", ports,
         triplets, "zlib:x64-linux"}},
       {"-c", "ci/deps.yaml"}},
      {"one that is no folder",
       "overlayPorts: [ports, other]\npackages: [zlib]\n",
       "",
       "tolvex: ci/deps.yaml:1:23: overlayPorts entry 2 \"other\" names \"" +
           absolute("ci/other") + "\", which does not exist\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
  };
  expect_runs(cases);
}

// Read from standard input, the folders are taken against the working
// directory.
TEST_F(Team, OverlaysFromStandardInputAreTheWorkingDirectorys) {
  // With "-" there is no file whose folder could serve as the base, so the same folder must be
  // written as ci/ports here, not ports. No triplet is given either, which leaves "zlib:" with
  // nothing after the colon.
  ProgramRun run = run_of({"-c", "-"});
  run.input = "overlayPorts: ci/ports\npackages: [zlib]\n";
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{{"export", "--zip", "--output-dir=",
                                   "--overlay-ports=" + absolute("ci/ports"),
                                   "zlib:"}}));
}

TEST_F(Team, StrictFailsWhatWouldOnlyWarn) {
  const TableRun cases[] = {
      {"a misspelt key: the same lines, status 1, nothing runs",
       "triplet: x64-linux\npackages: [zlib]\noutputdir: out\n",
       "",
       "tolvex: ci/deps.yaml:3:1: warning: unknown key \"outputdir\" is "
       "ignored; did you mean \"outputDir\"?\n",
       1,
       {},
       {"--strict", "-c", "ci/deps.yaml"}},
      {"nothing to export",
       "triplet: x64-linux\npackages: []\n",
       kNoPackages,
       "tolvex: ci/deps.yaml: nothing to export, and --strict fails a run "
       "that exports nothing\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--strict"}},
      {"no packages key",
       "triplet: t\n",
       "",
       "tolvex: ci/deps.yaml: warning: the file has no packages key, so "
       "it exports nothing\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--strict"}},
      {"nothing for the chosen triplet",
       "triplet: [t, u]\npackages: [{name: a, triplet: t}]\n",
       kNoPackages,
       "tolvex: ci/deps.yaml: nothing to export for the chosen triplets, and "
       "--strict fails a run that exports nothing\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--strict", "--triplet", "u"}},

      {"an argument not understood",
       kTeamFile,
       "",
       "tolvex: unknown option \"--dryrun\"; tolvex --help shows the usage\n",
       1,
       {},
       {"--dryrun", "-c", "ci/deps.yaml", "--strict"}},
      {"a clean file runs as ever",
       "triplet: t\npackages: [a]\n",
       "Exporting packages: vcpkg export --zip --output-dir= a:t \n"
       "stand-in vcpkg: 4 arguments\n",
       "",
       0,
       {{"export", "--zip", "--output-dir=", "a:t"}},
       {"-c", "ci/deps.yaml", "--strict"}},
  };
  expect_runs(cases);
}

// The team's shared binary cache, the upgrade and each leg's own archive:
// the exact arguments of every run.
TEST_F(Team, RunnersShareTheirBuildsAndEachArchiveHoldsTheFile) {
  fs::create_directories(work_ / "cache");
  const std::string ports = "--overlay-ports=" + absolute("ci/ports");
  const Strings sources = {
      "--binarysource=clear",
      "--binarysource=files," + absolute("cache") + ",readwrite",
      "--binarysource=x-azblob,https://a.blob/c,sv=1&sig=2,read"};
  const std::string shown =
      " --binarysource=clear --binarysource=files," + absolute("cache") +
      ",readwrite --binarysource=x-azblob,https://a.blob/c,***,read";
  const std::string file =
      "triplet: [x64-windows, x64-linux]\noutputDir: exports\n"
      "archiveName: deps-{triplet}\ninstall: true\nupgrade: true\n"
      "overlayPorts: ports\nbinarySources:\n  - clear\n"
      "  - files,../cache,readwrite\n"
      "  - x-azblob,https://a.blob/c,sv=1&sig=2,read\n"
      "x-owner: the build team\n"
      "packages: [zlib, 'curl[ssl]']\n";
  Strings install = {"install", "--recurse", ports};
  install.insert(install.end(), sources.begin(), sources.end());
  Strings upgrade = {"upgrade", "--no-dry-run", ports};
  upgrade.insert(upgrade.end(), sources.begin(), sources.end());
  Strings dry_install = install;
  dry_install.insert(dry_install.begin() + 1, "--dry-run");
  Strings only_cached = install;
  only_cached.insert(only_cached.begin() + 2, "--only-binarycaching");
  for (Strings* run : {&install, &upgrade, &dry_install, &only_cached})
    run->insert(run->end(), {"zlib:x64-linux", "curl[ssl]:x64-linux"});
  upgrade.back() = "curl:x64-linux";
  const TableRun cases[] = {
      {"the install and the upgrade get the caches, the export none",
       file,
       "Installing packages: vcpkg install --recurse " + ports + shown +
           " zlib:x64-linux curl[ssl]:x64-linux \n"
           "stand-in vcpkg: 8 arguments\n"
           "Upgrading packages: vcpkg upgrade --no-dry-run " +
           ports + shown +
           " zlib:x64-linux curl:x64-linux \n"
           "stand-in vcpkg: 8 arguments\n"
           "Exporting packages: vcpkg export --zip --output-dir=exports "
           "--output=deps-x64-linux " +
           ports +
           " zlib:x64-linux curl:x64-linux \n"
           "stand-in vcpkg: 7 arguments\n",
       "",
       0,
       {install,
        upgrade,
        {"export", "--zip", "--output-dir=exports", "--output=deps-x64-linux",
         ports, "zlib:x64-linux", "curl:x64-linux"}},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux", "--strict"}},
      {"a dry run: the install's alone",
       file,
       "Installing packages: vcpkg install --dry-run --recurse " + ports +
           shown +
           " zlib:x64-linux curl[ssl]:x64-linux \n"
           "stand-in vcpkg: 9 arguments\n",
       "",
       0,
       {dry_install},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux", "--dry-run"}},
      {"--only-binarycaching goes to the install",
       "triplet: [x64-windows, x64-linux]\ninstall: true\n"
       "overlayPorts: ports\nbinarySources:\n  - clear\n"
       "  - files,../cache,readwrite\n"
       "  - x-azblob,https://a.blob/c,sv=1&sig=2,read\n"
       "packages: [zlib, 'curl[ssl]']\n",
       "Installing packages: vcpkg install --recurse --only-binarycaching " +
           ports + shown +
           " zlib:x64-linux curl[ssl]:x64-linux \n"
           "stand-in vcpkg: 9 arguments\n"
           "Exporting packages: vcpkg export --zip "
           "--output-dir= " +
           ports +
           " zlib:x64-linux curl:x64-linux \n"
           "stand-in vcpkg: 6 arguments\n",
       "",
       0,
       {only_cached,
        {"export", "--zip", "--output-dir=", ports, "zlib:x64-linux",
         "curl:x64-linux"}},
       {"--only-binarycaching", "-c", "ci/deps.yaml", "--triplet",
        "x64-linux"}},
      {"{triplet} with both triplets in the run",
       file,
       "",
       "tolvex: ci/deps.yaml:3:14: archiveName \"deps-{triplet}\" names the "
       "run's one triplet, and this run has 2 (x64-windows, x64-linux); "
       "choose one with --triplet, such as --triplet x64-windows\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"--only-binarycaching with the upgrade",
       file,
       "",
       "tolvex: ci/deps.yaml:5:10: upgrade: true may build packages, and "
       "--only-binarycaching builds none (vcpkg's upgrade does not take it); "
       "leave out one of them\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--triplet", "x64-linux",
        "--only-binarycaching"}},
      {"--only-binarycaching without the install",
       "triplet: t\npackages: [a]\n",
       "",
       "tolvex: ci/deps.yaml: --only-binarycaching is for the install, and "
       "the file does not install its packages; add install: true\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--only-binarycaching"}},
      {"the upgrade without the install",
       "triplet: t\nupgrade: true\npackages: [a]\n",
       "",
       "tolvex: ci/deps.yaml:2:10: upgrade: true rebuilds installed packages "
       "whose port changed, after the install; it needs install: true\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"a source vcpkg refuses",
       "triplet: t\ninstall: true\nbinarySources: [clear, 'files,c,rw']\n"
       "packages: [a]\n",
       "",
       "tolvex: ci/deps.yaml:3:24: binarySources entry 2 \"files,c,rw\" is "
       "not a binary source vcpkg takes: \"rw\" is not read, write or "
       "readwrite\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"a cache folder under a file",
       "triplet: t\ninstall: true\nbinarySources: files,deps.yaml/c\n"
       "packages: [a]\n",
       "",
       "tolvex: ci/deps.yaml:3:16: binarySources \"files,deps.yaml/c\" names "
       "the folder \"" +
           absolute("ci/deps.yaml/c") + "\", and \"" +
           absolute("ci/deps.yaml") +
           "\" is a file, so vcpkg could store nothing there\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"an unknown key with --strict",
       "triplet: t\nnotes: x\npackages: [a]\n",
       "",
       "tolvex: ci/deps.yaml:2:1: unknown key \"notes\"; tolvex knows "
       "triplet, outputDir, packages, archiveName, format, install, "
       "overlayPorts, overlayTriplets, binarySources, upgrade and "
       "versionsFile, and a key of your own begins with x-\n",
       1,
       {},
       {"-c", "ci/deps.yaml", "--strict"}},
      {"an unknown key without it",
       "triplet: t\nnotes: x\npackages: [a]\n",
       "Exporting packages: vcpkg export --zip --output-dir= a:t \n"
       "stand-in vcpkg: 4 arguments\n",
       "",
       0,
       {{"export", "--zip", "--output-dir=", "a:t"}},
       {"-c", "ci/deps.yaml"}},
  };
  expect_runs(cases);
}

// A failed install with --only-binarycaching says what it means; a
// failed upgrade stops the run as a failed install does.
TEST_F(Team, AFailedUpgradeOrCachedInstallExportsNothing) {
  const std::string file =
      "triplet: t\ninstall: true\nupgrade: true\npackages: ['a[x]']\n";
  const TableRun cases[] = {
      {"the upgrade fails",
       file,
       "Installing packages: vcpkg install --recurse a[x]:t \n"
       "stand-in vcpkg: 3 arguments\n"
       "Upgrading packages: vcpkg upgrade --no-dry-run a:t \n"
       "stand-in vcpkg: 3 arguments\n",
       "tolvex: vcpkg upgrade failed (status 3); nothing was exported\n",
       3,
       {{"install", "--recurse", "a[x]:t"}, {"upgrade", "--no-dry-run", "a:t"}},
       {"-c", "ci/deps.yaml"},
       "STAND_IN_EXIT_UPGRADE=3"},
      {"the install fails: no upgrade",
       file,
       "Installing packages: vcpkg install --recurse a[x]:t \n"
       "stand-in vcpkg: 3 arguments\n",
       "tolvex: vcpkg install failed (status 1); nothing was exported\n",
       1,
       {{"install", "--recurse", "a[x]:t"}},
       {"-c", "ci/deps.yaml"},
       "STAND_IN_EXIT_INSTALL=1"},
      {"the install fails with --only-binarycaching",
       "triplet: t\ninstall: true\npackages: [a]\n",
       "Installing packages: vcpkg install --recurse --only-binarycaching "
       "a:t \nstand-in vcpkg: 4 arguments\n",
       "tolvex: vcpkg install failed (status 1); nothing was exported\n"
       "tolvex: with --only-binarycaching nothing is built: a package was not "
       "in the binary cache (see binarySources and VCPKG_BINARY_SOURCES)\n",
       1,
       {{"install", "--recurse", "--only-binarycaching", "a:t"}},
       {"-c", "ci/deps.yaml", "--only-binarycaching"},
       "STAND_IN_EXIT_INSTALL=1"},
      {"the export fails with --only-binarycaching: vcpkg's own end",
       "triplet: t\ninstall: true\npackages: [a]\n",
       "Installing packages: vcpkg install --recurse --only-binarycaching "
       "a:t \nstand-in vcpkg: 4 arguments\n"
       "Exporting packages: vcpkg export --zip --output-dir= a:t \n"
       "stand-in vcpkg: 4 arguments\n",
       "",
       1,
       {{"install", "--recurse", "--only-binarycaching", "a:t"},
        {"export", "--zip", "--output-dir=", "a:t"}},
       {"-c", "ci/deps.yaml", "--only-binarycaching"},
       "STAND_IN_EXIT_EXPORT=1"},
  };
  expect_runs(cases);
}

}  // namespace
