#include "config/write_default_config.h"

#include <sstream>

#include <yaml-cpp/yaml.h>

#include "file.h"

const char kDefaultConfigFileName[] = "export-config.yaml";

std::string default_config_text() {
  YAML::Node config;
  config["triplet"] = "x64-windows";
  config["packages"] = YAML::Node(YAML::NodeType::Sequence);
  config["outputDir"] = "D:/export";

  // The emitter's own output ends its last line without a line end; a
  // text file's last line has one, so that a line appended to the file
  // (echo 'archiveName: deps' >> export-config.yaml) is a line of its own.
  std::ostringstream out;
  out << config << '\n';
  return out.str();
}

std::string write_default_config(bool* existed) {
  return write_new_file(kDefaultConfigFileName, default_config_text(),
                        existed);
}
