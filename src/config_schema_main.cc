// Writes the JSON schema of the configuration file, as the table of keys
// gives it, into the file named by its one argument.

#include <cstdio>
#include <fstream>
#include <string>

#include "config/config_schema.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tolvex_config_schema FILE\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << config_schema_text();
  out.close();
  if (!out) {
    std::fprintf(stderr, "tolvex_config_schema: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
