#include "config/read_export_settings.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "config/document.h"
#include "config/keys.h"
#include "config/near_miss.h"
#include "config/package_entries.h"
#include "config/reading.h"
#include "config/rereading.h"
#include "config/source_text.h"
#include "config/text_encoding.h"

namespace {

// Where the first NUL or U+0004 of `text` is, or npos: each looked for
// in one pass (find_first_of would test every byte against both), the
// second only before the first.
size_t first_nul_or_end_of_input(const std::string& text) {
  const size_t nul = text.find('\0');
  const size_t end_of_input =
      std::string_view(text.data(), std::min(nul, text.size())).find('\x04');
  return end_of_input != std::string_view::npos ? end_of_input : nul;
}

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
      result = settings_from_source(source, options, settings_from_document);
  } catch (const std::bad_alloc&) {
    return failure(YAML::Mark::null_mark(), kOutOfMemory);
  }
  // Every text read has the lines of `source`, and the same characters
  // on each but for blanks.
  count_characters(source, &result);
  return result;
}
