#ifndef TOLVEX_CONFIG_DIAGNOSTIC_H_
#define TOLVEX_CONFIG_DIAGNOSTIC_H_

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

#endif  // TOLVEX_CONFIG_DIAGNOSTIC_H_
