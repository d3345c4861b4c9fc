#include "config/read_packages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/near_miss.h"
#include "config/source_text.h"

namespace {

// A package entry written as a plain name: for every triplet.
bool read_plain_package(Findings* findings, const Value& entry,
                        const Place& place, PackageEntry* package,
                        bool* null_name) {
  if (!read_text(findings, entry, place, &package->name) ||
      !check_package_name(findings, entry, place, package->name))
    return false;
  package->mark =
      entry.via_alias == Value::kNone
          ? entry_mark(findings->source, entry.mark(), entry.is_null())
          : entry.written_mark();
  *null_name = *null_name || entry.is_null();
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

// " (x64-windows, x64-linux)", the file's triplets for a message.
std::string file_triplets(const Findings& findings,
                          const std::vector<std::string>& triplets) {
  if (!findings.has_triplet_key)
    return "; the file has no triplet key";
  return " (" + triplet_list(triplets) + ")";
}

// What an entry's package and its triplet `triplet` (of the file's list)
// add to the packages, as a response file holds them.
size_t argument_bytes(std::string_view name, const std::string& triplet) {
  return name.size() + triplet.size() + 2;
}

// The file's triplets and where each stands, which an entry's own
// triplets are looked up in.
struct FileTriplets {
  const std::vector<std::string>& list;
  const TripletPlaces& places;
};

// One triplet a package entry names, which must be one of the file's.
bool read_entry_triplet(Findings* findings, const Value& value,
                        const YAML::Mark& null_mark, const Place& place,
                        const FileTriplets& file, ArgumentBudget* budget,
                        PackageEntry* package) {
  std::vector<std::uint32_t>& places = findings->package_entries.triplets;
  const std::vector<std::string>& triplets = file.list;
  if (value.is_null())
    return refuse(findings, value, null_mark,
                  words_for(place) + " has no value; name one of the file's "
                                     "triplets" +
                      file_triplets(*findings, triplets));
  std::string text;
  if (!read_text(findings, value, place, &text))
    return false;
  // Without a triplet key the list holds only the empty text that stands
  // in for a triplet, which no entry may name.
  auto found = findings->has_triplet_key ? file.places.find(text)
                                         : file.places.end();
  if (found == file.places.end()) {
    // Shown with what does not show named, as the keys are: compared
    // without it, it may resemble the very triplet it is refused for.
    return refuse(findings, value,
                  words_for(place) + " is \"" +
                      invisible_characters_shown(text) + "\", which is not " +
                      (findings->has_triplet_key
                           ? not_among_file_triplets(text, triplets)
                           : "the file's triplet" +
                                 file_triplets(*findings, triplets)));
  }
  for (size_t at : found->second) {
    places.push_back(static_cast<std::uint32_t>(at));
    ++package->triplet_count;
    if (!spend(findings, budget, argument_bytes(package->name, triplets[at])))
      return false;
  }
  return true;
}

// A key of a package entry that is neither name nor triplet, as words;
// a character that shows nothing is named, or the key would read as the
// name it is taken for.
std::string entry_key_words(const Value& key) {
  if (key.is_scalar())
    return "the key \"" + invisible_characters_shown(std::string(key.text())) +
           "\"";
  if (key.is_null())
    return "a key with no value";
  return std::string(list_or_mapping(key)) + " as a key";
}

// A key of a package entry, at its first place, and its value.
struct EntryKey {
  bool found = false;
  Value key;
  Value value;
};

const char kEntryKeys[] =
    "; an entry written as a mapping takes only name and triplet";

// The entry's triplets: one of the file's, or a list of them.
bool read_entry_triplets(Findings* findings, const EntryKey& triplet,
                         const Place& entry_place, const FileTriplets& file,
                         ArgumentBudget* budget, PackageEntry* package) {
  const Place place = {Place::kValue, "triplet", 0, &entry_place};
  const Value& value = triplet.value;
  const char* every = ", or leave triplet out to export it for every triplet";
  if (value.is_mapping())
    return refuse(findings, value,
                  words_for(place) +
                      " must be a single value or a list, not a mapping");
  if (!value.is_list())
    return read_entry_triplet(findings, value, triplet.key.written_mark(), place,
                              file, budget, package);
  if (value.size() == 0)
    return refuse(findings, value,
                  words_for(place) +
                      " is an empty list, so the entry exports nothing; name "
                      "at least one triplet" + every);
  for (size_t i = 0; i < value.size(); ++i) {
    const Value listed = value.entry(i);
    const Place listed_place = {Place::kEntry, "triplet", i + 1,
                                &entry_place};
    if (!read_entry_triplet(
            findings, listed,
            entry_mark(findings->source, listed.mark(), listed.is_null()),
            listed_place, file, budget, package))
      return false;
  }
  return true;
}

// A package entry written as a mapping: its name, and the triplets it
// is for (all of them without a triplet key). The name follows every
// rule of a plain entry, with the same words.
bool read_package_mapping(Findings* findings, const Value& entry,
                          const Place& place, const FileTriplets& file,
                          ArgumentBudget* budget, PackageEntry* package,
                          bool* null_name) {
  package->written_as_mapping = true;
  package->mark = entry.written_mark();
  package->first_triplet =
      static_cast<std::uint32_t>(findings->package_entries.triplets.size());
  static const std::vector<std::string> keys = {"name", "triplet"};
  // A repeated key is refused: the entry's are tolvex's own, and a
  // second name or triplet is never what was meant.
  EntryKey found[2];
  for (size_t pair = 0; pair < entry.size(); ++pair) {
    const Value key = entry.key(pair);
    const std::string text = key.is_scalar() ? std::string(key.text()) : "";
    size_t known = 0;
    while (known < keys.size() && !(key.is_scalar() && text == keys[known]))
      ++known;
    if (known < keys.size() && found[known].found)
      return refuse(findings, key,
                    words_for(place) + " has " + keys[known] +
                        " a second time; the first is at " +
                        place_words(findings->source,
                                    found[known].key.written_mark()) +
                        kEntryKeys + " once each");
    if (known < keys.size()) {
      found[known] = {true, key, entry.value(pair)};
      continue;
    }
    std::string meant = key.is_scalar() ? resembled_name(text, keys, {}) : "";
    return refuse(findings, key,
                  words_for(place) + " has " + entry_key_words(key) +
                      kEntryKeys +
                      (meant.empty() ? "" : ": did you mean \"" + meant +
                                                "\"?"));
  }
  if (!found[0].found)
    return refuse(findings, entry,
                  words_for(place) + " has no name" + kEntryKeys +
                      ", such as {name: zlib, triplet: x64-windows}");

  const Value& name = found[0].value;
  const Place name_place = {Place::kValue, "name", 0, &place};
  if (!name.is_scalar() && !name.is_null())
    return refuse(findings, name,
                  words_for(name_place) + " must be a single value, not " +
                      list_or_mapping(name));
  if (!read_text(findings, name, place, &package->name) ||
      !check_package_name(findings, name, place, package->name))
    return false;
  *null_name = *null_name || name.is_null();
  if (!found[1].found)
    return true;
  return read_entry_triplets(findings, found[1], place, file, budget, package);
}

// What a plain entry adds to the packages: an argument for every
// triplet.
size_t plain_entry_bytes(std::string_view name, size_t triplet_count,
                         size_t all_triplet_bytes) {
  return name.size() * triplet_count + all_triplet_bytes;
}

const char kNullName[] =
    " has no value, so vcpkg gets the package name \"null\"";

// The warnings of the names written as null in `list`, whose entries are
// read, in file order. They are made once every entry is read within the
// cap, so that a list of dashes past it makes none for each.
void warn_of_null_names(Findings* findings, const Value& list) {
  const std::vector<PackageEntry>& entries = findings->package_entries.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Value entry = list.entry(i);
    const Place place = {Place::kEntry, "packages", i + 1, nullptr};
    if (entry.is_null())
      warn(findings, entries[i].mark, words_for(place) + kNullName);
    if (!entry.is_mapping())
      continue;
    // An entry read has its name once.
    for (size_t pair = 0; pair < entry.size(); ++pair) {
      const Value key = entry.key(pair);
      const Value name = entry.value(pair);
      if (key.is_scalar() && key.text() == "name" && name.is_null())
        warn(findings, name, key.written_mark(),
             words_for(Place{Place::kValue, "name", 0, &place}) + kNullName);
    }
  }
}

}  // namespace

