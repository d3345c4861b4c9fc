// A stopped tolvex stops its export: the stand-in waits for a signal,
// notes each one it gets and ends by it.

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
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
    // Its terminal gone (the master side closed) while tolvex leads the
    // session, as under "ssh -t", tmux or script: the kernel's SIGHUP to
    // the session's leader alone.
    kHangup,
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
    run.terminal = sender == Sender::kTerminalKey || sender == Sender::kHangup;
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
    if (signal_number == SIGKILL) {
      kill_program(started);
    } else if (sender == Sender::kHangup) {
      close(started.terminal_fd);
      started.terminal_fd = -1;
    } else if (sender == Sender::kTerminalKey) {
      type_on_terminal(started, signal_number == SIGINT ? "\x03" : "\x1c");
    } else {
      kill(static_cast<pid_t>(sender == Sender::kWholeGroup ? -started.id
                                                            : started.id),
           signal_number);
    }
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

// Once tolvex is asked to stop while the install runs, it starts nothing
// more, whatever the install then does: here the install catches the
// signal and exits (0, or 3 once), and still nothing is exported and
// tolvex ends by the signal, saying so; for a signal sent to tolvex
// alone, to its whole group, typed on the terminal or the terminal's
// hangup.
TEST_F(Signals, DuringTheInstallStopTheRunWhateverTheInstallDoes) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  const struct {
    int signal_number;
    Sender sender;
  } stops[] = {
      {SIGTERM, Sender::kTolvexAlone}, {SIGHUP, Sender::kTolvexAlone},
      {SIGINT, Sender::kTolvexAlone},  {SIGQUIT, Sender::kTolvexAlone},
      {SIGTERM, Sender::kWholeGroup},  {SIGINT, Sender::kWholeGroup},
      {SIGINT, Sender::kTerminalKey},  {SIGQUIT, Sender::kTerminalKey},
      {SIGHUP, Sender::kHangup},
  };
  const struct {
    const char* name;
    bool is_long, by_name;
  } lists[] = {{"short list", false, false},
               {"long list", true, false},
               {"long list by name", true, true}};
  for (const auto& list : lists) {
    ExportCase config = list.is_long ? long_export() : short_export();
    config.config += "install: true\n";
    for (const auto& stop : stops) {
      for (int status : {0, 3}) {
        if (status != 0 && stop.signal_number != SIGTERM)
          continue;
        SCOPED_TRACE(std::string(list.name) + ", signal " +
                     std::to_string(stop.signal_number) + " by sender " +
                     std::to_string(static_cast<int>(stop.sender)) +
                     ", the install exits " + std::to_string(status));
        fs::remove(runs_);
        extra_environment_ = {"STAND_IN_CAUGHT_INSTALL=" +
                              std::to_string(status)};
        Outcome outcome =
            interrupt(config, stop.signal_number, stop.sender, list.by_name,
                      "STAND_IN_WAIT_INSTALL");
        const std::string once = std::to_string(stop.signal_number) + "\n";
        EXPECT_TRUE(outcome.received == once ||
                    (stop.sender == Sender::kWholeGroup &&
                     outcome.received == once + once))
            << outcome.received;
        EXPECT_EQ(outcome.result.signal, stop.signal_number);
        EXPECT_FALSE(outcome.result.core_dumped);
        EXPECT_EQ(outcome.result.err,
                  (list.is_long ? "" : readme_warning()) +
                      "tolvex: stopped by signal " +
                      std::to_string(stop.signal_number) + " (" +
                      strsignal(stop.signal_number) +
                      ") while vcpkg install ran (it ended with status " +
                      std::to_string(status) + "); nothing was exported\n");
        std::vector<Strings> runs = vcpkg_runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].at(0), "install");
        EXPECT_TRUE(fs::is_empty(temp_));
      }
    }
  }
}

// The state of process `id` as /proc shows it ('T' stopped, 'Z' ended
// and not yet waited for), or 0 once it is gone.
char process_state(long id) {
  std::string stat = read_file("/proc/" + std::to_string(id) + "/stat");
  size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '\0'
                                                            : stat[end + 2];
}

