#include "config/folders.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/path_text.h"

namespace fs = std::filesystem;

namespace {

// UTF-8 both ways, on every system.
fs::path path_of(const std::string& text) {
  return fs::u8path(text);
}

std::string text_of(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The working directory, or "" when the system cannot say (then a
// relative path stays relative).
std::string working_directory() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? "" : text_of(here);
}

}  // namespace

std::string directory_of(const std::string& file_path) {
  const PathRules rules = system_path_rules();
  return parent_folder(absolute_path(working_directory(), file_path, rules),
                       rules);
}

std::string path_taken_against(const std::string& base,
                               const std::string& path) {
  return absolute_path(base.empty() ? working_directory() : base, path,
                       system_path_rules());
}

std::string file_in_the_way(const std::string& path) {
  const PathRules rules = system_path_rules();
  std::error_code error;
  for (std::string at = path; !at.empty();) {
    fs::file_status status = fs::status(path_of(at), error);
    if (fs::is_directory(status))
      return "";
    if (fs::exists(status))
      return at;
    std::string up = parent_folder(at, rules);
    if (up == at)
      break;
    at = std::move(up);
  }
  return "";
}

std::string existing_folder(const std::string& base, const std::string& path,
                            std::string* problem) {
  std::string folder = path_taken_against(base, path);
  std::error_code error;
  fs::file_status status = fs::status(path_of(folder), error);
  if (fs::is_directory(status))
    problem->clear();
  else if (!fs::exists(status))
    *problem = "does not exist";
  else
    *problem = "is not a folder";
  return folder;
}

bool lies_in(const std::string& path, const std::string& folder) {
  const PathRules rules = system_path_rules();
  const bool windows = rules == PathRules::kWindows;
  std::string inner = path_taken_against("", path);
  std::string outer = path_taken_against("", folder);
  // Windows finds a name in any capitals.
  if (windows) {
    for (std::string* text : {&inner, &outer}) {
      for (char& c : *text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  auto is_separator = [windows](char c) {
    return c == '/' || (windows && c == '\\');
  };
  while (outer.size() > 1 && is_separator(outer.back()) &&
         parent_folder(outer, rules) != outer)
    outer.pop_back();
  if (inner.compare(0, outer.size(), outer) != 0)
    return false;
  return inner.size() == outer.size() || is_separator(outer.back()) ||
         is_separator(inner[outer.size()]);
}

bool same_place(const std::string& a, const std::string& b) {
  return lies_in(a, b) && lies_in(b, a);
}
