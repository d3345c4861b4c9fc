/*
 * Joins path, position, label and message into one string; errors and warnings share one helper
 * and differ only in the label they pass.
 */
#include "config/diagnostic_text.h"

namespace {

// "PATH:LINE:COLUMN: LABELmessage".
// "PATH:LINE:COLUMN: LABELmessage".
std::string diagnostic_text(const std::string& config_file_path,
                            const Diagnostic& diagnostic, const char* label) {
  std::string text;
  // The 32 leaves room for separators, numbers and label; the string still grows if they need
  // more.
  text.reserve(config_file_path.size() + diagnostic.message.size() + 32);
  text += config_file_path;
  if (diagnostic.line > 0) {
    text += ':';
    text += std::to_string(diagnostic.line);
    text += ':';
    text += std::to_string(diagnostic.column);
  }
  text += ": ";
  text += label;
  text += diagnostic.message;
  return text;
}

}  // namespace

std::string config_error_text(const std::string& config_file_path,
                              const Diagnostic& error) {
  return diagnostic_text(config_file_path, error, "");
}

std::string config_warning_text(const std::string& config_file_path,
                                const Diagnostic& warning) {
  return diagnostic_text(config_file_path, warning, "warning: ");
}
