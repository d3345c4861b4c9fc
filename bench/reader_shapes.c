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
 * plain-list       a plain list of package names, for comparison
 * dense-packages   a flow list of one-letter packages, whose arguments
 *                  with their long triplet come to more than the cap on
 *                  package arguments whatever the file's size
 * capped-null-entries  null entries, whose arguments ("null:" and the
 *                  long triplet) come to more than that cap too
 * block-packages   a block list of one-letter packages
 * entry-mappings   package entries written as mappings of a name of
 *                  their own and two triplets
 * nested-lists     lists nested 490 deep, one after another, under a key
 *                  of the user's own: just within the library's limit
 * near-miss-keys   keys that each resemble archiveName, so that each is
 *                  warned about: its capitals in every order, and two
 *                  letters more
 * alias-packages   a flow list of packages, one anchored and every other
 *                  an alias of it ([&x a, *x, *x, ...])
 * utf16-dense-list the dense list in UTF-16 (little-endian, with a byte
 *                  order mark), as Windows PowerShell 5.1 writes it
 * repeated-keys    comment lines for half the file, then "triplet: a" to
 *                  its end: every line after the first warned as a repeat
 * quoted-values    a flow list of "a", each in double quotes, on one line
 * aliased-overlays a 100 KB path that comes out short ("./" repeated),
 *                  anchored, and overlayPorts a list of its aliases
 * deep-entries     "[a," repeated: lists nested far past the library's
 *                  limit, a value before each
 * deep-commas      "[," repeated: the same, with empty entries
 * nested-dense     a dense flow list inside another: the library reads
 *                  a collection in brackets inside another whole before
 *                  it gives its first value
 * For flow-packages the number is the count of packages, not bytes:
 *   reader_shapes flow-packages COUNT
 * flow-packages    COUNT one-letter packages in a flow list, within the
 *                  cap */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Where a shape is written: standard output, or a buffer to be encoded. */
static FILE* out;

static void repeat(const char* text, long bytes) {
  long size = (long)strlen(text);
  for (long written = 0; written + size <= bytes; written += size)
    fputs(text, out);
}

/* The key archiveName with its Nth mix of capitals (its letters' case
 * from the bits of N) and two more letters, also from N. */
static void near_miss_key(long n) {
  const char* name = "archivename";
  long length = (long)strlen(name);
  for (long i = 0; i < length; ++i)
    fputc(n >> i & 1 ? name[i] - 'a' + 'A' : name[i], out);
  long more = n >> length;
  fputc('a' + (int)(more % 26), out);
  fputc('a' + (int)(more / 26 % 26), out);
}

static void nested_list(int depth) {
  for (int i = 0; i < depth; ++i)
    fputc('[', out);
  fputc('a', out);
  for (int i = 0; i < depth; ++i)
    fputc(']', out);
}

static void dense_list(long bytes) {
  fputs("notes: [a", out);
  repeat(",a", bytes - 24);
  fputs("]\npackages: []\n", out);
}

/* TEXT repeated under a key of the user's own, never closed. */
static void unclosed_under_notes(const char* text, long bytes) {
  fputs("notes: ", out);
  repeat(text, bytes - 24);
  fputs("\npackages: []\n", out);
}

