// Whether the packages go to vcpkg on the command line or in a response
// file is decided by the kernel's own count of a command line, with the
// environment the run was given.

#include <string>

#include "tolvex_fixture.h"

namespace {

#ifndef _WIN32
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
#endif  // !_WIN32

}  // namespace
