#include "config/read_export_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/exceptions.h>

#include "config/document.h"
#include "config/flow_depth.h"
#include "config/folders.h"
#include "config/keys.h"
#include "config/near_miss.h"
#include "config/package_entries.h"
#include "config/reading.h"
#include "config/source_text.h"
#include "config/text_encoding.h"
#include "file.h"

namespace {

const char kOutOfMemory[] = "there is not enough memory to read it";

// Where the first NUL or U+0004 of `text` is, or npos: each looked for
// in one pass (find_first_of would test every byte against both), the
// second only before the first.
size_t first_nul_or_end_of_input(const std::string& text) {
  const size_t nul = text.find('\0');
  const size_t end_of_input =
      std::string_view(text.data(), std::min(nul, text.size())).find('\x04');
  return end_of_input != std::string_view::npos ? end_of_input : nul;
}

// ---------------------------------------------------------------------
// The document.

// A key of the user's own, which tolvex never looks at.
bool is_users_own(std::string_view key) {
  return key.compare(0, 2, "x-") == 0;
}

// A top-level key that resembles one of the table's is taken for a
// misspelling and named in a warning; with --strict, one that does not
// is refused. Returns false once it has refused.
bool check_other_keys(Findings* findings, const Document& document) {
  if (document.other_keys.empty())
    return true;
  const NearMisses near_misses(key_names(), kOtherWords);
  std::unordered_map<std::uint32_t, std::string> compared;
  for (const OtherKey& key : document.other_keys) {
    const std::string_view text = document.text_of(key);
    if (is_users_own(text))
      continue;
    // The library does not merge: what "<<: *base" would bring is not read.
    if (text == "<<") {
      warn(findings, key.mark,
           "the merge key << is ignored: tolvex does not merge mappings; "
           "write out the keys it would bring");
      continue;
    }
    // Compared once for each anchor, however many aliases repeat it.
    std::string meant;
    auto known = key.alias_of == Value::kNone
                     ? compared.end()
                     : compared.find(key.alias_of);
    if (known != compared.end()) {
      meant = known->second;
    } else {
      meant = near_misses.resembled_name(std::string(text));
      if (key.alias_of != Value::kNone)
        compared.emplace(key.alias_of, meant);
    }
    if (!meant.empty())
      warn(findings, key.mark,
           "unknown key \"" + invisible_characters_shown(std::string(text)) +
               "\" is ignored; did you mean \"" + meant + "\"?");
    else if (findings->options.strict)
      return refuse_at(findings, key.mark,
                       "unknown key \"" +
                           invisible_characters_shown(std::string(text)) +
                           "\"; tolvex knows " + key_list() +
                           ", and a key of your own begins with x-");
  }
  return true;
}

// Of a key of the table given twice, the first place counts, as the
// library reads a repeated key; a second is most often a line slipped
// out of its indentation.
// The words are made once for each key, since finding the place's
// column costs the text before it.
void warn_of_repeated_keys(Findings* findings, const Document& document) {
  for (const FoundKey& key : document.keys) {
    if (key.repeated_at.empty())
      continue;
    const std::string message =
        std::string(key.key.text()) + " is repeated here and ignored; the "
        "one at " + place_words(findings->source, key.key.written_mark()) +
        " is read";
    for (const YAML::Mark& again : key.repeated_at)
      warn(findings, again, message);
  }
}

// Every key of the table, each in the table's order at each step (see
// Key): looked at ahead, read, settled, then checked. Every key is read
// before the packages are joined with the triplets, so that each carries
// its triplet whatever the order of the keys in the file. Returns false
// once a key has refused.
bool read_keys(Findings* findings, const Document& document,
               ExportSettings* settings) {
  const std::vector<FoundKey>& keys = document.keys;
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (kKeys[i].look_ahead != nullptr)
      kKeys[i].look_ahead(findings, keys[i]);
  }
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (keys[i].found && !kKeys[i].read(findings, keys[i], settings))
      return false;
  }
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (kKeys[i].settle != nullptr &&
        !kKeys[i].settle(findings, keys[i], settings))
      return false;
  }
  for (size_t i = 0; i < kKeyCount; ++i) {
    if (kKeys[i].check != nullptr &&
        !kKeys[i].check(findings, keys[i], *settings))
      return false;
  }
  return true;
}

