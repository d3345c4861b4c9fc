#ifndef TOLVEX_CONFIG_FOLDER_ENTRIES_H_
#define TOLVEX_CONFIG_FOLDER_ENTRIES_H_

#include <string>
#include <vector>

// What is at a path, looked at without following a link, each platform's
// own (folder_entries-posix.cc, folder_entries-win32.cc). Paths are UTF-8
// text and are passed to the system as they are, not normalised, so that
// what is looked at is what vcpkg will open.

// A link is a symbolic link, or on Windows any reparse point (a junction,
// a mount point), since vcpkg deletes the link and not what it leads to.
enum class EntryKind { kNothing, kFile, kFolder, kLink };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::kNothing;
};

EntryKind entry_kind(const std::string& path);

// The names in the folder at `path`, "." and ".." left out, each with its
// kind; false when the folder cannot be read.
bool folder_entries(const std::string& path, std::vector<FolderEntry>* entries);

// The folder at `path` as the system finds it, links and "." or ".."
// steps resolved, in one form for every path (on Windows compared without
// regard to case); "" when there is none.
std::string resolved_folder(const std::string& path);

// The folder of the program `name` ("vcpkg", on Windows "vcpkg.exe") that
// PATH finds first, as the program finds itself when it runs: on POSIX
// with links resolved. "" when there is none.
std::string program_folder(const std::string& name);

// Whether `inner`, resolved as above, is `outer` or lies inside it.
bool is_or_is_inside(const std::string& inner, const std::string& outer);

#endif  // TOLVEX_CONFIG_FOLDER_ENTRIES_H_
