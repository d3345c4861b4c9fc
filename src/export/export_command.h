#ifndef TOLVEX_EXPORT_EXPORT_COMMAND_H_
#define TOLVEX_EXPORT_EXPORT_COMMAND_H_

#include <string>
#include <vector>

#include "config/export_settings.h"

// The program that does the export, found through the search path.
extern const char kPackageManager[];

// The arguments for the package manager, program name excluded: the
// export subcommand, the zip switch, the joined output-directory option
// and every package specification, one argument each.
std::vector<std::string> export_arguments(const ExportSettings& settings);

// The same export with the package specifications read from the response
// file at `response_file_path` instead.
std::vector<std::string> response_file_arguments(
    const ExportSettings& settings, const std::string& response_file_path);

// The command as shown to the user: the program name, then each argument
// after one blank, then one more blank. Nothing is quoted; this text is
// for reading only and never reaches a command interpreter.
std::string display_command(const std::vector<std::string>& arguments);

// Index of the first argument holding any of `characters`, or -1.
int find_argument_holding(const std::vector<std::string>& arguments,
                          const std::string& characters);

// Index of the first argument that cannot reach the program intact (it
// holds a NUL byte, which ends a C string), or -1 when all of them can.
int find_unpassable_argument(const std::vector<std::string>& arguments);

#endif  // TOLVEX_EXPORT_EXPORT_COMMAND_H_
