// The signal dispositions tolvex finds at start (as nohup, a shell's
// background job or Node leave them) reach vcpkg as found, and never
// change how the run ends.

#include <signal.h>

#include <fstream>

#include "tolvex_fixture.h"

namespace {

#ifndef _WIN32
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
