#ifndef TOLVEX_CONFIG_FOLDERS_H_
#define TOLVEX_CONFIG_FOLDERS_H_

#include <string>

// Paths named by the configuration, as UTF-8 text.

// The folder of the file at `file_path`, absolute.
std::string directory_of(const std::string& file_path);

// `path` taken against `base` (the working directory when "") and made
// absolute, without "." or ".." steps, in the system's own separators.
// `*problem` is "" when it names an existing folder, else why not ("does
// not exist", "is not a folder").
std::string existing_folder(const std::string& base, const std::string& path,
                            std::string* problem);

// Whether the paths `a` and `b`, taken against the same folder, are the
// same once "." and ".." steps and repeated separators are dropped.
bool same_path(const std::string& a, const std::string& b);

// What is at `path` (taken against the working directory) that vcpkg
// would delete to stage an export there: "a folder", "a file" or "a
// link"; "" when nothing is there, or an export vcpkg staged there
// before (a folder holding its ".vcpkg-root").
std::string what_staging_deletes(const std::string& path);

#endif  // TOLVEX_CONFIG_FOLDERS_H_
