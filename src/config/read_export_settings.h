#ifndef TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_

#include <string>
#include <vector>

#include "config/export_settings.h"

// A place in the configuration file and what is said about it, in the
// user's terms: why the file is refused, or a warning.
struct Diagnostic {
  int line = 0;  // where in the file, counted from 1; 0 when unknown
  int column = 0;
  std::string message;
};

// A configuration read, or why it could not be.
struct SettingsResult {
  bool ok = false;
  ExportSettings settings;
  Diagnostic error;
  // What is valid but almost surely not meant, in file order; the export
  // goes ahead. Only filled when `ok`.
  std::vector<Diagnostic> warnings;
};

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

// Parses and interprets a configuration document held in memory.
//
// Every value must be fit to pass on as a program argument, and every
// package a name vcpkg can export: what is not is refused with its
// position (see export_settings.h for what that guarantees).
SettingsResult settings_from_text(std::string text,
                                  const ReadOptions& options = {});

// No configuration needs more: 8,000 packages take about 200 KB. The cap
// keeps a file like /dev/zero from taking all memory before it fails.
const size_t kMaxConfigFileBytes = 4 << 20;

// Reads, parses and interprets the configuration file at
// `config_file_path`.
SettingsResult read_export_settings(const std::string& config_file_path,
                                    const ReadOptions& options = {});

// The same for a configuration read from standard input, to its end.
SettingsResult read_export_settings_from_standard_input(
    const ReadOptions& options = {});

// The one-line diagnostic for `error` in the file `config_file_path`:
// "PATH:LINE:COLUMN: message", without a position when it has none.
std::string config_error_text(const std::string& config_file_path,
                              const Diagnostic& error);

// The same for a warning: "PATH:LINE:COLUMN: warning: message".
std::string config_warning_text(const std::string& config_file_path,
                                const Diagnostic& warning);

#endif  // TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
