#ifndef TOLVEX_EXPORT_RUN_EXPORT_H_
#define TOLVEX_EXPORT_RUN_EXPORT_H_

#include "config/export_settings.h"

// Announces the export command on standard output and runs the package
// manager with it, or says that there is nothing to export; with
// `dry_run` the command has "--dry-run", so vcpkg only checks and lists
// what it would export. Returns the
// exit status for the tool: 0, the package manager's own status, 126 or
// 127 when it cannot be started, 1 when standard output cannot be written
// or an argument cannot be passed on. Diagnostics go to standard error.
// On POSIX a package manager that starts takes this process over, so the
// call then does not return.
int run_export(const ExportSettings& settings, bool dry_run);

#endif  // TOLVEX_EXPORT_RUN_EXPORT_H_
