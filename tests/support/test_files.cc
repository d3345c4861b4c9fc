#include "test_files.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

fs::path make_temp_root(const std::string& prefix) {
  std::random_device random;
  fs::path root;
  do {
    root = fs::temp_directory_path() / (prefix + std::to_string(random()));
  } while (!fs::create_directory(root));
  return root;
}
