#ifndef TOLVEX_CONFIG_PARSE_FAILURE_H_
#define TOLVEX_CONFIG_PARSE_FAILURE_H_

// Where and why the library's parser stopped, in the user's terms: the
// quote that ran on, the escape, the bracket never closed, the package
// with features in brackets, the value nested too deeply.

#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>

#include "config/diagnostic.h"
#include "config/document.h"

// The refusal for the parser's exception `e`, thrown while it read
// `document`, which holds what it read up to there.
SettingsResult parse_failure(const Document& document,
                             const YAML::ParserException& e);

// Where the values nest one level too deep, for the library's `mark`;
// a null mark when that is past the end.
YAML::Mark too_deep_mark(const Document& document, const YAML::Mark& mark);

#endif  // TOLVEX_CONFIG_PARSE_FAILURE_H_
