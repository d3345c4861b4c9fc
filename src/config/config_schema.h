#ifndef TOLVEX_CONFIG_CONFIG_SCHEMA_H_
#define TOLVEX_CONFIG_CONFIG_SCHEMA_H_

#include <string>

// Where the schema is kept in the source tree, and its name where it is
// installed.
extern const char kConfigSchemaFileName[];

// The JSON schema (draft-07) of the configuration file, made from the
// table of keys, as the file in the source tree holds it: the YAML
// language server of an editor completes and checks the file with it.
// A key beginning with "x-" is the user's own; any other that is not in
// the table is refused, so that a misspelt key is seen as it is typed.
std::string config_schema_text();

#endif  // TOLVEX_CONFIG_CONFIG_SCHEMA_H_
