#ifndef TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_

#include <cstddef>
#include <string>

#include "config/diagnostic.h"
#include "config/diagnostic_text.h"
#include "config/read_options.h"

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

#endif  // TOLVEX_CONFIG_READ_EXPORT_SETTINGS_H_
