#include "config/key_readers.h"

#include <cctype>
#include <string>
#include <utility>

#include "config/binary_sources.h"
#include "config/folders.h"
#include "config/shell_variables.h"
#include "config/source_text.h"
#include "config/windows_names.h"
#include "file.h"

const char kVersionsFileHint[] =
    "; name the file to write, such as versionsFile: exports/versions.json";

namespace {

// One triplet: a single value, or an entry of a list of them.
bool read_one_triplet(Findings* findings, const Value& value,
                      const Place& place, const YAML::Mark& null_mark,
                      std::string* triplet) {
  if (!read_text(findings, value, place, triplet))
    return false;
  if (triplet->empty())
    return refuse(findings, value,
                  words_for(place) + " is empty; name a triplet, such as "
                                     "x64-windows");
  if (!check_blanks(findings, value, place, *triplet,
                    "a triplet is one word, such as x64-windows"))
    return false;
  if (value.is_null())
    warn(findings, null_mark,
         words_for(place) + " has no value, so " +
             (place.kind == Place::kValue ? "every package goes"
                                          : "the packages of that entry go") +
             " to vcpkg as NAME:null");
  return true;
}

bool is_drive_path(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
         path[1] == ':' &&
         (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

// Warns of what makes `path`, the value of `key` taken against the
// working directory, other than it seems.
void warn_of_path(Findings* findings, const Value& value, const char* key,
                  const std::string& path) {
  // The template's D:/export, kept and run on Linux, exports into a
  // folder "D:" of the working directory; the path is Windows' own, and
  // there it is meant as written.
  if (!drive_letters_name_drives() && is_drive_path(path))
    warn(findings, value, value.mark(),
         std::string(key) + " \"" + path + "\" is a Windows drive path; "
         "here it is a folder \"" + path.substr(0, path.find('/')) +
             "\" in the working directory");
  warn_of_unexpanded(findings, value, key, path);
}

// YAML's words for true and false as yaml-cpp reads them: y, yes, true
// and on, n, no, false and off, each in lower case, capitalized or in
// capitals.
const struct {
  const char* word;
  bool value;
} kBooleanWords[] = {{"y", true},  {"yes", true}, {"true", true},
                     {"on", true}, {"n", false},  {"no", false},
                     {"false", false}, {"off", false}};

// `word` as written, capitalized and in capitals.
std::vector<std::string> spellings(const char* word) {
  std::string capitalized = word, capitals = word;
  capitalized[0] = static_cast<char>(
      std::toupper(static_cast<unsigned char>(capitalized[0])));
  for (char& c : capitals)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> all = {word, capitalized};
  if (capitals != capitalized)
    all.push_back(capitals);
  return all;
}

bool read_boolean(const std::string& text, bool* value) {
  for (const auto& known : kBooleanWords) {
    for (const std::string& spelling : spellings(known.word)) {
      if (text == spelling) {
        *value = known.value;
        return true;
      }
    }
  }
  return false;
}

// A key whose value is true or false.
bool read_switch_key(Findings* findings, const FoundKey& key, const char* name,
                     bool* setting) {
  const Value& value = key.value;
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  std::string(name) +
                      " has no value; it must be true or false");
  std::string text;
  if (!read_text(findings, value, Place{Place::kValue, name, 0, nullptr},
                 &text))
    return false;
  if (read_boolean(text, setting))
    return true;
  return refuse(findings, value,
                std::string(name) + " must be true or false, not \"" + text +
                    "\"");
}

// One binary cache, in vcpkg's syntax, refused here where vcpkg would
// refuse it only after planning the install. The path of a files or
// nugetconfig source is taken against the configuration file's folder,
// as the overlays are, and passed on absolute, which vcpkg requires.
bool read_binary_source(Findings* findings, const Value& value,
                        const Place& place, const YAML::Mark& null_mark,
                        std::string* source) {
  const std::string hint = "; name a source, such as files,PATH";
  if (value.is_null())
    return refuse_at(findings, null_mark, words_for(place) + " has no value" +
                                              hint);
  if (!read_text(findings, value, place, source))
    return false;
  if (source->empty())
    return refuse(findings, value, words_for(place) + " is empty" + hint);
  const std::string quoted =
      words_for(place) + " \"" + shown_source(*source) + "\"";
  const CheckedSource checked = check_binary_source(*source);
  if (!checked.problem.empty())
    return refuse(findings, value,
                  quoted + " is not a binary source vcpkg takes: " +
                      checked.problem);
  if (!checked.ignored.empty())
    warn(findings, value, value.mark(), quoted + ": " + checked.ignored);
  std::vector<std::string> paths;
  for (const SourcePart& part : checked.paths) {
    const std::string path =
        path_taken_against(findings->options.base_directory, part.text);
    const std::string file = file_in_the_way(path);
    if (!file.empty() && part.names_folder)
      return refuse(findings, value,
                    quoted + " names the folder \"" + path + "\", and \"" +
                        file + "\" is a file, so vcpkg could store nothing "
                        "there");
    paths.push_back(escaped_source_part(path));
  }
  *source = with_parts_replaced(*source, checked.paths, paths);
  return true;
}

// A folder of the team's own, such as one of its ports or triplets,
// taken against the configuration file's folder as vcpkg's own
// configuration takes its overlays, and passed on absolute, so that it
// means the same from any working directory.
bool read_folder(Findings* findings, const Value& value, const Place& place,
                  const YAML::Mark& null_mark, std::string* folder) {
  if (value.is_null())
    return refuse(findings, value, null_mark,
                  words_for(place) + " has no value; name a folder");
  std::string written;
  if (!read_text(findings, value, place, &written))
    return false;
  if (written.empty())
    return refuse(findings, value,
                  words_for(place) + " is empty; name a folder");
  std::string problem;
  *folder = existing_folder(findings->options.base_directory, written,
                            &problem);
  if (problem.empty())
    return true;
  return refuse(findings, value,
                words_for(place) + " \"" + written + "\" names \"" + *folder +
                    "\", which " + problem);
}

}  // namespace

bool read_triplet(Findings* findings, const FoundKey& key,
                  ExportSettings* settings) {
  findings->has_triplet_key = true;
  // Each triplet is in every package argument made with it.
  return read_text_or_list(
      findings, key,
      {"triplet", "the triplets", "name at least one triplet"},
      read_one_triplet, &settings->triplets);
}

bool read_output_dir(Findings* findings, const FoundKey& key,
                     ExportSettings* settings) {
  const Value& value = key.value;
  const std::string& path = settings->output_dir;
  if (!read_text(findings, value, Place{Place::kValue, "outputDir", 0, nullptr},
                 &settings->output_dir))
    return false;
  if (value.is_null()) {
    warn(findings, value, key.key.written_mark(),
         "outputDir has no value, so vcpkg gets --output-dir=null, a "
         "directory named \"null\"");
    return true;
  }
  const std::string problem = output_dir_problem(path);
  if (!problem.empty())
    return refuse(findings, value, problem);
  warn_of_path(findings, value, "outputDir", path);
  return true;
}

// The file the versions of what was exported are written to, replaced
// whole after each export; a folder of that name would be no file to
// replace.
bool read_versions_file(Findings* findings, const FoundKey& key,
                        ExportSettings* settings) {
  const Value& value = key.value;
  const char* hint = kVersionsFileHint;
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  std::string("versionsFile has no value") + hint);
  std::string& path = settings->versions_file;
  if (!read_text(findings, value,
                 Place{Place::kValue, "versionsFile", 0, nullptr}, &path))
    return false;
  if (path.empty())
    return refuse(findings, value, std::string("versionsFile is empty") + hint);
  std::string problem;
  existing_folder("", path, &problem);
  if (problem.empty() || path.back() == '/' || path.back() == '\\')
    return refuse(findings, value,
                  "versionsFile \"" + path + "\" names a folder" + hint);
  warn_of_path(findings, value, "versionsFile", path);
  return true;
}

