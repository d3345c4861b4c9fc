#ifndef TOLVEX_CONFIG_KEYS_H_
#define TOLVEX_CONFIG_KEYS_H_

#include <cstddef>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "config/export_settings.h"
#include "config/near_miss.h"
#include "config/reading.h"

// The one list of keys tolvex reads (keys.cc). The near-miss warnings and
// the message for a file of a single value come from it; the keys are
// read in its order, the triplets before the packages, whose entries may
// name some of them.
struct Key {
  const char* name;
  // Reads the value of the key into `settings`; called only for a key the
  // file has, with the node of its key (its first place in the file) and
  // of its value. Returns false once it has refused.
  bool (*read)(Reading* reading, const YAML::Node& key,
               const YAML::Node& value, ExportSettings* settings);
};

extern const Key kKeys[];
extern const size_t kKeyCount;

// Other words users plainly mean for a key of the table, warned of as a
// misspelling is.
extern const std::vector<OtherWord> kOtherWords;

std::vector<std::string> key_names();

// "triplet, outputDir, ... and install", for a message.
std::string key_list();

#endif  // TOLVEX_CONFIG_KEYS_H_
