/*
 * Settles what depends on several keys or on the command line, once the single values are in the
 * settings. Each check returns true to go on, or passes back what refuse or refuse_at returned;
 * warnings stop nothing. The order matters: check_chosen_triplets must come before
 * make_package_arguments, which cuts triplets and packages down to the chosen ones.
 * name_archive_for_triplet then needs the triplets that are left, and check_versions_file and
 * check_archive_name need the archive name it has filled in.
 */
#include "config/key_checks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <utility>

#include "config/folders.h"
#include "config/key_readers.h"
#include "config/near_miss.h"
#include "config/package_entries.h"
#include "config/shell_variables.h"
#include "config/source_text.h"
#include "config/staging_folder.h"
#include "config/windows_names.h"

namespace {

// The file vcpkg writes for the archive, in outputDir.
std::string archive_file(const ExportSettings& settings) {
  // For messages only, without the output folder: "app" gives "app.zip" in quotes for a zip, and
  // the words "the folder" before the quoted name for a raw export.
  const std::string quoted = "\"" + settings.archive_name +
                             archive_extension(settings.format) + "\"";
  return settings.format == ExportFormat::kRaw ? "the folder " + quoted
                                               : quoted;
}

bool ends_with_ignoring_case(const std::string& text, const char* end) {
  const size_t size = std::strlen(end);
  // The text must be longer than the ending, so a name that is just ".zip" does not match.
  return text.size() > size &&
         std::equal(text.end() - static_cast<std::ptrdiff_t>(size), text.end(),
                    end, [](char a, char b) {
                      // Only the text's side is lowered, so `end` must be given in lower case.
                      return std::tolower(static_cast<unsigned char>(a)) == b;
                    });
}

// The packages of the `chosen` triplets of the file's `triplets` only, in
// the file's order of its triplets, as if its list held only those;
// `group_ends` tells where each triplet's packages end.
void keep_chosen_packages(const std::vector<std::string>& chosen,
                          const std::vector<std::string>& triplets,
                          const std::vector<size_t>& group_ends,
                          std::vector<std::string>* packages) {
  // With triplets a and b and group ends 3 and 5, packages 0 to 2 are a's and 3 to 4 are b's;
  // choosing b keeps the last two. Going through the file's triplets, not the chosen ones, keeps
  // the file's order and takes a group once even when a triplet is chosen twice.
  std::vector<std::string> kept;
  size_t begin = 0;
  for (size_t i = 0; i < triplets.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), triplets[i]) != chosen.end()) {
      for (size_t k = begin; k < group_ends[i]; ++k)
        kept.push_back(std::move((*packages)[k]));
    }
    // Moves on past groups that are not kept too, or the next kept group would begin too early.
    begin = group_ends[i];
  }
  *packages = std::move(kept);
}

void keep_chosen_triplets(const std::vector<std::string>& chosen,
                          const JoinedPackages& joined,
                          ExportSettings* settings) {
  std::vector<std::string>& triplets = settings->triplets;
  // Packages are cut down before the triplets are erased below: the group ends match the file's
  // full list by index, and a shortened list would pair them with the wrong triplets.
  keep_chosen_packages(chosen, triplets, joined.group_ends,
                       &settings->packages);
  // An empty list means the install uses `packages` itself, which has just been cut down.
  if (!settings->install_packages.empty())
    keep_chosen_packages(chosen, triplets, joined.install_group_ends,
                         &settings->install_packages);
  triplets.erase(std::remove_if(triplets.begin(), triplets.end(),
                                [&chosen](const std::string& triplet) {
                                  return std::find(chosen.begin(),
                                                   chosen.end(),
                                                   triplet) == chosen.end();
                                }),
                 triplets.end());
}

}  // namespace

bool check_only_binary_caching(Findings* findings, const FoundKey& install,
                               const ExportSettings& settings) {
  if (!findings->options.only_binary_caching || settings.install)
    return true;
  const std::string message =
      "--only-binarycaching is for the install, and the file does not "
      "install its packages; add install: true";
  // Points at the install value when the file has one; without the key there is no place in the
  // file to show.
  return install.found ? refuse(findings, install.value, message)
                       : refuse_at(findings, YAML::Mark::null_mark(), message);
}

// Each triplet chosen on the command line must be one of the file's.
bool check_chosen_triplets(Findings* findings, const FoundKey& triplet_key,
                           const std::vector<std::string>& triplets) {
  // With no --triplet the loop does nothing, and every triplet of the file stays. The missing key
  // is tested first because `triplets` then still holds one empty entry, which is no triplet of
  // the file's to list.
  for (const std::string& chosen : findings->options.triplets) {
    if (!findings->has_triplet_key)
      return refuse_at(findings, YAML::Mark::null_mark(),
                       "--triplet " + chosen +
                           " chooses among the file's triplets, and the file "
                           "has no triplet key");
    if (std::find(triplets.begin(), triplets.end(), chosen) == triplets.end())
      return refuse(findings, triplet_key.value,
                    "--triplet " + invisible_characters_shown(chosen) +
                           " is not " +
                           not_among_file_triplets(chosen, triplets));
  }
  return true;
}

