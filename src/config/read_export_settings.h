#ifndef TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_

#include <string>

#include <yaml-cpp/yaml.h>

#include "config/export_settings.h"

// Why a configuration cannot be used, in the user's terms.
struct ConfigError {
  int line = 0;  // where in the file, counted from 1; 0 when unknown
  int column = 0;
  std::string message;
};

// A configuration read, or why it could not be.
struct SettingsResult {
  bool ok = false;
  ExportSettings settings;
  ConfigError error;
};

// Interprets a loaded configuration document; `source` is the text it was
// parsed from, looked at only to tell how a faulty value was written.
// Takes the node by value on purpose: lookups use the modifiable-node
// subscript, which may turn an empty or sequence root into a mapping, and
// that must not leak out.
//
// Every value must be fit to pass on as a program argument: a value
// holding a control character, or a package that vcpkg would take as an
// option or a response file, is refused with its position.
SettingsResult settings_from_document(YAML::Node config,
                                      const std::string& source);

// Parses and interprets a configuration document held in memory.
SettingsResult settings_from_text(const std::string& text);

// No configuration needs more: 8,000 packages take about 200 KB. The cap
// keeps a file like /dev/zero from taking all memory before it fails.
const size_t kMaxConfigFileBytes = 4 << 20;

// Reads, parses and interprets the configuration file at
// `config_file_path`.
SettingsResult read_export_settings(const std::string& config_file_path);

// The one-line diagnostic for `error` in the file `config_file_path`:
// "PATH:LINE:COLUMN: message", without a position when it has none.
std::string config_error_text(const std::string& config_file_path,
                              const ConfigError& error);

#endif  // TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
