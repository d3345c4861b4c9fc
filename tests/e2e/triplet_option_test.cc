// --triplet: a team's one file, run on each runner of a CI matrix for
// the triplets that runner builds.

#include "tolvex_fixture.h"

namespace {

// The expected lists follow from kTeamFile: zlib names no triplet and so goes with each one
// chosen, wil goes only with x64-windows and liburing only with x64-linux. The order is triplet by
// triplet as the file lists them, then package by package, whatever the order of the options. With
// both chosen that gives zlib and wil for x64-windows, then zlib and liburing for x64-linux: four
// packages, so 6 arguments with "install --recurse" and 7 with the three words of the export.
TEST_F(Team, TripletsChosenPerRun) {
  // Where a row's list of runs is empty, vcpkg must not be started at all; the dry run expects the
  // install alone, with no export after it. Positions in the messages depend on the exact text of
  // the configuration: 1:10 is the opening bracket after "triplet: ", and 3:14 is the value after
  // "archiveName: ", so moving a key or changing its spacing changes the expected output too.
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
      {"{triplet} in archiveName with both triplets in the run",
       "triplet: [x64-windows, x64-linux]\noutputDir: exports\n"
       "archiveName: deps-{triplet}\ninstall: true\npackages: [zlib]\n",
       "",
       "tolvex: ci/deps.yaml:3:14: archiveName \"deps-{triplet}\" names the "
       "run's one triplet, and this run has 2 (x64-windows, x64-linux); "
       "choose one with --triplet, such as --triplet x64-windows\n",
       1,
       {},
       {"-c", "ci/deps.yaml"}},
      {"a triplet no package is for: nothing to export",
       "triplet: [t, u]\npackages: [{name: a, triplet: t}]\n",
       kNoPackages,
       "",
       0,
       {},
       {"-c", "ci/deps.yaml", "--triplet", "u"}},
  };
  // Each row writes ci/deps.yaml again before its run, so no row depends on the configuration of
  // the one before, and a mismatch in one does not keep the later ones from running.
  expect_runs(cases);
}

}  // namespace
