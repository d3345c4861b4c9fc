#ifndef TOLVEX_CONFIG_EXPORT_SETTINGS_H_
#define TOLVEX_CONFIG_EXPORT_SETTINGS_H_

#include <string>
#include <vector>

// What one export run needs, as read from the configuration file.
struct ExportSettings {
  std::string triplet;
  std::string output_dir;
  // Complete package specifications ("name:triplet"), in file order.
  std::vector<std::string> packages;
};

#endif  // TOLVEX_CONFIG_EXPORT_SETTINGS_H_
