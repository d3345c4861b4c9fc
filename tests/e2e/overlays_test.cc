// The team's own ports and triplets: overlayPorts and overlayTriplets,
// taken against the file's folder and passed on absolute.

#include "tolvex_fixture.h"

namespace {

// The file is ci/deps.yaml, so "ports" means ci/ports, and "./triplets" reaches vcpkg as
// ci/triplets made absolute, without the "./". The outputDir is passed on as written. A folder may
// be a single value or an entry of a list.
TEST_F(Team, OverlayFoldersGoToBothCommandsAbsoluteAndMustExist) {
  const std::string ports = "--overlay-ports=" + absolute("ci/ports");
  const std::string triplets = "--overlay-triplets=" + absolute("ci/triplets");
  // A missing folder is refused before anything is announced, at the place of its entry: in
  // "overlayPorts: [ports, other]" 22 characters come before "other", so the column is 23, and
  // entries count from 1.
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
  // The value has to say ci/ports here, where the file in ci says just ports.
  ProgramRun run = run_of({"-c", "-"});
  run.input = "overlayPorts: ci/ports\npackages: [zlib]\n";
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  // Without install: true there is one run. With no triplet the package keeps its colon, "zlib:",
  // and with no outputDir that option is passed empty.
  EXPECT_EQ(vcpkg_runs(),
            (std::vector<Strings>{{"export", "--zip", "--output-dir=",
                                   "--overlay-ports=" + absolute("ci/ports"),
                                   "zlib:"}}));
}

}  // namespace
