// The arguments beyond usage and "-c PATH": --version, --dry-run, and
// "-c -" reading the configuration from standard input.

#include <algorithm>

#include "tolvex_fixture.h"

namespace {

const char kAnnouncement[] =
    "Exporting packages: vcpkg export --zip --output-dir=D:/export "
    "zlib:x64-windows fmt:x64-windows \n"
    "stand-in vcpkg: 5 arguments\n";
const char kDryRunAnnouncement[] =
    "Exporting packages: vcpkg export --dry-run --zip --output-dir=D:/export "
    "zlib:x64-windows fmt:x64-windows \n"
    "stand-in vcpkg: 6 arguments\n";
const Strings kExport = {"export", "--zip", "--output-dir=D:/export",
                         "zlib:x64-windows", "fmt:x64-windows"};
const Strings kDryRun = {"export", "--dry-run", "--zip",
                         "--output-dir=D:/export", "zlib:x64-windows",
                         "fmt:x64-windows"};
const char kMisspelled[] = "triplet: x64-linux\npackges:\n  - zlib\n";
const char kMisspelledWarning[] =
    ":2:1: warning: unknown key \"packges\" is ignored; did you mean "
    "\"packages\"?\n";
const char kMapping[] =
    "triplet: x64-windows\npackages:\n  - zlib\n  - {a: 1}\n";
const char kMappingError[] =
    ":4:6: packages entry 2 has the key \"a\"; an entry written as a "
    "mapping takes only name and triplet\n";

// What standard input is, beyond a pipe or the null device.
enum class Input {
  kAsGiven,     // the pipe of `input`, or the null device without one
  kNonBlocking, // POSIX: that pipe, non-blocking
  kClosed,      // POSIX: none at all
  kTerminal,    // POSIX: a terminal, on which kReadmeConfig is typed
};

// One run of tolvex in the work directory, which holds "config.yaml"
// (`config`, unless it is empty) and, with `dash_file`, a file named
// "-" holding kReadmeConfig.
struct ArgumentRun {
  const char* name;
  Strings arguments;
  std::string config;
  std::string out;
  std::string err;
  int status;
  std::optional<Strings> vcpkg;  // what vcpkg got, if it ran
  std::optional<std::string> input = std::nullopt;  // standard input
  bool manifest_project = false;  // a vcpkg.json above the work directory
  bool dash_file = false;
  std::string vcpkg_exit = "0";
  Input kind = Input::kAsGiven;
};

class ArgumentRuns : public Tolvex {
 protected:
  void check(const ArgumentRun& c) {
    SCOPED_TRACE(c.name);
    if (kWindows && c.kind != Input::kAsGiven)
      return;  // not a Windows condition
    fs::remove_all(work_);
    fs::create_directory(work_);
    fs::remove(record_);
    fs::remove(root_ / "vcpkg.json");
    Strings files;
    if (!c.config.empty()) {
      write_file(work_ / "config.yaml", c.config);
      files.push_back("config.yaml");
    }
    if (c.dash_file) {
      write_file(work_ / "-", kReadmeConfig);
      files.push_back("-");
    }
    if (c.manifest_project)
      write_file(root_ / "vcpkg.json", "{}\n");
    ProgramRun run = run_of(c.arguments);
    run.input = c.input;
    run.input_non_blocking = c.kind == Input::kNonBlocking;
    run.stdin_closed = c.kind == Input::kClosed;
    run.terminal = c.kind == Input::kTerminal;
    run.environment.push_back("STAND_IN_EXIT=" + c.vcpkg_exit);
    StartedProgram started = start_program(run);
    // Typed ahead, so that a tolvex that reads the terminal ends too.
    if (run.terminal)
      type_on_terminal(started, std::string(kReadmeConfig) + "\x04");
    ProgramResult result = finish_program(&started);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(vcpkg_arguments(), c.vcpkg);
    Strings entries = work_entries();
    std::sort(entries.begin(), entries.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(entries, files);
  }
};

TEST_F(ArgumentRuns, VersionPrintsTheBuildsVersionAndDoesNothingElse) {
  check({"--version", {"--version"}, "", "tolvex " TOLVEX_VERSION "\n", "",
         0, std::nullopt});
  check({"--version, a configuration beside it", {"--version"},
         kReadmeConfig, "tolvex " TOLVEX_VERSION "\n", "", 0, std::nullopt});
}

// Everything as in a normal run, and vcpkg gets --dry-run right after the
// subcommand; its status is passed on as in a run.
TEST_F(ArgumentRuns, DryRunGoesWithTheConfigurationFileInEitherOrder) {
  const ArgumentRun cases[] = {
      {"-c PATH alone: no dry run", {"-c", "config.yaml"}, kReadmeConfig,
       kAnnouncement, readme_warning(), 0, kExport},
      {"after -c PATH", {"-c", "config.yaml", "--dry-run"}, kReadmeConfig,
       kDryRunAnnouncement, readme_warning(), 0, kDryRun},
      {"before -c PATH", {"--dry-run", "-c", "config.yaml"}, kReadmeConfig,
       kDryRunAnnouncement, readme_warning(), 0, kDryRun},
      {"vcpkg finds a package not installed", {"--dry-run", "-c",
       "config.yaml"}, kReadmeConfig, kDryRunAnnouncement, readme_warning(),
       1, kDryRun, std::nullopt, false, false, "1"},
      {"in a manifest project: --dry-run, then --classic",
       {"-c", "config.yaml", "--dry-run"}, kReadmeConfig,
       "Exporting packages: vcpkg export --dry-run --classic --zip "
       "--output-dir=D:/export zlib:x64-windows fmt:x64-windows \n"
       "stand-in vcpkg: 7 arguments\n",
       readme_warning(), 0,
       Strings{"export", "--dry-run", "--classic", "--zip",
               "--output-dir=D:/export", "zlib:x64-windows",
               "fmt:x64-windows"},
       std::nullopt, true},
      {"a warning is given as in a run", {"--dry-run", "-c", "config.yaml"},
       kMisspelled, kNoPackages,
       std::string("tolvex: config.yaml") + kMisspelledWarning +
           no_packages_key_warning(),
       0, std::nullopt},
      {"a refusal is given as in a run", {"-c", "config.yaml", "--dry-run"},
       kMapping, "", std::string("tolvex: config.yaml") + kMappingError, 1,
       std::nullopt},
      {"the argument after -c is the path, whatever it looks like",
       {"-c", "--dry-run"}, kReadmeConfig, "",
       "tolvex: --dry-run: cannot read the file: No such file or "
       "directory\n",
       1, std::nullopt},
  };
  for (const ArgumentRun& c : cases)
    check(c);
}

TEST_F(ArgumentRuns, DashReadsTheConfigurationFromStandardInput) {
  std::string cr_lf_ctrl_z =
      "# \x1a, which ends a read in text mode\r\ntriplet: x64-windows\r\n"
      "outputDir: D:/export\r\npackages:\r\n  - zlib\r\n  - fmt\r\n";
  const ArgumentRun cases[] = {
      {"a pipe", {"-c", "-"}, "", kAnnouncement, readme_warning("<stdin>"),
       0, kExport, kReadmeConfig},
      {"a pipe, --dry-run first", {"--dry-run", "-c", "-"}, "",
       kDryRunAnnouncement, readme_warning("<stdin>"), 0, kDryRun,
       kReadmeConfig},
      {"bytes unchanged: CR LF, a Ctrl-Z", {"-c", "-"}, "", kAnnouncement,
       kWindows ? "" : "tolvex: <stdin>:3:12: warning: outputDir "
                       "\"D:/export\" is a Windows drive path; here it is a "
                       "folder \"D:\" in the working directory\n",
       0, kExport, cr_lf_ctrl_z},
      {"an empty pipe is an empty configuration", {"-c", "-"}, "",
       kNoPackages, no_packages_key_warning("<stdin>"), 0, std::nullopt,
       std::string()},
      {"messages name it <stdin>", {"-c", "-"}, "", "",
       std::string("tolvex: <stdin>") + kMappingError, 1, std::nullopt,
       kMapping},
      {"warnings too", {"-c", "-"}, "", kNoPackages,
       std::string("tolvex: <stdin>") + kMisspelledWarning +
           no_packages_key_warning("<stdin>"),
       0, std::nullopt, kMisspelled},
      {"the cap of a file holds", {"-c", "-"}, "", "",
       "tolvex: <stdin>: cannot read standard input: it is larger than 4 "
       "MiB, the most tolvex reads\n",
       1, std::nullopt, std::string((size_t{4} << 20) + 1, '#')},
      {"a file named - is not read", {"-c", "-"}, "", kNoPackages,
       no_packages_key_warning("<stdin>"), 0, std::nullopt, std::string(),
       false, true},
      {"./- names that file", {"-c", "./-"}, "", kAnnouncement,
       readme_warning("./-"), 0, kExport, std::string(), false, true},
      {"a non-blocking pipe is read to its end", {"-c", "-"}, "",
       kAnnouncement, readme_warning("<stdin>"), 0, kExport, kReadmeConfig,
       false, false, "0", Input::kNonBlocking},
      {"standard input closed", {"-c", "-"}, "", "",
       "tolvex: <stdin>: cannot read standard input: Bad file descriptor\n",
       1, std::nullopt, std::nullopt, false, false, "0", Input::kClosed},
      // Nobody is waited on at a terminal: what is typed there is never
      // read.
      {"a terminal", {"-c", "-"}, "", "",
       "tolvex: -c - reads the configuration from standard input, which is "
       "a terminal\n",
       1, std::nullopt, std::nullopt, false, false, "0", Input::kTerminal},
  };
  for (const ArgumentRun& c : cases)
    check(c);
}

}  // namespace
