#include "config/keys.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

#include "config/binary_sources.h"
#include "config/folders.h"
#include "config/read_packages.h"
#include "config/reading.h"
#include "config/source_text.h"
#include "config/staging_folder.h"
#include "file.h"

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

bool read_triplet(Findings* findings, const FoundKey& key,
                  ExportSettings* settings) {
  findings->has_triplet_key = true;
  // Each triplet is in every package argument made with it.
  return read_text_or_list(
      findings, key,
      {"triplet", "the triplets", "name at least one triplet"},
      read_one_triplet, &settings->triplets);
}

bool is_drive_path(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
         path[1] == ':' &&
         (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

bool is_name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first "~" at the start, "$NAME", "${NAME}" or "%NAME%" in `path`,
// which a shell or cmd.exe would replace; "" when there is none.
std::string unexpanded_part(const std::string& path) {
  if (!path.empty() && path[0] == '~')
    return path.substr(0, path.find_first_of("/\\"));
  for (size_t at = 0; at + 1 < path.size(); ++at) {
    char next = path[at + 1];
    if (path[at] == '$' && next == '{') {
      size_t end = path.find('}', at);
      if (end != std::string::npos && end > at + 2)
        return path.substr(at, end + 1 - at);
    } else if (path[at] == '$' && is_name_character(next) &&
               !std::isdigit(static_cast<unsigned char>(next))) {
      size_t end = at + 1;
      while (end < path.size() && is_name_character(path[end]))
        ++end;
      // PowerShell's $env:NAME, in any capitals.
      if (end - at == 4 && end + 1 < path.size() && path[end] == ':' &&
          is_name_character(path[end + 1]) &&
          std::equal(path.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     path.begin() + static_cast<std::ptrdiff_t>(end), "env",
                     [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == b;
                     })) {
        for (++end; end < path.size() && is_name_character(path[end]);)
          ++end;
      }
      return path.substr(at, end - at);
    } else if (path[at] == '%' && is_name_character(next)) {
      size_t end = at + 1;
      while (end < path.size() &&
             (is_name_character(path[end]) || path[end] == '(' ||
              path[end] == ')'))
        ++end;
      if (end < path.size() && path[end] == '%')
        return path.substr(at, end + 1 - at);
    }
  }
  return "";
}

// Warns of the first part of `path`, the value of `key`, that a shell
// would have replaced.
void warn_of_unexpanded(Findings* findings, const Value& value,
                        const char* key, const std::string& path) {
  const std::string unexpanded = unexpanded_part(path);
  if (!unexpanded.empty())
    warn(findings, value, value.mark(),
         std::string(key) + " \"" + path + "\" is taken as written: no "
         "shell runs, so nothing expands \"" + unexpanded + "\"");
}

std::string output_dir_problem(const std::string& path);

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

const char kVersionsFileHint[] =
    "; name the file to write, such as versionsFile: exports/versions.json";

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

// The archive's name, which vcpkg puts inside outputDir as NAME.zip (or
// .7z), and as the folder NAME it stages the export in and removes
// before and after. Windows reads a file name by one rule: whatever
// follows the first dot is an extension, trailing dots and spaces are
// dropped, and what is left, in any capitals, may be a device. Each name
// is held to that rule on every system, since a configuration may be
// shared.

// Devices on Windows, with an extension too: an archive named so would
// be written to the device. COM and LPT with a superscript 1 to 3 are
// reserved as well.
bool is_windows_device_name(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (base == device)
      return true;
  }
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)
    return false;
  const std::string number = base.substr(3);
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
         number == "\xc2\xb9" || number == "\xc2\xb2" ||
         number == "\xc2\xb3";
}

// A file name on Windows holds none of these, nor a control character; a
// slash or backslash would make a path, and a colon a drive ("C:x") or a
// stream of another file ("a:b"), each outside outputDir.
const char kNotInAName[] = "/\\:<>\"|?*\t";

// One path component takes 255 bytes on Linux and 255 UTF-16 units on
// Windows, which are never more than the bytes; the longest extension,
// ".zip", must fit too.
const size_t kMostArchiveNameBytes = 255 - 4;

