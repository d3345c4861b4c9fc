/*
 * Defines the table of configuration keys and the small adapters that give shared readers and
 * checks the signatures its columns need. A key passes through its row in stages: a look ahead
 * before anything is read, then reading into the settings, settling against the other keys'
 * values, and a last check of the finished settings. Later stages and later rows rely on what
 * earlier ones left in the findings and the settings, so moving a row can change what a function
 * sees. The lists of names at the end are derived from the table, so a new row reaches them by
 * itself.
 */
#include "config/keys.h"

#include <iterator>

#include "config/key_checks.h"
#include "config/key_readers.h"
#include "config/read_packages.h"
#include "config/reading.h"

namespace {

// Runs whether or not the file has the key, so the flag is set in either case. A missing key, a
// value that is no scalar, or a word that is no boolean counts as false here; read_install refuses
// the bad word later. read_upgrade relies on this flag, not on the row order, to know of the
// install.
void look_ahead_install(Findings* findings, const FoundKey& key) {
  findings->installs = is_true(key);
}

// Changes nothing in the settings, yet belongs to settling: a chosen triplet the file lacks must
// be refused before the packages' row joins its entries with the chosen ones.
bool settle_triplet(Findings* findings, const FoundKey& key,
                    ExportSettings* settings) {
  return check_chosen_triplets(findings, key, settings->triplets);
}

// Works on the settings alone, since read_packages has already taken in the key's value. It needs
// the triplets' row settled first.
bool settle_packages(Findings* findings, const FoundKey& /*key*/,
                     ExportSettings* settings) {
  return make_package_arguments(findings, settings);
}

// Held against the archive's name once "{triplet}" in it is the run's
// triplet, before the staging folder is looked at.
bool settle_versions_file(Findings* findings, const FoundKey& key,
                          ExportSettings* settings) {
  return check_versions_file(findings, key, *settings);
}

// Shared by both overlay keys, which differ only in the name used in messages and the list filled.
// Each folder is refused if null, empty or not an existing folder, and otherwise stored as
// existing_folder returned it.
bool read_overlays(Findings* findings, const FoundKey& key, const char* name,
                   std::vector<std::string>* folders) {
  return read_folders(findings, key,
                      {name, "the overlay folders", "name at least one folder"},
                      folders);
}

bool read_overlay_ports(Findings* findings, const FoundKey& key,
                        ExportSettings* settings) {
  return read_overlays(findings, key, "overlayPorts", &settings->overlay_ports);
}

bool read_overlay_triplets(Findings* findings, const FoundKey& key,
                           ExportSettings* settings) {
  return read_overlays(findings, key, "overlayTriplets",
                       &settings->overlay_triplets);
}

}  // namespace

// The order matters: see Key. Each row: the name; what looks ahead,
// reads, settles and checks it; its schema.
const Key kKeys[] = {
    {"triplet", nullptr, read_triplet, settle_triplet, nullptr,
     {ValueShape::kTextOrList,
      "The triplet added to every package as name:triplet, such as "
      "x64-windows, or a list of them: each package is exported for each.",
      nullptr}},
    {"outputDir", nullptr, read_output_dir, nullptr, nullptr,
     {ValueShape::kText,
      "The folder vcpkg writes the archive into, passed as "
      "--output-dir=DIR; a relative one is taken against the working "
      "directory.",
      nullptr}},
    {"packages", nullptr, read_packages, settle_packages, nullptr,
     {ValueShape::kPackages,
      "The packages to export, in order: a name (with features in brackets "
      "under install: true, such as curl[ssl]), or a mapping of name and "
      "triplet for a package that only some triplets get.",
      nullptr}},
    {"archiveName", nullptr, read_archive_name, name_archive_for_triplet,
     check_archive_name,
     {ValueShape::kText,
      "The archive's name in outputDir, without its extension, passed as "
      "--output=NAME; without it vcpkg names it "
      "vcpkg-export-YYYYMMDD-HHMMSS.",
      nullptr}},
    {"format", nullptr, read_format, nullptr, nullptr,
     {ValueShape::kChoice,
      "The archive's format: zip (the default), 7zip, or raw for a plain "
      "folder.",
      format_names}},
    {"install", look_ahead_install, read_install, nullptr,
     check_only_binary_caching,
     {ValueShape::kBoolean,
      "Whether vcpkg install installs the packages, features and all, "
      "before they are exported.",
      nullptr}},
    {"overlayPorts", nullptr, read_overlay_ports, nullptr, nullptr,
     {ValueShape::kTextOrList,
      "A folder of the team's own ports, or a list of them, taken against "
      "the configuration file's folder; passed as --overlay-ports=DIR.",
      nullptr}},
    {"overlayTriplets", nullptr, read_overlay_triplets, nullptr, nullptr,
     {ValueShape::kTextOrList,
      "A folder of the team's own triplet files, or a list of them, taken "
      "against the configuration file's folder; passed as "
      "--overlay-triplets=DIR.",
      nullptr}},
    {"binarySources", nullptr, read_binary_sources, nullptr, nullptr,
     {ValueShape::kTextOrList,
      "A binary cache vcpkg restores builds from and stores them in, in "
      "vcpkg's own syntax (files,PATH,readwrite), or a list of them; passed "
      "as --binarysource=SOURCE to the install and the upgrade.",
      nullptr}},
    {"upgrade", nullptr, read_upgrade, nullptr, nullptr,
     {ValueShape::kBoolean,
      "With install: true, whether vcpkg upgrade rebuilds the file's "
      "packages whose ports changed, after the install.",
      nullptr}},
    {"versionsFile", nullptr, read_versions_file, settle_versions_file,
     nullptr,
     {ValueShape::kText,
      "A file the versions of every exported package are written to as "
      "JSON after the export, taken against the working directory.",
      nullptr}},
};
// Other files see kKeys declared without a bound and can't take its size, so the count is made
// here, where the array is complete.
const size_t kKeyCount = std::size(kKeys);

// Needed where the edit count gives up: "output" is three letters short of "outputDir", and two is
// the limit. NearMisses compares these without regard to ASCII capitals, so "OUTDIR" matches
// "outDir", but "out_dir" needs its own entry.
const std::vector<OtherWord> kOtherWords = {
    {"output", "outputDir"},      {"outDir", "outputDir"},
    {"out_dir", "outputDir"},     {"outputPath", "outputDir"},
    {"destination", "outputDir"}, {"archive", "archiveName"},
    {"archiveFormat", "format"},
};

const std::vector<std::string>& key_names() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (const Key& key : kKeys)
      made.push_back(key.name);
    return made;
  }();
  return names;
}

std::string key_list() {
  return spoken_list(key_names(), " and ");
}
