#include "export/launch.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <iterator>

#include "console.h"
#include "exit_status.h"
#include "export/vcpkg_root.h"

extern char** environ;

namespace {

// SIGTERM, SIGHUP, SIGINT and SIGQUIT: the signals that stop a run.
const int kRelayed[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr size_t kRelayedCount = std::size(kRelayed);

// The one piece of state a signal handler needs.
volatile sig_atomic_t child_pid = 0;

void relay(int signal_number, siginfo_t* info, void*) {
#ifdef SI_KERNEL
  if (info->si_code == SI_KERNEL)
    return;  // from the terminal: the child has it already
#else
  (void)info;
#endif
  if (child_pid > 0)
    kill(static_cast<pid_t>(child_pid), signal_number);
}

// The stop signals that can stop this run: those not ignored. One the
// caller ignored (nohup, "cmd &" in sh) is no request to stop; held back,
// it would stay pending and be taken for one. This process changes none
// of them before the run, so what is found is what it started with.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : kRelayed) {
    struct sigaction current;
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler != SIG_IGN)
      sigaddset(&signals, signal_number);
  }
  return signals;
}

// The stop signals are held back while any response file has its name:
// from the first such file's making until the last one is removed, which
// two prepared runs (an install and an export) may share.
int files_holding_signals = 0;
sigset_t mask_before_holding;

void hold_stop_signals(PreparedLaunch* prepared) {
  if (prepared->holding_signals)
    return;
  sigset_t stopping = stop_signals(), before;
  sigprocmask(SIG_BLOCK, &stopping, &before);
  if (files_holding_signals++ == 0)
    mask_before_holding = before;
  prepared->holding_signals = true;
}

// A stop signal that came meanwhile takes effect here, once no file is
// left to remove.
void release_stop_signals(PreparedLaunch* prepared) {
  if (!prepared->holding_signals)
    return;
  prepared->holding_signals = false;
  if (--files_holding_signals == 0)
    sigprocmask(SIG_SETMASK, &mask_before_holding, nullptr);
}

