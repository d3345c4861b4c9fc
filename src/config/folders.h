#ifndef TOLVEX_CONFIG_FOLDERS_H_
#define TOLVEX_CONFIG_FOLDERS_H_

#include <string>

// Paths named by the configuration, as UTF-8 text.

// The folder of the file at `file_path`, absolute.
std::string directory_of(const std::string& file_path);

// `path` taken against `base` (the working directory when "") and made
// absolute by this system's rules (absolute_path in path_text.h): without
// "." or ".." steps, in the system's own separators; on Windows a share
// keeps its root, and a "\\?\" path stays as written.
// `*problem` is "" when it names an existing folder, else why not ("does
// not exist", "is not a folder").
std::string existing_folder(const std::string& base, const std::string& path,
                            std::string* problem);

// `path` taken against `base` (the working directory when "") and made
// absolute by this system's rules, as existing_folder takes it.
std::string path_taken_against(const std::string& base,
                               const std::string& path);

// The file (anything but a folder) that `path`, absolute, names or lies
// under, so that no folder can be made there; "" when there is none.
std::string file_in_the_way(const std::string& path);

// Whether `path` is `folder` or lies inside it, both taken against the
// working directory by this system's rules ("." and ".." steps dropped,
// on Windows in any capitals), as text: a link is not followed.
bool lies_in(const std::string& path, const std::string& folder);

// Whether `a` and `b` name the same place by the rules of lies_in.
bool same_place(const std::string& a, const std::string& b);

#endif  // TOLVEX_CONFIG_FOLDERS_H_
