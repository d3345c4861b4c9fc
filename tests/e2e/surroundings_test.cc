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
#endif  // !_WIN32

}  // namespace
