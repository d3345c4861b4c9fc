#include "config/read_export_settings.h"

#include <cstring>
#include <exception>
#include <new>

#include <yaml-cpp/depthguard.h>

#include "control_characters.h"
#include "file.h"

namespace {

// A backslash in double quotes starts an escape: "D:\export" holds an
// ESC character, and "C:\Users" does not parse at all.
const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

const char kOutOfMemory[] = "there is not enough memory to read it";

SettingsResult failure(const YAML::Mark& mark, const std::string& message) {
  SettingsResult result;
  if (!mark.is_null()) {
    result.error.line = mark.line + 1;
    result.error.column = mark.column + 1;
  }
  result.error.message = message;
  return result;
}

const char* kind_name(const YAML::Node& node) {
  return node.IsSequence() ? "a list" : "a mapping";
}

// The character that begins the value at `mark` in the text it was parsed
// from, or '\0' when that cannot be told. The library counts positions in
// UTF-8 after any byte order mark; for UTF-16 and UTF-32 files, which it
// converts first, this does not look.
char first_character(const std::string& source, const YAML::Mark& mark) {
  if (mark.is_null())
    return '\0';
  size_t start = 0;
  if (source.compare(0, 3, "\xef\xbb\xbf") == 0)
    start = 3;
  else if (source.compare(0, 2, "\xff\xfe") == 0 ||
           source.compare(0, 2, "\xfe\xff") == 0 ||
           source.find('\0') < 4)
    return '\0';
  size_t at = start + static_cast<size_t>(mark.pos);
  return at < source.size() ? source[at] : '\0';
}

// A value as the user knows it: a key, or an entry of packages, counted
// from 1. The words are made only for a message.
struct ValueName {
  const char* key;
  size_t entry;
};

std::string words_for(const ValueName& name) {
  if (name.entry == 0)
    return name.key;
  return "packages entry " + std::to_string(name.entry);
}

// Reads a value that must be a single text.
bool read_text(const YAML::Node& node, const ValueName& name,
               const std::string& source, std::string* text,
               SettingsResult* failed) {
  if (!node.IsScalar() && !node.IsNull()) {
    *failed = failure(node.Mark(), words_for(name) + " must be a single " +
                                       "value, not " + kind_name(node));
    return false;
  }
  *text = node.as<std::string>();
  if (find_control_character(*text) == std::string::npos)
    return true;
  std::string message = words_for(name) + " holds a control character: \"" +
                        escape_control_characters(*text) + "\"";
  if (first_character(source, node.Mark()) == '"')
    message += kBackslashHint;
  *failed = failure(node.Mark(), message);
  return false;
}

// vcpkg reads an argument that begins so as an option or as a response
// file, so a package of that name would change what the command does.
bool check_package_name(const YAML::Node& node, const ValueName& name,
                        const std::string& text, SettingsResult* failed) {
  const char* meaning = nullptr;
  if (!text.empty() && text[0] == '-')
    meaning = "vcpkg would take it as an option";
  else if (!text.empty() && text[0] == '@')
    meaning = "vcpkg would read arguments from a file of that name";
  if (meaning == nullptr)
    return true;
  *failed = failure(node.Mark(), words_for(name) + " begins with \"" +
                                     text[0] + "\", so " + meaning + ": \"" +
                                     text + "\"");
  return false;
}

bool is_escape_error(const std::string& message) {
  for (const char* text : {YAML::ErrorMsg::INVALID_ESCAPE,
                           YAML::ErrorMsg::INVALID_HEX,
                           YAML::ErrorMsg::INVALID_UNICODE}) {
    if (message.compare(0, std::strlen(text), text) == 0)
      return true;
  }
  return false;
}

}  // namespace

SettingsResult settings_from_document(YAML::Node config,
                                      const std::string& source) {
  SettingsResult failed;
  if (config.IsScalar())
    return failure(config.Mark(),
                   "the file holds a single value; it must be a mapping "
                   "with the keys triplet, outputDir and packages");

  ExportSettings settings;
  YAML::Node triplet = config["triplet"];
  if (triplet.IsDefined() &&
      !read_text(triplet, {"triplet", 0}, source, &settings.triplet,
                 &failed))
    return failed;

  YAML::Node output_dir = config["outputDir"];
  if (output_dir.IsDefined() &&
      !read_text(output_dir, {"outputDir", 0}, source, &settings.output_dir,
                 &failed))
    return failed;

  // The triplet is read first so that every specification carries it,
  // whatever the order of the keys in the file. A single value, null or
  // an empty mapping under packages holds no entries.
  YAML::Node packages = config["packages"];
  if (packages.IsMap() && packages.size() > 0)
    return failure(packages.Mark(),
                   "packages must be a list of package names, not a "
                   "mapping");
  if (packages.IsSequence()) {
    for (const YAML::Node& entry : packages) {
      ValueName name = {"packages", settings.packages.size() + 1};
      std::string text;
      if (!read_text(entry, name, source, &text, &failed) ||
          !check_package_name(entry, name, text, &failed))
        return failed;
      settings.packages.push_back(text + ":" + settings.triplet);
    }
  }

  SettingsResult result;
  result.ok = true;
  result.settings = settings;
  return result;
}

SettingsResult settings_from_text(const std::string& text) {
  try {
    return settings_from_document(YAML::Load(text), text);
  } catch (const YAML::DeepRecursion& e) {
    // Its message says "bad file", which is not what happened.
    return failure(e.mark, "values are nested too deeply");
  } catch (const YAML::ParserException& e) {
    std::string message = "this is not valid YAML (" + e.msg + ")";
    if (is_escape_error(e.msg))
      message += kBackslashHint;
    return failure(e.mark, message);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  } catch (const std::exception& e) {
    return failure(YAML::Mark::null_mark(),
                   std::string("cannot be read (") + e.what() + ")");
  }
}

SettingsResult read_export_settings(const std::string& config_file_path) {
  // Read whole and parsed from memory rather than through the library's
  // file loading: its message for a file it cannot open gives no reason,
  // and a read error part-way leaks its stream reader's buffer.
  std::string text;
  bool too_large = false;
  std::string error;
  try {
    error = read_whole_file(config_file_path, kMaxConfigFileBytes,
                            &text, &too_large);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  }
  if (too_large)
    return failure(YAML::Mark::null_mark(),
                   "cannot read the file: it is larger than " +
                       std::to_string(kMaxConfigFileBytes >> 20) +
                       " MiB, the most tolvex reads");
  if (!error.empty())
    return failure(YAML::Mark::null_mark(),
                   "cannot read the file: " + error);
  return settings_from_text(text);
}

std::string config_error_text(const std::string& config_file_path,
                              const ConfigError& error) {
  std::string text = config_file_path;
  if (error.line > 0)
    text += ":" + std::to_string(error.line) + ":" +
            std::to_string(error.column);
  return text + ": " + error.message;
}