// What Windows' rule for a file name finds wrong with a name, of a
// file or of a folder.
struct NameFault {
  enum Kind { kNone, kCharacter, kNoName, kDevice, kDroppedEnd } kind = kNone;
  char character = 0;  // the character held, or the one dropped at the end
};

NameFault windows_name_fault(const std::string& name) {
  NameFault fault;
  size_t bad = name.find_first_of(kNotInAName);
  if (bad != std::string::npos) {
    fault.kind = NameFault::kCharacter;
    fault.character = name[bad];
  } else if (name.find_first_not_of(". ") == std::string::npos) {
    fault.kind = NameFault::kNoName;
  } else if (is_windows_device_name(name)) {
    fault.kind = NameFault::kDevice;
  } else if (name.back() == '.' || name.back() == ' ') {
    fault.kind = NameFault::kDroppedEnd;
    fault.character = name.back();
  }
  return fault;
}

std::string character_words(char c) {
  return c == '\t'  ? "a tab"
         : c == '"' ? "a double quote"
                    : "\"" + std::string(1, c) + "\"";
}

// `name` as Windows keeps it, its dots and blanks at the end dropped.
std::string as_windows_keeps(const std::string& name) {
  return name.substr(0, name.find_last_not_of(". ") + 1);
}

// What is wrong with `name` as the archive's name, or "".
std::string archive_name_problem(const std::string& name) {
  const std::string quoted = "\"" + name + "\"";
  if (name.empty())
    return "archiveName is empty";
  const NameFault fault = windows_name_fault(name);
  switch (fault.kind) {
    case NameFault::kCharacter:
      return "archiveName holds " + character_words(fault.character) + ": " +
             quoted;
    // Windows drops them all, which leaves the folder outputDir itself.
    case NameFault::kNoName:
      return "archiveName is " + quoted + ", which names no file";
    case NameFault::kDevice:
      return "archiveName is " + quoted +
             ", which Windows takes for a device, not a file";
    case NameFault::kDroppedEnd:
      return "archiveName ends with " +
             std::string(fault.character == '.' ? "a dot" : "a blank") +
             ": " + quoted + ", which Windows drops, so that there it is \"" +
             as_windows_keeps(name) + "\"";
    case NameFault::kNone:
      break;
  }
  if (name.size() > kMostArchiveNameBytes)
    return "archiveName is " + std::to_string(name.size()) +
           " bytes long, more than the " +
           std::to_string(kMostArchiveNameBytes) +
           " that leave room for the extension in a file name of 255";
  return "";
}

// The length of what a folder path starts with that is no folder's name:
// "\\?\" or "\\.\" (either may go on with a drive), "\\" of a share (its
// server and share are names), a drive "C:".
size_t path_prefix_size(const std::string& path) {
  auto separator = [&](size_t at) {
    return at < path.size() && (path[at] == '/' || path[at] == '\\');
  };
  size_t size = 0;
  if (separator(0) && separator(1))
    size = path.size() > 3 && (path[2] == '?' || path[2] == '.') &&
                   separator(3)
               ? 4
               : 2;
  if (path.size() >= size + 2 &&
      std::isalpha(static_cast<unsigned char>(path[size])) &&
      path[size + 1] == ':')
    size += 2;
  return size;
}