// The signal mask a program started from here gets: this process's own,
// without what it holds back for its response files.
sigset_t program_mask() {
  sigset_t mask;
  if (files_holding_signals > 0)
    return mask_before_holding;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

bool reopens_as(const std::string& name, int descriptor) {
  struct stat by_name, open_file;
  return stat(name.c_str(), &by_name) == 0 &&
         fstat(descriptor, &open_file) == 0 &&
         by_name.st_dev == open_file.st_dev &&
         by_name.st_ino == open_file.st_ino;
}

// The program and its options: what comes before the operands or the
// response file that stands for them.
std::vector<std::string> leading_argv(const Command& command) {
  std::vector<std::string> argv = {command.program};
  argv.insert(argv.end(), command.options.begin(), command.options.end());
  return argv;
}

// A response file made for a run: passed as /dev/fd/N, an open
// descriptor whose name is already gone, so that nothing is left behind
// however the run ends, SIGKILL included. Where /dev/fd cannot reopen it,
// by name, removed once the program has ended. Sets the response-file
// form of `prepared->argv`.
std::string make_response_file(PreparedLaunch* prepared) {
  // From the moment the file exists until it is removed again, a signal
  // must not end this process with the file left behind.
  hold_stop_signals(prepared);
  PrivateFile& file = prepared->response_file;
  std::string error = write_private_temp_file(
      response_file_text(prepared->command.operands), &file);
  if (!error.empty())
    return "cannot write a response file: " + error;

  std::string by_descriptor = "/dev/fd/" + std::to_string(file.descriptor);
  prepared->argv = leading_argv(prepared->command);
  if (reopens_as(by_descriptor, file.descriptor)) {
    remove_file(file.path);
    file.path.clear();
    prepared->argv.push_back("@" + by_descriptor);
    release_stop_signals(prepared);
  } else {
    prepared->argv.push_back("@" + file.path);
  }
  return "";
}

// What a command line may take, as Linux's execve counts it: the
// program's path, every argument and every environment string, each with
// its NUL, and a pointer for each argument and variable, within a quarter
// of the stack limit, at most 6 MiB and at least 128 KiB (which is
// sysconf's figure under the 6 MiB bound); and no one string over 32
// pages. Elsewhere sysconf's ARG_MAX is taken as the whole room.
struct CommandLineRoom {
  size_t total;
  size_t longest_argument;  // its NUL included
};

CommandLineRoom command_line_room() {
  const size_t kMostSpace = 6 * 1024 * 1024;
  long system_limit = sysconf(_SC_ARG_MAX);
  long page = sysconf(_SC_PAGESIZE);
  CommandLineRoom room;
  room.longest_argument = 32 * static_cast<size_t>(page > 0 ? page : 4096);
  room.total = system_limit > 0 ? static_cast<size_t>(system_limit)
                                : room.longest_argument;
  room.total = std::min(room.total, kMostSpace);
  return room;
}

// What `argv` and this process's environment take of that room.
size_t command_line_size(const std::vector<std::string>& argv) {
  size_t size = 0;
  for (const std::string& argument : argv)
    size += argument.size() + 1 + sizeof(char*);
  for (char** variable = environ; *variable != nullptr; ++variable)
    size += strlen(*variable) + 1 + sizeof(char*);
  return size;
}

// Whether `argv` fits beside this process's environment. The margin
// stands for the program's path, not yet looked up here: at most
// PATH_MAX, and for a "#!" script that path once more and the
// interpreter's line, which the kernel adds.
bool fits_command_line(const std::vector<std::string>& argv) {
  const size_t kMargin = 2 * PATH_MAX + 512;
  CommandLineRoom room = command_line_room();
  for (const std::string& argument : argv) {
    if (argument.size() + 1 > room.longest_argument)
      return false;
  }
  return command_line_size(argv) + kMargin <= room.total;
}

// The options stay on the command line whatever happens to the operands;
// one too long for any command line is refused by its number, counted
// from 1 after the program as in the announcement.
std::string option_too_long(const Command& command) {
  size_t longest = command_line_room().longest_argument - 1;
  for (size_t i = 0; i < command.options.size(); ++i) {
    size_t size = command.options[i].size();
    if (size > longest)
      return "cannot pass argument " + std::to_string(i + 1) + " to " +
             command.program + ": it holds " + std::to_string(size) +
             " bytes, and no command line takes more than " +
             std::to_string(longest) + " in one argument";
  }
  return "";
}

// As execvp searches: the directories of PATH in order, an empty one
// meaning the working directory, the system's default path when PATH is
// unset. A directory or a file without execute permission is passed
// over, the latter remembered for the message. Done here rather than by
// execvp so that "not found" (127) and "cannot be started" (126) stay
// apart, and a file it cannot run is never handed to a shell.
bool find_program(const std::string& program, std::string* found,
                  LaunchResult* failed) {
  std::string path;
  if (const char* variable = getenv("PATH")) {
    path = variable;
  } else {
    size_t size = confstr(_CS_PATH, nullptr, 0);
    path.resize(size > 0 ? size : 1);
    confstr(_CS_PATH, &path[0], path.size());
    path.resize(strlen(path.c_str()));
  }

  std::string not_executable;
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find(':', start), path.size());
    std::string directory = path.substr(start, end - start);
    start = end + 1;
    std::string candidate =
        (directory.empty() ? "." : directory) + "/" + program;
    struct stat status;
    if (stat(candidate.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
      continue;
    if (access(candidate.c_str(), X_OK) == 0) {
      *found = candidate;
      return true;
    }
    if (not_executable.empty())
      not_executable = candidate;
  }
  if (not_executable.empty()) {
    failed->status = kExitNotFound;
    failed->error = "cannot run " + program + ": " + program +
                    " was not found in the directories of PATH" +
                    vcpkg_root_hint(program);
  } else {
    failed->status = kExitCannotStart;
    failed->error = "cannot run " + program + ": " + not_executable + ": " +
                    strerror(EACCES);
  }
  return false;
}

LaunchResult cannot_start(const std::string& program,
                          const std::string& found, int error) {
  std::string reason = strerror(error);
  // The file exists, so a missing file is what it needs to start: the
  // interpreter its "#!" line names, or its program loader.
  if (error == ENOENT)
    reason = "its interpreter (the \"#!\" line) or program loader was not "
             "found";
  else if (error == ENOEXEC)
    reason = "it is not in a format this system can run";
  LaunchResult result;
  result.status = kExitCannotStart;
  result.error = "cannot run " + program + ": " + found + ": " + reason;
  return result;
}

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings)
    pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Sets each signal in `signals` to `action`.
void set_actions(const sigset_t& signals, void (*action)(int)) {
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (sigismember(&signals, signal_number) == 1)
      signal(signal_number, action);
  }
}

// Returns only when the exec failed, with its errno. The signals this
// process ignores only for its own writes are given back to the program
// as they were found, ignored or not.
int exec(const std::string& found, const std::vector<std::string>& argv) {
  std::vector<char*> pointers = c_strings(argv);
  sigset_t restored = signals_ignored_here_only();
  set_actions(restored, SIG_DFL);
  execve(found.c_str(), pointers.data(), environ);
  int error = errno;
  set_actions(restored, SIG_IGN);
  return error;
}

