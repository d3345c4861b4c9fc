// What surrounds tolvex (its standard streams, resource limits, signal
// dispositions, environment) must not change the command vcpkg gets, nor
// leave files behind: each test sets up one such surrounding, as a shell,
// nohup, Node or a CI runner leaves it.

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tolvex_fixture.h"

namespace {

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

// For a message with a random name or a figure of the system in it.
bool starts_and_ends(const std::string& text, const std::string& start,
                     const std::string& end) {
  return text.size() >= start.size() + end.size() &&
         text.compare(0, start.size(), start) == 0 &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// With a standard stream closed, the next descriptor opened takes its
// number: the response file must not be that stream.
TEST_F(Surroundings, AClosedStandardStreamNeverBecomesTheResponseFile) {
  ExportCase config = long_export();
  ProgramRun run = export_run(config);
  run.environment.push_back("STAND_IN_RESPONSE=" + response_record_.string());
  run.stdin_closed = true;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(vcpkg_arguments(), config.arguments);
  std::optional<std::string> argument = response_file_argument();
  ASSERT_TRUE(argument);
  EXPECT_EQ(argument->rfind("/dev/fd/", 0), 0u) << *argument;
  EXPECT_GE(std::stoi(argument->substr(8)), 3) << *argument;

  // A diagnostic would go into the packages.
  fs::remove(record_);
  run.stdin_closed = false;
  run.stderr_closed = true;
  result = run_program(run);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, config.announcement + "stand-in vcpkg: 4 arguments\n");
  EXPECT_EQ(vcpkg_arguments(), config.arguments);
  argument = response_file_argument();
  ASSERT_TRUE(argument);
  EXPECT_GE(std::stoi(argument->substr(8)), 3) << *argument;

  // No standard output: a write error, whether the announcement is long
  // or short, and nothing run.
  run.stderr_closed = false;
  run.output = Output::kClosed;
  for (const char* kind : {"long", "short"}) {
    SCOPED_TRACE(std::string(kind) + " list, no standard output");
    fs::remove(record_);
    if (std::string(kind) == "short")
      write_file(work_ / "config.yaml", kReadmeConfig);
    result = run_program(run);
    EXPECT_EQ(result.err, (std::string(kind) == "short" ? readme_warning()
                                                         : std::string()) +
                              "tolvex: write error: Bad file descriptor\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(vcpkg_arguments());
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

// Under "ulimit -n 3" with standard input closed, a file opened gets
// descriptor 0 and no number above the standard streams is left to move
// it to: the limit is the reason given, for the file read (the
// configuration) as for the one written (the template).
TEST_F(Surroundings, AnOpenFilesLimitThatLeavesNoRoomIsSaidAsSuch) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' start-up spins without descriptors of "
                  "its own";
#endif
  write_file(work_ / "config.yaml", kReadmeConfig);
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.stdin_closed = true;
  run.open_files_limit = 3;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: config.yaml: cannot read the file: Too many open "
            "files\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());

  fs::remove(work_ / "config.yaml");
  run = run_of({});
  run.stdin_closed = true;
  run.open_files_limit = 3;
  result = run_program(run);
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err,
            "tolvex: cannot write export-config.yaml: Too many open files\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(work_entries().empty()) << "a template was left";
}

// Under "umask 777" the response file is still made 0600, and vcpkg, run
// by the same user without root's leave to read any file, reads it:
// passed as /dev/fd/N or by name, for the install as for the export.
TEST_F(Surroundings, AResponseFileIsReadableWhateverTheUmask) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  for (bool by_name : {false, true}) {
    for (bool install : {false, true}) {
      SCOPED_TRACE(std::string(install ? "install and export" : "export") +
                   (by_name ? ", by name" : ", as /dev/fd/N"));
      ExportCase config = long_export();
      if (install)
        config.config += "install: true\n";
      // Made here, so that the stand-in, bound by their modes, may write
      // them again in a second run.
      for (const fs::path& record : {record_, runs_, response_record_})
        write_file(record, "");
      ProgramRun run = export_run(config);
      run.environment.push_back("STAND_IN_RESPONSE=" +
                                response_record_.string());
      run.umask = 0777;
      run.modes_bind_root = true;
      run.hide_dev_fd = by_name;
      run.output = Output::kDiscarded;
      ProgramResult result = run_program(run);
      EXPECT_EQ(result.exit_status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(vcpkg_arguments(), config.arguments);
      EXPECT_EQ(vcpkg_runs().size(), install ? 2u : 1u);
      std::string record = read_file(response_record_);
      EXPECT_EQ(record.substr(record.find('\n') + 1), "600\n") << record;
      EXPECT_TRUE(fs::is_empty(temp_));
    }
  }
}

// Under "ulimit -f" a write past the limit raises SIGXFSZ, which would
// end tolvex with a file cut short: it must be a write error instead,
// reported in one line, with nothing left behind.
TEST_F(Surroundings, AFileSizeLimitIsAWriteError) {
  ProgramRun run = run_of({});
  run.file_size_limit = 10;
  run.file_size_signal = true;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err,
            "tolvex: cannot write export-config.yaml: File too large\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(work_entries().empty()) << "a template was left";

  // The response file.
  run = export_run(long_export());
  run.file_size_limit = 64 * 1024;
  run.file_size_signal = true;
  result = run_program(run);
  EXPECT_EQ(result.out, "");
  const std::string start =
      "tolvex: cannot write a response file: " + (temp_ / "tolvex-").string();
  const std::string end = ": File too large\n";
  EXPECT_TRUE(starts_and_ends(result.err, start, end)) << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(fs::is_empty(temp_)) << "a response file was left";
  EXPECT_FALSE(vcpkg_arguments());

  // The announcement, into a file.
  write_file(work_ / "config.yaml", kReadmeConfig);
  run = run_of({"-c", "config.yaml"});
  run.output = Output::kFile;
  run.output_file = (root_ / "out.txt").string();
  run.file_size_limit = 20;
  run.file_size_signal = true;
  result = run_program(run);
  EXPECT_EQ(result.err,
            readme_warning() + "tolvex: write error: File too large\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read_file(root_ / "out.txt"), "Exporting packages: ");
  EXPECT_FALSE(vcpkg_arguments());
}

// A slow reader of a non-blocking pipe takes the announcement piece by
// piece; none of it may be lost, and the export still runs.
TEST_F(Surroundings, ANonBlockingOutputGetsTheWholeAnnouncement) {
  ExportCase config = long_export();
  ProgramRun run = export_run(config);
  run.output = Output::kNonBlocking;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, config.announcement + "stand-in vcpkg: 4 arguments\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), config.arguments);
}

// "ulimit -s 64", under which ls runs: tolvex reads its configuration and
// runs vcpkg with no large buffer on its stack.
TEST_F(Surroundings, ASmallStackLimitStillRuns) {
  write_file(work_ / "config.yaml", kReadmeConfig);
  write_file(work_ / "empty.yaml", "");
  const struct {
    Strings arguments;
    std::string out, err;
  } runs[] = {
      {{"-c", "config.yaml"},
       "Exporting packages: vcpkg export --zip --output-dir=D:/export "
       "zlib:x64-windows fmt:x64-windows \nstand-in vcpkg: 5 arguments\n",
       readme_warning()},
      {{"-c", "empty.yaml"}, kNoPackages, no_packages_key_warning("empty.yaml")},
      {{"--version"}, "tolvex " TOLVEX_VERSION "\n", ""},
  };
  for (const auto& c : runs) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    ProgramRun run = run_of(c.arguments);
    run.stack_limit = 64 * 1024;
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, 0);
  }
}

// The library nests a level of its own, on the stack, for each level of
// brackets; under a small stack a file nested deeply is refused as one
// nested past the library's limit is, never with a crash. A file nested
// within the limit reads under the stack the tests force response files
// with.
TEST_F(Surroundings, DeepNestingUnderASmallStackIsRefused) {
  SKIP_ON_WINDOWS();
  const std::string deep = "notes: " + std::string(450, '[') +
                           std::string(450, ']') + "\npackages: [zlib]\n";
  write_file(work_ / "config.yaml", deep);
  for (long stack : {64L << 10, 128L << 10}) {
    SCOPED_TRACE(stack);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.stack_limit = stack;
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find("tolvex: config.yaml:1:"), 0u) << result.err;
    EXPECT_NE(result.err.find(": values are nested too deeply\n"),
              std::string::npos);
    EXPECT_EQ(result.exit_status, 1);
  }
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.stack_limit = 256 << 10;
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
}

// The size of `strings` on a command line as Linux counts it: each with
// its NUL and a pointer.
size_t counted(const Strings& strings) {
  size_t size = 0;
  for (const std::string& s : strings)
    size += s.size() + 1 + sizeof(char*);
  return size;
}

// Environment variables "PADn=xxx" that take `size` bytes as counted
// above, none of them near the limit for one string.
Strings padding(size_t size) {
  Strings variables;
  size_t count = size / 60000 + 1;
  for (size_t i = 0; i < count; ++i) {
    size_t share = i + 1 < count ? size / count : size - i * (size / count);
    std::string name = "PAD" + std::to_string(i) + "=";
    variables.push_back(name + std::string(share - counted({name}), 'x'));
  }
  return variables;
}

// The bytes a run of the stand-in with `argv` and `environment` takes of
// the kernel's room: the stand-in's path, with its NUL, and the strings.
size_t command_line_bytes(const Strings& argv, const Strings& environment) {
  return std::string(STAND_IN_DIR).size() + std::string("/vcpkg").size() +
         1 + counted(argv) + counted(environment);
}

// Whether to pass the packages on the command line or in a response file
// is decided by what the kernel takes, not by a rough share of it: a large
// environment must not force a response file on a two-package export,
// even one that leaves only a few bytes of the room free.
TEST_F(Surroundings, ALargeEnvironmentLeavesAShortListOnTheCommandLine) {
  const size_t kRoom = 2 * 1024 * 1024;  // a quarter of an 8 MiB stack
  const Strings arguments = {"export", "--zip", "--output-dir=D:/export",
                             "zlib:x64-windows", "fmt:x64-windows"};
  Strings vcpkg_argv = {"vcpkg"};
  vcpkg_argv.insert(vcpkg_argv.end(), arguments.begin(), arguments.end());
  write_file(work_ / "config.yaml", kReadmeConfig);
  for (size_t free_bytes : {size_t(512 * 1024), size_t(5000), size_t(0)}) {
    SCOPED_TRACE("bytes left free: " + std::to_string(free_bytes));
    fs::remove(record_);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.stack_limit = 4 * kRoom;
    // A response file could not be made there.
    run.environment.push_back("TMPDIR=" +
                              (root_ / "no such directory").string());
    run.environment.push_back("STAND_IN_RESPONSE=" +
                              response_record_.string());
    Strings pad = padding(kRoom - free_bytes -
                          command_line_bytes(vcpkg_argv, run.environment));
    run.environment.insert(run.environment.end(), pad.begin(), pad.end());
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.err, readme_warning());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(vcpkg_arguments(), arguments);
    EXPECT_FALSE(response_file_argument()) << "a response file was used";
  }
}

