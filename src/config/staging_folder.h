#ifndef TOLVEX_CONFIG_STAGING_FOLDER_H_
#define TOLVEX_CONFIG_STAGING_FOLDER_H_

#include <string>
#include <vector>

#include "config/export_settings.h"
#include "config/folder_entries.h"

// vcpkg stages every export in the folder OUTPUTDIR/NAME, deleting
// whatever is there first (and, for an archive, again afterwards). Only
// an export of its own is its to delete: what it writes there is
// installed/, scripts/ with buildsystems/ and cmake/, its own program and
// last .vcpkg-root, in every format.

// How far the names at the top of a folder are an export's: each one of
// those vcpkg writes, of its kind, and nothing in scripts/ but its two
// folders. An empty folder is none; without .vcpkg-root it is one that
// did not finish.
enum class ExportShape { kNone, kUnfinished, kFinished };
ExportShape export_shape(const std::vector<FolderEntry>& top,
                         const std::vector<FolderEntry>& scripts,
                         const std::string& program_name);

// What is found where vcpkg stages the export.
struct StagingFound {
  EntryKind kind = EntryKind::kNothing;
  ExportShape shape = ExportShape::kNone;
  // A folder that must outlive any export, which the staging folder is
  // or holds, in a message's words ("the working directory"); "" for
  // none.
  std::string kept;
  bool kept_is_staged = false;  // it is that folder, rather than holds it
};

// What vcpkg would delete, as the refusal words it: "is a folder of
// yours, not an export of vcpkg's; ...". "" when nothing is there, or an
// export vcpkg finished there before.
std::string staging_loss(const StagingFound& found);

// The refusal for an archive `name` staged in `shown`, for `loss`.
std::string staging_refusal(const std::string& name, const std::string& shown,
                            const std::string& loss);

// Looks where vcpkg will stage the export of `settings` (one that has
// an archive name) and returns the refusal, or "" when nothing of the
// user's is there. `config_folder` is the configuration file's folder,
// kept too; "" where that was looked at already.
std::string staging_folder_problem(const ExportSettings& settings,
                                   const std::string& config_folder);

#endif  // TOLVEX_CONFIG_STAGING_FOLDER_H_
