#ifndef TOLVEX_CONFIG_DIAGNOSTIC_TEXT_H_
#define TOLVEX_CONFIG_DIAGNOSTIC_TEXT_H_

#include <string>

#include "config/diagnostic.h"

// The one-line diagnostic for `error` in the file `config_file_path`:
// "PATH:LINE:COLUMN: message", without a position when it has none.
std::string config_error_text(const std::string& config_file_path,
                              const Diagnostic& error);

// The same for a warning: "PATH:LINE:COLUMN: warning: message".
std::string config_warning_text(const std::string& config_file_path,
                                const Diagnostic& warning);

#endif  // TOLVEX_CONFIG_DIAGNOSTIC_TEXT_H_
