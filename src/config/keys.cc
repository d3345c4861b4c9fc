#include "config/keys.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "config/folders.h"
#include "config/read_packages.h"
#include "config/source_text.h"
#include "file.h"

namespace {

const size_t npos = std::string::npos;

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
      if (end != npos && end > at + 2)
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
  const std::string quoted = "\"" + path + "\"";
  // The template's D:/export, kept and run on Linux, exports into a
  // folder "D:" of the working directory; the path is Windows' own, and
  // there it is meant as written.
  if (!drive_letters_name_drives() && is_drive_path(path))
    warn(findings, value, value.mark(),
         "outputDir " + quoted + " is a Windows drive path; here it is a "
         "folder \"" + path.substr(0, path.find('/')) +
             "\" in the working directory");
  warn_of_unexpanded(findings, value, "outputDir", path);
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

// What is wrong with `name` as the archive's name, or "".
std::string archive_name_problem(const std::string& name) {
  const std::string quoted = "\"" + name + "\"";
  if (name.empty())
    return "archiveName is empty";
  size_t bad = name.find_first_of(kNotInAName);
  if (bad != npos) {
    char c = name[bad];
    std::string what = c == '\t'  ? "a tab"
                       : c == '"' ? "a double quote"
                                  : "\"" + std::string(1, c) + "\"";
    return "archiveName holds " + what + ": " + quoted;
  }
  // Windows drops them all, which leaves the folder outputDir itself.
  if (name.find_first_not_of(". ") == npos)
    return "archiveName is " + quoted + ", which names no file";
  if (is_windows_device_name(name))
    return "archiveName is " + quoted +
           ", which Windows takes for a device, not a file";
  if (name.back() == '.' || name.back() == ' ')
    return "archiveName ends with " +
           std::string(name.back() == '.' ? "a dot" : "a blank") + ": " +
           quoted + ", which Windows drops, so that there it is \"" +
           name.substr(0, name.find_last_not_of(". ") + 1) + "\"";
  if (name.size() > kMostArchiveNameBytes)
    return "archiveName is " + std::to_string(name.size()) +
           " bytes long, more than the " +
           std::to_string(kMostArchiveNameBytes) +
           " that leave room for the extension in a file name of 255";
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
bool read_boolean(const std::string& text, bool* value) {
  static const struct {
    const char* word;
    bool value;
  } kWords[] = {{"y", true},   {"yes", true}, {"true", true}, {"on", true},
                {"n", false},  {"no", false}, {"false", false},
                {"off", false}};
  for (const auto& known : kWords) {
    std::string capitalized = known.word, capitals = known.word;
    capitalized[0] = static_cast<char>(std::toupper(
        static_cast<unsigned char>(capitalized[0])));
    for (char& c : capitals)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text == known.word || text == capitalized || text == capitals) {
      *value = known.value;
      return true;
    }
  }
  return false;
}

bool read_install(Findings* findings, const FoundKey& key,
                  ExportSettings* settings) {
  const Value& value = key.value;
  if (value.is_null())
    return refuse(findings, value, key.key.written_mark(),
                  "install has no value; it must be true or false");
  std::string text;
  if (!read_text(findings, value, Place{Place::kValue, "install", 0, nullptr},
                 &text))
    return false;
  if (read_boolean(text, &settings->install))
    return true;
  return refuse(findings, value,
                "install must be true or false, not \"" + text + "\"");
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
    {"triplet", read_triplet, nullptr},
    {"outputDir", read_output_dir, output_dir_arguments},
    {"packages", read_packages, nullptr},
    {"archiveName", read_archive_name, archive_name_arguments},
    {"format", read_format, format_arguments},
    {"install", read_install, nullptr},
    {"overlayPorts",
     [](Findings* findings, const FoundKey& key, ExportSettings* settings) {
       return read_overlays(findings, key, "overlayPorts",
                            &settings->overlay_ports);
     },
     [](const ExportSettings& settings, KeyArguments* arguments) {
       overlay_arguments("--overlay-ports=", settings.overlay_ports,
                         arguments);
     }},
    {"overlayTriplets",
     [](Findings* findings, const FoundKey& key, ExportSettings* settings) {
       return read_overlays(findings, key, "overlayTriplets",
                            &settings->overlay_triplets);
     },
     [](const ExportSettings& settings, KeyArguments* arguments) {
       overlay_arguments("--overlay-triplets=", settings.overlay_triplets,
                         arguments);
     }},
};
const size_t kKeyCount = std::size(kKeys);

const std::vector<OtherWord> kOtherWords = {
    {"output", "outputDir"},      {"outDir", "outputDir"},
    {"out_dir", "outputDir"},     {"outputPath", "outputDir"},
    {"destination", "outputDir"}, {"archive", "archiveName"},
    {"archiveFormat", "format"},
};

std::vector<std::string> key_names() {
  std::vector<std::string> names;
  for (const Key& key : kKeys)
    names.push_back(key.name);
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
  // vcpkg stages every export in OUTPUTDIR/NAME, deleting whatever is
  // there first (and, for an archive, again afterwards); only an export
  // of its own is its to delete. A file that exports nothing runs
  // nothing.
  if (settings.packages.empty())
    return true;
  const std::string staged =
      settings.output_dir.empty() ? name : settings.output_dir + "/" + name;
  const std::string what = what_staging_deletes(staged);
  if (what.empty())
    return true;
  return refuse(findings, value,
                "archiveName " + quoted + " has vcpkg stage the export in \"" +
                    staged + "\", and delete what is there first, which is " +
                    what + " of yours, not an export of vcpkg's; choose "
                    "another archiveName or outputDir, or move it");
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
