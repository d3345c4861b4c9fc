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

std::string absolute_path(const std::string& base, const std::string& path) {
  fs::path taken = path_of(path);
  if (!base.empty())
    taken = path_of(base) / taken;
  return text_of(made_absolute(taken));
}

std::string file_in_the_way(const std::string& path) {
  std::error_code error;
  for (fs::path at = path_of(path); !at.empty(); at = at.parent_path()) {
    fs::file_status status = fs::status(at, error);
    if (fs::is_directory(status))
      return "";
    if (fs::exists(status))
      return text_of(at);
    if (at == at.parent_path())
      break;
  }
  return "";
}

std::string existing_folder(const std::string& base, const std::string& path,
                            std::string* problem) {
  const fs::path folder = path_of(absolute_path(base, path));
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
