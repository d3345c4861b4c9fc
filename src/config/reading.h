#ifndef TOLVEX_CONFIG_READING_H_
#define TOLVEX_CONFIG_READING_H_

// What the readers of the keys share: what they found so far, and the
// checks and words for a value that every key's reader uses.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/mark.h>

#include "config/diagnostic.h"
#include "config/document.h"
#include "config/export_settings.h"
#include "config/package_entries.h"
#include "config/place.h"
#include "config/read_options.h"
#include "config/source_text.h"

// A backslash in double quotes starts an escape: "D:\export" holds an
// ESC character, and "C:\Users" does not parse at all.
extern const char kBackslashHint[];

// Why a file is refused that there is not enough memory to read.
extern const char kOutOfMemory[];

// What is said at `mark` (no position for a null mark).
Diagnostic diagnostic_at(const YAML::Mark& mark, std::string message);
SettingsResult failure(const YAML::Mark& mark, const std::string& message);

// What the readers of one document's keys found: the refusal, or the
// warnings so far, and what the keys gave that is put together only once
// every key is read.
struct Findings {
  const SourceText& source;
  const ReadOptions& options;
  SettingsResult result;
  PackageEntries package_entries;
  YAML::Mark packages_mark = YAML::Mark::null_mark();
  bool has_triplet_key = false;
  // Whether the file installs the packages, so that they may name
  // features.
  bool installs = false;
  // Whether the file has an alias anywhere, which the cap's message asks
  // about.
  bool has_alias = false;
};

// Records the refusal of the value `at`, or of something written at its
// place, and returns false, so that a check can end with it. Reached
// through an alias, it is placed where the alias is written, and names
// the place in the anchor's value.
bool refuse(Findings* findings, const Value& at, const std::string& message);
// The same for a value whose own place is `own` (a null's: its key, or
// its entry's dash).
bool refuse(Findings* findings, const Value& at, const YAML::Mark& own,
            const std::string& message);
// The same at `mark`, which is no value's (a key's place for a value
// that is missing).
bool refuse_at(Findings* findings, const YAML::Mark& mark,
               const std::string& message);
void warn(Findings* findings, const YAML::Mark& mark, std::string message);
// A warning about `about`, at `own`, or, reached through an alias, where
// the alias is written.
void warn(Findings* findings, const Value& about, const YAML::Mark& own,
          std::string message);

// "line 2, column 5", for a message that names another place than its
// own; the column as an editor counts it.
std::string place_words(const SourceText& source, const YAML::Mark& mark);

// "zip, 7zip or raw" for `words` {zip, 7zip, raw} and `last` " or ": the
// words of a message that names every one of them.
std::string spoken_list(const std::vector<std::string>& words,
                        const char* last);

// "x64-windows, x64-linux", the file's triplets for a message: the first
// few of a long list.
std::string triplet_list(const std::vector<std::string>& triplets);

// What `text`, refused as a triplet, is not: "one of the file's triplets
// (x64-windows, x64-linux)", or "the file's triplet (x64-linux)", with
// "; did you mean "x64-linux"?" for a near miss.
std::string not_among_file_triplets(const std::string& text,
                                    const std::vector<std::string>& triplets);

// "a list" or "a mapping", for a message about a collection.
const char* list_or_mapping(const Value& value);

// Refuses the value written at `mark` when its quote is never closed,
// and so takes in the rest of the file; `what` names it.
bool check_quote(Findings* findings, const YAML::Mark& mark,
                 const std::string& what);

// Reads a value that must be a single text; null reads as "null". A
// control character is refused. The view is of the document's text.
bool read_text(Findings* findings, const Value& value, const Place& place,
               std::string_view* text);
bool read_text(Findings* findings, const Value& value, const Place& place,
               std::string* text);

// Refuses a blank at either end of `text`, or inside it with
// `inside_hint` as the advice.
bool check_blanks(Findings* findings, const Value& value, const Place& place,
                  std::string_view text, const char* inside_hint);

// Refuses what vcpkg refuses in a package name, or would read as
// something else.
bool check_package_name(Findings* findings, const Value& value,
                        const Place& place, std::string_view text);

// What the values of one key may still take of the cap,
// kMaxPackageArgumentBytes, counted as a response file holds them (a line
// end each). The cap is counted here only, as each value is read: a
// repeated alias is stopped before its copies take much memory or time,
// a mistake past the cap is never reached, and what is made of the values
// afterwards (the packages joined with their triplets) fits.
struct ArgumentBudget {
  YAML::Mark key_mark;  // of the key, where the cap's refusal is
  const char* what;     // "the packages", for the message
  size_t left = kMaxPackageArgumentBytes;
};

// Takes `bytes` from `budget`; where they are more than is left, refuses
// the key's values and returns false.
bool spend(Findings* findings, ArgumentBudget* budget, size_t bytes);

// The words of a key whose value is one text or a list of them.
struct TextListWords {
  const char* key;         // "triplet"
  const char* what;        // "the triplets", for the cap
  const char* empty_hint;  // "name at least one triplet"
};

// Reads one text of a key whose value is one text or a list of them.
// `null_mark` is where a message about a null entry points: the key for
// a single value, its dash for a list's entry.
using ReadOneText = bool (*)(Findings* findings, const Value& value,
                             const Place& place, const YAML::Mark& null_mark,
                             std::string* text);

// Reads the value of `key`, one text or a list of texts, with `read_one`
// for each, into `texts`: a mapping and an empty list are refused, and
// so is a list that comes to more than the cap.
bool read_text_or_list(Findings* findings, const FoundKey& key,
                       const TextListWords& words, ReadOneText read_one,
                       std::vector<std::string>* texts);

#endif  // TOLVEX_CONFIG_READING_H_
