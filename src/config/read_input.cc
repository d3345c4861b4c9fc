// The reader's input: the configuration file, or standard input, read
// whole up to the cap and handed to settings_from_text.

#include <new>
#include <string>
#include <utility>

#include "config/folders.h"
#include "config/read_export_settings.h"
#include "config/reading.h"
#include "file.h"

namespace {

// Reads the text with `read` (a function of file.h, given the text and
// the too-large flag to fill) and interprets it; `what` names what was
// read in the messages: "the file", "standard input".
template <typename Read>
SettingsResult read_settings(const Read& read, const std::string& what,
                             const ReadOptions& options) {
  // Read whole and parsed from memory rather than through the library's
  // file loading: its message for a file it cannot open gives no reason,
  // and a read error part-way leaks its stream reader's buffer.
  std::string text;
  bool too_large = false;
  std::string error;
  try {
    error = read(&text, &too_large);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  }
  if (too_large)
    return failure(YAML::Mark::null_mark(),
                   "cannot read " + what + ": it is larger than " +
                       std::to_string(kMaxConfigFileBytes >> 20) +
                       " MiB, the most tolvex reads");
  if (!error.empty())
    return failure(YAML::Mark::null_mark(),
                   "cannot read " + what + ": " + error);
  return settings_from_text(std::move(text), options);
}

}  // namespace

SettingsResult read_export_settings(const std::string& config_file_path,
                                    const ReadOptions& options) {
  ReadOptions with_base = options;
  if (with_base.base_directory.empty())
    with_base.base_directory = directory_of(config_file_path);
  return read_settings(
      [&](std::string* text, bool* too_large) {
        return read_whole_file(config_file_path, kMaxConfigFileBytes, text,
                               too_large);
      },
      "the file", with_base);
}

SettingsResult read_export_settings_from_standard_input(
    const ReadOptions& options) {
  return read_settings(
      [](std::string* text, bool* too_large) {
        return read_standard_input(kMaxConfigFileBytes, text, too_large);
      },
      "standard input", options);
}
