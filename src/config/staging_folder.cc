/*
 * Decides whether the folder vcpkg would stage an export in, and delete first, holds something the
 * user would lose. staging_folder_problem works out that path, gathers what is there into a
 * StagingFound, and has staging_loss judge it and staging_refusal word the message. An empty
 * string means no objection, both from staging_loss and in the final result.
 */
#include "config/staging_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "config/path_text.h"

namespace fs = std::filesystem;

namespace {

// The name of vcpkg's program on the system this runs on.
const char* program_name() {
  return system_path_rules() == PathRules::kWindows ? "vcpkg.exe" : "vcpkg";
}

// The result points into `entries`, so it holds only while that vector is left unchanged; null
// when no entry has the name.
const FolderEntry* entry_named(const std::vector<FolderEntry>& entries,
                               const char* name) {
  for (const FolderEntry& entry : entries) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

// The folder at or above `start` that holds .vcpkg-root, as vcpkg looks
// for its root; "" when none does.
std::string root_above(const fs::path& start) {
  std::error_code error;
  for (fs::path folder = start; !folder.empty();
       folder = folder.parent_path()) {
    if (fs::exists(folder / ".vcpkg-root", error))
      return folder.u8string();
    // The parent of a file system root is the root itself, so without this stop the walk up would
    // never end.
    if (folder == folder.parent_path())
      break;
  }
  return "";
}

// A folder that must survive, with the words that name it in the refusal. They follow "is " or
// "holds " there, so they have to read well after both.
struct KeptFolder {
  std::string path;
  const char* words;
};

// The folders no export may take with it: each vcpkg root vcpkg may run
// from (it takes the first of: the one at or above the working directory,
// the one at or above its own program, the one VCPKG_ROOT names; older
// ones took VCPKG_ROOT first), the working directory, the file's folder
// and the home folder.
std::vector<KeptFolder> kept_folders(const std::string& working_directory,
                                     const std::string& config_folder) {
  // The order matters: the caller stops at the first match, so a folder that is both a vcpkg root
  // and the working directory is named as the root. A path may be empty, where root_above found
  // nothing.
  std::vector<KeptFolder> kept;
  kept.push_back({root_above(fs::u8path(working_directory)),
                  "the vcpkg root that vcpkg finds from the working "
                  "directory"});
  const std::string program = program_folder(program_name());
  if (!program.empty())
    kept.push_back({root_above(fs::u8path(program)),
                    "the vcpkg root that vcpkg finds from its own program"});
  if (const char* root = std::getenv("VCPKG_ROOT"))
    kept.push_back({root, "the vcpkg root that VCPKG_ROOT names"});
  kept.push_back({working_directory, "the working directory"});
  kept.push_back({config_folder, "the configuration file's folder"});
  for (const char* home : {"HOME", "USERPROFILE"}) {
    if (const char* folder = std::getenv(home))
      kept.push_back({folder, "your home folder"});
  }
  return kept;
}

}  // namespace

// Tells an export from a user's folder by its contents alone. One entry of another name or kind,
// at the top or in `scripts`, is enough for kNone, and so is an empty folder. Not every expected
// entry has to be there: a folder holding only "installed" counts as unfinished.
ExportShape export_shape(const std::vector<FolderEntry>& top,
                         const std::vector<FolderEntry>& scripts,
                         const std::string& program_name) {
  if (top.empty())
    return ExportShape::kNone;
  for (const FolderEntry& entry : top) {
    const bool folder = entry.kind == EntryKind::kFolder;
    const bool file = entry.kind == EntryKind::kFile;
    if (!((entry.name == "installed" && folder) ||
          (entry.name == "scripts" && folder) ||
          (entry.name == program_name && file) ||
          (entry.name == ".vcpkg-root" && file)))
      return ExportShape::kNone;
  }
  for (const FolderEntry& entry : scripts) {
    if (entry.kind != EntryKind::kFolder ||
        (entry.name != "buildsystems" && entry.name != "cmake"))
      return ExportShape::kNone;
  }
  return entry_named(top, ".vcpkg-root") ? ExportShape::kFinished
                                         : ExportShape::kUnfinished;
}

// The order of the tests decides the answer. Links and files are refused before any contents
// count, and a kept folder is refused even where its shape is that of a finished export. Only
// nothing at all, or a finished export that holds no kept folder, gives the empty string.
std::string staging_loss(const StagingFound& found) {
  const char* const yours =
      " of yours, not an export of vcpkg's; choose another archiveName or "
      "outputDir, or move it";
  switch (found.kind) {
    case EntryKind::kNothing:
      return "";
    case EntryKind::kLink:
      return std::string("is a link") + yours;
    case EntryKind::kFile:
      return std::string("is a file") + yours;
    case EntryKind::kFolder:
      break;
  }
  if (!found.kept.empty())
    return (found.kept_is_staged ? "is " : "holds ") + found.kept +
           ", not an export of vcpkg's; choose another archiveName or "
           "outputDir";
  switch (found.shape) {
    case ExportShape::kFinished:
      return "";
    case ExportShape::kUnfinished:
      return "is an export that vcpkg did not finish (it has no "
             ".vcpkg-root, which vcpkg writes last); remove that folder, "
             "or choose another archiveName or outputDir";
    case ExportShape::kNone:
      break;
  }
  return std::string("is a folder") + yours;
}

std::string staging_refusal(const std::string& name, const std::string& shown,
                            const std::string& loss) {
  return "archiveName \"" + name + "\" has vcpkg stage the export in \"" +
         shown + "\", and delete what is there first, which " + loss;
}

std::string staging_folder_problem(const ExportSettings& settings,
                                   const std::string& config_folder) {
  std::error_code error;
  const std::string working_directory = fs::current_path(error).u8string();
  const PathRules rules = system_path_rules();
  const std::string& output_dir = settings.output_dir;
  const std::string& name = settings.archive_name;
  // vcpkg takes --output-dir against its working directory, then the
  // name against that.
  const std::string staged = vcpkg_joined(
      vcpkg_joined(working_directory, output_dir, rules), name, rules);
  // As written where that is clear; a drive of its own ("C:", taken
  // against that drive's working directory) in full.
  const std::string shown = is_drive_relative(output_dir, rules)
                                ? staged
                                : vcpkg_joined(output_dir, name, rules);

  StagingFound found;
  found.kind = entry_kind(staged);
  if (found.kind == EntryKind::kFolder) {
    const std::string resolved = resolved_folder(staged);
    for (const KeptFolder& kept :
         kept_folders(working_directory, config_folder)) {
      const std::string folder =
          kept.path.empty() ? "" : resolved_folder(kept.path);
      // Deleting a folder takes all below it, so a kept folder deeper down counts too. With
      // "/work/out" staged and "/work/out/sub" the working directory, the message says "holds the
      // working directory"; were both "/work/out", it would say "is". Both sides are resolved
      // first, so that they are compared in the same form.
      if (is_or_is_inside(folder, resolved)) {
        found.kept = kept.words;
        found.kept_is_staged = folder == resolved;
        break;
      }
    }
    std::vector<FolderEntry> top, scripts;
    if (folder_entries(staged, &top)) {
      const FolderEntry* entry = entry_named(top, "scripts");
      // A `scripts` folder that cannot be listed must not pass for an empty one, which
      // export_shape would accept. The nameless entry put in its place is not a folder, so the
      // shape becomes kNone and the export is refused.
      if (entry != nullptr && entry->kind == EntryKind::kFolder &&
          !folder_entries(vcpkg_joined(staged, "scripts", rules),
                          &scripts))
        scripts = {{"", EntryKind::kNothing}};
      found.shape = export_shape(top, scripts, program_name());
    }
  }
  const std::string loss = staging_loss(found);
  return loss.empty() ? "" : staging_refusal(name, shown, loss);
}