// What is wrong with the folder `path` by Windows' rule for each name in
// it, or "": the file may be read on any system, and vcpkg makes each
// folder. A part that holds a variable no shell expanded is warned of
// instead.
std::string output_dir_problem(const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  const std::string unexpanded = unexpanded_part(path);
  size_t at = path_prefix_size(path);
  while (at < path.size()) {
    size_t end = path.find_first_of("/\\", at);
    if (end == std::string::npos)
      end = path.size();
    const std::string part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == "." || part == ".." ||
        (!unexpanded.empty() && part.find(unexpanded) != std::string::npos))
      continue;
    const std::string name = "\"" + part + "\"";
    const NameFault fault = windows_name_fault(part);
    switch (fault.kind) {
      case NameFault::kCharacter:
        return "outputDir " + quoted + " holds " +
               character_words(fault.character) + " in the folder name " +
               name + ", which Windows does not allow" +
               (fault.character == '?'
                    ? "; Windows PowerShell 5.1 writes \"?\" for each "
                      "character it cannot pass through a pipe"
                    : "");
      case NameFault::kNoName:
        return "outputDir " + quoted + " has the folder name " + name +
               ", which names no folder";
      case NameFault::kDevice:
        return "outputDir " + quoted + " has the folder name " + name +
               ", which Windows takes for a device, not a folder";
      case NameFault::kDroppedEnd:
        return "outputDir " + quoted + " has the folder name " + name +
               (fault.character == '.' ? ", which ends with a dot"
                                       : ", which ends with a blank") +
               " that Windows drops, so that there it is \"" +
               as_windows_keeps(part) + "\"";
      case NameFault::kNone:
        break;
    }
  }
  return "";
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

// The values of format, and what each asks vcpkg for.
const struct {
  const char* name;
  ExportFormat format;
  const char* switch_name;
} kFormats[] = {
    {"zip", ExportFormat::kZip, "--zip"},
    {"7zip", ExportFormat::k7Zip, "--7zip"},
    {"raw", ExportFormat::kRaw, "--raw"},
};
const char kFormatNames[] = "zip, 7zip or raw";

std::vector<std::string> format_names() {
  std::vector<std::string> names;
  for (const auto& known : kFormats)
    names.emplace_back(known.name);
  return names;
}

bool read_format(Findings* findings, const FoundKey& key,
                 ExportSettings* settings) {
  const Value& value = key.value;
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  std::string("format has no value; it must be ") +
                      kFormatNames);
  std::string text;
  if (!read_text(findings, value, Place{Place::kValue, "format", 0, nullptr},
                 &text))
    return false;
  for (const auto& known : kFormats) {
    if (text == known.name) {
      settings->format = known.format;
      return true;
    }
  }
  return refuse(findings, value,
                "format must be " + std::string(kFormatNames) + ", not \"" +
                    text + "\"");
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

// A folder of the team's own ports or triplets, taken against the
// configuration file's folder as vcpkg's own configuration takes its
// overlays, and passed on absolute, so that it means the same from any
// working directory.
bool read_overlay(Findings* findings, const Value& value, const Place& place,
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

// overlayPorts or overlayTriplets: one folder, or a list of them.
bool read_overlays(Findings* findings, const FoundKey& key, const char* name,
                   std::vector<std::string>* folders) {
  return read_text_or_list(
      findings, key, {name, "the overlay folders", "name at least one folder"},
      read_overlay, folders);
}

void overlay_arguments(const char* option,
                       const std::vector<std::string>& folders,
                       KeyArguments* arguments) {
  for (const std::string& folder : folders) {
    std::string argument = std::string(option) + folder;
    arguments->export_options.push_back(argument);
    arguments->install_options.push_back(argument);
  }
}

void binary_source_arguments(const ExportSettings& settings,
                             KeyArguments* arguments) {
  for (const std::string& source : settings.binary_sources)
    arguments->install_options.push_back("--binarysource=" + source);
}

void output_dir_arguments(const ExportSettings& settings,
                          KeyArguments* arguments) {
  arguments->export_options.push_back("--output-dir=" + settings.output_dir);
}

void archive_name_arguments(const ExportSettings& settings,
                            KeyArguments* arguments) {
  if (!settings.archive_name.empty())
    arguments->export_options.push_back("--output=" + settings.archive_name);
}

void format_arguments(const ExportSettings& settings,
                      KeyArguments* arguments) {
  for (const auto& known : kFormats) {
    if (settings.format == known.format)
      arguments->export_switches.push_back(known.switch_name);
  }
}

}  // namespace

