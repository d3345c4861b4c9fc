#include "export/launch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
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
#include <memory>
#include <utility>

#include "console.h"
#include "exit_status.h"
#include "export/vcpkg_root.h"
#include "file.h"
#include "posix_streams.h"

extern char** environ;

struct LaunchState {
  // The program's path as found on PATH; "" when it cannot run, and
  // `cannot_run` then says why, once the run is announced.
  std::string found;
  LaunchResult cannot_run;
  std::vector<std::string> argv;  // what the program gets, its name first
  PrivateFile response_file;      // path or descriptor set when one is used
  // While the response file has its name, the signals that would end
  // this process before it could remove the file are held back.
  bool holding_signals = false;

  LaunchState() = default;
  LaunchState(const LaunchState&) = delete;
  LaunchState& operator=(const LaunchState&) = delete;
  ~LaunchState();
};

namespace {

// What users, terminals and supervisors send to stop a run: relayed to a
// child, and held back while a response file has its name.
const int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr size_t kStopSignalCount = std::size(kStopSignals);

// What a signal handler needs, global since a handler can reach nothing
// else: the child to relay to, and whether this process leads its
// session.
volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t leads_session = 0;
// The first stop signal this process got while a program ran as its
// child, relayed or not: a request to stop the whole run, which the
// program's own end (it may catch the signal and exit 0) does not undo.
volatile sig_atomic_t stop_signal = 0;

// The child is in this process's group, so a signal sent to the whole
// group (kill -PGID, a shell's "kill %1", a shell that loses its
// terminal, many CI cancellations) reaches it directly as well: relayed,
// it arrives a second time, unless the first is still pending then.
// Nothing in the signal tells a group's from one sent to this process
// alone, which must be relayed, and a child in a group of its own would
// no longer take the terminal's signals and job control as a child of
// the shell does. The kernel's own signals are told apart: those of the
// terminal go to its whole foreground group, the child included, and are
// not relayed; but a hangup goes to the session's leader alone, so one
// that a leading process gets is relayed. Either way it is noted.
void relay(int signal_number, siginfo_t* info, void*) {
  if (stop_signal == 0)
    stop_signal = signal_number;
#ifdef SI_KERNEL
  if (info->si_code == SI_KERNEL &&
      !(signal_number == SIGHUP && leads_session))
    return;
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
  for (int signal_number : kStopSignals) {
    struct sigaction current;
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler != SIG_IGN)
      sigaddset(&signals, signal_number);
  }
  return signals;
}

// The stop signals are held back while any response file has its name:
// from the first such file's making until the last one is removed. Two
// prepared launches (an install and an export) may share that time, so
// the count of those holding them and the mask from before belong to
// neither, and stay global.
int files_holding_signals = 0;
sigset_t mask_before_holding;

void hold_stop_signals(LaunchState* state) {
  if (state->holding_signals)
    return;
  sigset_t stopping = stop_signals(), before;
  sigprocmask(SIG_BLOCK, &stopping, &before);
  if (files_holding_signals++ == 0)
    mask_before_holding = before;
  state->holding_signals = true;
}

