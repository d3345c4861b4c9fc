// A stopped tolvex stops its export: the stand-in waits for a signal,
// notes each one it gets and ends by it.

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tolvex_fixture.h"

namespace {

#ifndef _WIN32
class Signals : public LongPackageList {
 protected:
  struct Outcome {
    ProgramResult result;
    std::string received;  // the signals the stand-in noted, one a line
    bool vcpkg_alive = false;
    bool temp_empty_while_running = false;
  };

  enum class Sender {
    kTolvexAlone,  // kill PID: a supervisor, a CI timeout
    kWholeGroup,   // kill -PGID
    kTerminalKey,  // Ctrl-C or Ctrl-\ typed on its terminal
  };

  // Starts an export of `config`, and once vcpkg waits (the stand-in's
  // setting `waiting` says in which run) sends `signal` as `sender` does.
  Outcome interrupt(const ExportCase& config, int signal_number,
                    Sender sender, bool hide_dev_fd = false,
                    const char* waiting = "STAND_IN_WAIT") {
    const fs::path wait = root_ / "wait";
    for (const char* suffix : {".pid", ".signals"})
      fs::remove(wait.string() + suffix);
    ProgramRun run = export_run(config);
    run.hide_dev_fd = hide_dev_fd;
    run.terminal = sender == Sender::kTerminalKey;
    // A pipe nobody reads yet would stall the long announcement.
    run.output = Output::kDiscarded;
    run.environment.push_back(std::string(waiting) + "=" + wait.string());
    StartedProgram started = start_program(run);

    Outcome outcome;
    long vcpkg = wait_for_pid(wait.string() + ".pid");
    if (vcpkg == 0) {
      outcome.result = finish_program(&started);
      ADD_FAILURE() << "vcpkg never waited: " << outcome.result.exit_status
                    << " " << outcome.result.out.substr(0, 200)
                    << outcome.result.err;
      return outcome;
    }
    outcome.temp_empty_while_running = fs::is_empty(temp_);
    if (signal_number == SIGKILL)
      kill_program(started);
    else if (sender == Sender::kTerminalKey)
      type_on_terminal(started, signal_number == SIGINT ? "\x03" : "\x1c");
    else
      kill(static_cast<pid_t>(sender == Sender::kWholeGroup ? -started.id
                                                            : started.id),
           signal_number);
    outcome.result = finish_program(&started);
    outcome.received = read_file(wait.string() + ".signals");
    outcome.vcpkg_alive = kill(static_cast<pid_t>(vcpkg), 0) == 0;
    if (outcome.vcpkg_alive)
      kill(static_cast<pid_t>(vcpkg), SIGKILL);
    return outcome;
  }

  ExportCase short_export() const {
    ExportCase config;
    config.config = kReadmeConfig;
    return config;
  }
};

const int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

TEST_F(Signals, ReachVcpkgOnceAndEndTolvexTheSameWay) {
  const ExportCase lists[] = {short_export(), long_export()};
  for (const ExportCase& config : lists) {
    for (int signal_number : kStopSignals) {
      for (bool to_group : {false, true}) {
        SCOPED_TRACE(std::string(config.arguments.empty() ? "short" : "long") +
                     " list, signal " + std::to_string(signal_number) +
                     (to_group ? " to the group" : " to tolvex alone"));
        Outcome outcome = interrupt(
            config, signal_number,
            to_group ? Sender::kWholeGroup : Sender::kTolvexAlone);
        EXPECT_EQ(outcome.result.signal, signal_number);
        EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
        EXPECT_EQ(outcome.result.err,
                  config.arguments.empty() ? readme_warning() : "");
        EXPECT_FALSE(outcome.vcpkg_alive);
        EXPECT_TRUE(outcome.temp_empty_while_running);
        EXPECT_TRUE(fs::is_empty(temp_));
      }
    }
  }
}

TEST_F(Signals, KillingTolvexLeavesNothingBehind) {
  Outcome outcome = interrupt(long_export(), SIGKILL, Sender::kTolvexAlone);
  EXPECT_EQ(outcome.result.signal, SIGKILL);
  EXPECT_FALSE(outcome.vcpkg_alive);
  EXPECT_TRUE(fs::is_empty(temp_));
}

// Where /dev/fd cannot reopen the response file, tolvex stays as vcpkg's
// parent to remove it, and passes each signal sent to it on.
TEST_F(Signals, AreRelayedWhereTheResponseFileMustBeRemovedAfterwards) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  for (int signal_number : kStopSignals) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    Outcome outcome =
        interrupt(long_export(), signal_number, Sender::kTolvexAlone, true);
    EXPECT_FALSE(outcome.temp_empty_while_running);
    EXPECT_EQ(outcome.result.signal, signal_number);
    EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
    EXPECT_EQ(outcome.result.err,
              signal_number == SIGINT
                  ? ""
                  : "tolvex: vcpkg was ended by signal " +
                        std::to_string(signal_number) + " (" +
                        strsignal(signal_number) + ")\n");
    EXPECT_FALSE(outcome.vcpkg_alive);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}
