/*
 * Computes with Windows and POSIX paths as plain strings, without touching the disk. Two readings
 * of a root live side by side. split_path cuts a path into root and rest, and absolute_path and
 * parent_folder build on it; for them a share's root is "\\server\share". root_name_size ends that
 * root at "\\server", and is_drive_relative and vcpkg_joined build on this shorter form. The two
 * must not be mixed, since the same path gives different root lengths.
 */
#include "config/path_text.h"

#include <cctype>
#include <vector>

#include "file.h"

namespace {


// A path cut into the root it starts with and the rest.
struct SplitPath {
  enum Kind {
    kRelative,       // "a\b"
    kRooted,         // "\a": the root of the working directory's drive
    kDriveRelative,  // "C:a": against drive C:'s working directory
    kAbsolute,
  } kind = kRelative;
  std::string root;      // "/", "C:\", "C:", "\\server\share", "\\?\C:"
  bool literal = false;  // "\\?\": taken as written, "\" alone separates
  // After a share this still starts with its separator ("\x"), after "C:\" it does not ("x"). Both
  // give the same parts, since apply_steps and add_literal_parts skip empty ones.
  std::string rest;
};

bool is_separator(char c, PathRules rules) {
  return c == '/' || (rules == PathRules::kWindows && c == '\\');
}

char separator_of(PathRules rules) {
  return rules == PathRules::kWindows ? '\\' : '/';
}

// Only `a` is raised to capitals, so `b` must be given in capitals or nothing with letters
// matches.
bool equal_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool is_drive(const std::string& path, size_t at) {
  return path.size() >= at + 2 &&
         std::isalpha(static_cast<unsigned char>(path[at])) &&
         path[at + 1] == ':';
}

SplitPath split_windows(const std::string& path) {
  const PathRules rules = PathRules::kWindows;
  auto separator_at = [&](size_t at) {
    return at < path.size() && is_separator(path[at], rules);
  };
  auto part_end = [&](size_t at, bool literal) {
    // A literal path is cut at "\" only, so a "/" there stays inside the part it is in.
    size_t end = literal ? path.find('\\', at) : path.find_first_of("\\/", at);
    return end == std::string::npos ? path.size() : end;
  };
  SplitPath split;
  if (path.compare(0, 4, "\\\\?\\") == 0 || (separator_at(0) && separator_at(1))) {
    // "\\?\" alone is literal; "\\.\" (and "//?/") name a device whose
    // path is normalised; "\\server\share" is a share. "UNC\server\share"
    // after either prefix is a share too.
    const bool literal = path.compare(0, 4, "\\\\?\\") == 0;
    const bool device =
        literal || (path.size() > 2 && (path[2] == '.' || path[2] == '?') &&
                    separator_at(3));
    size_t end = part_end(device ? 4 : 2, literal);
    std::string first = path.substr(device ? 4 : 2, end - (device ? 4 : 2));
    split.root = device ? std::string("\\\\") + path[2] + "\\" + first
                        : "\\\\" + first;
    // Counts the parts the root still takes after `first`: the share after a server, server and
    // share after "UNC", none after another device name. "\\?\UNC\server\share\x" starts from
    // "\\?\UNC", takes two more and leaves the rest "\x". The loop stops early when the path ends
    // before them.
    int more = !device ? 1 : equal_ignoring_case(first, "UNC") ? 2 : 0;
    for (; more > 0 && separator_at(end); --more) {
      const size_t start = end + 1;
      end = part_end(start, literal);
      split.root += "\\" + path.substr(start, end - start);
    }
    // "\\?\C:" is the volume; "\\?\C:\" its root folder.
    if (device && first.size() == 2 && is_drive(first, 0) &&
        separator_at(end)) {
      split.root += "\\";
      ++end;
    }
    split.kind = SplitPath::kAbsolute;
    split.literal = literal;
    split.rest = path.substr(end);
  } else if (is_drive(path, 0)) {
    split.kind = separator_at(2) ? SplitPath::kAbsolute
                                 : SplitPath::kDriveRelative;
    split.root = path.substr(0, 2) + (separator_at(2) ? "\\" : "");
    split.rest = path.substr(separator_at(2) ? 3 : 2);
  } else if (separator_at(0)) {
    // The root stays empty here, as "\a" does not say which drive it is on; absolute_path takes
    // the root from its base.
    split.kind = SplitPath::kRooted;
    split.rest = path.substr(1);
  } else {
    split.rest = path;
  }
  return split;
}

SplitPath split_path(const std::string& path, PathRules rules) {
  if (rules == PathRules::kWindows)
    return split_windows(path);
  SplitPath split;
  if (!path.empty() && path[0] == '/') {
    split.kind = SplitPath::kAbsolute;
    split.root = "/";
  }
  split.rest = path.substr(split.root.size());
  return split;
}

// The drive letter, in capitals, that a root is on ("C:\", "\\?\C:"),
// or 0.
char drive_of(const std::string& root) {
  // A drive is looked for at the start, as in "C:\", and after a four-character prefix, as in
  // "\\?\C:". It must end the root or be followed by "\".
  for (size_t at : {size_t{0}, size_t{4}}) {
    if ((at == 0 || root.compare(0, 2, "\\\\") == 0) && is_drive(root, at) &&
        (root.size() == at + 2 || root[at + 2] == '\\'))
      return static_cast<char>(
          std::toupper(static_cast<unsigned char>(root[at])));
  }
  return 0;
}

// Applies the parts of `rest` to `parts` as steps: "." stays, ".." goes
// up (never above the root), any other part goes down. Returns whether
// `rest` ends as a folder does (a separator, "." or "..").
bool apply_steps(const std::string& rest, PathRules rules,
                 std::vector<std::string>* parts) {
  bool folder_end = false;
  size_t at = 0;
  while (at < rest.size()) {
    size_t end = at;
    while (end < rest.size() && !is_separator(rest[end], rules))
      ++end;
    const std::string part = rest.substr(at, end - at);
    // Set anew for each part, so the last one decides: "a/.." ends as a folder, "a/../b" does not.
    folder_end = part.empty() || part == "." || part == "..";
    if (part == "..") {
      if (!parts->empty())
        parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    at = end + 1;
    // The loop ends before it would see the empty part after a final separator, so "a/" is
    // recognised here.
    if (end < rest.size() && at == rest.size())
      folder_end = true;
  }
  return folder_end;
}

// Whether `path` is absolute as vcpkg's std::filesystem takes it on
// Windows: a drive with a root directory, or any other root name.
bool is_vcpkg_absolute(const std::string& path, PathRules rules) {
  if (rules == PathRules::kPosix)
    return !path.empty() && path[0] == '/';
  if (is_drive(path, 0))
    return path.size() >= 3 && is_separator(path[2], rules);
  return root_name_size(path, rules) != 0;
}

// The parts of a literal path, as written.
void add_literal_parts(const std::string& rest, std::vector<std::string>* parts) {
  size_t at = 0;
  while (at < rest.size()) {
    size_t end = rest.find('\\', at);
    if (end == std::string::npos)
      end = rest.size();
    if (end > at)
      parts->push_back(rest.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

PathRules system_path_rules() {
  return drive_letters_name_drives() ? PathRules::kWindows : PathRules::kPosix;
}

std::string absolute_path(const std::string& base, const std::string& path,
                          PathRules rules) {
  const SplitPath written = split_path(path, rules);
  // Must come before any step is applied: in a literal path "." and ".." are names like any other.
  if (written.literal)
    return path;
  std::string root = written.root;
  std::vector<std::string> parts;
  if (written.kind != SplitPath::kAbsolute) {
    const SplitPath from = split_path(base, rules);
    // "C:a" against "D:\w" is on another drive and becomes "C:\a"; against "C:\w" it takes the
    // base's root and parts and becomes "C:\w\a".
    const bool other_drive =
        written.kind == SplitPath::kDriveRelative &&
        drive_of(from.root) !=
            std::toupper(static_cast<unsigned char>(written.root[0]));
    if (other_drive) {
      root += "\\";
    } else {
      root = from.root;
      // A literal base keeps its "." and ".." parts as names, though the steps of `path` applied
      // afterwards can still remove them whole.
      if (written.kind != SplitPath::kRooted && from.literal)
        add_literal_parts(from.rest, &parts);
      else if (written.kind != SplitPath::kRooted)
        apply_steps(from.rest, rules, &parts);
    }
  }
  // Only the end of `path` counts, not that of the base: an empty `path` against "/work/" gives
  // "/work".
  const bool folder_end = apply_steps(written.rest, rules, &parts);
  std::string made = root;
  const char separator = separator_of(rules);
  for (const std::string& part : parts) {
    // "C:\" and "/" already end in a separator, "\\server\share" does not.
    if (!made.empty() && !is_separator(made.back(), rules))
      made += separator;
    made += part;
  }
  // With no parts left the root is returned as it stands, so "/" does not become "//".
  if (folder_end && !parts.empty())
    made += separator;
  return made.empty() ? "." : made;
}

std::string parent_folder(const std::string& path, PathRules rules) {
  const SplitPath split = split_path(path, rules);
  auto separates = [&](char c) {
    return split.literal ? c == '\\' : is_separator(c, rules);
  };
  std::string rest = split.rest;
  // Separators at the end go first, or the last name would seem empty. For "/a/b/" the rest "a/b/"
  // shrinks to "a/b", then the name and the separator before it are cut, which leaves "/a".
  while (!rest.empty() && separates(rest.back()))
    rest.pop_back();
  size_t last = rest.size();
  while (last > 0 && !separates(rest[last - 1]))
    --last;
  while (last > 0 && separates(rest[last - 1]))
    --last;
  return split.root + rest.substr(0, last);
}

size_t root_name_size(const std::string& path, PathRules rules) {
  if (rules == PathRules::kPosix || path.size() < 2)
    return 0;
  auto separator_at = [&](size_t at) {
    return at < path.size() && is_separator(path[at], rules);
  };
  if (is_drive(path, 0))
    return 2;
  if (!separator_at(0))
    return 0;
  // This form has a single leading separator, so it must be tested before the server case, which
  // needs two.
  if (path.size() >= 4 && separator_at(3) && !separator_at(4) &&
      path[1] == '?' && path[2] == '?')
    return 3;
  // A server's name; "\\?\" and "\\.\" end there too, after "?" or ".".
  if (separator_at(1) && path.size() >= 3 && !separator_at(2)) {
    // Index 2 is already known to be no separator. "\\server\share" stops at 8, "\\?\C:" at 3.
    size_t at = 3;
    while (at < path.size() && !separator_at(at))
      ++at;
    return at;
  }
  return 0;
}

bool is_drive_relative(const std::string& path, PathRules rules) {
  return root_name_size(path, rules) != 0 && !is_vcpkg_absolute(path, rules);
}

std::string vcpkg_joined(const std::string& base, const std::string& more,
                         PathRules rules) {
  if (is_vcpkg_absolute(more, rules))
    return more;
  const size_t base_root = root_name_size(base, rules);
  const size_t more_root = root_name_size(more, rules);
  // Root names are compared byte for byte, so "c:out" replaces a base on "C:", while "C:out" is
  // joined to it.
  if (more_root != 0 && base.compare(0, base_root, more, 0, more_root) != 0)
    return more;
  // An empty base gets no separator under either set of rules, and both branches below find that
  // out before they call back().
  std::string joined = base;
  // Here `more` has no root name, as one followed by a separator was returned above as absolute.
  // "\x" against "C:\work" cuts the base to "C:" and gives "C:\x".
  if (more_root < more.size() && is_separator(more[more_root], rules)) {
    joined.erase(base_root);
  } else if (rules == PathRules::kWindows) {
    // "C:" alone gets no separator, which would make it absolute;
    // "\\server" does.
    if (base_root == base.size() ? base_root >= 3
                                 : !is_separator(base.back(), rules))
      joined.push_back('\\');
  } else {
    const size_t relative = base.find_first_not_of('/', base_root);
    if (relative != std::string::npos && base.back() != '/')
      joined.push_back('/');
  }
  // The root name of `more` is dropped because the base already has it: "C:\work" and "C:out" give
  // "C:\work\out".
  joined += more.substr(more_root);
  return joined;
}

std::string join_path(const std::string& folder, const std::string& name,
                      PathRules rules) {
  if (folder.empty())
    return name;
  const char last = folder.back();
  // After "\\?\" a final "/" is part of a name, so a "\" is still added. Unlike vcpkg_joined,
  // which gives "C:out" for "C:" and "out", this gives "C:\out".
  const bool ends_separated = last == separator_of(rules) ||
                              (last == '/' && rules == PathRules::kWindows &&
                               folder.compare(0, 4, "\\\\?\\") != 0);
  return ends_separated ? folder + name : folder + separator_of(rules) + name;
}