/* Writes the shape; false for a name that is none. */
static int write_shape(const char* shape, long bytes) {
  if (strcmp(shape, "null-entries") == 0) {
    fputs("triplet: t\npackages:\n", out);
    repeat("  -\n", bytes - 22);
  } else if (strcmp(shape, "null-then-blank") == 0) {
    fputs("triplet: t\npackages:\n  -\n", out);
    repeat("\n", bytes - 26);
  } else if (strcmp(shape, "aliases") == 0) {
    fputs("a: &a '", out);
    repeat("x", bytes / 2);
    fputs("'\npackages: [*a", out);
    repeat(", *a", bytes / 2 - 32);
    fputs("]\n", out);
  } else if (strcmp(shape, "pairs") == 0) {
    fputs("triplet: [a", out);
    repeat(", a", bytes / 2 - 16);
    fputs("]\npackages: [a", out);
    repeat(", a", bytes / 2 - 16);
    fputs("]\n", out);
  } else if (strcmp(shape, "dense-list") == 0) {
    dense_list(bytes);
  } else if (strcmp(shape, "brackets") == 0) {
    repeat("[", bytes);
  } else if (strcmp(shape, "tab-line") == 0) {
    long entries = (bytes - 32) / 12;
    fputs("triplet: t\npackages:\n", out);
    for (long i = 0; i < entries; ++i) {
      if (i == entries - entries / 100)
        fputs("\t\n", out);
      fprintf(out, "  - p%06ld\n", i % 1000000);
    }
  } else if (strcmp(shape, "plain-list") == 0) {
    long entries = (bytes - 32) / 12;
    fputs("triplet: t\npackages:\n", out);
    for (long i = 0; i < entries; ++i)
      fprintf(out, "  - p%06ld\n", i % 1000000);
  } else if (strcmp(shape, "dense-packages") == 0) {
    fputs("triplet: x64-windows-static\npackages: [a", out);
    repeat(",a", bytes - 48);
    fputs("]\n", out);
  } else if (strcmp(shape, "capped-null-entries") == 0) {
    fputs("triplet: x64-windows-static\npackages:\n", out);
    repeat("  -\n", bytes - 40);
  } else if (strcmp(shape, "flow-packages") == 0) {
    fputs("triplet: t\npackages: [a", out);
    for (long i = 1; i < bytes; ++i)
      fputs(",a", out);
    fputs("]\n", out);
  } else if (strcmp(shape, "block-packages") == 0) {
    fputs("triplet: t\npackages:\n", out);
    repeat("  - a\n", bytes - 22);
  } else if (strcmp(shape, "entry-mappings") == 0) {
    const long entry = 38; /* the length of one entry below */
    fputs("triplet: [a, b]\npackages:\n", out);
    for (long i = 0; i < (bytes - 32) / entry; ++i)
      fprintf(out, "  - name: p%06ld\n    triplet: [a, b]\n", i);
  } else if (strcmp(shape, "nested-lists") == 0) {
    /* The key's list is the first of the 490; values nest 500 deep at
     * most, and the document's mapping is one of them. */
    const int depth = 489;
    const long list = 2 * depth + 2; /* one nested list and its comma */
    fputs("notes: [", out);
    for (long i = 0; i < (bytes - 32) / list; ++i) {
      if (i > 0)
        fputc(',', out);
      nested_list(depth);
    }
    fputs("]\npackages: []\n", out);
  } else if (strcmp(shape, "alias-packages") == 0) {
    fputs("triplet: t\npackages: [&x a", out);
    repeat(", *x", bytes - 32);
    fputs("]\n", out);
  } else if (strcmp(shape, "near-miss-keys") == 0) {
    const long line = 17; /* a key of 13 letters and ": 1" */
    for (long i = 0; i < (bytes - 16) / line; ++i) {
      near_miss_key(i);
      fputs(": 1\n", out);
    }
    fputs("packages: []\n", out);
  } else if (strcmp(shape, "repeated-keys") == 0) {
    repeat("#\n", bytes / 2);
    repeat("triplet: a\n", bytes / 2);
  } else if (strcmp(shape, "quoted-values") == 0) {
    fputs("notes: [\"a\"", out);
    repeat(",\"a\"", bytes - 32);
    fputs("]\npackages: []\n", out);
  } else if (strcmp(shape, "aliased-overlays") == 0) {
    const long path = 100000;
    fputs("notes: &P '", out);
    repeat("./", path);
    fputs("'\ntriplet: t\noverlayPorts: [*P", out);
    repeat(", *P", bytes - path - 64);
    fputs("]\npackages: [a]\n", out);
  } else if (strcmp(shape, "deep-entries") == 0) {
    unclosed_under_notes("[a,", bytes);
  } else if (strcmp(shape, "deep-commas") == 0) {
    unclosed_under_notes("[,", bytes);
  } else if (strcmp(shape, "nested-dense") == 0) {
    fputs("notes: [[a", out);
    repeat(",a", bytes - 28);
    fputs("]]\npackages: []\n", out);
  } else {
    return 0;
  }
  return 1;
}

/* The ASCII text as UTF-16 little-endian, after its byte order mark. */
static void write_utf16(const char* text, size_t size) {
  fputs("\xff\xfe", stdout);
  for (size_t i = 0; i < size; ++i) {
    fputc(text[i], stdout);
    fputc('\0', stdout);
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: reader_shapes SHAPE BYTES\n", stderr);
    return 2;
  }
  const char* shape = argv[1];
  long bytes = atol(argv[2]);
  if (strcmp(shape, "utf16-dense-list") == 0) {
    char* text = NULL;
    size_t size = 0;
    out = open_memstream(&text, &size);
    dense_list((bytes - 2) / 2);
    fclose(out);
    write_utf16(text, size);
    free(text);
    return 0;
  }
  out = stdout;
  if (!write_shape(shape, bytes)) {
    fprintf(stderr, "reader_shapes: unknown shape %s\n", shape);
    return 2;
  }
  return 0;
}