// In file order; what is said about the file as a whole comes last.
bool earlier(const Diagnostic& a, const Diagnostic& b) {
  if ((a.line == 0) != (b.line == 0))
    return b.line == 0;
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Interprets a document read whole, through the table of keys.
SettingsResult settings_from_document(const Document& document,
                                      const ReadOptions& options) {
  Findings findings = {document.source(), options, {}, {}};
  const RunawayQuote& quote = document.runaway_quote;
  if (!quote.mark.is_null() && !check_quote(&findings, quote.mark, quote.words))
    return findings.result;
  // A list or a single value at the top has no keys at all, which is
  // more than any one key missing.
  if (document.root_kind == ValueKind::kScalar ||
      document.root_kind == ValueKind::kList)
    return failure(document.root_mark,
                   std::string("the file holds ") +
                       (document.root_kind == ValueKind::kList
                            ? "a list"
                            : "a single value") +
                       "; it must be a mapping with the keys " + key_list());

  if (!check_other_keys(&findings, document)) {
    findings.result.warnings.clear();
    return findings.result;
  }
  warn_of_repeated_keys(&findings, document);
  findings.has_alias = document.has_alias;
  if (!document.second_document.is_null())
    warn(&findings, document.second_document,
         "a second document begins here and is ignored: tolvex reads the "
         "first document of a file only");
  ExportSettings settings;
  if (!read_keys(&findings, document, &settings)) {
    findings.result.warnings.clear();
    return findings.result;
  }
  // An empty file, one of comments only, or one whose packages key is
  // misspelt past recognition exports nothing, as an empty list does;
  // unlike an empty list, that is never what was meant.
  if (findings.packages_mark.is_null())
    warn(&findings, YAML::Mark::null_mark(),
         "the file has no packages key, so it exports nothing");

  SettingsResult& result = findings.result;
  result.ok = true;
  result.settings = std::move(settings);
  // Each key's warnings come as it is read, in the table's order.
  if (!std::is_sorted(result.warnings.begin(), result.warnings.end(),
                      earlier))
    std::stable_sort(result.warnings.begin(), result.warnings.end(),
                     earlier);
  return std::move(result);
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
std::string unclosed_bracket(const SourceText& source,
                             const std::vector<OpenCollection>& open) {
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->flow)
      return std::string("; the ") + (it->list ? "list" : "mapping") +
             " opened at " + place_words(source, it->mark) +
             " is never closed";
  }
  return "";
}

// Whether the parser stopped at a bracket right after a word, inside
// brackets under packages: a package with features ("[curl[ssl]]"),
// which YAML reads as a word and a list there.
bool opens_features(const Document& document, const YAML::ParserException& e) {
  if (document.stopped_in_key != "packages" ||
      (e.msg != YAML::ErrorMsg::END_OF_SEQ_FLOW &&
       e.msg != YAML::ErrorMsg::END_OF_MAP_FLOW))
    return false;
  const SourceText& source = document.source();
  size_t at = offset_of(source, e.mark);
  if (at == std::string::npos || at <= source.start || source.text[at] != '[')
    return false;
  const char before = source.text[at - 1];
  return std::isalnum(static_cast<unsigned char>(before)) || before == '-' ||
         before == '_';
}

// The mark of the byte at `offset` of the text.
YAML::Mark mark_at(const SourceText& source, size_t offset) {
  YAML::Mark start;
  start.pos = 0;
  start.line = 0;
  start.column = 0;
  return mark_after(source, start, offset);
}

// Where the quote opens that the parser stopped inside of, at `failed_at`
// or at the end: the first after the last value it read whose closing
// quote comes only after that, if at all; npos when there is none.
size_t unclosed_quote(const Document& document, size_t failed_at) {
  const std::string& text = document.source().text;
  for (size_t at = text.find_first_of("'\"", document.after_last_value);
       at < failed_at; at = text.find_first_of("'\"", at + 1)) {
    size_t closed = closing_quote(text, at);
    if (closed == std::string::npos || closed >= failed_at)
      return at;
  }
  return std::string::npos;
}

