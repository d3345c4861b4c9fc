// The harness of the end-to-end tests: each runs the built tolvex as a
// user would, in an empty directory of its own, with the stand-in vcpkg
// first on PATH, and checks the exact output, diagnostics, exit status,
// files and the arguments vcpkg received.

#ifndef TOLVEX_TESTS_E2E_TOLVEX_FIXTURE_H_
#define TOLVEX_TESTS_E2E_TOLVEX_FIXTURE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "test_files.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

#ifdef _WIN32
const bool kWindows = true;
const char kPathSeparator[] = ";";
#else
const bool kWindows = false;
const char kPathSeparator[] = ":";
#endif

// Signals, /dev/full, resource limits, symbolic links and removing the
// working directory are POSIX matters; Windows' own conditions are tested
// in windows_test.cc.
#define SKIP_ON_WINDOWS()                             \
  do {                                                \
    if (kWindows)                                     \
      GTEST_SKIP() << "not a Windows condition";      \
  } while (0)

// Runs with ProgramRun::hide_dev_fd need root (CI has it); Windows makes
// none. Without root a POSIX test that makes one is skipped before it
// checks anything, so that what is reported as skipped never ran in part.
#define SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN()                                  \
  do {                                                                     \
    if (!kWindows && !can_hide_dev_fd())                                   \
      GTEST_SKIP() << "needs root, for a mount namespace without /dev/fd"; \
  } while (0)

const char kUsage[] =
    "Usage command as listed below:\n"
    "tolvex --help\n"
    "tolvex -c <config-file-path>\n";
const char kTemplate[] =
    "triplet: x64-windows\npackages:\n  []\noutputDir: D:/export\n";
const char kNoPackages[] = "No packages specified in config file.\n";
const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";
const char kReadmeConfig[] =
    "triplet: x64-windows\n"
    "outputDir: D:/export\n"
    "packages:\n"
    "  - zlib\n"
    "  - fmt\n";
// What kReadmeConfig gives outside a manifest project: the output, and
// the arguments the stand-in gets.
const char kReadmeExport[] =
    "Exporting packages: vcpkg export --zip --output-dir=D:/export "
    "zlib:x64-windows fmt:x64-windows \n"
    "stand-in vcpkg: 5 arguments\n";
const Strings kReadmeArguments = {"export", "--zip", "--output-dir=D:/export",
                                  "zlib:x64-windows", "fmt:x64-windows"};

// The warning that kReadmeConfig, made for Windows, gets elsewhere, read
// from `file`; "" on Windows.
std::string readme_warning(const std::string& file = "config.yaml");

// The warning for a file without a packages key, read from `file`.
std::string no_packages_key_warning(const std::string& file = "config.yaml");

// Arguments as the stand-in records them, each followed by a NUL byte.
inline Strings recorded_arguments(const std::string& recorded) {
  Strings arguments;
  for (size_t start = 0; start < recorded.size();) {
    size_t end = recorded.find('\0', start);
    arguments.push_back(recorded.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Whether `path` is a symbolic link (on Windows, any reparse point).
bool is_link(const fs::path& path);

// "" or why the link could not be made.
std::string make_symlink(const fs::path& target, const fs::path& link);

// The process id a waiting stand-in wrote to `path`, or 0 if none came
// within ten seconds.
long wait_for_pid(const std::string& path);

// One run of tolvex from a table: its arguments, the configuration file
// they name after -c (written there first; none with std::nullopt), and
// the whole of what comes out.
struct TableRun {
  const char* name;
  std::optional<std::string> config;
  std::string out;
  std::string err;
  int status;
  std::vector<Strings> runs;  // of vcpkg, in order
  Strings arguments = {"-c", "config.yaml"};
  std::string environment = "";  // one more variable, such as STAND_IN_EXIT=1
};

class Tolvex : public testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_root("tolvex-e2e-");
    work_ = root_ / "work";
    fs::create_directory(work_);
    record_ = root_ / "vcpkg.args";
    runs_ = root_ / "vcpkg.runs";
    path_ = std::string(STAND_IN_DIR) + (kWindows ? "" : ":/usr/bin:/bin");
  }

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add,
                    ignored);
    fs::remove_all(root_, ignored);
  }

  ProgramRun run_of(const Strings& arguments) const {
    ProgramRun run;
    run.argv = {TOLVEX_BINARY};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = {"PATH=" + path_, "STAND_IN_RECORD=" + record_.string(),
                       "STAND_IN_RUNS=" + runs_.string()};
    run.environment.insert(run.environment.end(), extra_environment_.begin(),
                           extra_environment_.end());
    run.directory = work_.string();
    return run;
  }

  ProgramResult tolvex(const Strings& arguments) const {
    return run_program(run_of(arguments));
  }

  ProgramResult export_with(const std::string& config) const {
    write_file(work_ / "config.yaml", config);
    return tolvex({"-c", "config.yaml"});
  }

  // The arguments the stand-in got in its last run, or nothing if it
  // never ran.
  std::optional<Strings> vcpkg_arguments() const {
    if (!fs::exists(record_))
      return std::nullopt;
    return recorded_arguments(read_file(record_));
  }

  // The arguments of every run of the stand-in, in order, since the test
  // began (or since runs_ was removed).
  std::vector<Strings> vcpkg_runs() const {
    std::vector<Strings> runs;
    if (!fs::exists(runs_))
      return runs;
    std::string recorded = read_file(runs_);
    for (size_t start = 0; start < recorded.size();) {
      size_t end = recorded.find('\n', start);
      runs.push_back(recorded_arguments(recorded.substr(start, end - start)));
      start = end + 1;
    }
    return runs;
  }

  // Each run of the table, from a work directory that keeps what the
  // runs before it left; nothing else of vcpkg's runs is counted.
  template <size_t count>
  void expect_runs(const TableRun (&cases)[count]) {
    for (const TableRun& c : cases)
      expect_run(c);
  }
  void expect_run(const TableRun& c);

  Strings work_entries() const {
    Strings names;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path root_, work_, record_, runs_;
  std::string path_;
  Strings extra_environment_;
};

