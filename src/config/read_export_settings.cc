#include "config/read_export_settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <unordered_map>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include "config/near_miss.h"
#include "config/package_entries.h"
#include "config/parse_events.h"
#include "config/source_text.h"
#include "control_characters.h"
#include "file.h"

namespace {

const size_t npos = std::string::npos;

// A backslash in double quotes starts an escape: "D:\export" holds an
// ESC character, and "C:\Users" does not parse at all.
const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

const char kOutOfMemory[] = "there is not enough memory to read it";

// ---------------------------------------------------------------------
// What is said about the document.

Diagnostic diagnostic_at(const YAML::Mark& mark, const std::string& message) {
  Diagnostic diagnostic;
  if (!mark.is_null()) {
    diagnostic.line = mark.line + 1;
    diagnostic.column = mark.column + 1;
  }
  diagnostic.message = message;
  return diagnostic;
}

SettingsResult failure(const YAML::Mark& mark, const std::string& message) {
  SettingsResult result;
  result.error = diagnostic_at(mark, message);
  return result;
}

// One reading of a document: the text it was parsed from, what was said
// about it so far, and what the keys gave that is put together only once
// every key is read.
struct Reading {
  const Source& source;
  SettingsResult result;
  std::vector<PackageEntry> package_entries;
  YAML::Mark packages_mark = YAML::Mark::null_mark();
  bool has_triplet_key = false;
  // The entry of a list whose refusal is the result, counted from 1; 0
  // when the refusal is of a key's value as a whole.
  size_t refused_entry = 0;
};

// Records the refusal; returns false so that a check can end with it.
bool refuse(Reading* reading, const YAML::Mark& mark,
            const std::string& message) {
  reading->result.error = diagnostic_at(mark, message);
  return false;
}

void warn(Reading* reading, const YAML::Mark& mark,
          const std::string& message) {
  reading->result.warnings.push_back(diagnostic_at(mark, message));
}

const char* kind_name(const YAML::Node& node) {
  return node.IsSequence() ? "a list" : "a mapping";
}

// A value as the user knows it: a key, or an entry of the list under a
// key, counted from 1; either of them inside the value `of` names (a key
// of a package entry). The words are made only for a message.
struct ValueName {
  const char* key;
  size_t entry;
  const ValueName* of = nullptr;
};

std::string words_for(const ValueName& name) {
  std::string words = name.key;
  if (name.entry != 0)
    words += " entry " + std::to_string(name.entry);
  if (name.of == nullptr)
    return words;
  return (name.entry == 0 ? "the " : "") + words + " of " +
         words_for(*name.of);
}

// ---------------------------------------------------------------------
// Quotes that run on to the end of the file.

// yaml-cpp 0.7 lets a quote that is never closed run on to the end of the
// file when the file ends with a line break: the value then takes in
// every key after it. Such a value has no closing quote in the text after
// its opening one, and, taking in the rest, it is the last value of the
// document, wherever it is. Records the refusal for the value written at
// `mark` (named `what`) when it is one.
bool check_quote(Reading* reading, const YAML::Mark& mark,
                 const std::string& what) {
  const std::string& text = reading->source.text;
  size_t at = value_start(reading->source, mark);
  if (at == npos || (text[at] != '\'' && text[at] != '"') ||
      closing_quote(text, at) != npos)
    return true;
  std::string message = std::string("the quote (") + text[at] +
                        ") opened here is never closed, so " + what +
                        " takes in the rest of the file";
  // "D:\exports\": the closing quote is there, escaped.
  if (text[at] == '"' && has_escaped_quote(text, at, text.size()))
    message += kBackslashHint;
  else
    message += "; add the closing quote";
  return refuse(reading, mark, message);
}

// ---------------------------------------------------------------------
// Values.

// Reads a value that must be a single text; null reads as "null".
bool read_text(Reading* reading, const YAML::Node& node,
               const ValueName& name, std::string* text) {
  if (!node.IsScalar() && !node.IsNull())
    return refuse(reading, node.Mark(),
                  words_for(name) + " must be a single value, not " +
                      kind_name(node));
  *text = node.as<std::string>();
  if (find_control_character(*text) == npos)
    return true;
  std::string message = words_for(name) + " holds a control character: \"" +
                        escape_control_characters(*text) + "\"";
  if (has_escape(reading->source, node.Mark()))
    message += kBackslashHint;
  return refuse(reading, node.Mark(), message);
}

// A triplet or a package name is one word: vcpkg refuses a blank inside,
// and trims one at either end from a response file's lines only, so that
// a short and a long list would pass different names.
bool check_blanks(Reading* reading, const YAML::Node& node,
                  const ValueName& name, const std::string& text,
                  const char* inside_hint) {
  if (text.empty())
    return true;
  const char* where = nullptr;
  const char* hint = "remove it";
  if (is_blank(text.front()))
    where = "begins with";
  else if (is_blank(text.back()))
    where = "ends with";
  else if (text.find_first_of(" \t") != npos) {
    where = "holds";
    hint = inside_hint;
  }
  if (where == nullptr)
    return true;
  return refuse(reading, node.Mark(),
                words_for(name) + " " + where + " a blank: \"" + text +
                    "\"; " + hint);
}

// What vcpkg refuses in a package of an export, or would read as
// something else than a package name.
bool check_package_name(Reading* reading, const YAML::Node& node,
                        const ValueName& name, const std::string& text) {
  const std::string quoted = "\"" + text + "\"";
  if (text.empty())
    return refuse(reading, node.Mark(),
                  words_for(name) + " is empty; name a package, or remove "
                                    "the entry");
  if (text[0] == '-' || text[0] == '@') {
    const char* meaning =
        text[0] == '-' ? "vcpkg would take it as an option"
                       : "vcpkg would read arguments from a file of that name";
    return refuse(reading, node.Mark(),
                  words_for(name) + " begins with \"" + text[0] + "\", so " +
                      meaning + ": " + quoted);
  }
  size_t features = text.find('[');
  if (features != npos)
    return refuse(reading, node.Mark(),
                  words_for(name) + " names features: " + quoted +
                      "; vcpkg exports no features on their own: name the "
                      "package alone (\"" + text.substr(0, features) +
                      "\"), and the archive holds every feature installed");
  size_t colon = text.find(':');
  if (colon != npos)
    return refuse(reading, node.Mark(),
                  words_for(name) + " holds a colon: " + quoted +
                      "; the triplet comes from the triplet key: name the "
                      "package alone (\"" + text.substr(0, colon) + "\")");
  return check_blanks(reading, node, name, text,
                      "put each package in an entry of its own");
}

// Refuses the values under the key at `key_mark` (`what` they are, in a
// message) for taking more than the cap.
bool refuse_size(Reading* reading, const YAML::Mark& key_mark,
                 const char* what) {
  return refuse(reading, key_mark,
                std::string(what) + " come to more than " +
                    std::to_string(kMaxPackageArgumentBytes >> 20) +
                    " MiB, far more than any export needs; is an alias "
                    "(*name) repeated?");
}

// The same when `bytes`, which counts the values as a response file holds
// them (a line end each), is over the cap.
bool check_size(Reading* reading, const YAML::Mark& key_mark,
                const char* what, size_t bytes) {
  return bytes <= kMaxPackageArgumentBytes ||
         refuse_size(reading, key_mark, what);
}

// ---------------------------------------------------------------------
// The keys, each read from its value into the settings. Called only for
// a key the file has, with the node of its key (its first place in the
// file) and of its value.

// One triplet: a single value, or an entry of a list of them.
bool read_one_triplet(Reading* reading, const YAML::Node& node,
                      const ValueName& name, const YAML::Mark& null_mark,
                      std::vector<std::string>* triplets) {
  std::string triplet;
  if (!read_text(reading, node, name, &triplet))
    return false;
  if (triplet.empty())
    return refuse(reading, node.Mark(),
                  words_for(name) + " is empty; name a triplet, such as "
                                    "x64-windows");
  if (!check_blanks(reading, node, name, triplet,
                    "a triplet is one word, such as x64-windows"))
    return false;
  if (node.IsNull())
    warn(reading, null_mark,
         words_for(name) + " has no value, so " +
             (name.entry == 0 ? "every package goes"
                              : "the packages of that entry go") +
             " to vcpkg as NAME:null");
  triplets->push_back(triplet);
  return true;
}

bool read_triplet(Reading* reading, const YAML::Node& key,
                  const YAML::Node& value, ExportSettings* settings) {
  std::vector<std::string>* triplets = &settings->triplets;
  triplets->clear();
  reading->has_triplet_key = true;
  if (value.IsMap())
    return refuse(reading, value.Mark(),
                  "triplet must be a single value or a list, not a "
                  "mapping");
  if (!value.IsSequence())
    return read_one_triplet(reading, value, {"triplet", 0}, key.Mark(),
                            triplets);
  if (value.size() == 0)
    return refuse(reading, value.Mark(),
                  "triplet is an empty list; name at least one triplet");
  // Counted while reading, as the packages are: a repeated alias must not
  // take much memory even where no package would use its copies. Each
  // triplet is in every package argument made with it.
  size_t bytes = 0;
  for (const YAML::Node& entry : value) {
    ValueName name = {"triplet", triplets->size() + 1};
    reading->refused_entry = name.entry;
    if (!read_one_triplet(reading, entry, name,
                          entry_mark(reading->source, entry), triplets) ||
        !check_size(reading, key.Mark(), "the triplets",
                    bytes += triplets->back().size() + 2))
      return false;
  }
  reading->refused_entry = 0;
  return true;
}

// The template's D:/export, kept and run on Linux, exports into a folder
// "D:" of the working directory; the path is Windows' own, and there it
// is meant as written.
#ifdef _WIN32
const bool kDrivePathsAreWindows = true;
#else
const bool kDrivePathsAreWindows = false;
#endif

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

bool read_output_dir(Reading* reading, const YAML::Node& key,
                     const YAML::Node& value, ExportSettings* settings) {
  const std::string& path = settings->output_dir;
  if (!read_text(reading, value, {"outputDir", 0}, &settings->output_dir))
    return false;
  if (value.IsNull()) {
    warn(reading, key.Mark(),
         "outputDir has no value, so vcpkg gets --output-dir=null, a "
         "directory named \"null\"");
    return true;
  }
  const std::string quoted = "\"" + path + "\"";
  if (!kDrivePathsAreWindows && is_drive_path(path))
    warn(reading, value.Mark(),
         "outputDir " + quoted + " is a Windows drive path; here it is a "
         "folder \"" + path.substr(0, path.find('/')) +
             "\" in the working directory");
  std::string unexpanded = unexpanded_part(path);
  if (!unexpanded.empty())
    warn(reading, value.Mark(),
         "outputDir " + quoted + " is taken as written: no shell runs, so "
         "nothing expands \"" + unexpanded + "\"");
  return true;
}

// A package entry written as a plain name: for every triplet.
bool read_plain_package(Reading* reading, const YAML::Node& entry,
                        const ValueName& name, PackageEntry* package) {
  if (!read_text(reading, entry, name, &package->name) ||
      !check_package_name(reading, entry, name, package->name))
    return false;
  package->mark = entry_mark(reading->source, entry);
  if (entry.IsNull())
    warn(reading, package->mark,
         words_for(name) + " has no value, so vcpkg gets the package name "
                           "\"null\"");
  return true;
}

// Where each of the file's triplets stands in its list, looked up by
// text; a triplet listed twice stands in two places.
using TripletPlaces = std::unordered_map<std::string, std::vector<size_t>>;

TripletPlaces places_of(const std::vector<std::string>& triplets) {
  TripletPlaces places;
  for (size_t i = 0; i < triplets.size(); ++i)
    places[triplets[i]].push_back(i);
  return places;
}

// "(x64-windows, x64-linux)", the file's triplets for a message: the
// first few of a long list.
std::string file_triplets(const Reading& reading,
                          const std::vector<std::string>& triplets) {
  if (!reading.has_triplet_key)
    return "; the file has no triplet key";
  const size_t shown = 10;
  std::string list;
  for (size_t i = 0; i < triplets.size() && i < shown; ++i)
    list += (i == 0 ? "" : ", ") + triplets[i];
  if (triplets.size() > shown)
    list += " and " + std::to_string(triplets.size() - shown) + " more";
  return " (" + list + ")";
}

// One triplet a package entry names, which must be one of the file's.
bool read_entry_triplet(Reading* reading, const YAML::Node& node,
                        const YAML::Mark& null_mark, const ValueName& name,
                        const std::vector<std::string>& triplets,
                        const TripletPlaces& places, PackageEntry* package) {
  if (node.IsNull())
    return refuse(reading, null_mark,
                  words_for(name) + " has no value; name one of the file's "
                                    "triplets" +
                      file_triplets(*reading, triplets));
  std::string text;
  if (!read_text(reading, node, name, &text))
    return false;
  auto found = places.find(text);
  if (found == places.end()) {
    std::string message =
        words_for(name) + " is \"" + text + "\", which is not " +
        (triplets.size() == 1 ? "the file's triplet" : "one of the file's "
                                                       "triplets") +
        file_triplets(*reading, triplets);
    // Triplet names are short; a long text resembles none, and is not
    // compared letter by letter with every triplet.
    std::string meant =
        text.size() > 64 ? "" : resembled_name(text, triplets, {});
    if (!meant.empty() && reading->has_triplet_key)
      message += "; did you mean \"" + meant + "\"?";
    return refuse(reading, node.Mark(), message);
  }
  for (size_t place : found->second)
    package->triplets.push_back(place);
  return true;
}

// A key of a package entry that is neither name nor triplet, as words.
std::string entry_key_words(const YAML::Node& key) {
  if (key.IsScalar())
    return "the key \"" + key.Scalar() + "\"";
  if (key.IsNull())
    return "a key with no value";
  return std::string(kind_name(key)) + " as a key";
}

// A key of a package entry, at its first place, and its value.
struct EntryKey {
  bool found = false;
  YAML::Node key;
  YAML::Node value;
};

const char kEntryKeys[] =
    "; an entry written as a mapping takes only name and triplet";

// A package entry written as a mapping: its name, and the triplets it
// is for (all of them without a triplet key). The name follows every
// rule of a plain entry, with the same words.
bool read_package_mapping(Reading* reading, const YAML::Node& entry,
                          const ValueName& name,
                          const std::vector<std::string>& triplets,
                          const TripletPlaces& places,
                          PackageEntry* package) {
  package->written_as_mapping = true;
  package->mark = entry.Mark();
  static const std::vector<std::string> keys = {"name", "triplet"};
  // Of a repeated key the first counts, as at the top of the file.
  EntryKey found[2];
  for (const auto& pair : entry) {
    const std::string text = pair.first.IsScalar() ? pair.first.Scalar() : "";
    size_t known = 0;
    while (known < keys.size() &&
           !(pair.first.IsScalar() && text == keys[known]))
      ++known;
    if (known < keys.size()) {
      if (!found[known].found)
        found[known] = {true, pair.first, pair.second};
      continue;
    }
    std::string meant =
        pair.first.IsScalar() ? resembled_name(text, keys, {}) : "";
    return refuse(reading, pair.first.Mark(),
                  words_for(name) + " has " + entry_key_words(pair.first) +
                      kEntryKeys +
                      (meant.empty() ? "" : ": did you mean \"" + meant +
                                                "\"?"));
  }
  const YAML::Node& name_key = found[0].key;
  const YAML::Node& name_value = found[0].value;
  const YAML::Node& triplet_key = found[1].key;
  const YAML::Node& triplet_value = found[1].value;
  if (!found[0].found)
    return refuse(reading, entry.Mark(),
                  words_for(name) + " has no name" + kEntryKeys +
                      ", such as {name: zlib, triplet: x64-windows}");

  const ValueName name_name = {"name", 0, &name};
  if (!name_value.IsScalar() && !name_value.IsNull())
    return refuse(reading, name_value.Mark(),
                  words_for(name_name) + " must be a single value, not " +
                      kind_name(name_value));
  if (!read_text(reading, name_value, name, &package->name) ||
      !check_package_name(reading, name_value, name, package->name))
    return false;
  if (name_value.IsNull())
    warn(reading, name_key.Mark(),
         words_for(name_name) + " has no value, so vcpkg gets the package "
                                "name \"null\"");
  if (!found[1].found)
    return true;

  const ValueName triplet_name = {"triplet", 0, &name};
  const char* every = ", or leave triplet out to export it for every triplet";
  if (triplet_value.IsMap())
    return refuse(reading, triplet_value.Mark(),
                  words_for(triplet_name) +
                      " must be a single value or a list, not a mapping");
  if (!triplet_value.IsSequence())
    return read_entry_triplet(reading, triplet_value, triplet_key.Mark(),
                              triplet_name, triplets, places, package);
  if (triplet_value.size() == 0)
    return refuse(reading, triplet_value.Mark(),
                  words_for(triplet_name) +
                      " is an empty list, so the entry exports nothing; name "
                      "at least one triplet" + every);
  size_t number = 0;
  for (const YAML::Node& listed : triplet_value) {
    const ValueName listed_name = {"triplet", ++number, &name};
    if (!read_entry_triplet(reading, listed,
                            entry_mark(reading->source, listed), listed_name,
                            triplets, places, package))
      return false;
  }
  return true;
}

// The package entries in file order; they are joined with the triplets
// once every key is read. A single value, null or an empty mapping under
// packages holds none. The triplets are read first (see kKeys), so that
// an entry's own triplets are checked against them here, where they are.
bool read_packages(Reading* reading, const YAML::Node& key,
                   const YAML::Node& value, ExportSettings* settings) {
  reading->packages_mark = key.Mark();
  if (value.IsMap() && value.size() > 0)
    return refuse(reading, value.Mark(),
                  "packages must be a list of package names, not a "
                  "mapping");
  if (value.IsScalar() || value.IsNull()) {
    warn(reading, value.IsNull() ? key.Mark() : value.Mark(),
         std::string("packages must be a list of package names; ") +
             (value.IsNull() ? "with no value" : "as a single value") +
             " it exports nothing");
    return true;
  }
  if (!value.IsSequence())
    return true;
  // Counted while reading, so that a repeated alias is stopped before its
  // copies take much memory: a plain entry's triplet adds at least its
  // colon, an entry's own triplets each an argument.
  const std::vector<std::string>& triplets = settings->triplets;
  std::vector<PackageEntry>* entries = &reading->package_entries;
  TripletPlaces places;
  size_t bytes = 0;
  for (const YAML::Node& entry : value) {
    ValueName name = {"packages", entries->size() + 1};
    reading->refused_entry = name.entry;
    PackageEntry package;
    if (entry.IsMap()) {
      if (places.empty())
        places = places_of(triplets);
      if (!read_package_mapping(reading, entry, name, triplets, places,
                                &package))
        return false;
    } else if (!read_plain_package(reading, entry, name, &package)) {
      return false;
    }
    if (package.triplets.empty())
      bytes += package.name.size() + 2;
    for (size_t place : package.triplets)
      bytes += package.name.size() + triplets[place].size() + 2;
    if (!check_size(reading, key.Mark(), "the packages", bytes))
      return false;
    entries->push_back(std::move(package));
  }
  reading->refused_entry = 0;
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

bool read_archive_name(Reading* reading, const YAML::Node& key,
                       const YAML::Node& value, ExportSettings* settings) {
  const char* hint =
      "; it names the archive in outputDir, without its extension, such "
      "as archiveName: my-export";
  if (value.IsNull())
    return refuse(reading, key.Mark(),
                  std::string("archiveName has no value") + hint);
  if (!read_text(reading, value, {"archiveName", 0}, &settings->archive_name))
    return false;
  std::string problem = archive_name_problem(settings->archive_name);
  if (problem.empty())
    return true;
  return refuse(reading, value.Mark(), problem + hint);
}

// The values of format, and what each asks vcpkg for.
const struct {
  const char* name;
  ExportFormat format;
} kFormats[] = {
    {"zip", ExportFormat::kZip},
    {"7zip", ExportFormat::k7Zip},
    {"raw", ExportFormat::kRaw},
};
const char kFormatNames[] = "zip, 7zip or raw";

bool read_format(Reading* reading, const YAML::Node& key,
                 const YAML::Node& value, ExportSettings* settings) {
  if (value.IsNull())
    return refuse(reading, key.Mark(),
                  std::string("format has no value; it must be ") +
                      kFormatNames);
  std::string text;
  if (!read_text(reading, value, {"format", 0}, &text))
    return false;
  for (const auto& known : kFormats) {
    if (text == known.name) {
      settings->format = known.format;
      return true;
    }
  }
  return refuse(reading, value.Mark(),
                "format must be " + std::string(kFormatNames) + ", not \"" +
                    text + "\"");
}

// YAML's words for true and false as yaml-cpp reads them: y, yes, true
// and on, n, no, false and off, each in lower case, capitalized or in
// capitals.
bool read_install(Reading* reading, const YAML::Node& key,
                  const YAML::Node& value, ExportSettings* settings) {
  if (value.IsNull())
    return refuse(reading, key.Mark(),
                  "install has no value; it must be true or false");
  std::string text;
  if (!read_text(reading, value, {"install", 0}, &text))
    return false;
  if (YAML::convert<bool>::decode(value, settings->install))
    return true;
  return refuse(reading, value.Mark(),
                "install must be true or false, not \"" + text + "\"");
}

// ---------------------------------------------------------------------
// The one list of keys tolvex reads. The near-miss warnings and the
// message for a file of a single value come from it; the keys are read
// in its order, the triplets before the packages, whose entries may name
// some of them.
struct Key {
  const char* name;
  bool (*read)(Reading* reading, const YAML::Node& key,
               const YAML::Node& value, ExportSettings* settings);
};

const Key kKeys[] = {
    {"triplet", read_triplet},
    {"outputDir", read_output_dir},
    {"packages", read_packages},
    {"archiveName", read_archive_name},
    {"format", read_format},
    {"install", read_install},
};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Other words users plainly mean for a key of the table, warned of as a
// misspelling is.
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

// "triplet, outputDir, ... and format", for a message.
std::string key_list() {
  std::string list;
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (i > 0)
      list += i + 1 == kKeyCount ? " and " : ", ";
    list += kKeys[i].name;
  }
  return list;
}

// Where a key of the table was first written in the file, and its value.
struct FoundKey {
  bool found = false;
  YAML::Node key;
  YAML::Node value;
};

// The keys of the table that the mapping `config` holds, in the order of
// the table, the first place of a repeated one; a key that resembles one
// of them is taken for a misspelling and named in a warning.
std::vector<FoundKey> find_keys(Reading* reading, const YAML::Node& config) {
  std::vector<FoundKey> found(kKeyCount);
  const std::vector<std::string> names = key_names();
  for (const auto& entry : config) {
    if (!entry.first.IsScalar())
      continue;
    const std::string& text = entry.first.Scalar();
    for (size_t i = 0; i < kKeyCount; ++i) {
      if (text == kKeys[i].name && !found[i].found)
        found[i] = {true, entry.first, entry.second};
    }
    std::string meant = resembled_name(text, names, kOtherWords);
    if (!meant.empty())
      warn(reading, entry.first.Mark(),
           "unknown key \"" + invisible_characters_shown(text) +
               "\" is ignored; did you mean \"" + meant + "\"?");
  }
  return found;
}

// The last value of the document in file order, however deep, and where
// it is written. A key comes before its value, and a null was written as
// nothing (or as a word that is no quote), so either is passed over. The
// walk goes only forwards in the file: a collection at or before the
// place of the one it is in is an alias, whose text comes earlier.
struct LastValue {
  YAML::Mark mark = YAML::Mark::null_mark();
  Place place;
};

void find_last_value(const YAML::Node& node, const Place& place,
                     LastValue* last) {
  if (node.IsScalar()) {
    *last = {node.Mark(), place};
    return;
  }
  std::optional<YAML::Node> child;
  Place child_place;
  if (node.IsSequence()) {
    size_t number = 0;
    for (const YAML::Node& entry : node) {
      ++number;
      if (!entry.IsNull()) {
        child.emplace(entry);
        child_place = entry_place(place, number);
      }
    }
  } else if (node.IsMap()) {
    for (const auto& pair : node) {
      if (!pair.second.IsNull()) {
        child.emplace(pair.second);
        child_place = value_place(
            place, pair.first.IsScalar() ? pair.first.Scalar() : "");
      } else if (!pair.first.IsNull()) {
        child.emplace(pair.first);
        child_place = {Place::kKey, "", 0, ""};
      }
    }
  }
  if (!child || (!child->IsScalar() && child->Mark().pos <= node.Mark().pos))
    return;
  find_last_value(*child, child_place, last);
}

// A quote that runs on can only be in the last value, so that value is
// the one checked, once, at any depth.
bool check_quotes(Reading* reading, const YAML::Node& config) {
  LastValue last;
  find_last_value(config, Place{}, &last);
  return last.mark.is_null() ||
         check_quote(reading, last.mark, words_for(last.place));
}

// Every package entry joined with its triplets, grouped by triplet; an
// argument that a mapping makes again is named.
bool make_package_arguments(Reading* reading, ExportSettings* settings) {
  const std::vector<PackageEntry>& entries = reading->package_entries;
  JoinedPackages joined = join_package_entries(entries, settings->triplets,
                                               kMaxPackageArgumentBytes);
  if (!joined.within_cap)
    return refuse_size(reading, reading->packages_mark, "the packages");
  for (const RepeatedArgument& repeat : joined.repeats) {
    const std::string entry =
        words_for({"packages", repeat.entry + 1}) + " gives " +
        joined.arguments[repeat.argument];
    warn(reading, entries[repeat.entry].mark,
         repeat.entry == repeat.first_entry
             ? entry + " twice"
             : entry + " again, as " +
                   words_for({"packages", repeat.first_entry + 1}) +
                   " does");
  }
  settings->packages = std::move(joined.arguments);
  return true;
}

// A value written as an alias (*name) has its anchor's place in the
// tree. A refusal of one points where the alias is written, and names
// it and its anchor. A refusal at the key itself stays there.
void point_at_alias(Reading* reading, const char* key,
                    const YAML::Mark& key_mark) {
  Diagnostic& error = reading->result.error;
  const std::string& text = reading->source.text;
  if ((error.line == key_mark.line + 1 &&
       error.column == key_mark.column + 1) ||
      text.find('*') == npos)
    return;
  YAML::Mark alias =
      parse_events(text, key, reading->refused_entry).alias;
  size_t at = offset_of(reading->source, alias);
  if (at == npos)
    return;
  size_t end = std::min(text.find_first_of(" \t\r\n,[]{}", at + 1),
                        text.size());
  error.message += "; it is the alias " + text.substr(at, end - at) +
                   " of the value at line " + std::to_string(error.line) +
                   ", column " +
                   std::to_string(CharacterColumns(reading->source)
                                      .of(error.line, error.column));
  error.line = alias.line + 1;
  error.column = alias.column + 1;
}

// In file order; what is said about the file as a whole comes last.
bool earlier(const Diagnostic& a, const Diagnostic& b) {
  if ((a.line == 0) != (b.line == 0))
    return b.line == 0;
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Interprets a loaded document; `source` is the text it was parsed from,
// looked at to tell how a value was written (its quotes). Lookups are
// made on the const node, so the document is left as it is.
SettingsResult settings_from_document(const YAML::Node& config,
                                      const Source& source) {
  Reading reading = {source, {}, {}};
  if (!check_quotes(&reading, config))
    return reading.result;
  if (config.IsScalar())
    return failure(config.Mark(),
                   "the file holds a single value; it must be a mapping "
                   "with the keys " + key_list());

  // Every key is read before the packages are joined with the triplets,
  // so that each carries its triplet whatever the order of the keys in
  // the file.
  ExportSettings settings;
  bool read = true;
  if (config.IsMap()) {
    std::vector<FoundKey> found = find_keys(&reading, config);
    for (size_t i = 0; i < kKeyCount && read; ++i) {
      if (!found[i].found)
        continue;
      read = kKeys[i].read(&reading, found[i].key, found[i].value,
                           &settings);
      if (!read)
        point_at_alias(&reading, kKeys[i].name, found[i].key.Mark());
    }
  }
  if (!read || !make_package_arguments(&reading, &settings)) {
    reading.result.warnings.clear();
    return reading.result;
  }
  // An empty file, one of comments only, or one whose packages key is
  // misspelt past recognition exports nothing, as an empty list does;
  // unlike an empty list, that is never what was meant.
  if (reading.packages_mark.is_null())
    warn(&reading, YAML::Mark::null_mark(),
         "the file has no packages key, so it exports nothing");

  SettingsResult& result = reading.result;
  result.ok = true;
  result.settings = std::move(settings);
  // Each key's warnings come as it is read, in the table's order.
  std::stable_sort(result.warnings.begin(), result.warnings.end(), earlier);
  return result;
}

// ---------------------------------------------------------------------
// Parsing.

bool is_escape_error(const std::string& message) {
  for (const char* text : {YAML::ErrorMsg::INVALID_ESCAPE,
                           YAML::ErrorMsg::INVALID_HEX,
                           YAML::ErrorMsg::INVALID_UNICODE}) {
    if (message.compare(0, std::strlen(text), text) == 0)
      return true;
  }
  return false;
}

// "; the list opened at line 2, column 11 is never closed", for the
// innermost bracket still open where the parser stopped, or "".
std::string unclosed_bracket(const Source& source,
                             const ParseEvents& events) {
  for (auto it = events.open.rbegin(); it != events.open.rend(); ++it) {
    if (it->flow)
      return std::string("; the ") + (it->list ? "list" : "mapping") +
             " opened at line " + std::to_string(it->mark.line + 1) +
             ", column " +
             std::to_string(CharacterColumns(source).of(
                 it->mark.line + 1, it->mark.column + 1)) +
             " is never closed";
  }
  return "";
}

SettingsResult parse_failure(const Source& source,
                             const YAML::ParserException& e) {
  if (!past_the_end(source, e.mark)) {
    std::string message = "this is not valid YAML (" + e.msg + ")";
    if (is_escape_error(e.msg))
      message += kBackslashHint;
    return failure(e.mark, message);
  }
  // At the end of the file: most often a quote that runs on, inside
  // brackets, or in a file without a final line break, where the library
  // fails before it reads the value; read with one, the value is read.
  const std::string& text = source.text;
  Reading reading = {source, {}, {}};
  ParseEvents events = parse_events(text);
  if (!events.last_scalar.is_null() &&
      !check_quote(&reading, events.last_scalar,
                   words_for(events.last_scalar_place)))
    return reading.result;
  if (!text.empty() && text.back() != '\n') {
    ParseEvents with_line_end = parse_events(text + "\n");
    if (!with_line_end.last_scalar.is_null() &&
        !check_quote(&reading, with_line_end.last_scalar,
                     words_for(with_line_end.last_scalar_place)))
      return reading.result;
  }
  return failure(YAML::Mark::null_mark(),
                 "this is not valid YAML at the end of the file (" + e.msg +
                     ")" + unclosed_bracket(source, events));
}

// Where the values nest one level too deep: the value after the
// innermost collection the parser opened. The library's own mark is
// where its reading ahead stopped, often the end of the file.
YAML::Mark too_deep_mark(const Source& source, const YAML::Mark& mark) {
  ParseEvents events = parse_events(source.text);
  if (!events.too_deep || events.open.empty())
    return past_the_end(source, mark) ? YAML::Mark::null_mark() : mark;
  const ParseEvents::Open& innermost = events.open.back();
  size_t at = offset_of(source, innermost.mark);
  if (at == npos)
    return YAML::Mark::null_mark();
  // A list's first entry comes after its bracket or dash, a mapping's
  // first key after its brace, or where the mapping begins when it is
  // written without one (a key: value pair in a list, or in a block).
  const char opening = source.text[at];
  if (innermost.list ? opening == '[' || opening == '-' : opening == '{')
    at = next_token(source, at + 1);
  return mark_after(source, innermost.mark, at);
}

// The library's columns count bytes; an editor's count characters.
void count_characters(const Source& source, SettingsResult* result) {
  Diagnostic& error = result->error;
  if (error.line > 0)
    error.column = CharacterColumns(source).of(error.line, error.column);
  CharacterColumns columns(source);
  for (Diagnostic& warning : result->warnings) {
    if (warning.line > 0)
      warning.column = columns.of(warning.line, warning.column);
  }
}

// Runs `read`, a reading of `source`, and turns what the library throws
// into the refusal it means.
template <typename Read>
SettingsResult guarded(const Source& source, Read read) {
  try {
    return read();
  } catch (const YAML::DeepRecursion& e) {
    // Its message says "bad file", which is not what happened.
    return failure(too_deep_mark(source, e.mark),
                   "values are nested too deeply");
  } catch (const YAML::ParserException& e) {
    return parse_failure(source, e);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  } catch (const std::exception& e) {
    return failure(YAML::Mark::null_mark(),
                   std::string("cannot be read (") + e.what() + ")");
  }
}

// yaml-cpp 0.7 reads values nested at most 500 deep.
const size_t kMaxNesting = 500;

// The end of the first run of more brackets opening ("[", "{", with only
// blanks and line breaks between) than the library nests, or npos.
size_t brackets_past_the_limit(const std::string& text) {
  size_t run = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '[' || text[at] == '{') {
      if (++run > kMaxNesting)
        return at + 1;
    } else if (!is_blank_or_break(text[at])) {
      run = 0;
    }
  }
  return npos;
}