bool reaches_state_within_ten_seconds(long id, char state) {
  for (int i = 0; i < 1000; ++i) {
    if (process_state(id) == state)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A stop signal that lands once the install has ended (exit 0) but
// before tolvex has seen it end: tolvex is held stopped (SIGSTOP) while
// the install ends, gets the signal, and is let go on. It starts nothing
// more and ends by the signal.
TEST_F(Signals, AfterTheInstallEndedButBeforeTolvexSawItStopTheRun) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  const fs::path wait = root_ / "wait";
  for (bool by_name : {false, true}) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(by_name ? "long list by name" : "short list") +
                   ", signal " + std::to_string(signal_number));
      fs::remove(runs_);
      fs::remove(wait.string() + ".pid");
      ExportCase config = by_name ? long_export() : short_export();
      config.config += "install: true\n";
      ProgramRun run = export_run(config);
      run.hide_dev_fd = by_name;
      run.output = Output::kDiscarded;
      run.environment.push_back("STAND_IN_WAIT_INSTALL=" + wait.string());
      run.environment.push_back("STAND_IN_CAUGHT_INSTALL=0");
      StartedProgram started = start_program(run);
      long vcpkg = wait_for_pid(wait.string() + ".pid");
      ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
      const pid_t tolvex = static_cast<pid_t>(started.id);
      kill(tolvex, SIGSTOP);
      ASSERT_TRUE(reaches_state_within_ten_seconds(started.id, 'T'));
      kill(static_cast<pid_t>(vcpkg), SIGTERM);  // caught: it exits 0
      ASSERT_TRUE(reaches_state_within_ten_seconds(vcpkg, 'Z'));
      kill(tolvex, signal_number);
      kill(tolvex, SIGCONT);
      ProgramResult result = finish_program(&started);
      EXPECT_EQ(result.signal, signal_number);
      EXPECT_EQ(result.err,
                (by_name ? "" : readme_warning()) +
                    "tolvex: stopped by signal " +
                    std::to_string(signal_number) + " (" +
                    strsignal(signal_number) +
                    ") while vcpkg install ran (it ended with status 0); "
                    "nothing was exported\n");
      EXPECT_EQ(vcpkg_runs().size(), 1u);
      EXPECT_TRUE(fs::is_empty(temp_));
    }
  }
}

// Sent to tolvex's whole process group while tolvex is vcpkg's parent (the
// install, or an export whose response file keeps its name), a stop signal
// reaches vcpkg directly, as a member of the group, and tolvex passes it
// on as for any signal it gets, since nothing in it tells the two apart:
// vcpkg gets it twice, or once when the second came while the first was
// still pending. tolvex ends by it all the same, exporting nothing and
// leaving nothing behind.
TEST_F(Signals, SentToTheWholeGroupReachAWaitedForVcpkgOnceOrTwice) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  const struct {
    const char* name;
    bool install;
    bool by_name;
  } runs[] = {{"the install", true, false},
              {"an export, its response file by name", false, true}};
  for (const auto& run : runs) {
    ExportCase config = long_export();
    if (run.install)
      config.config += "install: true\n";
    for (int signal_number : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(run.name) + ", signal " +
                   std::to_string(signal_number));
      fs::remove(runs_);
      Outcome outcome = interrupt(
          config, signal_number, Sender::kWholeGroup, run.by_name,
          run.install ? "STAND_IN_WAIT_INSTALL" : "STAND_IN_WAIT");
      const std::string once = std::to_string(signal_number) + "\n";
      EXPECT_TRUE(outcome.received == once ||
                  outcome.received == once + once)
          << outcome.received;
      EXPECT_EQ(outcome.result.signal, signal_number);
      EXPECT_FALSE(outcome.vcpkg_alive);
      EXPECT_EQ(vcpkg_runs().size(), 1u);
      EXPECT_TRUE(fs::is_empty(temp_));
    }
  }
}

// When tolvex leads its session and the terminal goes away, the kernel
// sends SIGHUP to tolvex alone: it reaches vcpkg all the same, once, and
// tolvex ends by it, whether it is vcpkg (exec), the install's parent or
// the parent of an export whose response file keeps its name.
TEST_F(Signals, AHangupOfTheSessionsTerminalReachesVcpkgOnce) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  const struct {
    const char* name;
    bool is_long, install, by_name;
    std::string err;
  } runs[] = {
      {"exec", false, false, false, readme_warning()},
      {"the install", false, true, false,
       readme_warning() + "tolvex: vcpkg install failed (signal 1, Hangup); "
                          "nothing was exported\n"},
      {"the install, a long list by name", true, true, true,
       "tolvex: vcpkg install failed (signal 1, Hangup); nothing was "
       "exported\n"},
      {"an export, its response file by name", true, false, true,
       "tolvex: vcpkg was ended by signal 1 (Hangup)\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    ExportCase config = run.is_long ? long_export() : short_export();
    if (run.install)
      config.config += "install: true\n";
    fs::remove(runs_);
    Outcome outcome =
        interrupt(config, SIGHUP, Sender::kHangup, run.by_name,
                  run.install ? "STAND_IN_WAIT_INSTALL" : "STAND_IN_WAIT");
    EXPECT_EQ(outcome.received, "1\n");
    EXPECT_EQ(outcome.result.signal, SIGHUP);
    EXPECT_EQ(outcome.result.err, run.err);
    EXPECT_FALSE(outcome.vcpkg_alive);
    EXPECT_EQ(vcpkg_runs().size(), 1u);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

#endif  // !_WIN32

}  // namespace