// A team's file for every runner of a CI matrix, kept as ci/deps.yaml,
// beside the team's own ports and triplets.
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
    Tolvex::SetUp();
    fs::create_directories(work_ / "ci" / "ports");
    fs::create_directories(work_ / "ci" / "triplets");
  }

  // A folder of the work directory as tolvex passes it on: absolute.
  std::string absolute(const std::string& relative) const {
    return (work_ / fs::u8path(relative)).lexically_normal().u8string();
  }
};

// A configuration, the arguments vcpkg must get from it and tolvex's
// announcement of them.
struct ExportCase {
  std::string config;
  Strings arguments;
  std::string announcement;
};

// 8,000 packages, too many for one command line (on POSIX, under the
// stack limit of export_run); entry 4322 is `odd_package` if one is given.
ExportCase long_export(const std::string& odd_package = "");

// The name of the folder of this user's own that tolvex makes for its
// response files in the temporary directory: "tolvex-UID" on POSIX,
// "tolvex-SID" on Windows.
std::string own_temp_folder_name();

class LongPackageList : public Tolvex {
 protected:
  // The temporary directory is tmpdir_; the response files are in
  // temp_, the folder of this user's own in it, made here as tolvex makes
  // it (tests of its making remove it first).
  void SetUp() override {
    Tolvex::SetUp();
    tmpdir_ = root_ / "tmp";
    fs::create_directory(tmpdir_);
    temp_ = tmpdir_ / own_temp_folder_name();
    fs::create_directory(temp_);
    fs::permissions(temp_, fs::perms::owner_all, fs::perm_options::replace);
    response_record_ = root_ / "response.txt";
  }

  // A run of tolvex on `config` with this test's own temporary directory
  // and a stack limit under which the arguments may take 128 KiB.
  ProgramRun export_run(const ExportCase& config) const {
    write_file(work_ / "config.yaml", config.config);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.stack_limit = 512 * 1024;
    for (const char* name : {"TMPDIR=", "TMP=", "TEMP="})
      run.environment.push_back(name + tmpdir_.string());
    return run;
  }

  // That run, with the stand-in recording the response file it got.
  ProgramResult export_and_record(const ExportCase& config) const {
    ProgramRun run = export_run(config);
    run.environment.push_back("STAND_IN_RESPONSE=" +
                              response_record_.string());
    return run_program(run);
  }

  // Whether a response file appears in the temporary directory within
  // five seconds.
  bool response_file_appears() const;

  fs::path tmpdir_, temp_, response_record_;
};

// The POSIX surroundings a run is started in: standard streams, limits,
// signal dispositions, the environment (surroundings_test.cc and its
// neighbours).
#ifndef _WIN32
class Surroundings : public LongPackageList {
 protected:
  // The response file vcpkg was given (its "@" dropped), or nothing when
  // it got its packages on the command line.
  std::optional<std::string> response_file_argument() const {
    if (!fs::exists(response_record_))
      return std::nullopt;
    std::string record = read_file(response_record_);
    return record.substr(0, record.find('\n'));
  }

  // An export of `count` packages into `output_dir`, and its arguments.
  static ExportCase export_of(int count, const std::string& output_dir) {
    ExportCase result;
    result.config = "triplet: x64-linux\noutputDir: '" + output_dir +
                    "'\npackages:\n";
    result.arguments = {"export", "--zip", "--output-dir=" + output_dir};
    for (int i = 0; i < count; ++i) {
      std::string name = "package-" + std::to_string(100000 + i);
      result.config += "  - " + name + "\n";
      result.arguments.push_back(name + ":x64-linux");
    }
    return result;
  }
};
#endif  // !_WIN32

// For a message with a random name or a figure of the system in it.
inline bool starts_and_ends(const std::string& text, const std::string& start,
                            const std::string& end) {
  return text.size() >= start.size() + end.size() &&
         text.compare(0, start.size(), start) == 0 &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

#endif  // TOLVEX_TESTS_E2E_TOLVEX_FIXTURE_H_
