#ifndef TOLVEX_CONFIG_PATH_TEXT_H_
#define TOLVEX_CONFIG_PATH_TEXT_H_

#include <cstddef>
#include <string>

// Paths as UTF-8 text, computed by the rules of one system, whichever
// system runs: the rules are a value, so that each set can be tested
// everywhere. The standard library's path arithmetic is not used for
// this, since MinGW's takes "\\server\share" for a folder of the current
// drive.

enum class PathRules {
  kPosix,    // "/" separates; "/" is the one root
  kWindows,  // "\" or "/" separates; "C:\", "\\server\share", "\\?\", "\\.\"
};

// The rules of the system this program runs on.
PathRules system_path_rules();

// `path` taken against the absolute folder `base` (as the system would
// take it with `base` as its working directory), without "." or ".."
// steps and in the system's own separators. A ".." never climbs above a
// root ("/", "C:\", "\\server\share"). A path that ends with a separator,
// "." or ".." keeps one separator at its end. On Windows:
//   "C:\x", "\\server\share\x", "//server/share/x", "\\.\C:\x" stand
//   alone; "\x" is on the drive or share of `base`; "C:x" is taken
//   against `base` when that is on drive C:, else against "C:\" (the
//   working directory of another drive is the shell's, not ours);
//   "\\?\..." is taken by Windows literally and is returned as written,
//   and a relative path joined to such a `base` changes nothing of it
//   but appends, or removes for "..", whole parts.
std::string absolute_path(const std::string& base, const std::string& path,
                          PathRules rules);

// The folder holding what the absolute `path` (as absolute_path gives it)
// names; a root is its own folder.
std::string parent_folder(const std::string& path, PathRules rules);

// `name` appended to `folder` with the system's separator, as a program
// joins them, with nothing normalised: "C:\work" and "out" give
// "C:\work\out", "\\?\C:\work" and "out" give "\\?\C:\work\out".
std::string join_path(const std::string& folder, const std::string& name,
                      PathRules rules);

// How vcpkg takes a path: by its std::filesystem, whose path operator
// "/" on Windows (Microsoft's) reads a path's root name as "C:",
// "\\server" (a share's server, without the share), "\\?" or "\\." of
// "\\?\..." and "\\.\...", or "\??" of "\??\...". The length of that
// root name in `path`; 0 for none, and always under POSIX rules.
size_t root_name_size(const std::string& path, PathRules rules);

// Whether `path` has a root name but is not absolute by those rules: a
// drive's own working directory, "C:" or "C:out".
bool is_drive_relative(const std::string& path, PathRules rules);

// `more` taken against `base` as vcpkg's own path operator "/" takes it,
// without normalising: an absolute `more`, or one on another drive,
// replaces `base`; one with a root directory keeps only `base`'s root
// name; otherwise the rules' separator joins them where `base` does not
// end in one.
std::string vcpkg_joined(const std::string& base, const std::string& more,
                         PathRules rules);

#endif  // TOLVEX_CONFIG_PATH_TEXT_H_