SettingsResult parse_failure(const Document& document,
                             const YAML::ParserException& e) {
  const SourceText& source = document.source();
  const std::string& text = source.text;
  const bool at_the_end = past_the_end(source, e.mark);
  const size_t failed_at =
      at_the_end ? text.size() : source.start + static_cast<size_t>(e.mark.pos);
  const ReadOptions no_options;
  Findings findings = {source, no_options, {}, {}};
  // A quote that runs on: one the library read to the end of the file,
  // or the one it stopped inside of (at the end of a file without a final
  // line break, or at a document's end).
  const RunawayQuote& read = document.runaway_quote;
  if (at_the_end && !read.mark.is_null() &&
      !check_quote(&findings, read.mark, read.words))
    return findings.result;
  if (e.msg == YAML::ErrorMsg::EOF_IN_SCALAR ||
      e.msg == YAML::ErrorMsg::DOC_IN_SCALAR ||
      (at_the_end && !is_escape_error(e.msg))) {
    size_t quote = unclosed_quote(document, failed_at);
    if (quote != std::string::npos &&
        !check_quote(&findings, mark_at(source, quote),
                     document.next_value_words))
      return findings.result;
  }

  std::string message = "this is not valid YAML (" + e.msg + ")";
  if (is_escape_error(e.msg)) {
    // Past the end, or past a line end ("D:\x" takes in the quote and
    // the line break as its hex digits), the escape ran on: the value it
    // is in is the place.
    const size_t backslash = text.rfind('\\', failed_at - 1);
    const bool ran_on =
        at_the_end ||
        (backslash != std::string::npos &&
         text.find_first_of("\r\n", backslash) < failed_at);
    size_t value = text.find('"', document.after_last_value);
    if (ran_on && value < failed_at)
      return failure(mark_at(source, value), message + kBackslashHint);
    if (!at_the_end)
      return failure(e.mark, message + kBackslashHint);
  }
  // "D:\out\" before another value in double quotes: its quote is closed
  // only by that value's opening one, and the parser stops just after.
  const RunawayQuote& escaped = document.escaped_quote;
  if (!escaped.mark.is_null() && !at_the_end &&
      escaped.mark.pos < e.mark.pos &&
      text.rfind('\n', failed_at) < document.escaped_quote_closed) {
    const YAML::Mark closed = mark_at(source, document.escaped_quote_closed);
    return failure(
        escaped.mark,
        "the quote (\") opened here is closed only at " +
            place_words(source, closed) + ", so " + escaped.words +
            " takes in everything up to there" + kBackslashHint);
  }
  if (!at_the_end) {
    if (opens_features(document, e))
      message += "; in brackets, a package with features needs quotes, as "
                 "in ['curl[ssl]']";
    return failure(e.mark, message);
  }
  return failure(YAML::Mark::null_mark(),
                 "this is not valid YAML at the end of the file (" + e.msg +
                     ")" + unclosed_bracket(source, document.open));
}

