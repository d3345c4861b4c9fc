#ifndef TOLVEX_CONFIG_SHELL_VARIABLES_H_
#define TOLVEX_CONFIG_SHELL_VARIABLES_H_

#include <string>

struct Value;
struct Findings;

// No shell reads the configuration file, so a path in it is taken as
// written: what a shell or cmd.exe would have replaced in it is named in
// a warning, since it is most often written in the belief that it
// expands.

// The first "~" at the start, "$NAME", "${NAME}", PowerShell's
// "$env:NAME" or "%NAME%" in `path`; "" when there is none.
std::string unexpanded_part(const std::string& path);

// Warns of the first part of `path`, the value of `key`, that a shell
// would have replaced.
void warn_of_unexpanded(Findings* findings, const Value& value,
                        const char* key, const std::string& path);

#endif  // TOLVEX_CONFIG_SHELL_VARIABLES_H_
