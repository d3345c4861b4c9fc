#include "config/read_export_settings.h"

ExportSettings settings_from_document(YAML::Node config) {
  ExportSettings settings;

  YAML::Node triplet = config["triplet"];
  if (triplet.IsDefined())
    settings.triplet = triplet.as<std::string>();

  YAML::Node output_dir = config["outputDir"];
  if (output_dir.IsDefined())
    settings.output_dir = output_dir.as<std::string>();

  // The triplet is read first so that every specification carries it,
  // whatever the order of the keys in the file.
  YAML::Node packages = config["packages"];
  if (packages.IsDefined()) {
    for (const auto& entry : packages)
      settings.packages.push_back(entry.as<std::string>() + ":" +
                                  settings.triplet);
  }
  return settings;
}

ExportSettings read_export_settings(const std::string& config_file_path) {
  return settings_from_document(YAML::LoadFile(config_file_path));
}
