#include "config/read_packages.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/near_miss.h"
#include "config/source_text.h"

namespace {

// A package entry written as a plain name: for every triplet.
bool read_plain_package(Reading* reading, const YAML::Node& entry,
                        const ValueName& name, PackageEntry* package) {
  if (!read_text(reading, entry, name, &package->name) ||
      !check_package_name(reading, entry, name, package->name))
    return false;
  package->mark = entry_mark(reading->source, entry);
  if (entry.IsNull())
    warn(reading, package->mark,
         words_for(name) + " has no value, so vcpkg gets the package name "
                           "\"null\"");
  return true;
}

// Where each of the file's triplets stands in its list, looked up by
// text; a triplet listed twice stands in two places.
using TripletPlaces = std::unordered_map<std::string, std::vector<size_t>>;

TripletPlaces places_of(const std::vector<std::string>& triplets) {
  TripletPlaces places;
  for (size_t i = 0; i < triplets.size(); ++i)
    places[triplets[i]].push_back(i);
  return places;
}

// "(x64-windows, x64-linux)", the file's triplets for a message: the
// first few of a long list.
std::string file_triplets(const Reading& reading,
                          const std::vector<std::string>& triplets) {
  if (!reading.has_triplet_key)
    return "; the file has no triplet key";
  const size_t shown = 10;
  std::string list;
  for (size_t i = 0; i < triplets.size() && i < shown; ++i)
    list += (i == 0 ? "" : ", ") + triplets[i];
  if (triplets.size() > shown)
    list += " and " + std::to_string(triplets.size() - shown) + " more";
  return " (" + list + ")";
}

// One triplet a package entry names, which must be one of the file's.
bool read_entry_triplet(Reading* reading, const YAML::Node& node,
                        const YAML::Mark& null_mark, const ValueName& name,
                        const std::vector<std::string>& triplets,
                        const TripletPlaces& places, PackageEntry* package) {
  if (node.IsNull())
    return refuse(reading, null_mark,
                  words_for(name) + " has no value; name one of the file's "
                                    "triplets" +
                      file_triplets(*reading, triplets));
  std::string text;
  if (!read_text(reading, node, name, &text))
    return false;
  // Without a triplet key the list holds only the empty text that stands
  // in for a triplet, which no entry may name.
  auto found =
      reading->has_triplet_key ? places.find(text) : places.end();
  if (found == places.end()) {
    // Shown with what does not show named, as the keys are: compared
    // without it, it may resemble the very triplet it is refused for.
    std::string message =
        words_for(name) + " is \"" + invisible_characters_shown(text) +
        "\", which is not " +
        (triplets.size() == 1 ? "the file's triplet" : "one of the file's "
                                                       "triplets") +
        file_triplets(*reading, triplets);
    // Triplet names are short; a long text resembles none, and is not
    // compared letter by letter with every triplet.
    std::string meant =
        text.size() > 64 ? "" : resembled_name(text, triplets, {});
    if (!meant.empty() && reading->has_triplet_key)
      message += "; did you mean \"" + meant + "\"?";
    return refuse(reading, node.Mark(), message);
  }
  for (size_t place : found->second)
    package->triplets.push_back(place);
  return true;
}

// A key of a package entry that is neither name nor triplet, as words;
// a character that shows nothing is named, or the key would read as the
// name it is taken for.
std::string entry_key_words(const YAML::Node& key) {
  if (key.IsScalar())
    return "the key \"" + invisible_characters_shown(key.Scalar()) + "\"";
  if (key.IsNull())
    return "a key with no value";
  return std::string(kind_name(key)) + " as a key";
}

// A key of a package entry, at its first place, and its value.
struct EntryKey {
  bool found = false;
  YAML::Node key;
  YAML::Node value;
};

const char kEntryKeys[] =
    "; an entry written as a mapping takes only name and triplet";

// A package entry written as a mapping: its name, and the triplets it
// is for (all of them without a triplet key). The name follows every
// rule of a plain entry, with the same words.
bool read_package_mapping(Reading* reading, const YAML::Node& entry,
                          const ValueName& name,
                          const std::vector<std::string>& triplets,
                          const TripletPlaces& places,
                          PackageEntry* package) {
  package->written_as_mapping = true;
  package->mark = entry.Mark();
  static const std::vector<std::string> keys = {"name", "triplet"};
  // Of a repeated key the first counts, as at the top of the file.
  EntryKey found[2];
  for (const auto& pair : entry) {
    const std::string text = pair.first.IsScalar() ? pair.first.Scalar() : "";
    size_t known = 0;
    while (known < keys.size() &&
           !(pair.first.IsScalar() && text == keys[known]))
      ++known;
    if (known < keys.size()) {
      if (!found[known].found)
        found[known] = {true, pair.first, pair.second};
      continue;
    }
    std::string meant =
        pair.first.IsScalar() ? resembled_name(text, keys, {}) : "";
    return refuse(reading, pair.first.Mark(),
                  words_for(name) + " has " + entry_key_words(pair.first) +
                      kEntryKeys +
                      (meant.empty() ? "" : ": did you mean \"" + meant +
                                                "\"?"));
  }
  const YAML::Node& name_key = found[0].key;
  const YAML::Node& name_value = found[0].value;
  const YAML::Node& triplet_key = found[1].key;
  const YAML::Node& triplet_value = found[1].value;
  if (!found[0].found)
    return refuse(reading, entry.Mark(),
                  words_for(name) + " has no name" + kEntryKeys +
                      ", such as {name: zlib, triplet: x64-windows}");

  const ValueName name_name = {"name", 0, &name};
  if (!name_value.IsScalar() && !name_value.IsNull())
    return refuse(reading, name_value.Mark(),
                  words_for(name_name) + " must be a single value, not " +
                      kind_name(name_value));
  if (!read_text(reading, name_value, name, &package->name) ||
      !check_package_name(reading, name_value, name, package->name))
    return false;
  if (name_value.IsNull())
    warn(reading, name_key.Mark(),
         words_for(name_name) + " has no value, so vcpkg gets the package "
                                "name \"null\"");
  if (!found[1].found)
    return true;

  const ValueName triplet_name = {"triplet", 0, &name};
  const char* every = ", or leave triplet out to export it for every triplet";
  if (triplet_value.IsMap())
    return refuse(reading, triplet_value.Mark(),
                  words_for(triplet_name) +
                      " must be a single value or a list, not a mapping");
  if (!triplet_value.IsSequence())
    return read_entry_triplet(reading, triplet_value, triplet_key.Mark(),
                              triplet_name, triplets, places, package);
  if (triplet_value.size() == 0)
    return refuse(reading, triplet_value.Mark(),
                  words_for(triplet_name) +
                      " is an empty list, so the entry exports nothing; name "
                      "at least one triplet" + every);
  size_t number = 0;
  for (const YAML::Node& listed : triplet_value) {
    const ValueName listed_name = {"triplet", ++number, &name};
    if (!read_entry_triplet(reading, listed,
                            entry_mark(reading->source, listed), listed_name,
                            triplets, places, package))
      return false;
  }
  return true;
}

}  // namespace

