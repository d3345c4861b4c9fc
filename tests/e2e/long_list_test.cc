// Package lists too long for a command line.

#include "tolvex_fixture.h"

namespace {

TEST_F(LongPackageList, GoesThroughAPrivateResponseFile) {
  LongExport config = long_export();
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.out, config.announcement + "stand-in vcpkg: 4 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), config.arguments);

  std::istringstream response(read_file(response_record_));
  std::string path, mode;
  std::getline(response, path);
  std::getline(response, mode);
#ifdef _WIN32
  EXPECT_EQ(fs::path(path).parent_path(), temp_);
#else
  // An open descriptor whose file has no name left to leave behind.
  EXPECT_EQ(path.rfind("/dev/fd/", 0), 0u) << path;
  EXPECT_EQ(mode, "600");
#endif
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

// On POSIX the file passed as /dev/fd/N has no name left by the time
// vcpkg runs; where /dev/fd cannot reopen it, vcpkg gets its name and
// tolvex, staying as vcpkg's parent, removes it afterwards.
TEST_F(LongPackageList, RemovesTheResponseFileHoweverVcpkgEnds) {
  LongExport config = long_export();
  for (bool by_name : {false, true}) {
    if (by_name && kWindows)
      continue;  // there it is always passed by name
    for (const char* environment :
         {"STAND_IN_EXIT=2", "STAND_IN_SIGNAL=15", "STAND_IN_INTERRUPT=1"}) {
      SCOPED_TRACE(std::string(environment) + (by_name ? ", by name" : ""));
      if (kWindows && std::string(environment) != "STAND_IN_EXIT=2")
        continue;
      extra_environment_ = {environment};
      ProgramRun run = long_run(config);
      run.environment.push_back("STAND_IN_RESPONSE=" +
                                response_record_.string());
      run.hide_dev_fd = by_name;
      ProgramResult result = run_program(run);
      if (result.exit_status == kNoNamespace)
        GTEST_SKIP() << "needs root, for a mount namespace without /proc";
      EXPECT_TRUE(result.exit_status > 0 || result.signal != 0);
      EXPECT_TRUE(fs::exists(response_record_));
      if (by_name) {
        EXPECT_EQ(read_file(response_record_).rfind(temp_.string(), 0), 0u)
            << read_file(response_record_);
      }
      EXPECT_TRUE(fs::is_empty(temp_));
      fs::remove(response_record_);
    }
  }
}

TEST_F(LongPackageList, RefusesBeforeTheAnnouncement) {
  LongExport config = long_export("two\nlines");
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:4325:5: packages entry 4322 holds a control "
            "character: \"two\\x0alines\"" + std::string(kBackslashHint) +
                "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());

  // A response file that cannot be made refuses the run, too.
  temp_ = root_ / "no such directory";
  result = export_long(long_export());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tolvex: cannot write a response file: " +
                                 (temp_ / "tolvex-").string(),
                             0),
            0u)
      << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
}

// Killed outright (taskkill /F, a CI timeout that ends only the top
// process), tolvex takes vcpkg with it. POSIX has its own test below.
TEST_F(LongPackageList, AKilledTolvexTakesVcpkgWithIt) {
  if (!kWindows)
    GTEST_SKIP() << "on POSIX tolvex is vcpkg; see Signals";
  LongExport config = long_export();
  ProgramRun run = long_run(config);
  run.environment.push_back("STAND_IN_WAIT=" + (root_ / "wait").string());
  run.output = Output::kDiscarded;
  StartedProgram started = start_program(run);
  long vcpkg = wait_for_pid((root_ / "wait").string() + ".pid");
  ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
  kill_program(started);
  finish_program(&started);
  EXPECT_TRUE(process_ends_within(vcpkg, 5000)) << "vcpkg is still running";

  // Its response file could not be removed by it; the next run that
  // writes one removes it, and its own.
  EXPECT_FALSE(fs::is_empty(temp_));
  ProgramResult result = export_long(config);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(fs::is_empty(temp_));
}

}  // namespace
