#ifndef TOLVEX_CONFIG_KEYS_H_
#define TOLVEX_CONFIG_KEYS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "config/export_settings.h"
#include "config/near_miss.h"

struct Findings;
struct FoundKey;

// What the keys add to vcpkg's commands: each command takes its switches
// (such as --zip) first, then its options with a value, each in the
// table's order.
struct KeyArguments {
  std::vector<std::string> export_switches;
  std::vector<std::string> export_options;
  std::vector<std::string> install_options;
};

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
// file of a single value and the schema come from it, the keys are read
// in its order
// (the triplets before the packages, whose entries may name some of
// them), and the commands take its arguments in its order.
struct Key {
  const char* name;
  // Reads the key's value into `settings`; called only for a key the
  // file has, at its first place. Returns false once it has refused.
  bool (*read)(Findings* findings, const FoundKey& key,
               ExportSettings* settings);
  // Adds what the value read gives each command; null for a key that
  // adds nothing of its own.
  void (*arguments)(const ExportSettings& settings, KeyArguments* arguments);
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

// "{triplet}" in the archive's name stands for the one triplet of the
// run (after --triplet), so that each leg of a CI matrix writes an
// archive of its own; with more than one, or none, it is refused.
// Returns false once it has refused.
bool name_archive_for_triplet(Findings* findings, const FoundKey& archive_key,
                              ExportSettings* settings);

// What is read of the archive's name together with the keys read after
// it: the extension vcpkg adds, and what it would delete where it stages
// the export. Returns false once it has refused.
bool check_archive_name(Findings* findings, const FoundKey& archive_key,
                        const ExportSettings& settings);

// YAML's words for true and false that a boolean key takes, as written.
std::vector<std::string> boolean_words();

// What is read of the versions file together with the archive's name,
// once "{triplet}" in it stands for the run's triplet: neither the archive
// itself nor inside the folder vcpkg stages it in. Returns false once it
// has refused.
bool check_versions_file(Findings* findings, const FoundKey& versions_key,
                         const ExportSettings& settings);

// Whether the value of the install key is true. Looked at before the keys
// are read: the packages, read before install, may name features only
// when they are installed.
bool is_true(const FoundKey& install);

// What every key of the table adds to the commands for `settings`.
KeyArguments key_arguments(const ExportSettings& settings);

#endif  // TOLVEX_CONFIG_KEYS_H_
