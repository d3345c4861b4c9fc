#ifndef TOLVEX_EXPORT_RUN_EXPORT_H_
#define TOLVEX_EXPORT_RUN_EXPORT_H_

#include "config/export_settings.h"

// Announces the export command on standard output and runs the package
// manager with it, or says that there is nothing to export. Returns the
// exit status for the tool: kExitSuccess when there is nothing to export,
// else as LaunchResult describes it, and kExitFailure also when standard
// output cannot be written. Diagnostics go to standard error.
// On POSIX a package manager that starts takes this process over, so the
// call then does not return.
int run_export(const ExportSettings& settings);

#endif  // TOLVEX_EXPORT_RUN_EXPORT_H_
