/* pairs RUNS COMMAND_A... -- COMMAND_B...
   Runs the two commands as RUNS rounds of one run each (output to
   /dev/null), in an order drawn at random for every round, and prints the
   median wall time of each in milliseconds and the median of the ratios
   A/B within the rounds. Pairing spreads whatever else the machine is
   doing over both alike, and the random order keeps either from always
   finding the caches as the other left them, which matters when the two
   differ by less than the noise. Pin it to one CPU (taskset) so that both
   run on the same core. */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double run_once(char** argv) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pairs: %s failed\n", argv[0]);
    exit(1);
  }
  return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, by_value);
  return count % 2 ? values[count / 2]
                   : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
  int split = 2;
  while (split < argc && strcmp(argv[split], "--") != 0)
    ++split;
  int runs = argc > 1 ? atoi(argv[1]) : 0;
  if (runs < 1 || split == 2 || split >= argc - 1) {
    fprintf(stderr, "usage: pairs RUNS COMMAND_A... -- COMMAND_B...\n");
    return 2;
  }
  argv[split] = NULL;
  char** a = argv + 2;
  char** b = argv + split + 1;
  double* times_a = malloc(sizeof(double) * (size_t)runs);
  double* times_b = malloc(sizeof(double) * (size_t)runs);
  double* ratios = malloc(sizeof(double) * (size_t)runs);
  for (int i = 0; i < 10; ++i) { /* warm the caches */
    run_once(a);
    run_once(b);
  }
  srand((unsigned)time(NULL) ^ (unsigned)getpid());
  for (int i = 0; i < runs; ++i) {
    if (rand() % 2) {
      times_b[i] = run_once(b);
      times_a[i] = run_once(a);
    } else {
      times_a[i] = run_once(a);
      times_b[i] = run_once(b);
    }
    ratios[i] = times_a[i] / times_b[i];
  }
  printf("%.3f %.3f %.3f\n", median(times_a, runs), median(times_b, runs),
         median(ratios, runs));
  return 0;
}
