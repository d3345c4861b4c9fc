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

// Loads and interprets the configuration file at `config_file_path`.
// Throws whatever loading or interpreting throws (YAML::Exception, and
// std::ios_base::failure for a path that names a directory).
ExportSettings read_export_settings(const std::string& config_file_path);

#endif  // TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
