#include "run_program.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <linux/capability.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings)
    pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Covers this process's /proc/PID/fd, and so its /dev/fd, with an empty
// file system, in a mount namespace of its own.
bool hide_own_dev_fd() {
  std::string own_fds = "/proc/" + std::to_string(getpid()) + "/fd";
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("none", own_fds.c_str(), "tmpfs", 0, nullptr) == 0;
}

[[noreturn]] void start_child(const ProgramRun& run, int in_pipe, int out_fd,
                              int err_fd, const char* terminal) {
  if (terminal != nullptr)
    setsid();  // opening the terminal below makes it the controlling one
  else
    setpgid(0, 0);
  // No core files from the signals the tests send, unless asked for.
  struct rlimit core = {0, 0};
  if (run.core_dumps)
    core = {RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_CORE, &core);
  for (int signal_number : run.ignored_signals)
    signal(signal_number, SIG_IGN);
  // The program keeps this process's id, and so this /proc/PID/fd.
  if (run.hide_dev_fd && !hide_own_dev_fd())
    _exit(kNoNamespace);
  if (chdir(run.directory.c_str()) != 0)
    _exit(200);
  if (run.remove_directory && rmdir(run.directory.c_str()) != 0)
    _exit(201);
  if (run.file_size_limit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(run.file_size_limit),
                           static_cast<rlim_t>(run.file_size_limit)};
    if (!run.file_size_signal)
      signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      _exit(202);
  }
  if (run.stack_limit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(run.stack_limit),
                           static_cast<rlim_t>(run.stack_limit)};
    if (setrlimit(RLIMIT_STACK, &limit) != 0)
      _exit(204);
  }
  int in_fd = terminal != nullptr ? open(terminal, O_RDWR | O_CLOEXEC)
              : in_pipe >= 0     ? in_pipe
                                 : open("/dev/null", O_RDONLY | O_CLOEXEC);
  dup2(in_fd, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  if (run.stdin_closed)
    close(0);
  if (out_fd < 0)
    close(1);
  if (run.stderr_closed)
    close(2);
  // Dropped from the bounding set, they are not given back by the exec,
  // which gives root every capability left there. Without root there is
  // nothing to drop, and the drop fails harmlessly.
  if (run.modes_bind_root) {
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && geteuid() == 0)
        _exit(206);
    }
  }
  if (run.umask >= 0)
    umask(static_cast<mode_t>(run.umask));
  std::vector<char*> argv = c_strings(run.argv);
  std::vector<char*> envp = c_strings(run.environment);
  // Last, since the steps above may need descriptors of their own.
  if (run.open_files_limit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(run.open_files_limit),
                           static_cast<rlim_t>(run.open_files_limit)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
      _exit(207);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(203);
}

