#ifndef TOLVEX_CONFIG_READING_H_
#define TOLVEX_CONFIG_READING_H_

// What the readers of the keys share: one reading of a document, and the
// checks and words for a value that every key's reader uses.

#include <cstddef>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "config/package_entries.h"
#include "config/read_export_settings.h"
#include "config/source_text.h"

// A backslash in double quotes starts an escape: "D:\export" holds an
// ESC character, and "C:\Users" does not parse at all.
extern const char kBackslashHint[];

// What is said at `mark` (no position for a null mark).
Diagnostic diagnostic_at(const YAML::Mark& mark, const std::string& message);
SettingsResult failure(const YAML::Mark& mark, const std::string& message);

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
            const std::string& message);
void warn(Reading* reading, const YAML::Mark& mark,
          const std::string& message);

// "a list" or "a mapping", for a message about a value of that kind.
const char* kind_name(const YAML::Node& node);

// A value as the user knows it: a key, or an entry of the list under a
// key, counted from 1; either of them inside the value `of` names (a key
// of a package entry). The words are made only for a message.
struct ValueName {
  const char* key;
  size_t entry;
  const ValueName* of = nullptr;
};

std::string words_for(const ValueName& name);

// Refuses the value written at `mark` (named `what`) when its quote is
// never closed and so takes in the rest of the file.
bool check_quote(Reading* reading, const YAML::Mark& mark,
                 const std::string& what);

// Reads a value that must be a single text; null reads as "null". A
// control character is refused.
bool read_text(Reading* reading, const YAML::Node& node,
               const ValueName& name, std::string* text);

// Refuses a blank at either end of `text`, or inside it with
// `inside_hint` as the advice.
bool check_blanks(Reading* reading, const YAML::Node& node,
                  const ValueName& name, const std::string& text,
                  const char* inside_hint);

// Refuses what vcpkg refuses in a package name, or would read as
// something else.
bool check_package_name(Reading* reading, const YAML::Node& node,
                        const ValueName& name, const std::string& text);

// Refuses the values under the key at `key_mark` (`what` they are) for
// taking more than kMaxPackageArgumentBytes; check_size does so only when
// `bytes`, counted as a response file holds them, is over it.
bool refuse_size(Reading* reading, const YAML::Mark& key_mark,
                 const char* what);
bool check_size(Reading* reading, const YAML::Mark& key_mark,
                const char* what, size_t bytes);

#endif  // TOLVEX_CONFIG_READING_H_
