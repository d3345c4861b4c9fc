// --strict, for a CI job that must fail where another run would only
// warn.

#include "known_keys.h"
#include "tolvex_fixture.h"

namespace {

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
      {"an unknown key with --strict",
       "triplet: t\nnotes: x\npackages: [a]\n",
       "",
       "tolvex: ci/deps.yaml:2:1: unknown key \"notes\"; tolvex knows " +
           std::string(kKnownKeys) +
           ", and a key of your own begins with x-\n",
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

}  // namespace
