#include "export/package_versions.h"

#include <set>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// What vcpkg prints of a package beside its versions: the files it owns
// (thousands for a large port) and its usage text, dropped as they are
// parsed.
bool keeps(int depth, json::parse_event_t event, json& parsed) {
  const int kPackageField = 3;  // {"results": {"zlib:x64-linux": {...}}}
  return !(event == json::parse_event_t::key && depth == kPackageField &&
           (parsed == "owns" || parsed == "usage"));
}

// Reads the text `field` of `info`, the entry of `spec`; "" or what is
// wrong.
std::string read_text_field(const json& info, const char* field,
                            const std::string& spec, std::string* text) {
  auto found = info.find(field);
  if (found == info.end() || !found->is_string())
    return "gives no text \"" + std::string(field) + "\" for " + spec;
  *text = found->get<std::string>();
  return "";
}

// Reads the list of texts `field`, absent when empty.
std::string read_texts_field(const json& info, const char* field,
                             const std::string& spec,
                             std::vector<std::string>* texts) {
  auto found = info.find(field);
  if (found == info.end())
    return "";
  if (!found->is_array())
    return "gives a \"" + std::string(field) + "\" for " + spec +
           " that is no list";
  for (const json& entry : *found) {
    if (!entry.is_string())
      return "gives a \"" + std::string(field) + "\" for " + spec +
             " that holds something other than text";
    texts->push_back(entry.get<std::string>());
  }
  return "";
}

std::string read_one(const std::string& spec, const json& info,
                     PackageVersion* package) {
  if (!info.is_object())
    return "gives an entry for " + spec + " that is no object";
  package->name = spec.substr(0, spec.find(':'));
  std::string problem = read_text_field(info, "triplet", spec,
                                        &package->triplet);
  if (problem.empty())
    problem = read_text_field(info, "version-string", spec,
                              &package->version);
  if (problem.empty())
    problem = read_text_field(info, "abi", spec, &package->abi);
  if (!problem.empty())
    return problem;
  auto port_version = info.find("port-version");
  if (port_version == info.end() || !port_version->is_number_integer() ||
      port_version->get<std::int64_t>() < 0)
    return "gives no port-version for " + spec;
  package->port_version = port_version->get<std::int64_t>();
  problem = read_texts_field(info, "features", spec, &package->features);
  if (problem.empty())
    problem = read_texts_field(info, "dependencies", spec,
                               &package->dependencies);
  return problem;
}

}  // namespace

std::string read_package_info(const std::string& text,
                              PackageVersions* found) {
  json parsed = json::parse(text, keeps, false);
  if (parsed.is_discarded())
    return "is not JSON";
  auto results = parsed.is_object() ? parsed.find("results") : parsed.end();
  if (results == parsed.end() || !results->is_object())
    return "holds no \"results\"";
  for (const auto& [spec, info] : results->items()) {
    PackageVersion package;
    std::string problem = read_one(spec, info, &package);
    if (!problem.empty())
      return problem;
    (*found)[spec] = std::move(package);
  }
  return "";
}

std::vector<std::string> missing_dependencies(const PackageVersions& found) {
  std::set<std::string> missing;
  for (const auto& entry : found) {
    for (const std::string& dependency : entry.second.dependencies) {
      if (found.count(dependency) == 0)
        missing.insert(dependency);
    }
  }
  return std::vector<std::string>(missing.begin(), missing.end());
}

std::string first_missing(const std::vector<std::string>& asked,
                          const PackageVersions& found) {
  for (const std::string& spec : asked) {
    if (found.count(spec) == 0)
      return spec;
  }
  return "";
}

bool is_vcpkg_archive_name(const std::string& file_name,
                           ExportFormat format) {
  // A digit where the pattern has a 0, every other character as it is.
  const std::string pattern = std::string("vcpkg-export-00000000-000000") +
                              archive_extension(format);
  if (file_name.size() != pattern.size())
    return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = file_name[i] >= '0' && file_name[i] <= '9';
    if (pattern[i] == '0' ? !digit : file_name[i] != pattern[i])
      return false;
  }
  return true;
}

std::string versions_file_text(const PackageVersions& packages,
                               const std::string& archive) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [spec, package] : packages) {
    nlohmann::ordered_json entry;
    entry["spec"] = spec;
    entry["name"] = package.name;
    entry["triplet"] = package.triplet;
    entry["version"] = package.version;
    entry["port-version"] = package.port_version;
    entry["features"] = package.features;
    entry["abi"] = package.abi;
    entry["archive"] = archive;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json file;
  file["packages"] = std::move(list);
  // Every text came from vcpkg's JSON, or from the configuration, both
  // valid UTF-8; one that is not is written with U+FFFD rather than
  // refused after the export.
  return file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}
