#ifndef TOLVEX_EXPORT_RUN_EXPORT_H_
#define TOLVEX_EXPORT_RUN_EXPORT_H_

#include "config/export_settings.h"
#include "export/run_options.h"

// Announces the export command on standard output and runs the package
// manager with it, or says that there is nothing to export. With
// `settings.install` the install of the same packages is announced and
// run first, waited for, and the export follows only if it succeeded;
// otherwise one line says so (and one more, with
// `options.only_binary_caching`, that a package was not in the binary
// cache) and the run ends as the install ended. With `settings.upgrade`
// the upgrade follows the install in the same way. Once this process is
// asked to stop while either runs (a stop signal, a console event),
// nothing more starts, however that run then ends, and the run ends as
// that request would have ended it. With `options.dry_run` each command
// has "--dry-run", so vcpkg only checks and lists what it would do; with
// an install, the export is then not run (it would only find the
// packages not installed yet). Returns the exit status for the tool: when
// there is nothing to export kExitSuccess, or with `options.strict`
// kExitFailure; else as LaunchResult describes it, and kExitFailure also
// when standard output cannot be written. Diagnostics go to standard
// error. On POSIX an export that starts takes this process over, so the
// call then does not return; with `settings.versions_file` (and no dry
// run) it is waited for instead, and the versions file written after it
// (versions_file.h).
int run_export(const ExportSettings& settings, const RunOptions& options);

#endif  // TOLVEX_EXPORT_RUN_EXPORT_H_
