#include "export/subprocess.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

extern char** environ;

namespace {

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status))
    return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status))
    return 128 + WTERMSIG(wait_status);
  return 1;
}

}  // namespace

LaunchResult launch_and_wait(const std::string& program,
                             const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // As system() does: ignore interrupt and quit while the child runs, so
  // that Ctrl-C ends only the child and its status is still passed on.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int, old_quit;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  // The child gets their default action back unless this process was
  // started with them ignored. SIGPIPE is ignored only for this tool's own
  // output checks and always goes back to its default, as shells do.
  sigset_t reset;
  sigemptyset(&reset);
  if (old_int.sa_handler != SIG_IGN)
    sigaddset(&reset, SIGINT);
  if (old_quit.sa_handler != SIG_IGN)
    sigaddset(&reset, SIGQUIT);
  sigaddset(&reset, SIGPIPE);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &reset);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  LaunchResult result;
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, &attributes,
                           argv.data(), environ);
  posix_spawnattr_destroy(&attributes);

  if (error == 0) {
    int wait_status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid, &wait_status, 0);
    } while (waited < 0 && errno == EINTR);
    result.status = waited < 0 ? 1 : exit_status_of(wait_status);
  } else {
    // posix_spawnp returns its error rather than setting errno.
    result.status = error == ENOENT ? 127 : 126;
    result.error = strerror(error);
    result.too_long = error == E2BIG;
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}
