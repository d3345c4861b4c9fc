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

// ---------------------------------------------------------------------
// The document.

size_t key_index(const char* name) {
  const std::vector<std::string>& names = key_names();
  return static_cast<size_t>(
      std::find(names.begin(), names.end(), name) - names.begin());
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

// --only-binarycaching is for the install; without one nothing would
// take it.
bool check_only_binary_caching(Findings* findings, const FoundKey& install,
                               const ExportSettings& settings) {
  if (!findings->options.only_binary_caching || settings.install)
    return true;
  const std::string message =
      "--only-binarycaching is for the install, and the file does not "
      "install its packages; add install: true";
  return install.found ? refuse(findings, install.value, message)
                       : refuse_at(findings, YAML::Mark::null_mark(), message);
}

// Each triplet chosen on the command line must be one of the file's.
bool check_chosen_triplets(Findings* findings, const FoundKey& triplet_key,
                           const std::vector<std::string>& triplets) {
  for (const std::string& chosen : findings->options.triplets) {
    if (!findings->has_triplet_key)
      return refuse_at(findings, YAML::Mark::null_mark(),
                       "--triplet " + chosen +
                           " chooses among the file's triplets, and the file "
                           "has no triplet key");
    if (std::find(triplets.begin(), triplets.end(), chosen) == triplets.end())
      return refuse(findings, triplet_key.value,
                    "--triplet " + invisible_characters_shown(chosen) +
                           " is not " +
                           not_among_file_triplets(chosen, triplets));
  }
  return true;
}

// The packages of the `chosen` triplets of the file's `triplets` only, in
// the file's order of its triplets, as if its list held only those;
// `group_ends` tells where each triplet's packages end.
void keep_chosen_packages(const std::vector<std::string>& chosen,
                          const std::vector<std::string>& triplets,
                          const std::vector<size_t>& group_ends,
                          std::vector<std::string>* packages) {
  std::vector<std::string> kept;
  size_t begin = 0;
  for (size_t i = 0; i < triplets.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), triplets[i]) != chosen.end()) {
      for (size_t k = begin; k < group_ends[i]; ++k)
        kept.push_back(std::move((*packages)[k]));
    }
    begin = group_ends[i];
  }
  *packages = std::move(kept);
}

void keep_chosen_triplets(const std::vector<std::string>& chosen,
                          const JoinedPackages& joined,
                          ExportSettings* settings) {
  std::vector<std::string>& triplets = settings->triplets;
  keep_chosen_packages(chosen, triplets, joined.group_ends,
                       &settings->packages);
  if (!settings->install_packages.empty())
    keep_chosen_packages(chosen, triplets, joined.install_group_ends,
                         &settings->install_packages);
  triplets.erase(std::remove_if(triplets.begin(), triplets.end(),
                                [&chosen](const std::string& triplet) {
                                  return std::find(chosen.begin(),
                                                   chosen.end(),
                                                   triplet) == chosen.end();
                                }),
                 triplets.end());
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

// Every package entry joined with its triplets, grouped by triplet; an
// argument that a mapping makes again is named.
bool make_package_arguments(Findings* findings, ExportSettings* settings) {
  const std::vector<PackageEntry>& entries = findings->package_entries.entries;
  JoinedPackages joined =
      join_package_entries(findings->package_entries, settings->triplets);
  for (const RepeatedArgument& repeat : joined.repeats) {
    const std::string entry =
        words_for(Place{Place::kEntry, "packages", repeat.entry + 1,
                        nullptr}) +
        " gives " + repeat.argument;
    warn(findings, entries[repeat.entry].mark,
         repeat.entry == repeat.first_entry
             ? entry + " twice"
             : entry + " again, as " +
                   words_for(Place{Place::kEntry, "packages",
                                   repeat.first_entry + 1, nullptr}) +
                   " does");
  }
  settings->packages = std::move(joined.arguments);
  settings->install_packages = std::move(joined.install_arguments);
  if (!findings->options.triplets.empty())
    keep_chosen_triplets(findings->options.triplets, joined, settings);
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
  findings.installs = is_true(document.keys[key_index("install")]);
  // Every key is read before the packages are joined with the triplets,
  // so that each carries its triplet whatever the order of the keys in
  // the file.
  ExportSettings settings;
  for (size_t i = 0; i < kKeyCount; ++i) {
    const FoundKey& key = document.keys[i];
    if (key.found && !kKeys[i].read(&findings, key, &settings)) {
      findings.result.warnings.clear();
      return findings.result;
    }
  }
  const FoundKey& triplet_key = document.keys[key_index("triplet")];
  const FoundKey& archive_key = document.keys[key_index("archiveName")];
  if (!check_chosen_triplets(&findings, triplet_key, settings.triplets) ||
      !make_package_arguments(&findings, &settings) ||
      !name_archive_for_triplet(&findings, archive_key, &settings) ||
      !check_versions_file(&findings, document.keys[key_index("versionsFile")],
                           settings) ||
      !check_archive_name(&findings, archive_key, settings) ||
      !check_only_binary_caching(&findings, document.keys[key_index("install")],
                                 settings)) {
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