// Around the kernel's own limit, vcpkg's path counted as found: each run
// succeeds, on the command line while it fits to the last byte and
// through a response file from the first byte over.
TEST_F(Surroundings, ChoosesTheResponseFileByTheKernelsOwnCount) {
  const size_t kRoom = 256 * 1024;  // a quarter of a 1 MiB stack limit
  const long kSpare[] = {-6000, -1, 0, 1, 5000, 20 * 1024};
  ExportCase config = export_of(1000, "out");
  write_file(work_ / "config.yaml", config.config);
  Strings vcpkg_argv = {"vcpkg"};
  vcpkg_argv.insert(vcpkg_argv.end(), config.arguments.begin(),
                    config.arguments.end());
  for (long spare : kSpare) {
    SCOPED_TRACE("room to spare: " + std::to_string(spare));
    fs::remove(record_);
    fs::remove(response_record_);
    ProgramRun run = run_of({"-c", "config.yaml"});
    run.stack_limit = 4 * kRoom;
    run.environment.push_back("TMPDIR=" + tmpdir_.string());
    run.environment.push_back("STAND_IN_RESPONSE=" +
                              response_record_.string());
    Strings pad = padding(kRoom - spare -
                          command_line_bytes(vcpkg_argv, run.environment));
    run.environment.insert(run.environment.end(), pad.begin(), pad.end());
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(vcpkg_arguments(), config.arguments);
    EXPECT_EQ(response_file_argument().has_value(), spare < 0);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

// One argument over what the kernel takes in one string (128 KiB), or
// options and an environment too large even with the packages in a
// response file, cannot run at all: refused before the announcement,
// where the exec would fail after it.
TEST_F(Surroundings, RefusesACommandNoCommandLineCanCarry) {
  const size_t kLongest = 128 * 1024 - 1;
  const std::string kOption = "--output-dir=";
  for (size_t size : {kLongest, kLongest + 1, size_t(140013)}) {
    SCOPED_TRACE("an argument of " + std::to_string(size) + " bytes");
    fs::remove(record_);
    ExportCase config = export_of(2, std::string(size - kOption.size(), 'd'));
    ProgramResult result = export_with(config.config);
    if (size <= kLongest) {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(vcpkg_arguments(), config.arguments);
      continue;
    }
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tolvex: cannot pass argument 3 to vcpkg: it holds " +
                              std::to_string(size) +
                              " bytes, and no command line takes more than "
                              "131071 in one argument\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(vcpkg_arguments());
  }

  // A package that long goes in the response file, where any length
  // does.
  fs::remove(record_);
  const std::string kLongPackage(140000, 'p');
  ProgramRun run = export_run(
      {"triplet: t\npackages: [zlib, " + kLongPackage + "]\n", {}, ""});
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(),
            (Strings{"export", "--zip", "--output-dir=", "zlib:t",
                     kLongPackage + ":t"}));

  // 128 KiB in all (a 512 KiB stack limit): a 72,000-byte directory and
  // 60,000 bytes of environment leave no room for even "@FILE".
  fs::remove(record_);
  ExportCase config = export_of(2, std::string(72000, 'd'));
  run = export_run(config);
  Strings pad = padding(60000);
  run.environment.insert(run.environment.end(), pad.begin(), pad.end());
  result = run_program(run);
  EXPECT_EQ(result.out, "");
  const std::string start =
      "tolvex: cannot run vcpkg: its path, its options and the environment "
      "take ";
  const std::string end =
      " of the 131072 bytes the system allows for a command line, too many "
      "even with the packages in a response file\n";
  ASSERT_TRUE(starts_and_ends(result.err, start, end)) << result.err;
  // The figure is what was counted, so more than the room.
  EXPECT_GT(std::stoul(result.err.substr(start.size())), 131072u)
      << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
  EXPECT_TRUE(fs::is_empty(temp_));
}

const char kDefaults[] =
    "SIGINT default, SIGQUIT default, SIGPIPE default\n"
    "SIGHUP default, SIGTERM default, SIGXFSZ default, SIGCHLD default\n";
const char kIgnored[] =
    "SIGINT ignored, SIGQUIT ignored, SIGPIPE ignored\n"
    "SIGHUP ignored, SIGTERM ignored, SIGXFSZ ignored, SIGCHLD ignored\n";
// Where tolvex stays to wait for vcpkg it needs SIGCHLD at its default,
// and vcpkg, which waits for its own children, gets it so.
const char kIgnoredButChild[] =
    "SIGINT ignored, SIGQUIT ignored, SIGPIPE ignored\n"
    "SIGHUP ignored, SIGTERM ignored, SIGXFSZ ignored, SIGCHLD default\n";

// tolvex ignores SIGPIPE and SIGXFSZ for its own writes; vcpkg gets every
// signal as tolvex found it, ignored or not, as "env vcpkg" would give it.
// The install, always waited for, is a relayed run; the export after it
// is exec'd again.
TEST_F(Surroundings, VcpkgGetsTheSignalDispositionsFoundAtStart) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  for (bool install : {false, true}) {
    for (bool relayed : {false, true}) {
      for (bool ignored : {false, true}) {
        SCOPED_TRACE(std::string(install ? "install, " : "") +
                     (relayed ? "relayed" : "exec") +
                     (ignored ? ", signals ignored" : ", default actions"));
        ExportCase config = long_export();
        if (install)
          config.config += "install: true\n";
        ProgramRun run = export_run(config);
        run.environment.push_back("STAND_IN_SIGNALS=1");
        run.hide_dev_fd = relayed;
        if (ignored)
          run.ignored_signals = {SIGINT,  SIGQUIT, SIGPIPE, SIGHUP,
                                 SIGTERM, SIGXFSZ, SIGCHLD};
        ProgramResult result = run_program(run);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        std::string expected =
            !ignored ? kDefaults : relayed ? kIgnoredButChild : kIgnored;
        EXPECT_NE(result.out.find("stand-in vcpkg: 4 arguments\n" + expected),
                  std::string::npos)
            << result.out.substr(result.out.size() - 200);
        if (install) {
          EXPECT_NE(result.out.find("stand-in vcpkg: 3 arguments\n" +
                                    std::string(ignored ? kIgnoredButChild
                                                        : kDefaults)),
                    std::string::npos)
              << result.out.substr(0, 200);
        }
      }
    }
  }
}

