#include "config/read_export_settings.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace {

template <typename Read>
SettingsResult capture(Read read) {
  SettingsResult result;
  try {
    result.settings = read();
    result.ok = true;
  } catch (const std::exception& e) {
    result.error = e.what();
  } catch (...) {
    result.error = "cannot be read";
  }
  return result;
}

}  // namespace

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

ExportSettings settings_from_text(const std::string& text) {
  return settings_from_document(YAML::Load(text));
}

std::string read_config_file(const std::string& config_file_path) {
  // Opened as YAML::LoadFile opens it, but read whole before parsing: a
  // read error then unwinds through this string, whereas inside the
  // library's own stream reader it leaks that reader's buffer.
  std::ifstream file(config_file_path);
  if (!file)
    throw YAML::BadFile(config_file_path);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

ExportSettings read_export_settings(const std::string& config_file_path) {
  return settings_from_text(read_config_file(config_file_path));
}

SettingsResult try_read_export_settings(const std::string& config_file_path) {
  return capture([&] { return read_export_settings(config_file_path); });
}

SettingsResult try_settings_from_text(const std::string& text) {
  return capture([&] { return settings_from_text(text); });
}
