#ifndef TOLVEX_WORKFLOW_COMMAND_H_
#define TOLVEX_WORKFLOW_COMMAND_H_

#include <string>

// GitHub Actions reads a line of a step's output such as
//   ::error file=ci/deps.yaml,line=7,col=15::format must be zip, ...
// as an annotation of that place, shown on the file's line in a pull
// request. The format escapes what would end a part early: in the
// message "%", CR and LF; in a property's value ":" and "," as well.
std::string escape_workflow_message(const std::string& text);
std::string escape_workflow_property(const std::string& text);

// The line (without its line end) that annotates `line` and `column` of
// `file` with `message`; `command` is "warning" or "error".
std::string workflow_command(const char* command, const std::string& file,
                             int line, int column, const std::string& message);

#endif  // TOLVEX_WORKFLOW_COMMAND_H_