// Where tolvex stays vcpkg's parent (no usable /dev/fd), a caller that
// ignores SIGCHLD must not make vcpkg's end unknown (its status would be
// lost, and taken for 0).
TEST_F(Surroundings, VcpkgsEndIsPassedOnWhenTheCallerIgnoresSigchld) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  struct {
    const char* environment;
    int exit_status, signal;
    const char* err;
  } const cases[] = {
      {"STAND_IN_EXIT=3", 3, 0, ""},
      {"STAND_IN_SIGNAL=15", -1, SIGTERM,
       "tolvex: vcpkg was ended by signal 15 (Terminated)\n"},
      // The install is always waited for, /dev/fd or not.
      {"STAND_IN_EXIT_INSTALL=3", 3, 0,
       "tolvex: vcpkg install failed (status 3); nothing was exported\n"},
      {"STAND_IN_SIGNAL_INSTALL=15", -1, SIGTERM,
       "tolvex: vcpkg install failed (signal 15, Terminated); nothing was "
       "exported\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    ExportCase config = long_export();
    if (std::string(c.environment).find("INSTALL") != std::string::npos)
      config.config += "install: true\n";
    ProgramRun run = export_run(config);
    run.output = Output::kDiscarded;
    run.hide_dev_fd = true;
    run.ignored_signals = {SIGCHLD};
    run.environment.push_back(c.environment);
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

// vcpkg's core dump is what the user needs; tolvex, ending by the same
// signal after it, must not write its own over it.
TEST_F(Surroundings, VcpkgsCoreDumpIsNotReplacedByTolvexs) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  // Where the system writes cores: a file "core" in the working directory
  // is what can be looked at here.
  std::string core_pattern;
  std::getline(std::ifstream("/proc/sys/kernel/core_pattern"), core_pattern);
  for (bool install : {false, true}) {
    for (bool relayed : {false, true}) {
      SCOPED_TRACE(std::string(install ? "install, " : "") +
                   (relayed ? "relayed" : "exec"));
      fs::remove(work_ / "core");
      ExportCase config = long_export();
      if (install)
        config.config += "install: true\n";
      ProgramRun run = export_run(config);
      run.output = Output::kDiscarded;
      run.hide_dev_fd = relayed;
      run.core_dumps = true;
      run.environment.push_back(install ? "STAND_IN_SIGNAL_INSTALL=11"
                                        : "STAND_IN_SIGNAL=11");
      ProgramResult result = run_program(run);
      EXPECT_EQ(result.signal, SIGSEGV);
      EXPECT_TRUE(fs::is_empty(temp_));
#ifndef __SANITIZE_ADDRESS__  // which turns core dumps off in vcpkg too
      // Exec'd, the core is vcpkg's own; waited for, only vcpkg made one.
      EXPECT_EQ(result.core_dumped, !relayed && !install);
      if (core_pattern == "core") {
        EXPECT_TRUE(fs::exists(work_ / "core"));
      }
#endif
      if (install) {
        EXPECT_EQ(result.err,
                  "tolvex: vcpkg install failed (signal 11, Segmentation "
                  "fault); nothing was exported\n");
      } else if (relayed) {
        EXPECT_EQ(result.err,
                  "tolvex: vcpkg was ended by signal 11 (Segmentation "
                  "fault)\n");
      }
    }
  }
}

// A stop signal the caller ignores (nohup: SIGHUP; "cmd &" in sh: SIGINT
// and SIGQUIT) is no request to stop: arriving while the named response
// file exists and the long announcement waits for a reader, it must not
// end the run.
TEST_F(Surroundings, AStopSignalIgnoredAtStartDoesNotStopTheRun) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  ExportCase config = long_export();
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    fs::remove(record_);
    ProgramRun run = export_run(config);
    run.hide_dev_fd = true;
    run.ignored_signals = {signal_number};
    StartedProgram started = start_program(run);
    bool file_was_made = response_file_appears();
    kill(static_cast<pid_t>(started.id), signal_number);
    ProgramResult result = finish_program(&started);
    EXPECT_TRUE(file_was_made);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(vcpkg_arguments(), config.arguments);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}
#endif  // !_WIN32

}  // namespace
