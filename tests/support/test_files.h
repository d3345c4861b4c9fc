#ifndef TOLVEX_TESTS_SUPPORT_TEST_FILES_H_
#define TOLVEX_TESTS_SUPPORT_TEST_FILES_H_

#include <filesystem>
#include <string>

// The bytes of the file at `path`, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the file at `path` with exactly `content`.
void write_file(const std::filesystem::path& path, const std::string& content);

// A new, empty directory of its own under the system's temporary
// directory, named `prefix` and a random number.
std::filesystem::path make_temp_root(const std::string& prefix);

#endif  // TOLVEX_TESTS_SUPPORT_TEST_FILES_H_
