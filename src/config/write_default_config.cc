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

  // The emitter's own output, with nothing added: no final line end.
  std::ostringstream out;
  out << config;
  return out.str();
}

std::string write_default_config(bool* existed) {
  return write_new_file(kDefaultConfigFileName, default_config_text(),
                        existed);
}
