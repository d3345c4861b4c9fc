#ifndef TOLVEX_CONFIG_KEYS_H_
#define TOLVEX_CONFIG_KEYS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "config/export_settings.h"
#include "config/near_miss.h"

struct Findings;
struct FoundKey;

// What a key's value is, as the JSON schema of the file (config_schema.h)
// describes it to an editor.
enum class ValueShape {
  kText,        // one value, read as text
  kTextOrList,  // one text, or a list of at least one
  kBoolean,     // one of YAML's words for true and false
  kChoice,      // one of the texts `choices` gives
  kPackages,    // the list of package entries
};

struct ValueSchema {
  ValueShape shape;
  const char* description;  // one line, for an editor's hover text
  // kChoice: the values, in the order a message lists them.
  std::vector<std::string> (*choices)();
};

// One key of the configuration file. The table of them (keys.cc) is the
// one place a key is defined: the near-miss warnings, the message for a
// file of a single value and the schema come from it, and the keys are
// looked at, read, settled and checked in its order (the triplets before
// the packages, whose entries may name some of them). Each function is
// given the key as the document found it, and each that returns a bool
// returns false once it has refused; a null one does nothing.
struct Key {
  const char* name;
  // Looks at the value before any key is read, for what another key's
  // reader needs of it; called whether or not the file has the key.
  void (*look_ahead)(Findings* findings, const FoundKey& key);
  // Reads the key's value into `settings`; called only for a key the
  // file has, at its first place.
  bool (*read)(Findings* findings, const FoundKey& key,
               ExportSettings* settings);
  // Once every key is read: makes the value final from the values of
  // others (the triplets chosen on the command line, the packages joined
  // with them), or holds it against a value made final before it; called
  // whether or not the file has the key.
  bool (*settle)(Findings* findings, const FoundKey& key,
                 ExportSettings* settings);
  // Once every value is final: holds it against the disk and the run's
  // options; called whether or not the file has the key.
  bool (*check)(Findings* findings, const FoundKey& key,
                const ExportSettings& settings);
  ValueSchema schema;
};

extern const Key kKeys[];
extern const size_t kKeyCount;

// Other words users plainly mean for a key of the table, warned of as a
// misspelling is.
extern const std::vector<OtherWord> kOtherWords;

// The names of the table's keys, in its order: the keys the document
// keeps the values of.
const std::vector<std::string>& key_names();

// "triplet, outputDir, ... and install", for a message.
std::string key_list();

#endif  // TOLVEX_CONFIG_KEYS_H_