bool make_package_arguments(Findings* findings, ExportSettings* settings) {
  const std::vector<PackageEntry>& entries = findings->package_entries.entries;
  // Joined for all the file's triplets, even when only some are chosen, so the warnings below tell
  // of repeats in the whole file and do not change with --triplet.
  JoinedPackages joined =
      join_package_entries(findings->package_entries, settings->triplets);
  for (const RepeatedArgument& repeat : joined.repeats) {
    // Entries are counted from 0 here and from 1 in messages: index 2 is shown as entry 3.
    const std::string entry =
        words_for(Place{Place::kEntry, "packages", repeat.entry + 1,
                        nullptr}) +
        " gives " + repeat.argument;
    // One entry can give the same argument twice by itself, and then there is no earlier entry to
    // name.
    warn(findings, entries[repeat.entry].mark,
         repeat.entry == repeat.first_entry
             ? entry + " twice"
             : entry + " again, as " +
                   words_for(Place{Place::kEntry, "packages",
                                   repeat.first_entry + 1, nullptr}) +
                   " does");
  }
  // Only the argument lists are moved out of `joined`; its group ends are still needed to keep the
  // chosen triplets.
  settings->packages = std::move(joined.arguments);
  settings->install_packages = std::move(joined.install_arguments);
  if (!findings->options.triplets.empty())
    keep_chosen_triplets(findings->options.triplets, joined, settings);
  return true;
}

bool name_archive_for_triplet(Findings* findings, const FoundKey& archive_key,
                              ExportSettings* settings) {
  static const std::string kVariable = "{triplet}";
  std::string& name = settings->archive_name;
  // A name without the variable stays as it is, however many triplets the run has.
  if (!archive_key.found || name.find(kVariable) == std::string::npos)
    return true;
  const std::string quoted = "archiveName \"" + name + "\"";
  const std::vector<std::string>& triplets = settings->triplets;
  if (!findings->has_triplet_key)
    return refuse(findings, archive_key.value,
                  quoted + " names the run's triplet, and the file has no "
                           "triplet key");
  // Counts the triplets left after --triplet, so a file with several passes when one is chosen.
  if (triplets.size() != 1)
    return refuse(findings, archive_key.value,
                  quoted + " names the run's one triplet, and this run has " +
                      std::to_string(triplets.size()) + " (" +
                      triplet_list(triplets) +
                      "); choose one with --triplet, such as --triplet " +
                      triplets[0]);
  std::string named;
  // Replaces each occurrence: "app-{triplet}" for x64-linux becomes "app-x64-linux". The search
  // goes on in the unchanged `name`, past the variable, so text a triplet brings in is not
  // searched again.
  for (size_t from = 0;;) {
    const size_t at = name.find(kVariable, from);
    if (at == std::string::npos) {
      named += name.substr(from);
      break;
    }
    named += name.substr(from, at - from) + triplets[0];
    from = at + kVariable.size();
  }
  // The filled-in name is checked as a whole, since the triplet can break a rule the written name
  // kept. A name of 250 bytes with one {triplet} grows to 259 with x64-windows-static, over the
  // limit of 251.
  const std::string problem = archive_name_problem(named);
  if (!problem.empty())
    return refuse(findings, archive_key.value,
                  problem + ", which " + quoted + " names for triplet " +
                      triplets[0]);
  // `name` refers to the settings' own field, so this is what the later checks see; on a refusal
  // it still holds the name as written.
  name = std::move(named);
  return true;
}

bool check_versions_file(Findings* findings, const FoundKey& versions_key,
                         const ExportSettings& settings) {
  const std::string& path = settings.versions_file;
  // Without an archive name vcpkg picks one with the date and time, so there is no path to compare
  // with yet.
  if (!versions_key.found || settings.archive_name.empty())
    return true;
  const Value& value = versions_key.value;
  const char* hint = kVersionsFileHint;
  // With output folder "out" and name "app", the staging folder is "out/app" and a zip is
  // "out/app.zip". For a raw export the two are the same path, so the first test catches that
  // folder itself and the second what lies inside it.
  const std::string staged =
      in_output_dir(settings.output_dir, settings.archive_name);
  const std::string archive = staged + archive_extension(settings.format);
  // The archive of the user's name would be replaced by the list of what
  // it holds.
  if (same_place(path, archive))
    return refuse(findings, value,
                  "versionsFile \"" + path + "\" is the archive vcpkg "
                  "writes" + hint);
  // vcpkg deletes that folder before each export, and the next run would
  // find a file there that is no export's.
  if (lies_in(path, staged))
    return refuse(findings, value,
                  "versionsFile \"" + path + "\" lies in \"" + staged +
                      "\", the folder vcpkg stages the export in and "
                      "deletes first" + hint);
  return true;
}

bool check_archive_name(Findings* findings, const FoundKey& archive_key,
                        const ExportSettings& settings) {
  const std::string& name = settings.archive_name;
  // An archive name that did not come from the key, or is empty, has nothing to check.
  if (!archive_key.found || name.empty())
    return true;
  const Value& value = archive_key.value;
  const std::string quoted = "\"" + name + "\"";
  // Only a warning, as such a name still works: "app.zip" exported as 7zip gives "app.zip.7z".
  if (ends_with_ignoring_case(name, ".zip") ||
      ends_with_ignoring_case(name, ".7z"))
    warn(findings, value, value.mark(),
         "archiveName " + quoted +
             " names the archive without its extension, which vcpkg adds: "
             "it writes " +
             archive_file(settings));
  warn_of_unexpanded(findings, value, "archiveName", name);
  // A file that exports nothing runs nothing.
  if (settings.packages.empty())
    return true;
  // Comes after the warnings, so they are given even when the export is then refused.
  const std::string problem =
      staging_folder_problem(settings, findings->options.base_directory);
  return problem.empty() || refuse(findings, value, problem);
}
