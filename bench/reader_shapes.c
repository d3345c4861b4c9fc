/* Writes to standard output a configuration of one of the shapes that
 * cost the reader most, BYTES long or a little less:
 *   reader_shapes SHAPE BYTES
 * null-entries     a list of "-" entries with nothing after them
 * null-then-blank  one such entry, then blank lines to the end
 * aliases          one long quoted value and a list of its aliases
 * pairs            a list of triplets and a list of packages, one letter
 *                  each, which join to every pair
 * dense-list       a flow list of one-letter values under a key of the
 *                  user's own: the most nodes a file can hold
 * brackets         nothing but "[", nested past the library's limit
 * tab-line         a plain list with a line of a tab near its end
 * plain-list       a plain list of package names, for comparison */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void repeat(const char* text, long bytes) {
  long size = (long)strlen(text);
  for (long written = 0; written + size <= bytes; written += size)
    fputs(text, stdout);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: reader_shapes SHAPE BYTES\n", stderr);
    return 2;
  }
  const char* shape = argv[1];
  long bytes = atol(argv[2]);
  if (strcmp(shape, "null-entries") == 0) {
    fputs("triplet: t\npackages:\n", stdout);
    repeat("  -\n", bytes - 22);
  } else if (strcmp(shape, "null-then-blank") == 0) {
    fputs("triplet: t\npackages:\n  -\n", stdout);
    repeat("\n", bytes - 26);
  } else if (strcmp(shape, "aliases") == 0) {
    fputs("a: &a '", stdout);
    repeat("x", bytes / 2);
    fputs("'\npackages: [*a", stdout);
    repeat(", *a", bytes / 2 - 32);
    fputs("]\n", stdout);
  } else if (strcmp(shape, "pairs") == 0) {
    fputs("triplet: [a", stdout);
    repeat(", a", bytes / 2 - 16);
    fputs("]\npackages: [a", stdout);
    repeat(", a", bytes / 2 - 16);
    fputs("]\n", stdout);
  } else if (strcmp(shape, "dense-list") == 0) {
    fputs("notes: [a", stdout);
    repeat(",a", bytes - 24);
    fputs("]\npackages: []\n", stdout);
  } else if (strcmp(shape, "brackets") == 0) {
    repeat("[", bytes);
  } else if (strcmp(shape, "tab-line") == 0) {
    long entries = (bytes - 32) / 12;
    fputs("triplet: t\npackages:\n", stdout);
    for (long i = 0; i < entries; ++i) {
      if (i == entries - entries / 100)
        fputs("\t\n", stdout);
      printf("  - p%06ld\n", i % 1000000);
    }
  } else if (strcmp(shape, "plain-list") == 0) {
    long entries = (bytes - 32) / 12;
    fputs("triplet: t\npackages:\n", stdout);
    for (long i = 0; i < entries; ++i)
      printf("  - p%06ld\n", i % 1000000);
  } else {
    fprintf(stderr, "reader_shapes: unknown shape %s\n", shape);
    return 2;
  }
  return 0;
}
