#ifndef TOLVEX_EXPORT_VERSIONS_FILE_H_
#define TOLVEX_EXPORT_VERSIONS_FILE_H_

#include <filesystem>
#include <map>
#include <string>

#include "config/export_settings.h"

// The archives in outputDir that vcpkg could have named by itself
// (vcpkg-export-DATE-TIME), with the time each was last written: taken
// before the export, so that the one it writes can be told apart after
// it. Empty when the archive has a name of the user's.
using ArchiveTimes = std::map<std::string, std::filesystem::file_time_type>;
ArchiveTimes vcpkg_named_archives(const ExportSettings& settings);

// After an export that succeeded: asks vcpkg what it knows of each
// exported package (those of the file, then the dependencies it named,
// until none is new; each run announced), and writes the versions file
// whole. Returns the status to end with: kExitSuccess, or, with one line
// on standard error that names the file and says why, kExitFailure (the
// file is then left as it was); a vcpkg ended by a signal ends this
// process the same way.
int write_versions_file(const ExportSettings& settings, bool classic,
                        const ArchiveTimes& before);

#endif  // TOLVEX_EXPORT_VERSIONS_FILE_H_
