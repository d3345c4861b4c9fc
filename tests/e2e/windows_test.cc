// What only Windows has: console events, jobs, response files held open
// and the limit of a command line.

#include <windows.h>

#include <chrono>
#include <thread>

#include "tolvex_fixture.h"

namespace {

// The system's handler of console events in every process, CtrlRoutine,
// or null where it cannot be found. The system's own DLLs lie at the same
// address in every process, so the address found here is valid there.
LPTHREAD_START_ROUTINE console_routine() {
  return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
}

// Delivers a console event to `process` as the console itself does: a
// thread started in it at CtrlRoutine, which calls its handlers in turn.
bool send_console_event(void* process, DWORD event) {
  HANDLE thread = CreateRemoteThread(
      static_cast<HANDLE>(process), nullptr, 0, console_routine(),
      reinterpret_cast<void*>(static_cast<DWORD_PTR>(event)), 0, nullptr);
  if (thread == nullptr)
    return false;
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  return true;
}

void end_process(long id, UINT status = 9) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE,
                               static_cast<DWORD>(id));
  if (process != nullptr) {
    TerminateProcess(process, status);
    CloseHandle(process);
  }
}

// Starts `run` with a vcpkg that waits (20 s at most; the stand-in's
// setting `waiting` says in which run) and its output discarded; `vcpkg`
// is set to vcpkg's process id, or 0 if it never ran.
StartedProgram start_waiting(ProgramRun run, const fs::path& root,
                             long* vcpkg,
                             const char* waiting = "STAND_IN_WAIT") {
  run.environment.push_back(std::string(waiting) + "=" +
                            (root / "wait").string());
  run.output = Output::kDiscarded;
  StartedProgram started = start_program(run);
  *vcpkg = wait_for_pid((root / "wait").string() + ".pid");
  return started;
}

