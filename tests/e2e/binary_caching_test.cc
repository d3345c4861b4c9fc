// The team's shared binary caches, the upgrade and
// --only-binarycaching: the exact arguments of every run, and how a
// failed one ends.

#include "tolvex_fixture.h"

namespace {

// The team's shared binary caches go to the install and the upgrade,
// never to the export, --only-binarycaching to the install alone: the
// exact arguments of every run, and what is refused before any of them.
TEST_F(Team, CachesGoToTheInstallAndTheUpgradeNotTheExport) {
  // The configuration in ci/deps.yaml names this folder as ../cache. The expected arguments hold
  // its absolute path, so a relative cache folder is taken from the folder of the configuration,
  // not from the one the run starts in.
  fs::create_directories(work_ / "cache");
  // "overlayPorts: ports" in ci/deps.yaml becomes ci/ports in the same way, while outputDir
  // reaches vcpkg just as it is written.
  const std::string ports = "--overlay-ports=" + absolute("ci/ports");
  // Each entry is an argument of its own, in the order of the file. The order matters to vcpkg, as
  // "clear" drops the sources set before it. The query after the container keeps its signature
  // here, since vcpkg needs it to reach the cache.
  const Strings sources = {
      "--binarysource=clear",
      "--binarysource=files," + absolute("cache") + ",readwrite",
      "--binarysource=x-azblob,https://a.blob/c,sv=1&sig=2,read"};
  // The same sources as the announcement prints them: "sv=1&sig=2" turns into "***", so the token
  // stays out of a build log. The leading blank lets this text follow `ports` directly.
  const std::string shown =
      " --binarysource=clear --binarysource=files," + absolute("cache") +
      ",readwrite --binarysource=x-azblob,https://a.blob/c,***,read";
  // Keep "upgrade: true" on the fifth line: a refusal below expects 5:10, the place of its value.
  // The x-owner key must bring no warning, even under --strict. The triplet is a list, from which
  // --triplet picks one, and {triplet} in the archive name then becomes x64-linux.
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
  // Copied while `install` still ends with the sources, so that the loop below adds the packages
  // to each list once. Position 1 puts the option right after the subcommand: install --dry-run
  // --recurse.
  Strings dry_install = install;
  dry_install.insert(dry_install.begin() + 1, "--dry-run");
  Strings only_cached = install;
  // Position 2 is after --recurse, where the announcement shows the option too.
  only_cached.insert(only_cached.begin() + 2, "--only-binarycaching");
  // The packages come last in all four commands. The loop goes over pointers because it has to
  // change the lists themselves, not copies of them.
  for (Strings* run : {&install, &upgrade, &dry_install, &only_cached})
    run->insert(run->end(), {"zlib:x64-linux", "curl[ssl]:x64-linux"});
  // The upgrade takes installed packages by name, without features, so its last entry loses
  // "[ssl]". This has to follow the loop, which put that entry there, and precede the table, which
  // copies the lists.
  upgrade.back() = "curl:x64-linux";
  // A row holds its name, the configuration, the standard output, the standard error, the exit
  // status, the argument lists of the vcpkg runs in order, and tolvex's own arguments. An empty
  // list of runs means that vcpkg was never started. The third row repeats the configuration
  // without the upgrade, as the fourth shows the two refused together. In the last row
  // "deps.yaml/c" leads through the configuration itself, a file that is there anyway, so no other
  // file has to be set up.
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
  };
  expect_runs(cases);
}

// A failed install with --only-binarycaching says what it means; a
// failed upgrade stops the run as a failed install does.
TEST_F(Team, AFailedUpgradeOrCachedInstallExportsNothing) {
  // The quotes are needed: inside a flow list, a bare a[x] would not be read as one plain value,
  // because brackets are part of the list syntax.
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