// Writes what of `started->input` the pipe takes now, and closes it once
// all is written or the program has closed its end. SIGPIPE is blocked
// for the write and a pending one taken, so that a program that stops
// reading early cannot end the test.
void write_some_input(StartedProgram* started) {
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  ssize_t n = write(started->in_fd, started->input.data(),
                    started->input.size());
  int error = errno;
  if (n < 0 && error == EPIPE) {
    struct timespec now = {0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (n > 0)
    started->input.erase(0, static_cast<size_t>(n));
  if (started->input.empty() ||
      (n < 0 && error != EAGAIN && error != EINTR)) {
    close(started->in_fd);
    started->in_fd = -1;
  }
}

// For a non-blocking input: writes its first half, and holds the rest
// back until the program has read all of it, so that its next read finds
// the pipe empty (EAGAIN) while the writer is still there.
// The half must fit in the empty pipe (a test's few lines do).
void hold_back_the_rest(StartedProgram* started) {
  ssize_t n = write(started->in_fd, started->input.data(),
                    started->input.size() / 2);
  if (n > 0)
    started->input.erase(0, static_cast<size_t>(n));
  int unread = 1;
  siginfo_t ended = {};
  while (ioctl(started->in_fd, FIONREAD, &unread) == 0 && unread > 0 &&
         waitid(P_PID, static_cast<id_t>(started->id), &ended,
                WEXITED | WNOHANG | WNOWAIT) == 0 &&
         ended.si_pid == 0)
    usleep(1000);
}

// Reads both pipes to their ends, so neither can fill up and stall, and
// writes the input as the program takes it.
void read_both(StartedProgram* started, std::string* out, std::string* err) {
  int out_fd = started->out_fd, err_fd = started->err_fd;
  struct pollfd fds[3] = {
      {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {-1, POLLOUT, 0}};
  std::string* sinks[2] = {out, err};
  int open_count = (out_fd >= 0) + 1;
  if (out_fd < 0)
    fds[0].fd = -1;
  while (open_count > 0) {
    fds[2].fd = started->in_fd;
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0)
      write_some_input(started);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0)
        continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

StartedProgram start_program(const ProgramRun& run) {
  int out_pipe[2] = {-1, -1};
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0)
    std::abort();
  int child_out = -1;
  switch (run.output) {
    case Output::kCaptured:
    case Output::kClosedPipe:
      if (pipe2(out_pipe, O_CLOEXEC) != 0)
        std::abort();
      child_out = out_pipe[1];
      if (run.output == Output::kClosedPipe) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
      }
      break;
    case Output::kFull:
      child_out = open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    case Output::kDiscarded:
      child_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
      break;
    case Output::kClosed:
      break;
    case Output::kNonBlocking:
      if (pipe2(out_pipe, O_CLOEXEC) != 0 ||
          fcntl(out_pipe[1], F_SETFL, O_NONBLOCK) != 0)
        std::abort();
      child_out = out_pipe[1];
      break;
    case Output::kFile:
      child_out = open(run.output_file.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      break;
  }

  StartedProgram started;
  int in_pipe[2] = {-1, -1};
  if (run.input) {
    // The test's end never blocks: it writes what fits between reads.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 ||
        fcntl(in_pipe[1], F_SETFL, O_NONBLOCK) != 0 ||
        (run.input_non_blocking &&
         fcntl(in_pipe[0], F_SETFL, O_NONBLOCK) != 0))
      std::abort();
    started.in_fd = in_pipe[1];
    started.input = *run.input;
  }
  std::string terminal;
  if (run.terminal) {
    started.terminal_fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (started.terminal_fd < 0 || grantpt(started.terminal_fd) != 0 ||
        unlockpt(started.terminal_fd) != 0)
      std::abort();
    terminal = ptsname(started.terminal_fd);
  }

  pid_t pid = fork();
  if (pid == 0)
    start_child(run, in_pipe[0], child_out, err_pipe[1],
                run.terminal ? terminal.c_str() : nullptr);
  if (in_pipe[0] >= 0)
    close(in_pipe[0]);
  if (child_out >= 0)
    close(child_out);
  close(err_pipe[1]);
  if (run.output == Output::kNonBlocking)
    usleep(500 * 1000);
  started.id = pid;
  started.out_fd = out_pipe[0];
  started.err_fd = err_pipe[0];
  if (run.input && run.input->empty()) {
    close(started.in_fd);
    started.in_fd = -1;
  }
  if (run.input_non_blocking)
    hold_back_the_rest(&started);
  return started;
}

ProgramResult finish_program(StartedProgram* started) {
  ProgramResult result;
  read_both(started, &result.out, &result.err);
  if (started->in_fd >= 0)
    close(started->in_fd);
  started->in_fd = -1;
  int status = 0;
  while (waitpid(static_cast<pid_t>(started->id), &status, 0) < 0 &&
         errno == EINTR) {
  }
  if (WIFEXITED(status))
    result.exit_status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  result.core_dumped = WIFSIGNALED(status) && WCOREDUMP(status);
  if (started->terminal_fd >= 0)
    close(started->terminal_fd);
  started->terminal_fd = -1;
  return result;
}

void type_on_terminal(const StartedProgram& started, const std::string& keys) {
  if (write(started.terminal_fd, keys.data(), keys.size()) !=
      static_cast<ssize_t>(keys.size()))
    std::abort();
}

void kill_program(const StartedProgram& started) {
  kill(static_cast<pid_t>(started.id), SIGKILL);
}

ProgramResult run_program(const ProgramRun& run) {
  StartedProgram started = start_program(run);
  return finish_program(&started);
}

bool process_ends_within(long id, int milliseconds) {
  for (int waited = 0;; waited += 10) {
    if (kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH)
      return true;
    if (waited >= milliseconds)
      return false;
    usleep(10 * 1000);
  }
}

bool can_hide_dev_fd() {
  static const bool can = [] {
    pid_t child = fork();
    if (child == 0)
      _exit(hide_own_dev_fd() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return can;
}
