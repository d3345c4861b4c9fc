#include "config/read_export_settings.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include "config/keys.h"
#include "config/near_miss.h"
#include "config/package_entries.h"
#include "config/parse_events.h"
#include "config/reading.h"
#include "config/source_text.h"
#include "file.h"

namespace {

const size_t npos = std::string::npos;

const char kOutOfMemory[] = "there is not enough memory to read it";

// ---------------------------------------------------------------------
// The document.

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
