#ifndef TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_

#include <string>

#include <yaml-cpp/yaml.h>

#include "config/export_settings.h"

// Interprets a loaded configuration document. Takes the node by value on
// purpose: lookups use the modifiable-node subscript, which may turn an
// empty or sequence root into a mapping, and that must not leak out.
// Throws the YAML library's exceptions for documents of the wrong shape.
ExportSettings settings_from_document(YAML::Node config);

// Parses and interprets a configuration document held in memory.
ExportSettings settings_from_text(const std::string& text);

// The bytes of the configuration file. Throws YAML::BadFile, as the
// library's own file loading does, when it cannot be opened, and
// std::ios_base::failure when it cannot be read (a directory, say).
std::string read_config_file(const std::string& config_file_path);

// Loads and interprets the configuration file at `config_file_path`.
ExportSettings read_export_settings(const std::string& config_file_path);

// A configuration read, or why it could not be: the message of whatever
// reading threw.
struct SettingsResult {
  bool ok = false;
  ExportSettings settings;
  std::string error;
};

SettingsResult try_read_export_settings(const std::string& config_file_path);
SettingsResult try_settings_from_text(const std::string& text);

#endif  // TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
