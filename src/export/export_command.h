#ifndef TOLVEX_EXPORT_EXPORT_COMMAND_H_
#define TOLVEX_EXPORT_EXPORT_COMMAND_H_

#include <string>
#include <vector>

#include "config/export_settings.h"

// The program that does the export, found through the search path.
extern const char kPackageManager[];

// The arguments that come before the package specifications: the export
// subcommand, then "--dry-run" when `dry_run` (vcpkg checks that every
// package is installed and lists what it would export, writing nothing),
// then "--classic" when `classic`, the format's switch
// (--zip, --7zip or --raw), the joined output-directory option, and
// "--output=NAME" when the archive has a name of the user's. Inside a
// manifest project (a "vcpkg.json" in the working directory or above)
// vcpkg takes no package names unless told to work in classic mode, which
// then exports them and leaves nothing in the project.
std::vector<std::string> export_options(const ExportSettings& settings,
                                        bool classic, bool dry_run);

// The arguments for the package manager, program name excluded: the
// options above, then every package specification, one argument each.
std::vector<std::string> export_arguments(const ExportSettings& settings,
                                          bool classic, bool dry_run);

// The command as shown to the user: the program name, then each argument
// after one blank, then one more blank. Nothing is quoted; this text is
// for reading only and never reaches a command interpreter.
std::string display_command(const std::vector<std::string>& arguments);

// Why the argument at `index` (counted from 0, program name excluded)
// cannot be passed: "cannot pass argument N to vcpkg: it holds WHAT",
// numbered as in the display line.
std::string argument_problem(int index, const std::string& what);

#endif  // TOLVEX_EXPORT_EXPORT_COMMAND_H_
