#ifndef TOLVEX_CONFIG_PACKAGE_ENTRIES_H_
#define TOLVEX_CONFIG_PACKAGE_ENTRIES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/mark.h>

// One entry of the packages list, as read: a plain name, which goes to
// every triplet, or a mapping of name and triplet, which goes to the
// triplets it names.
struct PackageEntry {
  // The text it was read from, which outlives the entries.
  std::string_view name;
  // Where the entry's triplets stand in the file's list of triplets, in
  // the entry's order: `triplet_count` places of PackageEntries'
  // `triplets` from `first_triplet`; none for every triplet.
  std::uint32_t first_triplet = 0;
  std::uint32_t triplet_count = 0;
  bool written_as_mapping = false;
  YAML::Mark mark;  // where to point for a message about the entry
};

// The entries in file order, and the places of their own triplets,
// kept together so that an entry for every triplet takes no list.
struct PackageEntries {
  std::vector<PackageEntry> entries;
  std::vector<std::uint32_t> triplets;
  // Whether a name names features to install ("curl[ssl]").
  bool features = false;
};

// A package argument made a second time, by `entry`, which `first_entry`
// made already (both counted from 0); the same entry for one that makes
// it twice itself.
struct RepeatedArgument {
  size_t entry;
  size_t first_entry;
  std::string argument;
};

struct JoinedPackages {
  // Grouped by triplet in the order of the file's list, and within each
  // triplet the entries for it in file order.
  std::vector<std::string> arguments;
  // Where the group of each triplet of the list ends in `arguments`.
  std::vector<size_t> group_ends;
  // Where a name names features: the install's arguments, as written,
  // and where each group ends there. `arguments` are then the export's,
  // each package without its features, and a package that an entry names
  // features of once for each triplet: vcpkg exports the features
  // installed with it. Empty where no name names features.
  std::vector<std::string> install_arguments;
  std::vector<size_t> install_group_ends;
  // Only where a mapping takes part: two plain entries of one name give
  // their arguments twice without a word, since plain entries are
  // passed as written. Arguments as written count: curl[ssl] and curl
  // are no repeat, but the way to ask for a feature.
  std::vector<RepeatedArgument> repeats;
};

// Joins every entry with each of its triplets ("name:triplet"). The
// entries were counted against the cap as they were read (ArgumentBudget),
// so what they make is trusted to fit.
JoinedPackages join_package_entries(const PackageEntries& read,
                                    const std::vector<std::string>& triplets);

#endif  // TOLVEX_CONFIG_PACKAGE_ENTRIES_H_
