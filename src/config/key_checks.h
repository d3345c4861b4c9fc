#ifndef TOLVEX_CONFIG_KEY_CHECKS_H_
#define TOLVEX_CONFIG_KEY_CHECKS_H_

// What is made of a key's value, or checked in it, once every key is
// read, since it needs the values of others: the rows of the table
// (keys.cc) call these, each with its own key as found (or not found),
// and each returns false once it has refused.

#include <string>
#include <vector>

#include "config/document.h"
#include "config/export_settings.h"
#include "config/reading.h"

// Each triplet chosen on the command line must be one of the file's.
bool check_chosen_triplets(Findings* findings, const FoundKey& triplet_key,
                           const std::vector<std::string>& triplets);

// Every package entry joined with its triplets, grouped by triplet, and
// only those of the triplets chosen on the command line; an argument that
// a mapping makes again is named.
bool make_package_arguments(Findings* findings, ExportSettings* settings);

// "{triplet}" in the archive's name stands for the one triplet of the
// run (after --triplet), so that each leg of a CI matrix writes an
// archive of its own; with more than one, or none, it is refused.
bool name_archive_for_triplet(Findings* findings, const FoundKey& archive_key,
                              ExportSettings* settings);

// What is read of the versions file together with the archive's name,
// once "{triplet}" in it stands for the run's triplet: neither the archive
// itself nor inside the folder vcpkg stages it in.
bool check_versions_file(Findings* findings, const FoundKey& versions_key,
                         const ExportSettings& settings);

// What is read of the archive's name together with the keys read after
// it: the extension vcpkg adds, and what it would delete where it stages
// the export.
bool check_archive_name(Findings* findings, const FoundKey& archive_key,
                        const ExportSettings& settings);

// --only-binarycaching is for the install; without one nothing would
// take it.
bool check_only_binary_caching(Findings* findings, const FoundKey& install,
                               const ExportSettings& settings);

#endif  // TOLVEX_CONFIG_KEY_CHECKS_H_