// A stop signal that comes after the named response file was made but
// before vcpkg runs (here: while the long announcement waits for a reader)
// is held back, and then ends the run without starting vcpkg, the file
// removed; with an install, neither run starts and neither file is left.
TEST_F(Signals, BeforeVcpkgStartsLeaveNothingBehind) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  for (bool install : {false, true}) {
    SCOPED_TRACE(install ? "install and export" : "export");
    ExportCase config = long_export();
    if (install)
      config.config += "install: true\n";
    ProgramRun run = export_run(config);
    run.hide_dev_fd = true;
    StartedProgram started = start_program(run);
    bool file_was_made = response_file_appears();
    kill(static_cast<pid_t>(started.id), SIGTERM);
    ProgramResult result = finish_program(&started);
    EXPECT_TRUE(file_was_made);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(vcpkg_arguments()) << "vcpkg was started";
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

// Ctrl-C and Ctrl-\ on the terminal reach tolvex and vcpkg alike; tolvex
// must not pass them on a second time.
TEST_F(Signals, FromTheTerminalReachVcpkgOnce) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  for (bool hide_dev_fd : {false, true}) {
    for (int signal_number : {SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(hide_dev_fd ? "relayed" : "exec") +
                   ", signal " + std::to_string(signal_number));
      Outcome outcome = interrupt(long_export(), signal_number,
                                  Sender::kTerminalKey, hide_dev_fd);
      EXPECT_EQ(outcome.result.signal, signal_number);
      EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
      EXPECT_FALSE(outcome.vcpkg_alive);
      EXPECT_TRUE(fs::is_empty(temp_));
    }
  }
}

// While the install runs, tolvex is its parent: a stop signal, sent to
// tolvex or typed on the terminal, reaches the install once, and tolvex
// says so and ends by the same signal, exporting nothing and leaving no
// response file behind.
TEST_F(Signals, DuringTheInstallReachItOnceAndExportNothing) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  ExportCase lists[] = {short_export(), long_export()};
  for (ExportCase& config : lists) {
    config.config += "install: true\n";
    bool is_long = !config.arguments.empty();
    for (bool hide_dev_fd : {false, true}) {
      if (hide_dev_fd && !is_long)
        continue;  // no response file to pass
      for (int signal_number : kStopSignals) {
        for (Sender sender : {Sender::kTolvexAlone, Sender::kTerminalKey}) {
          bool key = sender == Sender::kTerminalKey;
          if (key && signal_number != SIGINT && signal_number != SIGQUIT)
            continue;
          SCOPED_TRACE(std::string(is_long ? "long" : "short") + " list" +
                       (hide_dev_fd ? ", by name" : "") + ", signal " +
                       std::to_string(signal_number) +
                       (key ? " from the terminal" : " to tolvex"));
          fs::remove(runs_);
          Outcome outcome =
              interrupt(config, signal_number, sender, hide_dev_fd,
                        "STAND_IN_WAIT_INSTALL");
          EXPECT_EQ(outcome.result.signal, signal_number);
          EXPECT_FALSE(outcome.result.core_dumped);
          EXPECT_EQ(outcome.received, std::to_string(signal_number) + "\n");
          EXPECT_EQ(outcome.result.err,
                    (is_long ? "" : readme_warning()) +
                        "tolvex: vcpkg install failed (signal " +
                        std::to_string(signal_number) + ", " +
                        strsignal(signal_number) +
                        "); nothing was exported\n");
          EXPECT_FALSE(outcome.vcpkg_alive);
          std::vector<Strings> runs = vcpkg_runs();
          ASSERT_EQ(runs.size(), 1u);
          EXPECT_EQ(runs[0].at(0), "install");
          EXPECT_TRUE(fs::is_empty(temp_));
        }
      }
    }
  }
}

#endif  // !_WIN32

}  // namespace
