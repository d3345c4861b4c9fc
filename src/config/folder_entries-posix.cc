/*
 * Asks the file system what lies at a path and where a folder or program really is, keeping
 * nothing between calls. entry_kind and folder_entries look with lstat, so a link is reported as a
 * link, while resolved_folder and program_folder follow links through realpath. is_or_is_inside
 * compares text alone, so both its paths must have been resolved first.
 */
#include "config/folder_entries.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

EntryKind kind_of(const struct stat& status) {
  // Holds only for a status from lstat; stat would already have followed the link. Devices,
  // sockets and pipes count as files.
  if (S_ISLNK(status.st_mode))
    return EntryKind::kLink;
  return S_ISDIR(status.st_mode) ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

EntryKind entry_kind(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0)
    return EntryKind::kNothing;
  return kind_of(status);
}

bool folder_entries(const std::string& path,
                    std::vector<FolderEntry>* entries) {
  entries->clear();
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
  if (!folder)
    return false;
  while (const struct dirent* entry = readdir(folder.get())) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
      continue;
    struct stat status;
    const std::string entry_path = path + "/" + name;
    // An entry deleted since readdir named it stays in the list, as kNothing.
    entries->push_back(
        {name, lstat(entry_path.c_str(), &status) == 0 ? kind_of(status)
                                                       : EntryKind::kNothing});
  }
  return true;
}

std::string resolved_folder(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr)
    return "";
  return resolved;
}

bool is_or_is_inside(const std::string& inner, const std::string& outer) {
  if (inner.empty() || outer.empty() || inner.compare(0, outer.size(), outer) != 0)
    return false;
  // The match must end at a separator: "/opt/vcpkg2" begins with "/opt/vcpkg" but goes on with
  // "2", so it is outside. An outer "/" ends in its own separator.
  return inner.size() == outer.size() || outer.back() == '/' ||
         inner[outer.size()] == '/';
}

std::string program_folder(const std::string& name) {
  const char* path = getenv("PATH");
  const std::string directories = path == nullptr ? "" : path;
  // `<=` lets an empty last item count: "/usr/bin:" has size 9, and the second round starts at 9
  // and reads "", the working directory.
  for (size_t start = 0; path != nullptr && start <= directories.size();) {
    const size_t end = std::min(directories.find(':', start),
                                directories.size());
    std::string directory = directories.substr(start, end - start);
    start = end + 1;
    const std::string candidate =
        (directory.empty() ? "." : directory) + "/" + name;
    struct stat status;
    // Folders often carry the execute bit too, so X_OK alone would accept one.
    if (stat(candidate.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        access(candidate.c_str(), X_OK) != 0)
      continue;
    const std::string resolved = resolved_folder(candidate);
    return resolved.substr(0, resolved.rfind('/'));
  }
  return "";
}