// A stop signal that came meanwhile takes effect here, once no file is
// left to remove.
void release_stop_signals(LaunchState* state) {
  if (!state->holding_signals)
    return;
  state->holding_signals = false;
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
// form of `state->argv`.
std::string make_response_file(const Command& command, LaunchState* state) {
  // From the moment the file exists until it is removed again, a signal
  // must not end this process with the file left behind.
  hold_stop_signals(state);
  PrivateFile& file = state->response_file;
  std::string error =
      write_private_temp_file(response_file_text(*command.operands), &file);
  if (!error.empty())
    return "cannot write a response file: " + error;

  std::string by_descriptor = "/dev/fd/" + std::to_string(file.descriptor);
  state->argv = leading_argv(command);
  if (reopens_as(by_descriptor, file.descriptor)) {
    remove_file(file.path);
    file.path.clear();
    state->argv.push_back("@" + by_descriptor);
    release_stop_signals(state);
  } else {
    state->argv.push_back("@" + file.path);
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

CommandLineRoom measured_command_line_room() {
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

// Asked of the system once: the stack limit it depends on is this
// process's, and nothing here changes it.
const CommandLineRoom& command_line_room() {
  static const CommandLineRoom room = measured_command_line_room();
  return room;
}

// What `argv`, then `more` after it, and this process's environment take
// of that room.
size_t command_line_size(const std::vector<std::string>& argv,
                         const std::vector<std::string>& more = {}) {
  size_t size = 0;
  for (const auto* arguments : {&argv, &more}) {
    for (const std::string& argument : *arguments)
      size += argument.size() + 1 + sizeof(char*);
  }
  for (char** variable = environ; *variable != nullptr; ++variable)
    size += strlen(*variable) + 1 + sizeof(char*);
  return size;
}

// Whether the file at `path` starts with "#!".
bool is_script(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return false;
  char start[2];
  bool script = read(fd, start, sizeof start) == 2 && start[0] == '#' &&
                start[1] == '!';
  close(fd);
  return script;
}

// What the kernel copies of the program itself beside the arguments: the
// path it is started by, with its NUL; for a "#!" script also its
// interpreter's line (the kernel reads at most 256 bytes of it) and the
// path once more, each with a pointer.
// The install and the export start the same program, prepared one after
// the other before either runs, so its first bytes are read once.
size_t program_size(const std::string& found) {
  static std::string measured;
  static size_t size = 0;
  if (found.empty() || found != measured) {
    const size_t kInterpreterLine = 256;
    size = found.size() + 1;
    if (is_script(found))
      size += kInterpreterLine + found.size() + 1 + 3 * sizeof(char*);
    measured = found;
  }
  return size;
}

// What the program at `found` with `argv` and then `more` takes of the
// command line's room beside this process's environment.
size_t launch_size(const std::string& found,
                   const std::vector<std::string>& argv,
                   const std::vector<std::string>& more = {}) {
  return program_size(found) + command_line_size(argv, more);
}

// Whether the program at `found` with `argv` and then `more` fits beside
// this process's environment.
bool fits_command_line(const std::string& found,
                       const std::vector<std::string>& argv,
                       const std::vector<std::string>& more = {}) {
  const CommandLineRoom& room = command_line_room();
  for (const auto* arguments : {&argv, &more}) {
    for (const std::string& argument : *arguments) {
      if (argument.size() + 1 > room.longest_argument)
        return false;
    }
  }
  return launch_size(found, argv, more) <= room.total;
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

// Where VCPKG_ROOT holds the program that PATH does not.
std::string not_found_hint(const std::string& program) {
  const char* root = getenv("VCPKG_ROOT");
  return root == nullptr ? "" : vcpkg_root_hint(root, root, program);
}

// As execvp searches: the directories of `path` (PATH) in order, an
// empty one meaning the working directory. A directory or a file without
// execute permission is passed over, the latter remembered for the
// message. Done here rather than by execvp so that "not found" (127) and
// "cannot be started" (126) stay apart, and a file it cannot run is never
// handed to a shell.
bool search_path(const std::string& program, const std::string& path,
                 std::string* found, LaunchResult* failed) {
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
                    not_found_hint(program);
  } else {
    failed->status = kExitCannotStart;
    failed->error = "cannot run " + program + ": " + not_executable + ": " +
                    strerror(EACCES);
  }
  return false;
}

// The program on PATH, or on the system's default path when PATH is
// unset. The install and the export look for the same program on the
// same PATH, one right after the other before either starts: it is
// looked for once.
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
  static std::string searched;  // the program, a NUL and PATH
  static bool was_found = false;
  static std::string last_found;
  static LaunchResult last_failed;
  std::string search = program + '\0' + path;
  if (search != searched) {
    last_found.clear();
    last_failed = LaunchResult();
    was_found = search_path(program, path, &last_found, &last_failed);
    searched = std::move(search);
  }
  *found = last_found;
  *failed = last_failed;
  return was_found;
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

// Where a child's standard output is read into, in place of this
// process's: the pipe's two ends (above the standard streams, close-on-
// exec) and what is kept of it.
struct Capture {
  int read_end = -1;
  int write_end = -1;
  size_t limit = 0;
  std::string* output = nullptr;
  bool* too_large = nullptr;
};

// Makes the pipe of `capture`, both ends close-on-exec and above 0, 1
// and 2: with a standard stream closed, pipe() could give its number to
// an end, which the child would then get as that stream. 0 or errno.
int open_capture(Capture* capture) {
  int ends[2];
  if (pipe(ends) != 0)
    return errno;
  int error = 0;
  int* const moved[] = {&capture->read_end, &capture->write_end};
  for (int i = 0; i < 2; ++i) {
    *moved[i] = fcntl(ends[i], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (*moved[i] < 0 && error == 0)
      error = errno;
    close(ends[i]);
  }
  if (error == 0)
    return 0;
  for (int* end : moved) {
    if (*end >= 0)
      close(*end);
    *end = -1;
  }
  return error;
}

// Keeps what `capture` may of the `size` bytes read.
void keep(const Capture& capture, const char* bytes, size_t size) {
  size_t room = capture.limit - std::min(capture.limit,
                                         capture.output->size());
  capture.output->append(bytes, std::min(room, size));
  if (size > room)
    *capture.too_large = true;
}

// Reads the child `pid`'s output until it closes it, or until it has
// ended and what it wrote is read: a process it started may hold the
// pipe open for long after. The child is not reaped.
void read_output(pid_t pid, const Capture& capture) {
  const size_t kPiece = 65536;
  const int kWaitMilliseconds = 100;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  bool ended = false;
  for (;;) {
    struct pollfd data = {capture.read_end, POLLIN, 0};
    int ready = poll(&data, 1, ended ? 0 : kWaitMilliseconds);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready == 0 && !ended) {
      siginfo_t info = {};
      ended = waitid(P_PID, static_cast<id_t>(pid), &info,
                     WEXITED | WNOHANG | WNOWAIT) == 0 &&
              info.si_pid == pid;
      continue;
    }
    if (ready <= 0)
      return;
    ssize_t n = read(capture.read_end, piece.get(), kPiece);
    if (n > 0)
      keep(capture, piece.get(), static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      return;
  }
}

// Starts the program at `path` with `argv` as a child whose signal mask
// is `child_mask`, its standard output the pipe of `capture` where one is
// given. Handlers do not survive into the child; a mask and the signals
// this process ignores for its own writes would, so they are set. A
// child started without them would not run as asked, so an attribute
// that cannot be set fails the start. Returns 0 and sets `pid`, or the
// error number.
int spawn(const std::string& path, char* const argv[],
          const sigset_t& child_mask, const Capture* capture, pid_t* pid) {
  sigset_t defaults = signals_ignored_here_only();
  posix_spawnattr_t attributes;
  int error = posix_spawnattr_init(&attributes);
  if (error != 0)
    return error;
  posix_spawn_file_actions_t actions;
  error = posix_spawn_file_actions_init(&actions);
  if (error != 0) {
    posix_spawnattr_destroy(&attributes);
    return error;
  }
  if (capture != nullptr)
    error = posix_spawn_file_actions_adddup2(&actions, capture->write_end,
                                             STDOUT_FILENO);
  if (error == 0)
    error = posix_spawnattr_setsigmask(&attributes, &child_mask);
  if (error == 0)
    error = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (error == 0)
    error = posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (error == 0)
    error = posix_spawn(pid, path.c_str(), &actions, &attributes, argv,
                        environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error;
}

// The first of `signals`, stop signals held back, that is pending, or 0.
int pending_stop_signal(const sigset_t& signals) {
  sigset_t pending;
  sigpending(&pending);
  for (int signal_number : kStopSignals) {
    if (sigismember(&signals, signal_number) &&
        sigismember(&pending, signal_number))
      return signal_number;
  }
  return 0;
}

// For a run that needs this process to outlive the program (a response
// file to remove afterwards, or an export to run after an install):
// starts the program at `path` with `argv` as a child whose signal mask
// is `child_mask`, relays the stop signals sent to this process to it
// (those of the terminal aside: see relay), and waits until it has ended.
// The stop signals may be blocked on entry (held
// back while a response file was made); if one is pending then, nothing
// is started and the result is EINTR. With `capture`, the child's output
// is read first. Returns 0
// and sets `wait_status`, or the errno of a failed start or wait
// (`*started` tells which).
int wait_relaying(const std::string& path, char* const argv[],
                  const sigset_t& child_mask, Capture* capture,
                  int* wait_status, bool* started) {
  *started = false;
  // Held back until the child's pid is known, so none is lost.
  sigset_t relayed = stop_signals(), old_mask;
  sigprocmask(SIG_BLOCK, &relayed, &old_mask);
  // One held back since before the program existed was meant for this
  // run, and a terminal's would not be relayed: nothing is started.
  if (pending_stop_signal(relayed) != 0) {
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    return EINTR;
  }

  leads_session = getsid(0) == getpid();
  struct sigaction handler = {}, old_actions[kStopSignalCount];
  handler.sa_sigaction = relay;
  handler.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (size_t i = 0; i < kStopSignalCount; ++i) {
    sigaction(kStopSignals[i], nullptr, &old_actions[i]);
    // One this process was started with ignored stays so, for both.
    if (sigismember(&relayed, kStopSignals[i]))
      sigaction(kStopSignals[i], &handler, nullptr);
  }
  // Where the caller ignores SIGCHLD, an ended child is reaped at once
  // and its status lost (waitpid fails with ECHILD); the child gets the
  // default action too, with which it can wait for its own.
  struct sigaction default_action = {}, old_child_action;
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGCHLD, &default_action, &old_child_action);

  pid_t pid = 0;
  int error = spawn(path, argv, child_mask, capture, &pid);
  // The child's copy is the only writer left, so that its end is seen.
  if (capture != nullptr) {
    close(capture->write_end);
    capture->write_end = -1;
  }
  if (error == 0) {
    *started = true;
    child_pid = pid;
    sigprocmask(SIG_UNBLOCK, &relayed, nullptr);
    if (capture != nullptr)
      read_output(pid, *capture);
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
    // One that came since the handler's last chance is pending now. Where
    // nothing holds it back, it ends this process as the mask is given
    // back below; where a response file does, it is noted here, so that
    // nothing more is started before it takes effect.
    if (stop_signal == 0)
      stop_signal = pending_stop_signal(relayed);
    while (error == 0 && waitpid(pid, wait_status, 0) < 0) {
      if (errno != EINTR)
        error = errno;
    }
  }
  sigaction(SIGCHLD, &old_child_action, nullptr);
  for (size_t i = 0; i < kStopSignalCount; ++i)
    sigaction(kStopSignals[i], &old_actions[i], nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error;
}

// The program as a child that gets the stop signals sent to this process.
// Says how it ended: its exit status, or the signal that ended it. The
// launch is dropped as this returns: a stop signal held back for its
// response file takes effect then.
LaunchResult run_as_child(PreparedLaunch prepared,
                          Capture* capture = nullptr) {
  const LaunchState& state = *prepared.state;
  const std::string& program = prepared.command.program;
  int wait_status = 0;
  bool started = false;
  int error = wait_relaying(state.found, c_strings(state.argv).data(),
                            program_mask(), capture, &wait_status, &started);
  if (!started && error != EINTR)
    return cannot_start(program, state.found, error);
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

}  // namespace

LaunchState::~LaunchState() {
  // The name goes first, while the lock on the open file still marks it
  // as in use for any other tolvex's sweep.
  if (!response_file.path.empty())
    remove_file(response_file.path);
  if (response_file.descriptor >= 0)
    close(response_file.descriptor);
  release_stop_signals(this);
}

void DropLaunchState::operator()(LaunchState* state) const {
  delete state;
}

PreparedLaunch prepare_launch(const Command& command) {
  PreparedLaunch prepared;
  prepared.command = command;
  prepared.state.reset(new LaunchState);
  LaunchState& state = *prepared.state;
  state.argv = leading_argv(command);
  // Looked for first, since the program's path is part of what the
  // kernel counts; one that cannot run is reported after the
  // announcement, as a failed start, and gets no response file.
  std::string error = option_too_long(command);
  bool found = error.empty() &&
               find_program(command.program, &state.found, &state.cannot_run);
  if (found && !fits_command_line(state.found, state.argv, *command.operands))
    error = make_response_file(command, &state);
  else
    state.argv.insert(state.argv.end(), command.operands->begin(),
                      command.operands->end());
  // With the operands in a file, the options and the environment can
  // still be too large: the exec would fail after the announcement.
  if (found && error.empty() && !fits_command_line(state.found, state.argv))
    error = "cannot run " + command.program + ": its path, its options and "
            "the environment take " +
            std::to_string(launch_size(state.found, state.argv)) +
            " of the " + std::to_string(command_line_room().total) +
            " bytes the system allows for a command line, too many even "
            "with the packages in a response file";
  if (!error.empty()) {
    prepared.state.reset();
    prepared.refused.status = kExitFailure;
    prepared.refused.error = error;
  }
  return prepared;
}

LaunchResult launch(PreparedLaunch prepared) {
  if (!prepared.state)
    return prepared.refused;
  LaunchState& state = *prepared.state;
  if (state.found.empty())
    return state.cannot_run;
  const std::string program = prepared.command.program;
  // A response file that must keep its name until the program has ended
  // needs this process to stay, and then to end as the program did.
  if (!state.response_file.path.empty()) {
    LaunchResult result = run_as_child(std::move(prepared));
    // Said, except for SIGINT and SIGPIPE, whose cause the user knows.
    if (result.signal != 0 && result.signal != SIGINT &&
        result.signal != SIGPIPE)
      report(program + " was ended by signal " +
             std::to_string(result.signal) + " (" +
             strsignal(result.signal) + ")");
    result.status = end_as(result);
    return result;
  }
  // The descriptor of a response file passed as /dev/fd/N must survive
  // the exec.
  if (state.response_file.descriptor >= 0)
    fcntl(state.response_file.descriptor, F_SETFD, 0);
  // No stop signal is lost across the exec. The relaying handler is set
  // only while a child runs, and nothing holds the stop signals back here
  // (a file that keeps its name runs the program as a child, above, and
  // an install's launch is dropped before its export starts): they have
  // their default action and the caller's mask. One that comes before
  // the exec ends this process, with nothing started; one after it is
  // the program's, which is this same process. None can wait, blocked
  // and pending, to be inherited by a program that never unblocks it.
  int error = exec(state.found, state.argv);
  return cannot_start(program, state.found, error);
}

namespace {

// launch_and_wait, with the child's output read through `capture` where
// one is given.
LaunchResult wait_for_child(PreparedLaunch prepared, Capture* capture) {
  if (!prepared.state)
    return prepared.refused;
  LaunchState& state = *prepared.state;
  if (state.found.empty())
    return state.cannot_run;
  if (capture != nullptr) {
    int error = open_capture(capture);
    if (error != 0) {
      LaunchResult result;
      result.status = kExitFailure;
      result.error = "cannot read the output of " + prepared.command.program +
                     ": " + strerror(error);
      return result;
    }
  }
  // The child reads a response file passed as /dev/fd/N through the
  // descriptor it inherits.
  if (state.response_file.descriptor >= 0 &&
      state.response_file.path.empty())
    fcntl(state.response_file.descriptor, F_SETFD, 0);
  LaunchResult result = run_as_child(std::move(prepared), capture);
  result.stop_signal = stop_signal;
  if (capture != nullptr) {
    for (int end : {capture->read_end, capture->write_end}) {
      if (end >= 0)
        close(end);
    }
  }
  return result;
}

}  // namespace

LaunchResult launch_and_wait(PreparedLaunch prepared) {
  return wait_for_child(std::move(prepared), nullptr);
}

LaunchResult launch_and_capture(PreparedLaunch prepared, size_t limit,
                                std::string* output, bool* too_large) {
  Capture capture;
  capture.limit = limit;
  capture.output = output;
  capture.too_large = too_large;
  return wait_for_child(std::move(prepared), &capture);
}

int end_as(const LaunchResult& result) {
  const int ending =
      result.stop_signal != 0 ? result.stop_signal : result.signal;
  if (ending == 0)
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
  signal(ending, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, ending);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(ending);
  return kExitSignalBase + ending;  // one that does not end it
}

std::string stop_text(const LaunchResult& result) {
  return "signal " + std::to_string(result.stop_signal) + " (" +
         strsignal(result.stop_signal) + ")";
}

std::string ending_text(const LaunchResult& result) {
  if (result.signal == 0)
    return "status " + std::to_string(result.status);
  return "signal " + std::to_string(result.signal) + ", " +
         strsignal(result.signal);
}
