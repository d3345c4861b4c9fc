#include "config/folders.h"

#include <filesystem>
#include <system_error>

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

fs::path made_absolute(const fs::path& path) {
  std::error_code error;
  fs::path made = fs::absolute(path, error);
  return (error ? path : made).lexically_normal();
}

}  // namespace

std::string directory_of(const std::string& file_path) {
  return text_of(made_absolute(path_of(file_path)).parent_path());
}

std::string existing_folder(const std::string& base, const std::string& path,
                            std::string* problem) {
  fs::path folder = path_of(path);
  if (!base.empty())
    folder = path_of(base) / folder;
  folder = made_absolute(folder);
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (fs::is_directory(status))
    problem->clear();
  else if (!fs::exists(status))
    *problem = "does not exist";
  else
    *problem = "is not a folder";
  return text_of(folder);
}

bool same_path(const std::string& a, const std::string& b) {
  return path_of(a).lexically_normal() == path_of(b).lexically_normal();
}

std::string what_staging_deletes(const std::string& path) {
  std::error_code error;
  const fs::path staged = path_of(path);
  fs::file_status status = fs::symlink_status(staged, error);
  if (!fs::exists(status))
    return "";
  if (fs::is_symlink(status))
    return "a link";
  if (!fs::is_directory(status))
    return "a file";
  return fs::exists(staged / ".vcpkg-root", error) ? "" : "a folder";
}
