#ifndef TOLVEX_CONFIG_READ_PACKAGES_H_
#define TOLVEX_CONFIG_READ_PACKAGES_H_

#include <yaml-cpp/yaml.h>

#include "config/export_settings.h"
#include "config/reading.h"

// Reads the value of packages into `reading->package_entries`: plain
// names, and mappings of name and triplet whose triplets must be among
// `settings->triplets`, read before.
bool read_packages(Reading* reading, const YAML::Node& key,
                   const YAML::Node& value, ExportSettings* settings);

#endif  // TOLVEX_CONFIG_READ_PACKAGES_H_