// Starts the program at `path` with `argv` as a child whose signal mask
// is `child_mask`. Handlers do not survive into the child; a mask and the
// signals this process ignores for its own writes would, so they are set.
// A child started without them would not run as asked, so an attribute
// that cannot be set fails the start. Returns 0 and sets `pid`, or the
// error number.
int spawn(const std::string& path, char* const argv[],
          const sigset_t& child_mask, pid_t* pid) {
  sigset_t defaults = signals_ignored_here_only();
  posix_spawnattr_t attributes;
  int error = posix_spawnattr_init(&attributes);
  if (error != 0)
    return error;
  error = posix_spawnattr_setsigmask(&attributes, &child_mask);
  if (error == 0)
    error = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (error == 0)
    error = posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (error == 0)
    error = posix_spawn(pid, path.c_str(), nullptr, &attributes, argv,
                        environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

// For a run that needs this process to outlive the program (a response
// file to remove afterwards, or an export to run after an install):
// starts the program at `path` with `argv` as a child whose signal mask
// is `child_mask`, relays the stop signals sent to this process to it,
// and waits until it has ended. A signal the terminal sends reaches the
// whole foreground group, the child included, and is not relayed, so
// that it arrives once. The stop signals may be blocked on entry (held
// back while a response file was made); if one is pending then, nothing
// is started and the result is EINTR. Returns 0
// and sets `wait_status`, or the errno of a failed start or wait
// (`*started` tells which).
int wait_relaying(const std::string& path, char* const argv[],
                  const sigset_t& child_mask, int* wait_status,
                  bool* started) {
  *started = false;
  // Held back until the child's pid is known, so none is lost.
  sigset_t relayed = stop_signals(), old_mask;
  sigprocmask(SIG_BLOCK, &relayed, &old_mask);
  // One held back since before the program existed was meant for this
  // run, and a terminal's would not be relayed: nothing is started.
  sigset_t pending;
  sigpending(&pending);
  for (int signal_number : kRelayed) {
    if (sigismember(&relayed, signal_number) &&
        sigismember(&pending, signal_number)) {
      sigprocmask(SIG_SETMASK, &old_mask, nullptr);
      return EINTR;
    }
  }

  struct sigaction handler = {}, old_actions[kRelayedCount];
  handler.sa_sigaction = relay;
  handler.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (size_t i = 0; i < kRelayedCount; ++i) {
    sigaction(kRelayed[i], nullptr, &old_actions[i]);
    // One this process was started with ignored stays so, for both.
    if (sigismember(&relayed, kRelayed[i]))
      sigaction(kRelayed[i], &handler, nullptr);
  }
  // Where the caller ignores SIGCHLD, an ended child is reaped at once
  // and its status lost (waitpid fails with ECHILD); the child gets the
  // default action too, with which it can wait for its own.
  struct sigaction default_action = {}, old_child_action;
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGCHLD, &default_action, &old_child_action);

  pid_t pid = 0;
  int error = spawn(path, argv, child_mask, &pid);
  if (error == 0) {
    *started = true;
    child_pid = pid;
    sigprocmask(SIG_UNBLOCK, &relayed, nullptr);
    // Waited for first without being reaped: until it is, its process id
    // stays its own, so a signal relayed meanwhile cannot reach another
    // process that was given the id.
    siginfo_t ended;
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) <
           0) {
      if (errno != EINTR) {
        error = errno;
        break;
      }
    }
    sigprocmask(SIG_BLOCK, &relayed, nullptr);
    child_pid = 0;
    while (error == 0 && waitpid(pid, wait_status, 0) < 0) {
      if (errno != EINTR)
        error = errno;
    }
  }
  sigaction(SIGCHLD, &old_child_action, nullptr);
  for (size_t i = 0; i < kRelayedCount; ++i)
    sigaction(kRelayed[i], &old_actions[i], nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error;
}

