#include "config/package_entries.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace {

// The entries for each triplet of the file's list, in file order: those
// for every triplet, and those that list it. A file of 4 MiB holds far
// fewer than 2^32 entries, and a million plain ones take 4 MB here.
struct EntriesByTriplet {
  std::vector<std::uint32_t> every;
  std::vector<std::vector<std::uint32_t>> listed;
};

EntriesByTriplet by_triplet(const PackageEntries& read, size_t triplet_count) {
  EntriesByTriplet by = {
      {}, std::vector<std::vector<std::uint32_t>>(triplet_count)};
  const std::vector<PackageEntry>& entries = read.entries;
  size_t every = 0;
  for (const PackageEntry& entry : entries)
    every += entry.triplet_count == 0 ? 1 : 0;
  by.every.reserve(every);
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackageEntry& entry = entries[i];
    const auto index = static_cast<std::uint32_t>(i);
    if (entry.triplet_count == 0)
      by.every.push_back(index);
    for (size_t k = 0; k < entry.triplet_count; ++k)
      by.listed[read.triplets[entry.first_triplet + k]].push_back(index);
  }
  return by;
}

// Calls `visit(entry, triplet)` triplet by triplet, for the entries of
// each in file order. Both lists are in file order and no entry is in
// both, so they are merged as they go.
template <typename Visit>
void visit_pairs(const EntriesByTriplet& by, Visit visit) {
  const std::vector<std::uint32_t>& every = by.every;
  for (size_t triplet = 0; triplet < by.listed.size(); ++triplet) {
    const std::vector<std::uint32_t>& listed = by.listed[triplet];
    size_t a = 0, b = 0;
    while (a < every.size() || b < listed.size()) {
      bool from_every =
          b == listed.size() || (a < every.size() && every[a] < listed[b]);
      visit(from_every ? every[a++] : listed[b++], triplet);
    }
  }
}

// How many arguments visit_pairs gives.
size_t pair_count(const EntriesByTriplet& by) {
  size_t count = by.every.size() * by.listed.size();
  for (const std::vector<std::uint32_t>& listed : by.listed)
    count += listed.size();
  return count;
}

// A triplet no entry is for ends its group where the one before ended.
void ends_of_empty_groups(std::vector<size_t>* group_ends) {
  for (size_t i = 1; i < group_ends->size(); ++i)
    (*group_ends)[i] = std::max((*group_ends)[i], (*group_ends)[i - 1]);
}

// The arguments that `arguments` (made by the entries `made_by`) holds
// again where a mapping takes part, each entry named once for one.
std::vector<RepeatedArgument> repeated_arguments(
    const std::vector<PackageEntry>& entries,
    const std::vector<std::string>& arguments,
    const std::vector<size_t>& made_by) {
  std::vector<RepeatedArgument> repeats;
  // Every argument is made and none moves again: they are looked up in
  // place, by the number of each argument's first place, 1 up, in a table
  // at most half full (8 to 16 bytes an argument, where a node of a hash
  // map takes some 50 and a call to the allocator).
  size_t slots = 2;
  while (slots < 2 * arguments.size())
    slots *= 2;
  std::vector<std::uint32_t> first(slots, 0);
  const std::hash<std::string_view> hash;
  // An argument made three times or more would have its entry named in
  // the same words for each copy after the second: one is enough. Both
  // numbers are far below 2^32 under the cap, so they fit in one key.
  std::unordered_set<std::uint64_t> named;
  for (size_t i = 0; i < arguments.size(); ++i) {
    size_t at = hash(arguments[i]) & (slots - 1);
    while (first[at] != 0 && arguments[first[at] - 1] != arguments[i])
      at = (at + 1) & (slots - 1);
    if (first[at] == 0) {
      first[at] = static_cast<std::uint32_t>(i + 1);
      continue;
    }
    const size_t first_place = first[at] - 1;
    size_t earlier = made_by[first_place];
    std::uint64_t key = static_cast<std::uint64_t>(first_place) << 32 |
                        made_by[i];
    if ((entries[made_by[i]].written_as_mapping ||
         entries[earlier].written_as_mapping) &&
        named.insert(key).second)
      repeats.push_back({made_by[i], earlier, arguments[i]});
  }
  return repeats;
}

// Where the entry's name names features, how much of it is the package.
size_t package_size(std::string_view name) {
  return std::min(name.find('['), name.size());
}

// The arguments made as written become the install's; the export's are
// the packages alone. A package that a plain entry gives is exported as
// that entry gives it, and one only entries with features give is
// exported once, where the first of them gives it.
void without_features(const std::vector<PackageEntry>& entries,
                      const std::vector<size_t>& made_by,
                      const std::vector<size_t>& triplet_of,
                      const std::vector<std::string>& triplets,
                      JoinedPackages* joined) {
  joined->install_arguments = std::move(joined->arguments);
  joined->install_group_ends = joined->group_ends;
  const std::vector<std::string>& written = joined->install_arguments;
  auto featured = [&](size_t i) {
    const std::string_view name = entries[made_by[i]].name;
    return package_size(name) < name.size();
  };
  std::unordered_set<std::string_view> plain;
  for (size_t i = 0; i < written.size(); ++i) {
    if (!featured(i))
      plain.insert(written[i]);
  }
  std::vector<std::string>& arguments = joined->arguments;
  arguments.clear();
  std::unordered_set<std::string> exported;  // by entries with features
  joined->group_ends.assign(triplets.size(), 0);
  for (size_t i = 0; i < written.size(); ++i) {
    std::string argument = written[i];
    if (featured(i)) {
      const std::string_view name = entries[made_by[i]].name;
      argument = std::string(name.substr(0, package_size(name))) + ":" +
                 triplets[triplet_of[i]];
      if (plain.count(argument) > 0 || !exported.insert(argument).second)
        continue;
    }
    arguments.push_back(std::move(argument));
    joined->group_ends[triplet_of[i]] = arguments.size();
  }
  ends_of_empty_groups(&joined->group_ends);
}

}  // namespace

JoinedPackages join_package_entries(const PackageEntries& read,
                                    const std::vector<std::string>& triplets) {
  JoinedPackages joined;
  const std::vector<PackageEntry>& entries = read.entries;
  const EntriesByTriplet pairs = by_triplet(read, triplets.size());
  const size_t count = pair_count(pairs);

  bool mapping = false;
  for (const PackageEntry& entry : entries)
    mapping = mapping || entry.written_as_mapping;
  std::vector<std::string>& arguments = joined.arguments;
  arguments.reserve(count);
  std::vector<size_t> made_by;
  const bool by_entry = mapping || read.features;
  if (by_entry)
    made_by.reserve(count);
  std::vector<size_t> triplet_of;  // for each argument, where features are
  if (read.features)
    triplet_of.reserve(count);
  joined.group_ends.assign(triplets.size(), 0);
  visit_pairs(pairs, [&](size_t entry, size_t triplet) {
    joined.group_ends[triplet] = arguments.size() + 1;
    std::string& argument = arguments.emplace_back(entries[entry].name);
    argument += ':';
    argument += triplets[triplet];
    if (by_entry)
      made_by.push_back(entry);
    if (read.features)
      triplet_of.push_back(triplet);
  });
  ends_of_empty_groups(&joined.group_ends);
  if (mapping)
    joined.repeats = repeated_arguments(entries, arguments, made_by);
  if (read.features)
    without_features(entries, made_by, triplet_of, triplets, &joined);
  return joined;
}