SettingsResult settings_from_source(const Source& source) {
  // The library reads a list that opens many lists whole before it finds
  // them too deep, taking 240 bytes for each byte of the file. Where such
  // a run is, the text up to its end is read first: if that is too deep,
  // so is the file, since the brackets before are the same.
  size_t end = brackets_past_the_limit(source.text);
  if (end != npos) {
    const Source start = {source.text.substr(0, end), source.start};
    bool too_deep = false;
    SettingsResult refusal = guarded(start, [&] {
      try {
        YAML::Load(start.text);
      } catch (const YAML::DeepRecursion&) {
        too_deep = true;
        throw;
      }
      return SettingsResult();
    });
    if (too_deep)
      return refusal;
  }
  return guarded(source, [&source] {
    return settings_from_document(YAML::Load(source.text), source);
  });
}

const std::string kTabRefusal = std::string("this is not valid YAML (") +
                                YAML::ErrorMsg::TAB_IN_INDENTATION + ")";

// yaml-cpp 0.7 refuses a tab on a line of nothing but blanks where YAML
// reads the line as empty or as a comment. Such lines are made what
// yaml-cpp reads so, and the file read again; no line changes length,
// so every position stays. Where the changed text still fails after a
// block scalar's line was made a comment, the scalar went on after the
// tab, which YAML refuses too: the refusal of the tab stands.
SettingsResult read_blank_lines(const Source& source,
                                const SettingsResult& refusal) {
  const Source spaced = {blank_lines_without_tabs(source.text),
                         source.start};
  if (spaced.text == source.text)
    return refusal;
  Source put_right = {"", source.start};
  bool comments = false;
  SettingsResult result = guarded(spaced, [&] {
    const YAML::Node document = YAML::Load(spaced.text);
    put_right.text = block_scalar_tabs(source, spaced, document, &comments);
    return put_right.text == spaced.text
               ? settings_from_document(document, spaced)
               : SettingsResult();
  });
  if (put_right.text.empty() || put_right.text == spaced.text)
    return result;
  bool parsed = false;
  result = guarded(put_right, [&] {
    const YAML::Node document = YAML::Load(put_right.text);
    parsed = true;
    return settings_from_document(document, put_right);
  });
  return !parsed && comments ? refusal : result;
}

}  // namespace