// The order matters: see Key.
const Key kKeys[] = {
    {"triplet", read_triplet, nullptr,
     {ValueShape::kTextOrList,
      "The triplet added to every package as name:triplet, such as "
      "x64-windows, or a list of them: each package is exported for each.",
      nullptr}},
    {"outputDir", read_output_dir, output_dir_arguments,
     {ValueShape::kText,
      "The folder vcpkg writes the archive into, passed as "
      "--output-dir=DIR; a relative one is taken against the working "
      "directory.",
      nullptr}},
    {"packages", read_packages, nullptr,
     {ValueShape::kPackages,
      "The packages to export, in order: a name (with features in brackets "
      "under install: true, such as curl[ssl]), or a mapping of name and "
      "triplet for a package that only some triplets get.",
      nullptr}},
    {"archiveName", read_archive_name, archive_name_arguments,
     {ValueShape::kText,
      "The archive's name in outputDir, without its extension, passed as "
      "--output=NAME; without it vcpkg names it "
      "vcpkg-export-YYYYMMDD-HHMMSS.",
      nullptr}},
    {"format", read_format, format_arguments,
     {ValueShape::kChoice,
      "The archive's format: zip (the default), 7zip, or raw for a plain "
      "folder.",
      format_names}},
    {"install", read_install, nullptr,
     {ValueShape::kBoolean,
      "Whether vcpkg install installs the packages, features and all, "
      "before they are exported.",
      nullptr}},
    {"overlayPorts",
     [](Findings* findings, const FoundKey& key, ExportSettings* settings) {
       return read_overlays(findings, key, "overlayPorts",
                            &settings->overlay_ports);
     },
     [](const ExportSettings& settings, KeyArguments* arguments) {
       overlay_arguments("--overlay-ports=", settings.overlay_ports,
                         arguments);
     },
     {ValueShape::kTextOrList,
      "A folder of the team's own ports, or a list of them, taken against "
      "the configuration file's folder; passed as --overlay-ports=DIR.",
      nullptr}},
    {"overlayTriplets",
     [](Findings* findings, const FoundKey& key, ExportSettings* settings) {
       return read_overlays(findings, key, "overlayTriplets",
                            &settings->overlay_triplets);
     },
     [](const ExportSettings& settings, KeyArguments* arguments) {
       overlay_arguments("--overlay-triplets=", settings.overlay_triplets,
                         arguments);
     },
     {ValueShape::kTextOrList,
      "A folder of the team's own triplet files, or a list of them, taken "
      "against the configuration file's folder; passed as "
      "--overlay-triplets=DIR.",
      nullptr}},
    {"binarySources",
     [](Findings* findings, const FoundKey& key, ExportSettings* settings) {
       return read_text_or_list(findings, key,
                                {"binarySources", "the binary sources",
                                 "name at least one source"},
                                read_binary_source,
                                &settings->binary_sources);
     },
     binary_source_arguments,
     {ValueShape::kTextOrList,
      "A binary cache vcpkg restores builds from and stores them in, in "
      "vcpkg's own syntax (files,PATH,readwrite), or a list of them; passed "
      "as --binarysource=SOURCE to the install and the upgrade.",
      nullptr}},
    {"upgrade", read_upgrade, nullptr,
     {ValueShape::kBoolean,
      "With install: true, whether vcpkg upgrade rebuilds the file's "
      "packages whose ports changed, after the install.",
      nullptr}},
    {"versionsFile", read_versions_file, nullptr,
     {ValueShape::kText,
      "A file the versions of every exported package are written to as "
      "JSON after the export, taken against the working directory.",
      nullptr}},
};
const size_t kKeyCount = std::size(kKeys);

const std::vector<OtherWord> kOtherWords = {
    {"output", "outputDir"},      {"outDir", "outputDir"},
    {"out_dir", "outputDir"},     {"outputPath", "outputDir"},
    {"destination", "outputDir"}, {"archive", "archiveName"},
    {"archiveFormat", "format"},
};

const std::vector<std::string>& key_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (const Key& key : kKeys)
      made.push_back(key.name);
    return made;
  }();
  return names;
}

// The file vcpkg writes for the archive, in outputDir.
std::string archive_file(const ExportSettings& settings) {
  switch (settings.format) {
    case ExportFormat::k7Zip:
      return "\"" + settings.archive_name + ".7z\"";
    case ExportFormat::kRaw:
      return "the folder \"" + settings.archive_name + "\"";
    case ExportFormat::kZip:
      break;
  }
  return "\"" + settings.archive_name + ".zip\"";
}