// Whether the program writes to its output pipe (ProgramRun::output_pipe)
// within ten seconds; nothing of it is read.
bool writes_within_ten_seconds(const StartedProgram& started) {
  for (int i = 0; i < 500; ++i) {
    DWORD available = 0;
    if (PeekNamedPipe(static_cast<HANDLE>(started.out_pipe), nullptr, 0,
                      nullptr, &available, nullptr) &&
        available > 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

Strings names_in(const fs::path& directory) {
  Strings names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

const int kStoppedByConsole = static_cast<int>(CONTROL_C_EXIT);

// Long-list runs that get console events.
class ConsoleEvents : public LongPackageList {
 protected:
  void SetUp() override {
    LongPackageList::SetUp();
    if (console_routine() == nullptr)
      GTEST_SKIP() << "no CtrlRoutine to deliver console events with";
  }
};

// Ctrl-C, Ctrl-Break or closing the window while the long announcement
// waits for a slow reader (the response file exists, vcpkg does not run
// yet): vcpkg is never started and the file is removed. With Ctrl-C and
// Ctrl-Break tolvex says so and ends as the system would have ended it;
// on closing, the system ends it once the handler has removed the file.
TEST_F(ConsoleEvents, AConsoleEventBeforeVcpkgStartsLeavesNothingBehind) {
  ExportCase config = long_export();
  for (DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT}) {
    SCOPED_TRACE(event);
    ProgramRun run = export_run(config);
    run.output_pipe = true;  // read only once the event has been sent
    StartedProgram started = start_program(run);
    // Sent once the announcement has begun: an event that came while the
    // file was still being made would refuse the run before it.
    ASSERT_TRUE(writes_within_ten_seconds(started)) << "no announcement";
    ASSERT_FALSE(fs::is_empty(temp_)) << "no response file";
    EXPECT_TRUE(send_console_event(started.process, event));
    ProgramResult result = finish_program(&started);
    if (event != CTRL_CLOSE_EVENT) {
      EXPECT_EQ(result.out, config.announcement);
      EXPECT_EQ(result.err, "tolvex: stopped before vcpkg started\n");
      EXPECT_EQ(result.exit_status, kStoppedByConsole);
    }
    EXPECT_FALSE(vcpkg_arguments()) << "vcpkg was started";
    EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
  }
}

// While vcpkg runs, Ctrl-C is vcpkg's to act on (it gets the event as
// well): tolvex waits and passes on how vcpkg ended.
TEST_F(ConsoleEvents, CtrlCWhileVcpkgRunsIsLeftToVcpkg) {
  long vcpkg = 0;
  StartedProgram started = start_waiting(export_run(long_export()), root_,
                                         &vcpkg);
  ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
  HANDLE vcpkg_process =
      OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(vcpkg));
  ASSERT_NE(vcpkg_process, nullptr);

  ASSERT_TRUE(send_console_event(started.process, CTRL_C_EVENT));
  EXPECT_FALSE(process_ends_within(started.id, 500)) << "tolvex ended";
  ASSERT_TRUE(send_console_event(vcpkg_process, CTRL_C_EVENT));
  ProgramResult result = finish_program(&started);
  DWORD vcpkg_status = 0;
  GetExitCodeProcess(vcpkg_process, &vcpkg_status);
  CloseHandle(vcpkg_process);
  EXPECT_EQ(result.exit_status, static_cast<int>(vcpkg_status));
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

// Closing the window while vcpkg runs: the handler gives vcpkg a moment,
// removes the file, and the system ends tolvex, and with it vcpkg.
TEST_F(ConsoleEvents, ClosingTheConsoleWhileVcpkgRunsLeavesNothing) {
  long vcpkg = 0;
  StartedProgram started = start_waiting(export_run(long_export()), root_,
                                         &vcpkg);
  ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
  ASSERT_TRUE(send_console_event(started.process, CTRL_CLOSE_EVENT));
  finish_program(&started);
  EXPECT_TRUE(process_ends_within(vcpkg, 5000)) << "vcpkg is still running";
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

// The same while the install runs: Ctrl-C and Ctrl-Break are the
// install's to act on, and tolvex waits for it; but it was asked to stop
// too, so however the install then ends (here it is ended with status 9,
// or 0 as if it had caught the event and finished), nothing is exported,
// tolvex says so and ends as the system's handling would have ended it.
// Closing the window or killing tolvex ends the install too, and no
// response file of either run is left, the killed one's removed by the
// next run's sweep.
TEST_F(ConsoleEvents, DuringTheInstallTheEventIsTheInstallsAndNothingIsExported) {
  ExportCase config = long_export();
  config.config += "install: true\n";
  const struct {
    const char* name;
    bool kill;  // tolvex killed outright, else `event` sent to it
    DWORD event;
    UINT install_status;  // for Ctrl-C and Ctrl-Break
  } endings[] = {{"Ctrl-C", false, CTRL_C_EVENT, 9},
                 {"Ctrl-C, the install exits 0", false, CTRL_C_EVENT, 0},
                 {"Ctrl-Break, the install exits 0", false, CTRL_BREAK_EVENT,
                  0},
                 {"the console closed", false, CTRL_CLOSE_EVENT, 0},
                 {"tolvex killed", true, 0, 0}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    const bool ctrl_c =
        !ending.kill &&
        (ending.event == CTRL_C_EVENT || ending.event == CTRL_BREAK_EVENT);
    fs::remove(runs_);
    fs::remove(root_ / "wait.pid");
    long vcpkg = 0;
    StartedProgram started = start_waiting(export_run(config), root_, &vcpkg,
                                           "STAND_IN_WAIT_INSTALL");
    ASSERT_NE(vcpkg, 0) << finish_program(&started).err;
    EXPECT_EQ(names_in(temp_).size(), 2u) << "a response file for each run";
    if (ending.kill)
      kill_program(started);
    else
      ASSERT_TRUE(send_console_event(started.process, ending.event));
    if (ctrl_c) {
      EXPECT_FALSE(process_ends_within(started.id, 500)) << "tolvex ended";
      end_process(vcpkg, ending.install_status);
    }
    ProgramResult result = finish_program(&started);
    EXPECT_TRUE(process_ends_within(vcpkg, 5000)) << "vcpkg is still running";
    EXPECT_EQ(vcpkg_runs().size(), 1u);
    if (ctrl_c) {
      EXPECT_EQ(result.exit_status, kStoppedByConsole);
      EXPECT_EQ(result.err,
                std::string("tolvex: stopped by ") +
                    (ending.event == CTRL_C_EVENT ? "Ctrl-C" : "Ctrl-Break") +
                    " while vcpkg install ran (it ended with status " +
                    std::to_string(ending.install_status) +
                    "); nothing was exported\n");
    }
    if (ending.kill) {
      EXPECT_EQ(names_in(temp_).size(), 2u);
      ProgramResult next = export_and_record(long_export());
      EXPECT_EQ(next.exit_status, 0) << next.err;
    }
    EXPECT_TRUE(fs::is_empty(temp_)) << "a response file was left behind";
  }
}

// Killed outright (taskkill /F, a CI timeout that ends only the top
// process), tolvex takes vcpkg with it. On POSIX tolvex is vcpkg, or its
// parent; Signals.KillingTolvexLeavesNothingBehind (signals_test.cc)
// kills it there.
TEST_F(LongPackageList, AKilledTolvexTakesVcpkgWithIt) {
  ExportCase config = long_export();
  ProgramRun run = export_run(config);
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
  ProgramResult result = export_and_record(config);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(fs::is_empty(temp_));
}

// The sweep removes every response file that no running tolvex holds,
// whatever process id its name has (here that of a running process, as
// when an id has been given again), and never one in use.
TEST_F(LongPackageList, TheSweepRemovesEveryResponseFileNotInUse) {
  ExportCase config = long_export();
  long vcpkg = 0;
  StartedProgram in_use = start_waiting(export_run(config), root_, &vcpkg);
  ASSERT_NE(vcpkg, 0) << finish_program(&in_use).err;
  Strings held = names_in(temp_);
  ASSERT_EQ(held.size(), 1u);

  write_file(temp_ / ("tolvex-" + std::to_string(GetCurrentProcessId()) +
                      "-7.rsp"),
             "stale\n");
  ProgramResult result = export_and_record(config);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(names_in(temp_), held);

  end_process(vcpkg);
  finish_program(&in_use);
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

// The sweep looks only in tolvex's own folder of the temporary directory,
// which it makes: a file of the user's named like a response file beside
// it is kept; a file at the folder's name is refused and left, and so is
// a link (the next test).
TEST_F(LongPackageList, TheSweepKeepsWhatIsOutsideTolvexsOwnFolder) {
  fs::remove(temp_);
  const fs::path users = tmpdir_ / "tolvex-2025-config.rsp";
  write_file(users, "the user's\n");
  ProgramResult result = export_and_record(long_export());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read_file(users), "the user's\n");
  EXPECT_TRUE(fs::is_directory(temp_)) << "no folder of its own";
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";

  const std::string refusal =
      ", not a folder of this user's own; remove it, or set TMP to another "
      "directory\n";
  fs::remove(temp_);
  write_file(temp_, "mine\n");
  fs::remove(record_);
  result = export_and_record(long_export());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tolvex: cannot write a response file: " +
                            temp_.string() + " is no folder" + refusal);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
  EXPECT_EQ(read_file(temp_), "mine\n");
}

TEST_F(LongPackageList, ALinkAtTolvexsOwnFolderIsRefused) {
  fs::remove(temp_);
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  const std::string not_made = make_symlink(elsewhere, temp_);
  if (!not_made.empty())
    GTEST_SKIP() << "no link to test with: " << not_made;
  ProgramResult result = export_and_record(long_export());
  EXPECT_EQ(result.err, "tolvex: cannot write a response file: " +
                            temp_.string() +
                            " is a link, not a folder of this user's own; "
                            "remove it, or set TMP to another directory\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// vcpkg starts its metrics uploader breaking away from its jobs, so that
// it outlives vcpkg; tolvex's job lets it (and keeps everything else).
TEST_F(Tolvex, VcpkgsDetachedProcessesOutliveTolvex) {
  const std::string uploader = (root_ / "uploader").string();
  extra_environment_ = {"STAND_IN_DETACH=" + uploader};
  ProgramResult result = export_with(kReadmeConfig);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  long id = wait_for_pid(uploader + ".pid");
  ASSERT_NE(id, 0) << "the uploader did not start: "
                   << (fs::exists(uploader + ".error")
                           ? read_file(uploader + ".error")
                           : "no reason noted");
  EXPECT_FALSE(process_ends_within(id, 1000)) << "it ended with tolvex";
  end_process(id);
}

// Even with the packages in a response file, the options alone can make
// the command line longer than Windows takes: refused before anything is
// announced, naming the argument.
TEST_F(LongPackageList, ACommandLineTooLongEvenWithAResponseFileIsRefused) {
  ExportCase config;
  config.config = "triplet: t\noutputDir: " + std::string(40000, 'd') +
                  "\npackages: [zlib]\n";
  ProgramResult result = export_and_record(config);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: cannot pass the arguments to vcpkg: \"--output-dir=" +
                std::string(27, 'd') +
                "...\" (40013 characters) makes the command line longer "
                "than the 32767 characters Windows allows\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
  EXPECT_TRUE(fs::is_empty(temp_)) << "the response file was left behind";
}

// vcpkg stages the export in the folder it computes from its working
// directory, with Windows' rules and separator: a drive alone is that
// drive's working directory, and a \\?\ path is joined with a backslash.
// What is there of the user's is kept, wherever it is.
TEST_F(Tolvex, TheStagingFolderIsTheOneVcpkgComputes) {
  const std::string work = work_.string();
  const struct {
    std::string output_dir;
    fs::path folder;    // the user's, where vcpkg stages
    std::string shown;  // how the message names it
  } cases[] = {
      {work.substr(0, 2), work_ / "deps", work + "\\deps"},
      {"\\\\?\\" + work + "\\out", work_ / "out" / "deps",
       "\\\\?\\" + work + "\\out\\deps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output_dir);
    fs::create_directories(c.folder);
    write_file(c.folder / "report.txt", "mine\n");
    ProgramResult result =
        export_with("triplet: x64-windows\noutputDir: '" + c.output_dir +
                    "'\narchiveName: deps\npackages: [zlib]\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tolvex: config.yaml:3:14: archiveName \"deps\" has vcpkg stage "
              "the export in \"" +
                  c.shown +
                  "\", and delete what is there first, which is a folder of "
                  "yours, not an export of vcpkg's; choose another "
                  "archiveName or outputDir, or move it\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(vcpkg_arguments());
    EXPECT_EQ(read_file(c.folder / "report.txt"), "mine\n");
    fs::remove_all(c.folder);
  }
}

#ifdef TOLVEX_LINK_FIXTURE
// A link where vcpkg stages the export (a folder of the build's, where a
// link "deps" leads to "target": Wine makes no link of its own but shows
// a symbolic link of the host as a reparse point) is the user's.
TEST_F(Tolvex, ALinkWhereVcpkgStagesIsTheUsers) {
  const std::string config = (work_ / "config.yaml").string();
  write_file(config, "triplet: x64-windows\noutputDir: .\narchiveName: "
                     "deps\npackages: [zlib]\n");
  ProgramRun run = run_of({"-c", config});
  run.directory = TOLVEX_LINK_FIXTURE;
  ASSERT_TRUE(is_link(fs::path(TOLVEX_LINK_FIXTURE) / "deps"));
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tolvex: " + config +
                ":3:14: archiveName \"deps\" has vcpkg stage the export in "
                "\".\\deps\", and delete what is there first, which is a "
                "link of yours, not an export of vcpkg's; choose another "
                "archiveName or outputDir, or move it\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(vcpkg_arguments());
}
#endif

// Windows' own search order would look beside the program and in the
// working directory before PATH.
TEST_F(Tolvex, NeverRunsAVcpkgOutsideThePath) {
  fs::create_directories(root_ / "app");
  fs::create_directories(root_ / "empty");
  fs::copy_file(TOLVEX_BINARY, root_ / "app" / "tolvex.exe");
  fs::copy_file(STAND_IN_BINARY, root_ / "app" / "vcpkg.exe");
  fs::copy_file(STAND_IN_BINARY, work_ / "vcpkg.exe");
  // A batch file would run through cmd.exe, which parses the arguments
  // again.
  fs::create_directories(root_ / "scripts");
  for (const char* name : {"vcpkg.bat", "vcpkg.cmd", "vcpkg.com"})
    write_file(root_ / "scripts" / name, "echo ran > ran.txt\r\n");
  path_ = (root_ / "empty").string() + ";" + (root_ / "scripts").string();

  write_file(work_ / "config.yaml", kReadmeConfig);
  ProgramRun run = run_of({"-c", "config.yaml"});
  run.argv[0] = (root_ / "app" / "tolvex.exe").string();
  ProgramResult result = run_program(run);
  EXPECT_EQ(result.exit_status, 127);
  EXPECT_EQ(result.err,
            "tolvex: cannot run vcpkg: vcpkg.exe was not found in the "
            "directories of PATH\n");
  EXPECT_FALSE(vcpkg_arguments());
  EXPECT_FALSE(fs::exists(work_ / "ran.txt"));
}

}  // namespace

// A share or a path Windows takes literally keeps its root: its folders
// are looked at, and passed on, as written, never as a folder of the
// current drive; a relative overlay of a file read through such a path
// is in the file's folder there.
TEST_F(Tolvex, OverlaysOnASharePathKeepTheirRoot) {
  const std::string work = work_.string();
  fs::create_directories(work_ / "ci" / "ports");
  const std::string literal_ports = "\\\\?\\" + work + "\\ci\\ports";
  const struct {
    const char* name;
    std::string config_path;
    std::string overlay;
    std::string err;
    Strings arguments;
  } cases[] = {
      {"taken literally", "config.yaml", literal_ports, "",
       {"export", "--zip", "--output-dir=", "--overlay-ports=" + literal_ports,
        "zlib:"}},
      {"a file read literally", "\\\\?\\" + work + "\\ci\\deps.yaml", "ports",
       "",
       {"export", "--zip", "--output-dir=", "--overlay-ports=" + literal_ports,
        "zlib:"}},
      {"a share", "config.yaml", "\\\\tolvex-nowhere\\share\\ports",
       "tolvex: config.yaml:1:15: overlayPorts \"\\\\tolvex-nowhere\\share\\"
       "ports\" names \"\\\\tolvex-nowhere\\share\\ports\", which does not "
       "exist\n",
       {}},
      {"a share in forward slashes", "config.yaml",
       "//tolvex-nowhere/share/ports",
       "tolvex: config.yaml:1:15: overlayPorts \"//tolvex-nowhere/share/"
       "ports\" names \"\\\\tolvex-nowhere\\share\\ports\", which does not "
       "exist\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(record_);
    const std::string config =
        "overlayPorts: '" + c.overlay + "'\npackages: [zlib]\n";
    write_file(work_ / "config.yaml", config);
    write_file(work_ / "ci" / "deps.yaml", config);
    ProgramResult result = tolvex({"-c", c.config_path});
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.err.empty() ? 0 : 1);
    if (c.arguments.empty())
      EXPECT_FALSE(vcpkg_arguments());
    else
      EXPECT_EQ(vcpkg_arguments(), c.arguments);
  }
}
