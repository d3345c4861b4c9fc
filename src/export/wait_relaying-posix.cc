#include "export/wait_relaying-posix.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include "console.h"

extern char** environ;

namespace {

const int kRelayed[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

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

}  // namespace

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : kRelayed)
    sigaddset(&signals, signal_number);
  return signals;
}

int wait_relaying(const std::string& path, char* const argv[],
                  const sigset_t& child_mask, int* wait_status) {
  // Held back until the child's pid is known, so none is lost.
  sigset_t relayed = stop_signals(), old_mask;
  sigprocmask(SIG_BLOCK, &relayed, &old_mask);
  // One held back since before the program existed was meant for this
  // run, and a terminal's would not be relayed: nothing is started.
  sigset_t pending;
  sigpending(&pending);
  for (int signal_number : kRelayed) {
    if (sigismember(&pending, signal_number)) {
      sigprocmask(SIG_SETMASK, &old_mask, nullptr);
      return EINTR;
    }
  }

  struct sigaction handler = {}, old_actions[4];
  handler.sa_sigaction = relay;
  handler.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (int i = 0; i < 4; ++i) {
    sigaction(kRelayed[i], nullptr, &old_actions[i]);
    // One this process was started with ignored stays so, for both.
    if (old_actions[i].sa_handler != SIG_IGN)
      sigaction(kRelayed[i], &handler, nullptr);
  }

  // Handlers do not survive into the child; a mask and an ignored
  // SIGPIPE would, so they are set.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &child_mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int error =
      posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);

  if (error == 0) {
    child_pid = pid;
    sigprocmask(SIG_UNBLOCK, &relayed, nullptr);
    while (waitpid(pid, wait_status, 0) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_BLOCK, &relayed, nullptr);
    child_pid = 0;
  }
  for (int i = 0; i < 4; ++i)
    sigaction(kRelayed[i], &old_actions[i], nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error;
}

int end_as(const std::string& program, int wait_status) {
  if (WIFEXITED(wait_status))
    return WEXITSTATUS(wait_status);
  if (!WIFSIGNALED(wait_status))
    return 1;
  int signal_number = WTERMSIG(wait_status);
  if (signal_number != SIGINT && signal_number != SIGPIPE)
    report(program + " was ended by signal " + std::to_string(signal_number) +
           " (" + strsignal(signal_number) + ")");
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  return 128 + signal_number;  // a signal that does not end a process
}
