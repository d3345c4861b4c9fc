#ifndef TOLVEX_CONFIG_READ_OPTIONS_H_
#define TOLVEX_CONFIG_READ_OPTIONS_H_

#include <string>
#include <vector>

// What the command line asks of the reading.
struct ReadOptions {
  // The triplets to export, each one of the file's; none for all of
  // them. The packages are then those the file gives for them, in the
  // file's order of its triplets.
  std::vector<std::string> triplets;
  // The folder that relative paths in the file are taken against: the
  // configuration file's own, or for standard input the working
  // directory; "" for the working directory.
  std::string base_directory;
  // --only-binarycaching: the install restores every package from a
  // binary cache and builds none.
  bool only_binary_caching = false;
  // --strict: a top-level key tolvex does not know is refused, unless it
  // is one of the user's own ("x-...").
  bool strict = false;
};

#endif  // TOLVEX_CONFIG_READ_OPTIONS_H_
