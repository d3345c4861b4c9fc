#ifndef TOLVEX_CONFIG_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_EXPORT_SETTINGS_H_

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

// How vcpkg writes the export: an archive of either kind, or a plain
// directory.
enum class ExportFormat { kZip, k7Zip, kRaw };

// Each format with its name, in the order a message lists them. The name
// is the file's value for it and vcpkg's switch for it after "--".
struct FormatName {
  const char* name;
  ExportFormat format;
};
inline constexpr FormatName kFormatNames[] = {
    {"zip", ExportFormat::kZip},
    {"7zip", ExportFormat::k7Zip},
    {"raw", ExportFormat::kRaw},
};

// What one export run needs, as read from the configuration file.
//
// What the reader guarantees once it has returned settings, so that
// nothing downstream checks it again:
// - no value holds a control character (a C0 control other than tab, or
//   DEL), so none holds a NUL byte or a line break;
// - no package argument begins with "-" or "@" (vcpkg would take it as an
//   option or a response file);
// - no package name or triplet holds a blank (space or tab), and no
//   package name holds a colon: the first colon of a package argument
//   ends the name, and a response file, whose lines vcpkg trims, carries
//   every package argument unchanged;
// - no package of the export names features ("[...]"), and those of the
//   install name them as vcpkg writes them (curl[ssl,http2]), only when
//   the packages are installed;
// - there is at least one triplet;
// - the archive name, where there is one, is a file name Windows reads as
//   written: none of / \ : < > " | ? * or a tab, not only dots and
//   blanks, no dot or blank at its end, no device name (NUL, NUL.txt,
//   "CON .x"), at most 251 bytes;
// - the packages together take at most kMaxPackageArgumentBytes, one line
//   end each included, and so do the triplets.
struct ExportSettings {
  // The triplet, or each of a list of them in file order; one empty
  // triplet when the key is absent.
  std::vector<std::string> triplets = {""};
  std::string output_dir;
  // The package arguments for vcpkg ("name:triplet"), grouped by triplet
  // in the order of `triplets`: for each, the package entries for it in
  // file order (a plain name is for every triplet).
  std::vector<std::string> packages;
  ExportFormat format = ExportFormat::kZip;
  // The archive's name without its extension; "" for vcpkg's own
  // vcpkg-export-DATE-TIME. Never a path, "." or "..".
  std::string archive_name = {};
  // Whether the packages are installed before they are exported.
  bool install = false;
  // Where an entry names features: the install's package arguments,
  // features and all ("curl[ssl]:x64-linux"), grouped as `packages` is.
  // Empty where they are `packages` themselves.
  std::vector<std::string> install_packages = {};
  // The folders of the team's own ports and triplets, absolute, in file
  // order; each was an existing folder when the file was read.
  std::vector<std::string> overlay_ports = {};
  std::vector<std::string> overlay_triplets = {};
  // The binary caches of the install and the upgrade, in vcpkg's own
  // syntax, in file order; the path of each files and nugetconfig source
  // is absolute.
  std::vector<std::string> binary_sources = {};
  // Whether the installed packages whose port changed are rebuilt after
  // the install; only with `install`.
  bool upgrade = false;
  // Where the list of what went into the archive is written after the
  // export, as written (taken against the working directory); "" for
  // none. It names no existing folder and does not end with a slash.
  std::string versions_file = {};
};

// `file_name` inside `output_dir` as vcpkg takes it: the working
// directory when "".
inline std::string in_output_dir(const std::string& output_dir,
                                 const std::string& file_name) {
  if (output_dir.empty())
    return file_name;
  const char last = output_dir.back();
  return output_dir + (last == '/' || last == '\\' ? "" : "/") + file_name;
}

// The extension vcpkg gives the archive: ".zip", ".7z", or "" for a raw
// folder.
inline const char* archive_extension(ExportFormat format) {
  switch (format) {
    case ExportFormat::k7Zip:
      return ".7z";
    case ExportFormat::kRaw:
      return "";
    case ExportFormat::kZip:
      break;
  }
  return ".zip";
}

// Every field, in order: what a comparison or a printout of the settings
// goes through, so that a new field is named once more, here.
inline auto fields_of(const ExportSettings& settings) {
  return std::tie(settings.triplets, settings.output_dir, settings.packages,
                  settings.format, settings.archive_name, settings.install,
                  settings.install_packages, settings.overlay_ports,
                  settings.overlay_triplets, settings.binary_sources,
                  settings.upgrade, settings.versions_file);
}

inline bool operator==(const ExportSettings& a, const ExportSettings& b) {
  return fields_of(a) == fields_of(b);
}

inline bool operator!=(const ExportSettings& a, const ExportSettings& b) {
  return !(a == b);
}

// Far above any real export (20,000 packages of 50 characters are 1 MB),
// yet a small file whose aliases repeat a long value thousands of times
// is stopped before it grows to hundreds of megabytes of arguments.
constexpr size_t kMaxPackageArgumentBytes = size_t{4} << 20;  // 4 MiB

#endif  // TOLVEX_CONFIG_EXPORT_SETTINGS_H_
