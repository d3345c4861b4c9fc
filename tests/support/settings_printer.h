// How a test failure shows ExportSettings: every field, in order.

#ifndef TOLVEX_TESTS_SUPPORT_SETTINGS_PRINTER_H_
#define TOLVEX_TESTS_SUPPORT_SETTINGS_PRINTER_H_

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "config/export_settings.h"

namespace settings_printer {

inline void print(const std::string& text, std::ostream* out) {
  *out << '"' << text << '"';
}

inline void print(bool value, std::ostream* out) {
  *out << (value ? "true" : "false");
}

inline void print(ExportFormat format, std::ostream* out) {
  static const char* const kNames[] = {"zip", "7zip", "raw"};
  *out << kNames[static_cast<int>(format)];
}

template <typename T>
void print(const std::vector<T>& list, std::ostream* out) {
  *out << '{';
  for (size_t i = 0; i < list.size(); ++i) {
    *out << (i == 0 ? "" : ", ");
    print(list[i], out);
  }
  *out << '}';
}

}  // namespace settings_printer

// Found by GoogleTest for ExportSettings, which is in the same namespace.
inline void PrintTo(const ExportSettings& settings, std::ostream* out) {
  *out << '{';
  const char* separator = "";
  std::apply(
      [&](const auto&... field) {
        ((*out << separator, settings_printer::print(field, out),
          separator = ", "),
         ...);
      },
      fields_of(settings));
  *out << '}';
}

#endif  // TOLVEX_TESTS_SUPPORT_SETTINGS_PRINTER_H_
