// Features, as vcpkg writes them: installed with install: true, the
// package alone exported.

#include "tolvex_fixture.h"

namespace {

// The install gets every entry as written, plus the triplet: curl[ssl,http2]:x64-linux and
// curl[core]:x64-linux. For the export the features are cut off, which makes both of them
// curl:x64-linux, and the repeat is dropped.
TEST_F(Team, FeaturesGoToTheInstall) {
  // Each refused row has a single fault, so its message can have one cause only: the second has
  // well-formed features but no install: true, the third has install: true but nothing between two
  // commas. Both point to 3:5, where the entry starts after its dash.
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
  };
  expect_runs(cases);
}

}  // namespace