// The package entries in file order; they are joined with the triplets
// once every key is read. A single value, null or an empty mapping under
// packages holds none, and is warned of. The triplets are read first (see kKeys), so that
// an entry's own triplets are checked against them here, where they are.
bool read_packages(Findings* findings, const FoundKey& key,
                   ExportSettings* settings) {
  const Value& value = key.value;
  findings->packages_mark = key.key.written_mark();
  if (value.is_mapping() && value.size() > 0)
    return refuse(findings, value,
                  "packages must be a list of package names, not a "
                  "mapping");
  if (!value.is_list()) {
    warn(findings, value,
         value.is_null() ? key.key.written_mark() : value.mark(),
         std::string("packages must be a list of package names; ") +
             (value.is_null()     ? "with no value"
              : value.is_scalar() ? "as a single value"
                                  : "as an empty mapping") +
             " it exports nothing");
    return true;
  }
  // Counted as the join makes them: each entry adds an argument for each
  // of its triplets.
  const std::vector<std::string>& triplets = settings->triplets;
  std::vector<PackageEntry>* entries = &findings->package_entries.entries;
  entries->reserve(value.size());
  TripletPlaces places;
  ArgumentBudget budget = {key.key.written_mark(), "the packages"};
  size_t all_triplet_bytes = 0;
  for (const std::string& triplet : triplets)
    all_triplet_bytes += triplet.size() + 2;
  bool null_name = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const Value entry = value.entry(i);
    const Place place = {Place::kEntry, "packages", i + 1, nullptr};
    PackageEntry package;
    if (entry.is_mapping()) {
      if (places.empty())
        places = places_of(triplets);
      if (!read_package_mapping(findings, entry, place, {triplets, places},
                                &budget, &package, &null_name))
        return false;
    } else if (!read_plain_package(findings, entry, place, &package,
                                   &null_name)) {
      return false;
    }
    // A plain entry goes to every triplet, read before.
    if (package.triplet_count == 0 &&
        !spend(findings, &budget,
               plain_entry_bytes(package.name, triplets.size(),
                                 all_triplet_bytes)))
      return false;
    entries->push_back(package);
  }
  if (null_name)
    warn_of_null_names(findings, value);
  return true;
}
