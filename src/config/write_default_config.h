#ifndef TOLVEX_CONFIG_WRITE_DEFAULT_CONFIG_H_
#define TOLVEX_CONFIG_WRITE_DEFAULT_CONFIG_H_

#include <string>

// The name of the template file, relative to the working directory.
extern const char kDefaultConfigFileName[];

// The template document exactly as it is written to the file.
std::string default_config_text();

// Creates the template file in the working directory. Never replaces an
// existing file, directory or link: `existed` is set then. Returns "" on
// success, otherwise the system's reason.
std::string write_default_config(bool* existed);

#endif  // TOLVEX_CONFIG_WRITE_DEFAULT_CONFIG_H_
