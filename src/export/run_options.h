#ifndef TOLVEX_EXPORT_RUN_OPTIONS_H_
#define TOLVEX_EXPORT_RUN_OPTIONS_H_

#include <tuple>

// What the command line asks of one run beside what the file says, each
// set by its option's row (mode.cc) and read where it has its effect.
struct RunOptions {
  // vcpkg checks and lists, writing nothing: each command gets
  // "--dry-run".
  bool dry_run = false;
  // Whatever a run would only warn of refuses it, and a run that exports
  // nothing or arguments that select nothing are failures.
  bool strict = false;
  // The install restores every package from a binary cache and builds
  // none.
  bool only_binary_caching = false;
};

// Every field, in order: what the tests compare, so that a new field is
// named once more, here.
inline auto fields_of(const RunOptions& options) {
  return std::tie(options.dry_run, options.strict,
                  options.only_binary_caching);
}

#endif  // TOLVEX_EXPORT_RUN_OPTIONS_H_