// Where the values nest one level too deep: the value after the
// innermost collection the parser opened. The library's own mark is
// where its reading ahead stopped, often the end of the file.
YAML::Mark too_deep_mark(const Document& document, const YAML::Mark& mark) {
  const SourceText& source = document.source();
  if (document.open.empty())
    return past_the_end(source, mark) ? YAML::Mark::null_mark() : mark;
  const OpenCollection& innermost = document.open.back();
  size_t at = offset_of(source, innermost.mark);
  if (at == std::string::npos)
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
void count_characters(const SourceText& source, SettingsResult* result) {
  CharacterColumns columns(source);
  Diagnostic& error = result->error;
  if (error.line > 0)
    error.column = columns.of(error.line, error.column);
  for (Diagnostic& warning : result->warnings) {
    if (warning.line > 0)
      warning.column = columns.of(warning.line, warning.column);
  }
}

// Reads `document` and interprets it with `interpret`, turning what the
// library throws into the refusal it means.
template <typename Interpret>
SettingsResult read_refusing_library_errors(Document* document,
                                            Interpret interpret) {
  try {
    read_document(key_names(), document);
    return interpret(*document);
  } catch (const NestedTooDeeply& e) {
    return failure(too_deep_mark(*document, e.mark),
                   "values are nested too deeply");
  } catch (const YAML::ParserException& e) {
    return parse_failure(*document, e);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  } catch (const std::exception& e) {
    return failure(YAML::Mark::null_mark(),
                   std::string("cannot be read (") + e.what() + ")");
  }
}

// yaml-cpp 0.7 reads values nested at most 500 deep.
const size_t kMaxNesting = 500;

const std::string kTabRefusal = std::string("this is not valid YAML (") +
                                YAML::ErrorMsg::TAB_IN_INDENTATION + ")";

// yaml-cpp 0.7 refuses a tab on a line of nothing but blanks where YAML
// reads the line as empty or as a comment. Such lines are made what
// yaml-cpp reads so (`tabs_blanked`), and the file read again; no line
// changes length, so every position stays. The lines of the block
// scalars are then put right as YAML reads them, with a third reading;
// where that fails after a line was made a comment, the scalar went on
// after the tab, which YAML refuses too: the refusal of the tab stands.
SettingsResult settings_from_tab_lines(const SourceText& tabs_blanked,
                                       const SourceText& source,
                                       const ReadOptions& options,
                                       const SettingsResult& refusal) {
  SourceText tabs_restored = {"", source.start};
  bool comments = false;
  Document document(tabs_blanked);
  SettingsResult result = read_refusing_library_errors(
      &document, [&](const Document& read) {
        tabs_restored.text = block_scalar_tabs(source, tabs_blanked,
                                               read.block_scalars, &comments);
        return tabs_restored.text == tabs_blanked.text
                   ? settings_from_document(read, options)
                   : SettingsResult();
      });
  if (tabs_restored.text.empty() || tabs_restored.text == tabs_blanked.text)
    return result;
  bool parsed = false;
  Document restored(tabs_restored);
  result = read_refusing_library_errors(&restored, [&](const Document& read) {
    parsed = true;
    return settings_from_document(read, options);
  });
  return !parsed && comments ? refusal : result;
}

SettingsResult settings_from_source(const SourceText& source,
                                    const ReadOptions& options) {
  auto interpret = [&options](const Document& read) {
    return settings_from_document(read, options);
  };
  // The library reads a list that opens many lists whole before it finds
  // them too deep, taking up to 240 bytes for each byte of the file.
  // Where more are open at once than it nests, the text up to there is
  // read first: if that is too deep, so is the file, since the brackets
  // before are the same.
  size_t end = past_flow_depth(source.text, source.start, kMaxNesting);
  if (end != std::string::npos) {
    const SourceText start = {source.text.substr(0, end), source.start};
    Document document(start);
    SettingsResult refusal = read_refusing_library_errors(
        &document, [](const Document&) { return SettingsResult(); });
    if (document.too_deep)
      return refusal;
  }
  // Outside a block scalar, a line of blanks reads the same with its tabs
  // made spaces, so a file without one (no "|" or ">" anywhere) is read
  // so at once. In a block scalar a tab can be content; only a refusal
  // of the tab says that the file must be read again.
  SourceText tabs_blanked;
  if (source.text.find('\t') != std::string::npos)
    tabs_blanked = {blank_lines_without_tabs(source.text), source.start};
  const bool has_tab_lines =
      !tabs_blanked.text.empty() && tabs_blanked.text != source.text;
  if (has_tab_lines &&
      source.text.find_first_of("|>") == std::string::npos) {
    Document document(tabs_blanked);
    return read_refusing_library_errors(&document, interpret);
  }
  Document document(source);
  SettingsResult result = read_refusing_library_errors(&document, interpret);
  if (!has_tab_lines || result.ok || result.error.message != kTabRefusal)
    return result;
  return settings_from_tab_lines(tabs_blanked, source, options, result);
}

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

SettingsResult settings_from_text(std::string text,
                                  const ReadOptions& options) {
  SourceText source;
  SettingsResult result;
  try {
    DecodedText decoded = utf8_text_of(std::move(text));
    source = std::move(decoded.source);
    // NUL starts an escape for the library and U+0004 ends its input, so
    // that either would change what the file says, unseen.
    const size_t control = first_nul_or_end_of_input(source.text);
    if (!decoded.fault.empty())
      result = failure(mark_at(source, source.text.size()), decoded.fault);
    else if (control != std::string::npos)
      result = failure(mark_at(source, control),
                       source.text[control] == '\0'
                           ? "the file holds a NUL character (U+0000) here, "
                             "which YAML does not allow"
                           : "the file holds the control character U+0004 "
                             "here, which YAML does not allow");
    else
      result = settings_from_source(source, options);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  }
  // Every text read has the lines of `source`, and the same characters
  // on each but for blanks.
  count_characters(source, &result);
  return result;
}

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

namespace {

// "PATH:LINE:COLUMN: LABELmessage".
std::string diagnostic_text(const std::string& config_file_path,
                            const Diagnostic& diagnostic, const char* label) {
  std::string text;
  text.reserve(config_file_path.size() + diagnostic.message.size() + 32);
  text += config_file_path;
  if (diagnostic.line > 0) {
    text += ':';
    text += std::to_string(diagnostic.line);
    text += ':';
    text += std::to_string(diagnostic.column);
  }
  text += ": ";
  text += label;
  text += diagnostic.message;
  return text;
}

}  // namespace

std::string config_error_text(const std::string& config_file_path,
                              const Diagnostic& error) {
  return diagnostic_text(config_file_path, error, "");
}

std::string config_warning_text(const std::string& config_file_path,
                                const Diagnostic& warning) {
  return diagnostic_text(config_file_path, warning, "warning: ");
}
