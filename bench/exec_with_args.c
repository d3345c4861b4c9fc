/* exec_with_args ARGFILE PROGRAM [ARG...]
   Replaces itself (exec, no new process) with PROGRAM, its ARGs, and then
   each line of ARGFILE as one more argument. hyperfine takes a command as
   one argument, and 10,000 package arguments are longer than one
   argument may be; every command of the benchmark goes through this, so
   each pays the same one extra exec. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: exec_with_args ARGFILE PROGRAM [ARG...]\n");
    return 2;
  }
  FILE* file = fopen(argv[1], "r");
  if (!file) {
    perror(argv[1]);
    return 2;
  }
  size_t count = 0, capacity = (size_t)argc + 16;
  char** args = malloc(capacity * sizeof *args);
  for (int i = 2; i < argc; ++i)
    args[count++] = argv[i];
  char* line = NULL;
  size_t size = 0;
  ssize_t length;
  while ((length = getline(&line, &size, file)) > 0) {
    if (line[length - 1] == '\n')
      line[length - 1] = '\0';
    if (count + 2 > capacity)
      args = realloc(args, (capacity *= 2) * sizeof *args);
    args[count++] = strdup(line);
  }
  args[count] = NULL;
  execvp(args[0], args);
  perror(args[0]);
  return 127;
}