SettingsResult settings_from_text(const std::string& text) {
  Source source;
  try {
    source = source_of(text);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  }
  SettingsResult result = settings_from_source(source);
  if (!result.ok && result.error.message == kTabRefusal)
    result = read_blank_lines(source, result);
  // Every text read has the lines of `source`, and the same characters
  // on each but for blanks.
  count_characters(source, &result);
  return result;
}

namespace {

// Reads the text with `read` (a function of file.h, given the text and
// the too-large flag to fill) and interprets it; `what` names what was
// read in the messages: "the file", "standard input".
template <typename Read>
SettingsResult read_settings(const Read& read, const std::string& what) {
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
  return settings_from_text(text);
}

}  // namespace

SettingsResult read_export_settings(const std::string& config_file_path) {
  return read_settings(
      [&](std::string* text, bool* too_large) {
        return read_whole_file(config_file_path, kMaxConfigFileBytes, text,
                               too_large);
      },
      "the file");
}

SettingsResult read_export_settings_from_standard_input() {
  return read_settings(
      [](std::string* text, bool* too_large) {
        return read_standard_input(kMaxConfigFileBytes, text, too_large);
      },
      "standard input");
}

std::string config_error_text(const std::string& config_file_path,
                              const Diagnostic& error) {
  std::string text = config_file_path;
  if (error.line > 0)
    text += ":" + std::to_string(error.line) + ":" +
            std::to_string(error.column);
  return text + ": " + error.message;
}

std::string config_warning_text(const std::string& config_file_path,
                                const Diagnostic& warning) {
  Diagnostic labelled = warning;
  labelled.message = "warning: " + warning.message;
  return config_error_text(config_file_path, labelled);
}
