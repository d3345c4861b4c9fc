#include "config/config_schema.h"

#include <nlohmann/json.hpp>

#include "config/key_readers.h"
#include "config/keys.h"

const char kConfigSchemaFileName[] = "tolvex-config.schema.json";

namespace {

using Json = nlohmann::ordered_json;

// The YAML language server reads the file as YAML 1.2, where 007 or 1.5
// are numbers; tolvex reads every value as the text written, so a
// number stands for its text too.
Json text() { return {{"type", Json::array({"string", "number"})}}; }

Json text_or_list() {
  return {{"anyOf",
           Json::array({text(), {{"type", "array"},
                                 {"items", text()},
                                 {"minItems", 1}}})}};
}

// A package name, with features in brackets as vcpkg writes them
// (curl[ssl,http2], curl[core], curl[*]): no triplet, no blank, nothing
// vcpkg would take for an option or a response file.
Json package_name() {
  Json schema = text();
  schema["pattern"] =
      "^[^-@:\\[\\]\\s][^:\\[\\]\\s]*"
      "(\\[(core|\\*|[a-z0-9-]+)(,(core|\\*|[a-z0-9-]+))*\\])?$";
  return schema;
}

Json described(const char* description, const Json& schema) {
  Json out = {{"description", description}};
  out.update(schema);
  return out;
}

Json package_entries() {
  const Json entry = {
      {"type", "object"},
      {"properties",
       {{"name", described("The package's name.", package_name())},
        {"triplet",
         described("The triplet, or the list of them, that the package "
                   "goes to: each one of the file's own.",
                   text_or_list())}}},
      {"required", Json::array({"name"})},
      {"additionalProperties", false}};
  return {{"type", "array"},
          {"items", {{"anyOf", Json::array({package_name(), entry})}}}};
}

Json value_schema(const ValueSchema& schema) {
  switch (schema.shape) {
    case ValueShape::kText:
      break;
    case ValueShape::kTextOrList:
      return text_or_list();
    case ValueShape::kBoolean:
      return {{"anyOf", Json::array({{{"type", "boolean"}},
                                     {{"enum", boolean_words()}}})}};
    case ValueShape::kChoice:
      return {{"enum", schema.choices()}};
    case ValueShape::kPackages:
      return package_entries();
  }
  return text();
}

}  // namespace

std::string config_schema_text() {
  Json properties = Json::object();
  for (size_t i = 0; i < kKeyCount; ++i)
    properties[kKeys[i].name] =
        described(kKeys[i].schema.description, value_schema(kKeys[i].schema));
  const Json schema = {
      {"$schema", "http://json-schema.org/draft-07/schema#"},
      {"title", "tolvex configuration file"},
      {"description",
       "What tolvex -c FILE exports with vcpkg export. Keys beginning with "
       "x- are the user's own."},
      {"type", "object"},
      {"properties", properties},
      {"patternProperties", {{"^x-", Json::object()}}},
      {"additionalProperties", false}};
  return schema.dump(2) + "\n";
}
