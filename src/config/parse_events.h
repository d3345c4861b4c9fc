#ifndef TOLVEX_CONFIG_PARSE_EVENTS_H_
#define TOLVEX_CONFIG_PARSE_EVENTS_H_

#include <cstddef>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

// A second reading of a document, event by event, for what the loaded
// tree cannot tell: where the parser stopped in a file it refused, and
// where an alias is written (the tree gives an alias the anchor's
// place). Made only for a message, so it costs nothing on a file that
// is read.

// Where a value is written, as a message names it.
struct Place {
  enum Kind { kDocument, kKey, kValue, kEntry } kind = kDocument;
  std::string key;  // the key of the value, or of the list of the entry
  size_t entry = 0;  // counted from 1
  // The words for the entry of a list that the mapping holding the value
  // is ("packages entry 2"), or "".
  std::string of;
};

// "the value", "this key", "the value of KEY", "KEY entry N", or "entry
// N of a list" for a list that is no key's value; inside an entry of a
// list, "the KEY of packages entry 2", "KEY entry N of packages entry 2".
std::string words_for(const Place& place);

// Where the entry `number` of the list written at `list` is.
Place entry_place(const Place& list, size_t number);

// Where the value of `key` in the mapping written at `mapping` is.
Place value_place(const Place& mapping, const std::string& key);

struct ParseEvents {
  // The collections open where the parser stopped, innermost last.
  struct Open {
    YAML::Mark mark;
    bool list;
    bool flow;
  };
  std::vector<Open> open;
  // The last single value read before the parser stopped, or a null mark.
  YAML::Mark last_scalar = YAML::Mark::null_mark();
  Place last_scalar_place;
  // Whether the parser stopped at values nested too deeply.
  bool too_deep = false;
  // Where the alias asked for is written, or a null mark when the value
  // asked for is written out.
  YAML::Mark alias = YAML::Mark::null_mark();
};

// Reads `text` (the text that was parsed) up to where the parser stops.
// With `key`, also finds whether the value of that top-level key (its
// first place), or its entry `entry` when that is not 0, is an alias.
ParseEvents parse_events(const std::string& text, const char* key = nullptr,
                         size_t entry = 0);

#endif  // TOLVEX_CONFIG_PARSE_EVENTS_H_