// The package entries in file order; they are joined with the triplets
// once every key is read. A single value, null or an empty mapping under
// packages holds none. The triplets are read first (see kKeys), so that
// an entry's own triplets are checked against them here, where they are.
bool read_packages(Reading* reading, const YAML::Node& key,
                   const YAML::Node& value, ExportSettings* settings) {
  reading->packages_mark = key.Mark();
  if (value.IsMap() && value.size() > 0)
    return refuse(reading, value.Mark(),
                  "packages must be a list of package names, not a "
                  "mapping");
  if (value.IsScalar() || value.IsNull()) {
    warn(reading, value.IsNull() ? key.Mark() : value.Mark(),
         std::string("packages must be a list of package names; ") +
             (value.IsNull() ? "with no value" : "as a single value") +
             " it exports nothing");
    return true;
  }
  if (!value.IsSequence())
    return true;
  // Counted while reading, so that a repeated alias is stopped before its
  // copies take much memory: a plain entry's triplet adds at least its
  // colon, an entry's own triplets each an argument.
  const std::vector<std::string>& triplets = settings->triplets;
  std::vector<PackageEntry>* entries = &reading->package_entries;
  TripletPlaces places;
  size_t bytes = 0;
  for (const YAML::Node& entry : value) {
    ValueName name = {"packages", entries->size() + 1};
    reading->refused_entry = name.entry;
    PackageEntry package;
    if (entry.IsMap()) {
      if (places.empty())
        places = places_of(triplets);
      if (!read_package_mapping(reading, entry, name, triplets, places,
                                &package))
        return false;
    } else if (!read_plain_package(reading, entry, name, &package)) {
      return false;
    }
    if (package.triplets.empty())
      bytes += package.name.size() + 2;
    for (size_t place : package.triplets)
      bytes += package.name.size() + triplets[place].size() + 2;
    if (!check_size(reading, key.Mark(), "the packages", bytes))
      return false;
    entries->push_back(std::move(package));
  }
  reading->refused_entry = 0;
  return true;
}
