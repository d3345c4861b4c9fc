#ifndef TOLVEX_CONFIG_READ_PACKAGES_H_
#define TOLVEX_CONFIG_READ_PACKAGES_H_

#include "config/document.h"
#include "config/export_settings.h"
#include "config/reading.h"

// Reads the value of packages into `findings->package_entries`: plain
// names, and mappings of name and triplet whose triplets must be among
// `settings->triplets`, read before.
bool read_packages(Findings* findings, const FoundKey& key,
                   ExportSettings* settings);

#endif  // TOLVEX_CONFIG_READ_PACKAGES_H_
