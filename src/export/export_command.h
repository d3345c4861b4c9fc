#ifndef TOLVEX_EXPORT_EXPORT_COMMAND_H_
#define TOLVEX_EXPORT_EXPORT_COMMAND_H_

#include <string>
#include <vector>

#include "config/export_settings.h"
#include "export/launch.h"
#include "export/run_options.h"

// The program that does the export, found through the search path.
extern const char kPackageManager[];

// Each command's operands are the packages of the settings, or the list,
// it is made from (see Command), which must outlive it: a temporary is
// refused at compile time.

// The export as one command: the package manager; as options the export
// subcommand, then "--dry-run" for a dry run (vcpkg checks that every
// package is installed and lists what it would export, writing nothing),
// then "--classic" when `classic`, then what the settings add: the
// format's switch, --output-dir=DIR, --output=NAME when the archive has a
// name of the user's, the overlays; as operands every package, one argument
// each. Inside a manifest project (a "vcpkg.json" in the working
// directory or above) vcpkg takes no package names unless told to work in
// classic mode, which then exports them and leaves nothing in the
// project.
Command export_command(const ExportSettings& settings, bool classic,
                       const RunOptions& run);
Command export_command(ExportSettings&&, bool, const RunOptions&) = delete;

// The install of exactly the packages the export takes, in the same
// order: the package manager; as options the install subcommand, then
// "--dry-run" for a dry run (vcpkg shows its plan and installs nothing),
// then "--classic" when `classic` (in a manifest project vcpkg installs
// named packages only so, and then leaves nothing in the project), then
// "--recurse" (a package installed before without a feature the file now
// names is rebuilt with it, where vcpkg would refuse), then
// "--only-binarycaching" when the run asks for it, then what the
// settings add to an install (the overlays, the binary caches); as
// operands every package.
Command install_command(const ExportSettings& settings, bool classic,
                        const RunOptions& run);
Command install_command(ExportSettings&&, bool, const RunOptions&) = delete;

// The rebuild of the installed packages whose port changed: the package
// manager; as options the upgrade subcommand, "--no-dry-run" (vcpkg's
// upgrade only lists what it would do without it), "--classic" when
// `classic`, then what the settings add to an install (the overlays and
// the binary caches); as operands the packages of the export, without their
// features, which vcpkg's upgrade refuses.
Command upgrade_command(const ExportSettings& settings, bool classic);
Command upgrade_command(ExportSettings&&, bool) = delete;

// What vcpkg knows of installed packages, as JSON on standard output:
// the package manager; as options "x-package-info", then "--classic"
// when `classic` (in a manifest project vcpkg would look at the
// project's own packages, and make its folder for them), then "--x-json
// --x-installed"; as operands `packages`, package arguments without
// features. vcpkg lists only the packages named, never their
// dependencies.
Command package_info_command(const std::vector<std::string>& packages,
                             bool classic);
Command package_info_command(std::vector<std::string>&&, bool) = delete;

// The command as shown to the user: the program, then each option and
// operand after one blank, then one more blank. Nothing is quoted; this
// text is for reading only and never reaches a command interpreter. The
// secrets of a binary source (a SAS token, an HTTP header) are shown as
// "***", since a CI job's log is often read by many.
std::string display_command(const Command& command);

#endif  // TOLVEX_EXPORT_EXPORT_COMMAND_H_
