/* measure SECONDS ERRORS PROGRAM [ARG...]
   Runs PROGRAM with its ARGs, its standard output thrown away and its
   standard error written to the file ERRORS (/dev/null to drop it), and
   prints "STATUS CPU_SECONDS PEAK_KIB": its exit status (128 + N for a
   signal N, "stopped" when it was still running after SECONDS and was
   killed), its user and system time together, and its largest resident
   set in KiB, both as the kernel counted them for the child (wait4), so
   that nothing of this program or of a shell is in them. Limits such as
   ulimit -v and the CPUs it may run on (taskset) pass to the child. */
#define _DEFAULT_SOURCE /* wait4 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile pid_t child;
static volatile sig_atomic_t stopped;

static void stop_child(int signal_number) {
  (void)signal_number;
  stopped = 1;
  kill(child, SIGKILL);
}

static double seconds_of(struct timeval time) {
  return (double)time.tv_sec + (double)time.tv_usec / 1e6;
}

int main(int argc, char** argv) {
  int limit = argc > 3 ? atoi(argv[1]) : 0;
  if (limit < 1) {
    fputs("usage: measure SECONDS ERRORS PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  int errors = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errors < 0) {
    perror(argv[2]);
    return 2;
  }
  child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(errors, 2);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  close(errors);
  struct sigaction action = {0};
  action.sa_handler = stop_child;
  sigaction(SIGALRM, &action, NULL);
  alarm((unsigned)limit);
  int status = 0;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      perror("wait4");
      return 2;
    }
  }
  alarm(0);
  double cpu = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  if (stopped)
    printf("stopped %.4f %ld\n", cpu, usage.ru_maxrss);
  else
    printf("%d %.4f %ld\n",
           WIFEXITED(status) ? WEXITSTATUS(status)
                             : 128 + WTERMSIG(status),
           cpu, usage.ru_maxrss);
  return 0;
}
