#include "config/package_entries.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The entries for each triplet of the file's list, in file order: those
// for every triplet, and those that list it.
struct EntriesByTriplet {
  std::vector<size_t> every;
  std::vector<std::vector<size_t>> listed;
};

EntriesByTriplet by_triplet(const PackageEntries& read, size_t triplet_count) {
  EntriesByTriplet by = {{}, std::vector<std::vector<size_t>>(triplet_count)};
  const std::vector<PackageEntry>& entries = read.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackageEntry& entry = entries[i];
    if (entry.triplet_count == 0)
      by.every.push_back(i);
    for (size_t k = 0; k < entry.triplet_count; ++k)
      by.listed[read.triplets[entry.first_triplet + k]].push_back(i);
  }
  return by;
}

// Calls `visit(entry, triplet)` triplet by triplet, for the entries of
// each in file order, until it returns false. Both lists are in file
// order and no entry is in both, so they are merged as they go.
template <typename Visit>
bool visit_pairs(const EntriesByTriplet& by, Visit visit) {
  const std::vector<size_t>& every = by.every;
  for (size_t triplet = 0; triplet < by.listed.size(); ++triplet) {
    const std::vector<size_t>& listed = by.listed[triplet];
    size_t a = 0, b = 0;
    while (a < every.size() || b < listed.size()) {
      bool from_every =
          b == listed.size() || (a < every.size() && every[a] < listed[b]);
      if (!visit(from_every ? every[a++] : listed[b++], triplet))
        return false;
    }
  }
  return true;
}

}  // namespace

JoinedPackages join_package_entries(const PackageEntries& read,
                                    const std::vector<std::string>& triplets,
                                    size_t cap) {
  JoinedPackages joined;
  const std::vector<PackageEntry>& entries = read.entries;
  const EntriesByTriplet pairs = by_triplet(read, triplets.size());
  size_t bytes = 0;
  size_t count = 0;
  joined.within_cap = visit_pairs(pairs, [&](size_t entry, size_t triplet) {
    bytes += entries[entry].name.size() + triplets[triplet].size() + 2;
    ++count;
    return bytes <= cap;
  });
  if (!joined.within_cap)
    return joined;

  bool mapping = false;
  for (const PackageEntry& entry : entries)
    mapping = mapping || entry.written_as_mapping;
  std::vector<std::string>& arguments = joined.arguments;
  arguments.reserve(count);
  std::vector<size_t> made_by;
  if (mapping)
    made_by.reserve(count);
  joined.group_ends.assign(triplets.size(), 0);
  visit_pairs(pairs, [&](size_t entry, size_t triplet) {
    joined.group_ends[triplet] = arguments.size() + 1;
    std::string& argument = arguments.emplace_back(entries[entry].name);
    argument += ':';
    argument += triplets[triplet];
    if (mapping)
      made_by.push_back(entry);
    return true;
  });
  // A triplet no entry is for ends its group where the one before ended.
  for (size_t i = 1; i < joined.group_ends.size(); ++i)
    joined.group_ends[i] = std::max(joined.group_ends[i], joined.group_ends[i - 1]);
  if (!mapping)
    return joined;

  // Every argument is made and none moves again: they can be looked up
  // in place.
  std::unordered_map<std::string_view, size_t> first;
  first.reserve(arguments.size());
  // An argument made three times or more would have its entry named in
  // the same words for each copy after the second: one is enough. Both
  // numbers are far below 2^32 under the cap, so they fit in one key.
  std::unordered_set<std::uint64_t> named;
  for (size_t i = 0; i < arguments.size(); ++i) {
    auto found = first.emplace(arguments[i], i);
    if (found.second)
      continue;
    size_t earlier = made_by[found.first->second];
    std::uint64_t key =
        static_cast<std::uint64_t>(found.first->second) << 32 | made_by[i];
    if ((entries[made_by[i]].written_as_mapping ||
         entries[earlier].written_as_mapping) &&
        named.insert(key).second)
      joined.repeats.push_back({made_by[i], earlier, i});
  }
  return joined;
}
