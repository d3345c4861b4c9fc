#include "config/read_export_settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <new>

#include <yaml-cpp/depthguard.h>

#include "config/known_keys.h"
#include "config/source_text.h"
#include "control_characters.h"
#include "file.h"

namespace {

const size_t npos = std::string::npos;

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

// A backslash in double quotes starts an escape: "D:\export" holds an
// ESC character, and "C:\Users" does not parse at all.
const char kBackslashHint[] =
    "; in double quotes a backslash starts an escape sequence: write the "
    "value in single quotes ('D:\\export') or with forward slashes "
    "(D:/export)";

const char kOutOfMemory[] = "there is not enough memory to read it";

// ---------------------------------------------------------------------
// What is said about the document.

ConfigError error_at(const YAML::Mark& mark, const std::string& message) {
  ConfigError error;
  if (!mark.is_null()) {
    error.line = mark.line + 1;
    error.column = mark.column + 1;
  }
  error.message = message;
  return error;
}

SettingsResult failure(const YAML::Mark& mark, const std::string& message) {
  SettingsResult result;
  result.error = error_at(mark, message);
  return result;
}

// One reading of a document: where it came from, what was said about it
// so far, and where each key tolvex reads was first written.
struct Reading {
  Source source;
  SettingsResult result;
  YAML::Mark key_marks[sizeof kKnownKeys / sizeof kKnownKeys[0]];
};

// Records the refusal; returns false so that a check can end with it.
bool refuse(Reading* reading, const YAML::Mark& mark,
            const std::string& message) {
  reading->result.error = error_at(mark, message);
  return false;
}

void warn(Reading* reading, const YAML::Mark& mark,
          const std::string& message) {
  reading->result.warnings.push_back(error_at(mark, message));
}

Reading start_reading(const std::string& text) {
  Reading reading = {source_of(text), {}, {}};
  for (YAML::Mark& mark : reading.key_marks)
    mark = YAML::Mark::null_mark();
  return reading;
}

const YAML::Mark& key_mark(const Reading& reading, const char* key) {
  size_t index = 0;
  while (std::strcmp(kKnownKeys[index], key) != 0)
    ++index;
  return reading.key_marks[index];
}

const char* kind_name(const YAML::Node& node) {
  return node.IsSequence() ? "a list" : "a mapping";
}

// A value as the user knows it: a key, or an entry of the list under a
// key, counted from 1. The words are made only for a message.
struct ValueName {
  const char* key;
  size_t entry;
};

std::string words_for(const ValueName& name) {
  if (name.entry == 0)
    return name.key;
  return std::string(name.key) + " entry " + std::to_string(name.entry);
}

// ---------------------------------------------------------------------
// Keys.

void note_keys(Reading* reading, const YAML::Node& config) {
  for (const auto& entry : config) {
    const YAML::Node& key = entry.first;
    if (!key.IsScalar())
      continue;
    const std::string& text = key.Scalar();
    for (size_t i = 0; i < sizeof kKnownKeys / sizeof kKnownKeys[0]; ++i) {
      if (text == kKnownKeys[i] && reading->key_marks[i].is_null())
        reading->key_marks[i] = key.Mark();
    }
    if (const char* known = resembled_key(text))
      warn(reading, key.Mark(),
           "unknown key \"" + text + "\" is ignored; did you mean \"" +
               known + "\"?");
  }
}

// ---------------------------------------------------------------------
// Quotes that run on to the end of the file.

// yaml-cpp 0.7 lets a quote that is never closed run on to the end of the
// file when the file ends with a line break: the value then takes in
// every key after it. Such a value has no closing quote in the text after
// its opening one. Checked for every key and every single value at the
// top level, and for the entries of the lists tolvex reads.
bool check_quote(Reading* reading, const YAML::Node& node,
                 const std::string& what) {
  if (!node.IsScalar())
    return true;
  size_t at = value_start(reading->source, node.Mark());
  if (at == npos)
    return true;
  char quote = reading->source.text[at];
  if ((quote != '\'' && quote != '"') ||
      closing_quote(reading->source.text, at) != npos)
    return true;
  return refuse(reading, node.Mark(),
                std::string("the quote (") + quote +
                    ") opened here is never closed, so " + what +
                    " takes in the rest of the file; add the closing quote");
}

bool check_quotes(Reading* reading, const YAML::Node& config) {
  if (config.IsScalar())
    return check_quote(reading, config, "the value");
  if (!config.IsMap())
    return true;
  for (const auto& entry : config) {
    if (!check_quote(reading, entry.first, "this key"))
      return false;
    std::string key = entry.first.IsScalar() ? entry.first.Scalar() : "";
    if (!check_quote(reading, entry.second, "the value of " + key))
      return false;
  }
  for (const char* key : {"triplet", "packages"}) {
    const YAML::Node list = config[key];
    if (!list.IsDefined() || !list.IsSequence())
      continue;
    size_t number = 0;
    for (const YAML::Node& entry : list) {
      if (!check_quote(reading, entry, words_for({key, ++number})))
        return false;
    }
  }
  return true;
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
  if (!text.empty() && (text[0] == '-' || text[0] == '@')) {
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

// Refuses the values under `key` (`what` they are, in a message) when
// they would take more than the cap; `bytes` counts them as a response
// file holds them, a line end each.
bool check_size(Reading* reading, const char* key, const char* what,
                size_t bytes) {
  if (bytes <= kMaxSpecificationBytes)
    return true;
  return refuse(reading, key_mark(*reading, key),
                std::string(what) + " come to more than " +
                    std::to_string(kMaxSpecificationBytes >> 20) +
                    " MiB, far more than any export needs; is an alias "
                    "(*name) repeated?");
}

// One triplet: a single value, or an entry of a list of them.
bool read_one_triplet(Reading* reading, const YAML::Node& node,
                      const ValueName& name, const YAML::Mark& null_mark,
                      std::vector<std::string>* triplets) {
  std::string triplet;
  if (!read_text(reading, node, name, &triplet) ||
      !check_blanks(reading, node, name, triplet,
                    "a triplet is one word, such as x64-windows"))
    return false;
  if (node.IsNull())
    warn(reading, null_mark,
         words_for(name) +
             " has no value, so every package goes to vcpkg as NAME:null");
  triplets->push_back(triplet);
  return true;
}

bool read_triplets(Reading* reading, const YAML::Node& config,
                   std::vector<std::string>* triplets) {
  const YAML::Node node = config["triplet"];
  if (!node.IsDefined())
    return true;
  triplets->clear();
  if (node.IsMap())
    return refuse(reading, node.Mark(),
                  "triplet must be a single value or a list, not a "
                  "mapping");
  if (!node.IsSequence())
    return read_one_triplet(reading, node, {"triplet", 0},
                            key_mark(*reading, "triplet"), triplets);
  if (node.size() == 0)
    return refuse(reading, node.Mark(),
                  "triplet is an empty list; name at least one triplet");
  // Counted while reading, as the packages are: a repeated alias must not
  // take much memory even where no package would use its copies. Each
  // triplet is in every specification made with it.
  size_t bytes = 0;
  for (const YAML::Node& entry : node) {
    ValueName name = {"triplet", triplets->size() + 1};
    if (!read_one_triplet(reading, entry, name,
                          entry_mark(reading->source, entry), triplets) ||
        !check_size(reading, "triplet", "the triplets",
                    bytes += triplets->back().size() + 2))
      return false;
  }
  return true;
}

bool read_output_dir(Reading* reading, const YAML::Node& config,
                     std::string* output_dir) {
  const YAML::Node node = config["outputDir"];
  if (!node.IsDefined())
    return true;
  if (!read_text(reading, node, {"outputDir", 0}, output_dir))
    return false;
  if (node.IsNull())
    warn(reading, key_mark(*reading, "outputDir"),
         "outputDir has no value, so vcpkg gets --output-dir=null, a "
         "directory named \"null\"");
  return true;
}

// The archive's name, which vcpkg puts inside outputDir and gives the
// extension of the format.
// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any capitals,
// are devices on Windows, with an extension too: an archive named so
// would be written to the device. A configuration may be shared between
// Windows and Linux, so they are refused everywhere.
bool is_windows_device_name(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  for (char& c : base)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
    return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 ||
                              base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool read_archive_name(Reading* reading, const YAML::Node& config,
                       std::string* archive_name) {
  const YAML::Node node = config["archiveName"];
  if (!node.IsDefined())
    return true;
  const char* hint =
      "; it names the archive in outputDir, without its extension, such "
      "as archiveName: my-export";
  if (node.IsNull())
    return refuse(reading, key_mark(*reading, "archiveName"),
                  std::string("archiveName has no value") + hint);
  if (!read_text(reading, node, {"archiveName", 0}, archive_name))
    return false;
  const std::string& name = *archive_name;
  std::string problem;
  if (name.empty())
    problem = "archiveName is empty";
  else if (name == "." || name == "..")
    problem = "archiveName is \"" + name + "\", which names no file";
  // A colon too: on Windows "C:x" is a path on drive C and "a:b" a
  // stream of the file a, either of them outside outputDir.
  else if (name.find_first_of("/\\:") != npos)
    problem = std::string("archiveName holds \"") +
              name[name.find_first_of("/\\:")] + "\": \"" + name + "\"";
  else if (is_windows_device_name(name))
    problem = "archiveName is \"" + name + "\", which Windows takes for a "
              "device, not a file";
  if (problem.empty())
    return true;
  return refuse(reading, node.Mark(), problem + hint);
}

bool read_format(Reading* reading, const YAML::Node& config,
                 ExportFormat* format) {
  const YAML::Node node = config["format"];
  if (!node.IsDefined())
    return true;
  if (node.IsNull())
    return refuse(reading, key_mark(*reading, "format"),
                  std::string("format has no value; it must be ") +
                      kFormatNames);
  std::string text;
  if (!read_text(reading, node, {"format", 0}, &text))
    return false;
  for (const auto& known : kFormats) {
    if (text == known.name) {
      *format = known.format;
      return true;
    }
  }
  return refuse(reading, node.Mark(),
                "format must be " + std::string(kFormatNames) + ", not \"" +
                    text + "\"");
}


// The package names in file order. A single value, null or an empty
// mapping under packages holds none.
bool read_package_names(Reading* reading, const YAML::Node& config,
                        std::vector<std::string>* names) {
  const YAML::Node packages = config["packages"];
  if (!packages.IsDefined())
    return true;
  if (packages.IsMap() && packages.size() > 0)
    return refuse(reading, packages.Mark(),
                  "packages must be a list of package names, not a "
                  "mapping");
  if (packages.IsScalar() || packages.IsNull()) {
    warn(reading,
         packages.IsNull() ? key_mark(*reading, "packages") : packages.Mark(),
         std::string("packages must be a list of package names; ") +
             (packages.IsNull() ? "with no value" : "as a single value") +
             " it exports nothing");
    return true;
  }
  if (!packages.IsSequence())
    return true;
  // Counted while reading, so that a repeated alias is stopped before its
  // copies take much memory; the triplet adds at least its colon.
  size_t bytes = 0;
  for (const YAML::Node& entry : packages) {
    ValueName name = {"packages", names->size() + 1};
    std::string text;
    if (!read_text(reading, entry, name, &text) ||
        !check_package_name(reading, entry, name, text) ||
        !check_size(reading, "packages", "the package specifications",
                    bytes += text.size() + 2))
      return false;
    if (entry.IsNull())
      warn(reading, entry_mark(reading->source, entry),
           words_for(name) + " has no value, so vcpkg gets the package "
                             "name \"null\"");
    names->push_back(text);
  }
  return true;
}

// Every package joined with each triplet, grouped by triplet.
bool make_specifications(Reading* reading,
                         const std::vector<std::string>& names,
                         const std::vector<std::string>& triplets,
                         std::vector<std::string>* specifications) {
  size_t bytes = 0;
  for (const std::string& triplet : triplets) {
    for (const std::string& name : names)
      bytes += name.size() + triplet.size() + 2;
  }
  if (!check_size(reading, "packages", "the package specifications", bytes))
    return false;
  specifications->reserve(names.size() * triplets.size());
  for (const std::string& triplet : triplets) {
    for (const std::string& name : names)
      specifications->push_back(name + ":" + triplet);
  }
  return true;
}

bool earlier(const ConfigError& a, const ConfigError& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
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

SettingsResult parse_failure(const std::string& text,
                             const YAML::ParserException& e);

}  // namespace

SettingsResult settings_from_document(const YAML::Node& config,
                                      const std::string& source) {
  Reading reading = start_reading(source);
  if (!check_quotes(&reading, config))
    return reading.result;
  if (config.IsScalar())
    return failure(config.Mark(),
                   "the file holds a single value; it must be a mapping "
                   "with the keys triplet, outputDir and packages");
  if (config.IsMap())
    note_keys(&reading, config);

  // The specifications are made once everything is read, so that each
  // carries its triplet whatever the order of the keys in the file.
  ExportSettings settings;
  std::vector<std::string> names;
  if (!read_triplets(&reading, config, &settings.triplets) ||
      !read_output_dir(&reading, config, &settings.output_dir) ||
      !read_package_names(&reading, config, &names) ||
      !read_archive_name(&reading, config, &settings.archive_name) ||
      !read_format(&reading, config, &settings.format) ||
      !make_specifications(&reading, names, settings.triplets,
                           &settings.packages)) {
    reading.result.warnings.clear();
    return reading.result;
  }

  SettingsResult& result = reading.result;
  result.ok = true;
  result.settings = std::move(settings);
  std::stable_sort(result.warnings.begin(), result.warnings.end(), earlier);
  return result;
}

SettingsResult settings_from_text(const std::string& text) {
  try {
    return settings_from_document(YAML::Load(text), text);
  } catch (const YAML::DeepRecursion& e) {
    // Its message says "bad file", which is not what happened.
    YAML::Mark mark = past_the_end(source_of(text), e.mark)
                          ? YAML::Mark::null_mark()
                          : e.mark;
    return failure(mark, "values are nested too deeply");
  } catch (const YAML::ParserException& e) {
    return parse_failure(text, e);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  } catch (const std::exception& e) {
    return failure(YAML::Mark::null_mark(),
                   std::string("cannot be read (") + e.what() + ")");
  }
}

namespace {

SettingsResult parse_failure(const std::string& text,
                             const YAML::ParserException& e) {
  const Source source = source_of(text);
  if (e.msg == YAML::ErrorMsg::TAB_IN_INDENTATION && source.utf8) {
    std::string blanked = blank_lines_without_tabs(text);
    if (blanked != text)
      return settings_from_text(blanked);
  }
  if (!past_the_end(source, e.mark)) {
    std::string message = "this is not valid YAML (" + e.msg + ")";
    if (is_escape_error(e.msg))
      message += kBackslashHint;
    return failure(e.mark, message);
  }
  // Without a final line break an unclosed quote fails here instead of
  // running on; read with one, it is found and named where it opens.
  if (source.utf8 && !text.empty() && text.back() != '\n') {
    const std::string with_line_end = text + "\n";
    Reading reading = start_reading(with_line_end);
    try {
      if (!check_quotes(&reading, YAML::Load(with_line_end)))
        return reading.result;
    } catch (const std::exception&) {
      // Still not valid: the error at the end is the one to report.
    }
  }
  return failure(YAML::Mark::null_mark(),
                 "this is not valid YAML at the end of the file (" + e.msg +
                     ")" + unclosed_bracket(text));
}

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
                              const ConfigError& error) {
  std::string text = config_file_path;
  if (error.line > 0)
    text += ":" + std::to_string(error.line) + ":" +
            std::to_string(error.column);
  return text + ": " + error.message;
}

std::string config_warning_text(const std::string& config_file_path,
                                const ConfigError& warning) {
  ConfigError labelled = warning;
  labelled.message = "warning: " + warning.message;
  return config_error_text(config_file_path, labelled);
}
