#ifndef TOLVEX_TESTS_SUPPORT_KNOWN_KEYS_H_
#define TOLVEX_TESTS_SUPPORT_KNOWN_KEYS_H_

// The keys a message lists, as a user reads them: written out here rather
// than asked of the table of keys, so that a key dropped from the table
// or listed out of order fails the tests of every message that names them.
inline constexpr char kKnownKeys[] =
    "triplet, outputDir, packages, archiveName, format, install, "
    "overlayPorts, overlayTriplets, binarySources, upgrade and versionsFile";

#endif  // TOLVEX_TESTS_SUPPORT_KNOWN_KEYS_H_
