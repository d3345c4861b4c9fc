#ifndef TOLVEX_CONFIG_REREADING_H_
#define TOLVEX_CONFIG_REREADING_H_

// Reading a text into a document where yaml-cpp 0.7 reads it otherwise
// than YAML does: the start of a list nested too deeply read first, and
// a file whose tab-only lines the library refuses read again.

#include "config/diagnostic.h"
#include "config/document.h"
#include "config/read_options.h"
#include "config/source_text.h"

// Interprets a document the library read whole.
using InterpretDocument = SettingsResult (*)(const Document& document,
                                             const ReadOptions& options);

// Reads `source` and interprets what it reads with `interpret`, turning
// what the library throws into the refusal it means.
SettingsResult settings_from_source(const SourceText& source,
                                    const ReadOptions& options,
                                    InterpretDocument interpret);

#endif  // TOLVEX_CONFIG_REREADING_H_
