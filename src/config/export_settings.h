#ifndef TOLVEX_CONFIG_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_EXPORT_SETTINGS_H_

#include <string>
#include <vector>

// What one export run needs, as read from the configuration file.
//
// What the reader guarantees once it has returned settings, so that
// nothing downstream checks it again:
// - no value holds a control character (a C0 control other than tab, or
//   DEL), so none holds a NUL byte or a line break;
// - no package specification begins with "-" or "@" (vcpkg would take it
//   as an option or a response file);
// - no package name or triplet holds a blank (space or tab), and no
//   package name holds a colon or a list of features ("[...]"): the first
//   colon of a specification ends the name, and a response file, whose
//   lines vcpkg trims, carries every specification unchanged;
// - there is at least one triplet, and the archive name holds no "/" or
//   "\" and is not "." or "..";
// - the specifications together take at most kMaxSpecificationBytes, one
//   line end each included, and so do the triplets.
// How vcpkg writes the export: an archive of either kind, or a plain
// directory.
enum class ExportFormat { kZip, k7Zip, kRaw };

struct ExportSettings {
  // The triplet, or each of a list of them in file order; one empty
  // triplet when the key is absent.
  std::vector<std::string> triplets = {""};
  std::string output_dir;
  // Complete package specifications ("name:triplet"): every package in
  // file order for the first triplet, then again for the next.
  std::vector<std::string> packages;
  ExportFormat format = ExportFormat::kZip;
  // The archive's name without its extension; "" for vcpkg's own
  // vcpkg-export-DATE-TIME. Never a path, "." or "..".
  std::string archive_name = {};
};

// Far above any real export (20,000 specifications of 50 characters are
// 1 MB), yet a small file whose aliases repeat a long value thousands of
// times is stopped before it grows to hundreds of megabytes of arguments.
constexpr size_t kMaxSpecificationBytes = size_t{4} << 20;  // 4 MiB

#endif  // TOLVEX_CONFIG_EXPORT_SETTINGS_H_