bool ends_with_ignoring_case(const std::string& text, const char* end) {
  const size_t size = std::strlen(end);
  return text.size() > size &&
         std::equal(text.end() - static_cast<std::ptrdiff_t>(size), text.end(),
                    end, [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == b;
                    });
}

bool name_archive_for_triplet(Findings* findings, const FoundKey& archive_key,
                              ExportSettings* settings) {
  static const std::string kVariable = "{triplet}";
  std::string& name = settings->archive_name;
  if (!archive_key.found || name.find(kVariable) == std::string::npos)
    return true;
  const std::string quoted = "archiveName \"" + name + "\"";
  const std::vector<std::string>& triplets = settings->triplets;
  if (!findings->has_triplet_key)
    return refuse(findings, archive_key.value,
                  quoted + " names the run's triplet, and the file has no "
                           "triplet key");
  if (triplets.size() != 1)
    return refuse(findings, archive_key.value,
                  quoted + " names the run's one triplet, and this run has " +
                      std::to_string(triplets.size()) + " (" +
                      triplet_list(triplets) +
                      "); choose one with --triplet, such as --triplet " +
                      triplets[0]);
  std::string named;
  for (size_t from = 0;;) {
    const size_t at = name.find(kVariable, from);
    if (at == std::string::npos) {
      named += name.substr(from);
      break;
    }
    named += name.substr(from, at - from) + triplets[0];
    from = at + kVariable.size();
  }
  const std::string problem = archive_name_problem(named);
  if (!problem.empty())
    return refuse(findings, archive_key.value,
                  problem + ", which " + quoted + " names for triplet " +
                      triplets[0]);
  name = std::move(named);
  return true;
}

bool check_versions_file(Findings* findings, const FoundKey& versions_key,
                         const ExportSettings& settings) {
  const std::string& path = settings.versions_file;
  if (!versions_key.found || settings.archive_name.empty())
    return true;
  const Value& value = versions_key.value;
  const char* hint = kVersionsFileHint;
  const std::string staged =
      in_output_dir(settings.output_dir, settings.archive_name);
  const std::string archive = staged + archive_extension(settings.format);
  // The archive of the user's name would be replaced by the list of what
  // it holds.
  if (same_place(path, archive))
    return refuse(findings, value,
                  "versionsFile \"" + path + "\" is the archive vcpkg "
                  "writes" + hint);
  // vcpkg deletes that folder before each export, and the next run would
  // find a file there that is no export's.
  if (lies_in(path, staged))
    return refuse(findings, value,
                  "versionsFile \"" + path + "\" lies in \"" + staged +
                      "\", the folder vcpkg stages the export in and "
                      "deletes first" + hint);
  return true;
}

bool check_archive_name(Findings* findings, const FoundKey& archive_key,
                        const ExportSettings& settings) {
  const std::string& name = settings.archive_name;
  if (!archive_key.found || name.empty())
    return true;
  const Value& value = archive_key.value;
  const std::string quoted = "\"" + name + "\"";
  if (ends_with_ignoring_case(name, ".zip") ||
      ends_with_ignoring_case(name, ".7z"))
    warn(findings, value, value.mark(),
         "archiveName " + quoted +
             " names the archive without its extension, which vcpkg adds: "
             "it writes " +
             archive_file(settings));
  warn_of_unexpanded(findings, value, "archiveName", name);
  // A file that exports nothing runs nothing.
  if (settings.packages.empty())
    return true;
  const std::string problem =
      staging_folder_problem(settings, findings->options.base_directory);
  return problem.empty() || refuse(findings, value, problem);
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

KeyArguments key_arguments(const ExportSettings& settings) {
  KeyArguments arguments;
  for (const Key& key : kKeys) {
    if (key.arguments != nullptr)
      key.arguments(settings, &arguments);
  }
  return arguments;
}

std::string key_list() {
  std::string list;
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (i > 0)
      list += i + 1 == kKeyCount ? " and " : ", ";
    list += kKeys[i].name;
  }
  return list;
}
