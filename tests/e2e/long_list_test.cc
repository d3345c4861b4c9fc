// Package lists too long for a command line.

#include "tolvex_fixture.h"

namespace {

TEST_F(LongPackageList, GoesThroughAPrivateResponseFile) {
  ExportCase config = long_export();
  ProgramResult result = export_and_record(config);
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

class ResponseFile : public LongPackageList {
 protected:
  // Exports the long list once for each way the stand-in can end, the
  // response file passed by name if `by_name`, and checks that the file
  // is gone each time.
  void expect_removed_however_vcpkg_ends(bool by_name) {
    ExportCase config = long_export();
    const struct {
      const char* environment;
      int exit_status;  // -1 when it ends by a signal
      int signal;
    } endings[] = {{"STAND_IN_EXIT=2", 2, 0},
                   {"STAND_IN_SIGNAL=15", -1, 15},
                   {"STAND_IN_INTERRUPT=1", -1, 2}};
    for (const auto& ending : endings) {
      if (kWindows && ending.signal != 0)
        continue;  // signals are POSIX's
      SCOPED_TRACE(ending.environment);
      extra_environment_ = {ending.environment};
      ProgramRun run = export_run(config);
      run.environment.push_back("STAND_IN_RESPONSE=" +
                                response_record_.string());
      run.hide_dev_fd = by_name;
      ProgramResult result = run_program(run);
      EXPECT_EQ(result.exit_status, ending.exit_status);
      EXPECT_EQ(result.signal, ending.signal);
      EXPECT_TRUE(fs::exists(response_record_));
      if (by_name) {
        EXPECT_EQ(read_file(response_record_).rfind(temp_.string(), 0), 0u)
            << read_file(response_record_);
      }
      EXPECT_TRUE(fs::is_empty(temp_));
      fs::remove(response_record_);
    }
  }
};

// On POSIX the file passed as /dev/fd/N has no name left by the time
// vcpkg runs; on Windows tolvex removes it when vcpkg ends.
TEST_F(ResponseFile, IsRemovedHoweverVcpkgEnds) {
  expect_removed_however_vcpkg_ends(false);
}

// Where /dev/fd cannot reopen the file, vcpkg gets its name and tolvex,
// staying as vcpkg's parent, removes it afterwards.
TEST_F(ResponseFile, PassedByNameIsRemovedHoweverVcpkgEnds) {
  SKIP_ON_WINDOWS();
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  expect_removed_however_vcpkg_ends(true);
}

TEST_F(LongPackageList, OnlyThePackagesGoToTheResponseFile) {
  ExportCase config = long_export();
  Strings arguments = {"export", "--7zip", "--output-dir=out dir",
                       "--output=nightly"};
  for (const char* triplet : {"x64-linux", "x64-windows"}) {
    for (size_t i = 3; i < config.arguments.size(); ++i) {
      const std::string& package = config.arguments[i];
      arguments.push_back(package.substr(0, package.find(':') + 1) + triplet);
    }
  }
  config.config.replace(0, config.config.find('\n'),
                        "triplet: [x64-linux, x64-windows]");
  config.config += "format: 7zip\narchiveName: nightly\n";
  std::string announcement = "Exporting packages: vcpkg";
  for (const std::string& argument : arguments)
    announcement += " " + argument;

  ProgramResult result = export_and_record(config);
  EXPECT_EQ(result.out, announcement + " \nstand-in vcpkg: 5 arguments\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(vcpkg_arguments(), arguments);
  EXPECT_TRUE(fs::exists(response_record_));
}

// vcpkg trims the lines of a response file, as the stand-in does; a name
// with a blank at its end would reach it changed in a long list only. It
// is refused in both, with the same line.
TEST_F(LongPackageList, ABlankAroundANameIsRefusedInALongListToo) {
  const std::string refusal =
      "tolvex: config.yaml:4325:5: packages entry 4322 ends with a blank: "
      "\"zlib \"; remove it\n";
  ProgramResult result = export_and_record(long_export("zlib "));
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, refusal);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());

  write_file(work_ / "config.yaml", "packages: ['zlib ']\n");
  result = tolvex({"-c", "config.yaml"});
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:1:12: packages entry 1 ends with a blank: "
            "\"zlib \"; remove it\n");
}

TEST_F(LongPackageList, RefusesBeforeTheAnnouncement) {
  ExportCase config = long_export("two\nlines");
  ProgramResult result = export_and_record(config);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: config.yaml:4325:5: packages entry 4322 holds a control "
            "character: \"two\\x0alines\"" + std::string(kBackslashHint) +
                "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());

  // A response file that cannot be made refuses the run, too.
  tmpdir_ = root_ / "no such directory";
  result = export_and_record(long_export());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tolvex: cannot write a response file: " +
                                 (tmpdir_ / "tolvex-").string(),
                             0),
            0u)
      << result.err;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
}

}  // namespace