// The program as a child that gets the stop signals sent to this process;
// the launch is discarded once it has ended. Says how it ended: its exit
// status, or the signal that ended it.
LaunchResult run_as_child(PreparedLaunch* prepared, const std::string& found) {
  int wait_status = 0;
  bool started = false;
  int error = wait_relaying(found, c_strings(prepared->argv).data(),
                            program_mask(), &wait_status, &started);
  std::string program = prepared->command.program;
  discard_launch(prepared);  // a stop signal held back takes effect here
  if (!started && error != EINTR)
    return cannot_start(program, found, error);
  LaunchResult result;
  if (!started) {
    result.status = kExitFailure;
    result.error = "stopped before " + program + " started";
  } else if (error != 0) {
    // How it ended is unknown, so it is no success.
    result.status = kExitFailure;
    result.error = "cannot tell how " + program + " ended: " +
                   strerror(error);
  } else if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
    result.status = kExitSignalBase + result.signal;
  } else {
    result.status = kExitFailure;
  }
  return result;
}

// The program's path; or, when it cannot be run, the launch discarded and
// `failed` saying why.
bool find_or_discard(PreparedLaunch* prepared, std::string* found,
                     LaunchResult* failed) {
  if (find_program(prepared->command.program, found, failed))
    return true;
  discard_launch(prepared);
  return false;
}

}  // namespace

PreparedLaunch prepare_launch(const Command& command) {
  PreparedLaunch prepared;
  prepared.command = command;
  std::string error = option_too_long(command);
  if (error.empty()) {
    prepared.argv = leading_argv(command);
    prepared.argv.insert(prepared.argv.end(), command.operands.begin(),
                         command.operands.end());
    if (!fits_command_line(prepared.argv))
      error = make_response_file(&prepared);
  }
  // With the operands in a file, the options and the environment can
  // still be too large: the exec would fail after the announcement.
  if (error.empty() && !fits_command_line(prepared.argv))
    error = "cannot run " + command.program + ": its options and the "
            "environment take " +
            std::to_string(command_line_size(prepared.argv)) + " of the " +
            std::to_string(command_line_room().total) +
            " bytes the system allows for a command line, too many even "
            "with the packages in a response file";
  if (!error.empty()) {
    discard_launch(&prepared);
    prepared.refused.status = kExitFailure;
    prepared.refused.error = error;
  }
  return prepared;
}

void discard_launch(PreparedLaunch* prepared) {
  PrivateFile& file = prepared->response_file;
  if (file.descriptor >= 0)
    close(file.descriptor);
  if (!file.path.empty())
    remove_file(file.path);
  file = PrivateFile();
  release_stop_signals(prepared);
}

LaunchResult launch(PreparedLaunch* prepared) {
  std::string found;
  LaunchResult result;
  if (!find_or_discard(prepared, &found, &result))
    return result;
  // A response file that must keep its name until the program has ended
  // needs this process to stay, and then to end as the program did.
  if (!prepared->response_file.path.empty()) {
    result = run_as_child(prepared, found);
    // Said, except for SIGINT and SIGPIPE, whose cause the user knows.
    if (result.signal != 0 && result.signal != SIGINT &&
        result.signal != SIGPIPE)
      report(prepared->command.program + " was ended by signal " +
             std::to_string(result.signal) + " (" +
             strsignal(result.signal) + ")");
    result.status = end_as(result);
    return result;
  }
  // The descriptor of a response file passed as /dev/fd/N must survive
  // the exec.
  if (prepared->response_file.descriptor >= 0)
    fcntl(prepared->response_file.descriptor, F_SETFD, 0);
  int error = exec(found, prepared->argv);
  discard_launch(prepared);
  return cannot_start(prepared->command.program, found, error);
}

LaunchResult launch_and_wait(PreparedLaunch* prepared) {
  std::string found;
  LaunchResult result;
  if (!find_or_discard(prepared, &found, &result))
    return result;
  // The child reads a response file passed as /dev/fd/N through the
  // descriptor it inherits.
  if (prepared->response_file.descriptor >= 0 &&
      prepared->response_file.path.empty())
    fcntl(prepared->response_file.descriptor, F_SETFD, 0);
  return run_as_child(prepared, found);
}

int end_as(const LaunchResult& result) {
  if (result.signal == 0)
    return result.status;
  // vcpkg's core dump, if it left one, is the one to keep: this process
  // must not write its own over it. As coreutils' timeout does: not
  // dumpable, which also keeps a core from a core_pattern program (no
  // limit does), and no core size where that is not to be had.
#ifdef PR_SET_DUMPABLE
  prctl(PR_SET_DUMPABLE, 0);
#endif
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  signal(result.signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, result.signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(result.signal);
  return kExitSignalBase + result.signal;  // one that does not end it
}

std::string ending_text(const LaunchResult& result) {
  if (result.signal == 0)
    return "status " + std::to_string(result.status);
  return "signal " + std::to_string(result.signal) + ", " +
         strsignal(result.signal);
}
