#ifndef TOLVEX_CONFIG_KEY_READERS_H_
#define TOLVEX_CONFIG_KEY_READERS_H_

// The readers of the table's keys (keys.cc), each called only for a key
// the file has, at its first place, with the settings read so far; each
// returns false once it has refused. The packages' reader is
// read_packages.h's.

#include <string>
#include <vector>

#include "config/document.h"
#include "config/export_settings.h"
#include "config/reading.h"

bool read_triplet(Findings* findings, const FoundKey& key,
                  ExportSettings* settings);
bool read_output_dir(Findings* findings, const FoundKey& key,
                     ExportSettings* settings);
bool read_archive_name(Findings* findings, const FoundKey& key,
                       ExportSettings* settings);
bool read_format(Findings* findings, const FoundKey& key,
                 ExportSettings* settings);
bool read_install(Findings* findings, const FoundKey& key,
                  ExportSettings* settings);
bool read_upgrade(Findings* findings, const FoundKey& key,
                  ExportSettings* settings);
bool read_binary_sources(Findings* findings, const FoundKey& key,
                         ExportSettings* settings);
bool read_versions_file(Findings* findings, const FoundKey& key,
                        ExportSettings* settings);

// A folder of the team's own, or a list of them, each an existing
// folder taken against the configuration file's folder: overlayPorts'
// and overlayTriplets' value, with the key's `words`.
bool read_folders(Findings* findings, const FoundKey& key,
                  const TextListWords& words,
                  std::vector<std::string>* folders);

// The values of format, in the order a message lists them.
std::vector<std::string> format_names();

// YAML's words for true and false that a boolean key takes, as written.
std::vector<std::string> boolean_words();

// Whether the value of the install key is true. Looked at before the keys
// are read: the packages, read before install, may name features only
// when they are installed.
bool is_true(const FoundKey& install);

// The end of every message that refuses the versions file's value.
extern const char kVersionsFileHint[];

#endif  // TOLVEX_CONFIG_KEY_READERS_H_