bool read_archive_name(Findings* findings, const FoundKey& key,
                       ExportSettings* settings) {
  const Value& value = key.value;
  const char* hint =
      "; it names the archive in outputDir, without its extension, such "
      "as archiveName: my-export";
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  std::string("archiveName has no value") + hint);
  if (!read_text(findings, value,
                 Place{Place::kValue, "archiveName", 0, nullptr},
                 &settings->archive_name))
    return false;
  std::string problem = archive_name_problem(settings->archive_name);
  if (problem.empty())
    return true;
  return refuse(findings, value, problem + hint);
}

std::vector<std::string> format_names() {
  std::vector<std::string> names;
  for (const FormatName& known : kFormatNames)
    names.emplace_back(known.name);
  return names;
}

bool read_format(Findings* findings, const FoundKey& key,
                 ExportSettings* settings) {
  const Value& value = key.value;
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  "format has no value; it must be " +
                      spoken_list(format_names(), " or "));
  std::string text;
  if (!read_text(findings, value, Place{Place::kValue, "format", 0, nullptr},
                 &text))
    return false;
  for (const FormatName& known : kFormatNames) {
    if (text == known.name) {
      settings->format = known.format;
      return true;
    }
  }
  return refuse(findings, value,
                "format must be " + spoken_list(format_names(), " or ") +
                    ", not \"" + text + "\"");
}

bool read_install(Findings* findings, const FoundKey& key,
                  ExportSettings* settings) {
  return read_switch_key(findings, key, "install", &settings->install);
}

// The upgrade rebuilds installed packages, so it comes with the install;
// vcpkg's upgrade takes no --only-binarycaching, and may build.
bool read_upgrade(Findings* findings, const FoundKey& key,
                  ExportSettings* settings) {
  if (!read_switch_key(findings, key, "upgrade", &settings->upgrade))
    return false;
  if (!settings->upgrade)
    return true;
  if (!findings->installs)
    return refuse(findings, key.value,
                  "upgrade: true rebuilds installed packages whose port "
                  "changed, after the install; it needs install: true");
  if (findings->options.only_binary_caching)
    return refuse(findings, key.value,
                  "upgrade: true may build packages, and --only-binarycaching "
                  "builds none (vcpkg's upgrade does not take it); leave out "
                  "one of them");
  return true;
}

bool read_folders(Findings* findings, const FoundKey& key,
                  const TextListWords& words,
                  std::vector<std::string>* folders) {
  return read_text_or_list(findings, key, words, read_folder, folders);
}

bool read_binary_sources(Findings* findings, const FoundKey& key,
                         ExportSettings* settings) {
  return read_text_or_list(
      findings, key,
      {"binarySources", "the binary sources", "name at least one source"},
      read_binary_source, &settings->binary_sources);
}

std::vector<std::string> boolean_words() {
  std::vector<std::string> words;
  for (const auto& known : kBooleanWords) {
    for (std::string& spelling : spellings(known.word))
      words.push_back(std::move(spelling));
  }
  return words;
}

bool is_true(const FoundKey& install) {
  bool value = false;
  return install.found && install.value.is_scalar() &&
         read_boolean(std::string(install.value.text()), &value) && value;
}
