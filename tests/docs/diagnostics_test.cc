// The reader's messages against the manual page's DIAGNOSTICS: each
// message, as the reader gives it for a file that shows it, is the tag of
// an entry under its own heading there (a key's subsection, or that of
// the file as a whole), its variable parts in the page's placeholders.
// A message left out, reworded on one side only or listed under another
// key fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/keys.h"
#include "config/read_export_settings.h"
#include "diagnostic_entries.h"
#include "known_keys.h"
#include "manual_page.h"
#include "test_files.h"

namespace {

// How the command line runs the reading, beside the file.
enum class Run {
  // The row's text is read from memory, with the options at their defaults.
  kPlain,
  kStrict,             // --strict
  kTripletC,           // --triplet c
  kOnlyBinaryCaching,  // --only-binarycaching
  kInNoFolder,         // relative paths against /no-folder-of-tolvex
  kFromFile,           // the file written and read as -c FILE reads it
  // The row's `yaml` goes unused in this run.
  kMissingFile,        // -c naming a file that is not there
  // Each ROOT in the file is replaced, so the word cannot stand there for anything else.
  kInTemporaryRoot,    // ROOT in the file and the message: a new folder
};

// One row of the tables below. Rows fill it by position, so a row that needs `listed` or `made`
// has to spell out the run and the warning's number before it, and a new field can go only at the
// end without shifting the values of the rows there are.
struct MessageCase {
  // The heading of DIAGNOSTICS the message is listed under: a key's name,
  // or kFile for what is about the file as a whole or any value.
  const char* heading;
  // A file that gives the message: its refusal, or else its warning
  // numbered `warning` (from 0).
  std::string yaml;
  // The message's variable parts, each as the reader gives it for `yaml`
  // and as the page writes it, replaced in turn from the message's start.
  std::vector<std::pair<std::string, std::string>> parts;
  Run run = Run::kPlain;
  // Looked at only when the file is accepted: for a refused file message_of() gives the refusal,
  // whatever this number is.
  size_t warning = 0;
  // Pieces of the message, as the reader gives them, that the entry's
  // text (its own or that of the entries inside it) lists as the page
  // writes them: the forms of a variable part, such as archiveName's
  // problems.
  std::vector<std::pair<std::string, std::string>> listed = {};
  // For kInTemporaryRoot: what is made in ROOT first, a folder ending
  // with "/", else a file.
  std::vector<std::string> made = {};
};

// Four of the runs change an option. The others get the defaults here; what sets them apart is
// where the text comes from, which read_for() decides.
ReadOptions options_for(Run run) {
  ReadOptions options;
  options.strict = run == Run::kStrict;
  options.only_binary_caching = run == Run::kOnlyBinaryCaching;
  if (run == Run::kTripletC)
    options.triplets = {"c"};
  // A fixed folder makes the absolute path in a message known beforehand: "overlayPorts: ports" is
  // reported as /no-folder-of-tolvex/ports, wherever the test runs.
  if (run == Run::kInNoFolder)
    options.base_directory = "/no-folder-of-tolvex";
  return options;
}

// Has to match the title of the page's subsection. The title holds " and ", at which is_under()
// would split it into "The file" and "its values", so it is found only because is_under() compares
// the whole title before it splits.
const char kFile[] = "The file and its values";

// Replaces each `from` in the text, in place. `from` must not be empty: an empty string is found
// at any position, and the loop would not end.
void replace_all(std::string* text, const std::string& from,
                 const std::string& to) {
  // The search goes on after the text just put in, so a `to` that holds `from` is not replaced
  // again without end.
  for (size_t at = text->find(from); at != std::string::npos;
       at = text->find(from, at + to.size()))
    text->replace(at, from.size(), to);
}

// Runs the reader on a row. Five of the runs hand the text straight to settings_from_text(), and
// kMissingFile only names a path. kFromFile and kInTemporaryRoot make a folder of their own, which
// has to last until the reader has given its result.
SettingsResult read_for(const MessageCase& c) {
  const ReadOptions options = options_for(c.run);
  if (c.run == Run::kMissingFile)
    return read_export_settings("/no-folder-of-tolvex/config.yaml", options);
  if (c.run != Run::kFromFile && c.run != Run::kInTemporaryRoot)
    return settings_from_text(c.yaml, options);
  const std::filesystem::path root = make_temp_root("tolvex-diagnostics-");
  SettingsResult read;
  if (c.run == Run::kFromFile) {
    write_file(root / "config.yaml", c.yaml);
    read = read_export_settings((root / "config.yaml").string(), options);
  } else {
    // Made in the order given, so a row lists a folder before the file in it: "out/a/", then
    // "out/a/mine.txt". A name must not be empty, as back() needs a last character.
    for (const std::string& made : c.made) {
      if (made.back() == '/')
        std::filesystem::create_directories(root / made);
      else
        write_file(root / made, "");
    }
    // A copy, as the row is const and knows the folder only as ROOT; the real path is not known
    // until the folder is made.
    std::string yaml = c.yaml;
    replace_all(&yaml, "ROOT", root.string());
    read = settings_from_text(yaml, options);
    // Put back so that a row can write its parts with ROOT, as in ROOT/out/a. This is done for the
    // refusal's text alone: a warning would keep the real path, which no row can name.
    replace_all(&read.error.message, root.string(), "ROOT");
  }
  // Only after the reading, since the messages of these rows depend on what lies in the folder.
  std::filesystem::remove_all(root);
  return read;
}

// The message the reader gives for `c`, or why there is none.
std::string message_of(const MessageCase& c, bool* warning, int* line) {
  // The reader's `ok` alone tells the two kinds apart: a refused file gives its error, an accepted
  // one the warning that the row numbers. The caller needs to know which, as the page marks
  // warnings in the tag.
  const SettingsResult read = read_for(c);
  *warning = read.ok;
  if (!read.ok) {
    *line = read.error.line;
    return read.error.message;
  }
  // This text goes on as if it were the message, with `*line` left as the caller set it. So a row
  // that no longer gives its warning shows the reason in the failure that follows, and nothing is
  // read past the end of the warnings.
  if (c.warning >= read.warnings.size())
    return "(no refusal, and no warning " + std::to_string(c.warning) + ")";
  *line = read.warnings[c.warning].line;
  return read.warnings[c.warning].message;
}

// The line tolvex prints, "tolvex: file:line:column: ...", as the page
// writes it.
std::string line_shown(const MessageCase& c, const std::string& message,
                       bool warning, int line) {
  // Only whether there is a line is carried over, not its number: with a line of 0 the tag starts
  // "tolvex: file: ", else "tolvex: file:line:column: ". The placeholders go in before folded(),
  // because `parts` hold the text exactly as the reader gives it, such as the tab in an
  // archiveName.
  return std::string("tolvex: file") + (line > 0 ? ":line:column" : "") + ": " +
         (warning ? "warning: " : "") +
         folded(with_placeholders(message, c.parts));
}

std::string repeated(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i)
    out += text;
  return out;
}

// The file as a whole, and what is said of a value of any key.
std::vector<MessageCase> file_cases() {
  return {
      {kFile, "packges: [a]\n", {{"packges", "key"}, {"packages", "known"}}},
      {kFile,
       "packages: [a]\npackages: [b]\n",
       {{"packages", "key"}, {"1", "l"}, {"1", "c"}}},
      {kFile, "packages: [a]\n<<: {b: 1}\n", {}},
      {kFile, "packages: [a]\n---\nb: 1\n", {}},
      {kFile,
       "packages: [a\nb: 1\n",
       {{"end of sequence flow not found", "reason"}}},
      {kFile, std::string("packages: [a]\n\0", 15), {}},
      {kFile, std::string("packages: [a]\n\x04", 15), {}},
      {kFile,
       std::string("\xff\xfep\0:\0 \0\x00\xd8", 10),
       {{"a surrogate without its pair (0xD800)", "fault"}}},
      {kFile,
       "packages: [a, b",
       {{"end of sequence flow not found", "reason"}, {"1", "l"}, {"11", "c"}}},
      {kFile, "packages: " + std::string(2000, '[') + "\n", {}},
      {kFile, "a\n", {{kKnownKeys, "key-list"}}},
      {kFile, "[a]\n", {{kKnownKeys, "key-list"}}},
      {kFile,
       "notes: 1\npackages: [a]\n",
       {{"notes", "key"}, {kKnownKeys, "key-list"}},
       Run::kStrict},
      {kFile,
       "packages: [a]\noutputDir: 'out\n",
       {{"'", "q"}, {"the value of outputDir", "what"}}},
      {kFile,
       "outputDir: \"D:\\export\\\"\npackages: [\"a\"]\n",
       {{"2", "l"}, {"12", "c"}, {"the value of outputDir", "what"}}},
      {kFile, "outputDir: [a]\npackages: [a]\n", {{"outputDir", "value"}}},
      {kFile, "outputDir: {a: b}\npackages: [a]\n", {{"outputDir", "value"}}},
      {kFile,
       "a: &x [b]\noutputDir: *x\npackages: [a]\n",
       {{"outputDir", "value"}, {"x", "name"}, {"1", "l"}, {"4", "c"}}},
      {kFile,
       "outputDir: \xff\npackages: [a]\n",
       {{"outputDir", "value"}, {"\\xff", "escaped"}}},
      {kFile,
       "outputDir: |\n  a\n  b\npackages: [a]\n",
       {{"outputDir", "value"}, {"a\\x0ab\\x0a", "escaped"}}},
      {kFile,
       "outputDir: \"a\\x01\"\npackages: [a]\n",
       {{"outputDir", "value"}, {"a\\x01", "escaped"}}},
      {kFile, "a: &", {{"anchor not found after &", "reason"}}},
      {kFile,
       "a: [b, {c: d",
       {{"end of map flow not found", "reason"},
        {"mapping", "list"},
        {"1", "l"},
        {"8", "c"}},
       Run::kPlain,
       0,
       {{"the mapping opened", "mapping"}}},
      {kFile,
       "packages: [zlib, curl[ssl]]\n",
       {{"end of sequence flow not found", "reason"}}},
      {kFile,
       "outputDir: \"D:\\export\\\"\n",
       {{"\"", "q"}, {"the value of outputDir", "what"}}},
      {kFile,
       "a: &x " + std::string(1000, 'p') + "\npackages: [" +
           repeated("*x, ", 4400) + "*x]\n",
       {}},
      {kFile,
       "triplet: abcdefghij\npackages: [" + repeated("a,", 330000) + "a]\n",
       {}},
      {kFile, std::string((4 << 20) + 1, '#'), {}, Run::kFromFile},
      {kFile,
       "packages: [' a']\n",
       {{"packages entry 1", "value"}, {"\" a\"", "\"text\""}}},
      {kFile,
       "packages: ['a ']\n",
       {{"packages entry 1", "value"}, {"\"a \"", "\"text\""}}},
  };
}

std::vector<MessageCase> key_cases() {
  // Grouped by heading. Each part is searched for as plain text from where the last one ended, so
  // parts follow the order of the message, and one that occurs twice is given twice, as a.zip is.
  // Short parts carry some of the text around them: "--triplet a" and not "a", which would be
  // found in an earlier word with that letter. Columns are counted from 1: in "packages: [{name:
  // x, name: y}]" 12 characters come before the first name, so c is 13.
  return {
      {"triplet", "triplet:\npackages: [a]\n", {{"triplet", "value"}}},
      {"triplet",
       "triplet: [a, ~]\npackages: [b]\n",
       {{"triplet entry 2", "value"}}},
      {"triplet", "triplet: {a: b}\npackages: [a]\n", {}},
      {"triplet", "triplet: []\npackages: [a]\n", {}},
      {"triplet", "triplet: ''\npackages: [a]\n", {{"triplet", "value"}}},
      {"triplet",
       "triplet: 'a b'\npackages: [a]\n",
       {{"triplet", "value"}, {"\"a b\"", "\"triplet\""}}},
      {"triplet",
       "triplet: [a, b]\npackages: [p]\n",
       {{"c", "triplet"}, {"a, b", "triplets"}},
       Run::kTripletC},
      {"triplet", "packages: [p]\n", {{"c", "triplet"}}, Run::kTripletC},

      {"outputDir", "outputDir:\npackages: [a]\n", {}},
      {"outputDir",
       "outputDir: $HOME/x\npackages: [a]\n",
       {{"$HOME/x", "dir"}, {"$HOME", "part"}}},
      {"outputDir",
       "outputDir: 'a<b'\npackages: [a]\n",
       {{"a<b", "path"}, {"<", "c"}, {"a<b", "name"}}},
      {"outputDir",
       "outputDir: x/.../y\npackages: [a]\n",
       {{"x/.../y", "path"}, {"...", "name"}}},
      {"outputDir",
       "outputDir: x/nul.txt\npackages: [a]\n",
       {{"x/nul.txt", "path"}, {"nul.txt", "name"}}},
      {"outputDir",
       "outputDir: x./y\npackages: [a]\n",
       {{"x./y", "path"}, {"x.", "name"}, {"x", "short"}}},

      {"packages", "packages: a\n", {}},
      {"packages", "packages:\n", {}},
      {"packages", "packages: {}\n", {}},
      {"packages", "packages: [a, ~]\n", {{"2", "n"}}},
      {"packages", "packages: [{name: }]\n", {{"1", "n"}}},
      {"packages",
       "triplet: [a]\npackages: [x, {name: x, triplet: a}]\n",
       {{"2", "n"}, {"x", "name"}, {"a", "triplet"}, {"1", "m"}}},
      {"packages", "triplet: a\n", {}},
      {"packages", "packages: ['']\n", {{"1", "n"}}},
      {"packages", "packages: {a: b}\n", {}},
      {"packages",
       "triplet: [a, b]\npackages: [{name: x, triplet: c}]\n",
       {{"the triplet of packages entry 1", "value"},
        {"c", "text"},
        {"a, b", "triplets"}}},
      {"packages",
       "triplet: [a, b]\npackages: [{name: x, triplet: }]\n",
       {{"the triplet of packages entry 1", "value"}, {"a, b", "triplets"}}},
      {"packages",
       "triplet: [a]\npackages: [{name: x, triplet: []}]\n",
       {{"1", "n"}}},
      {"packages",
       "triplet: [a]\npackages: [{name: x, triplet: {a: b}}]\n",
       {{"1", "n"}}},
      {"packages", "triplet: [a]\npackages: [{triplet: a}]\n", {{"1", "n"}}},
      {"packages",
       "packages: [{name: x, name: y}]\n",
       {{"1", "n"}, {"name", "key"}, {"1", "l"}, {"13", "c"}}},
      {"packages",
       "packages: [{name: x, notes: y}]\n",
       {{"1", "n"}, {"notes", "key"}}},
      {"packages", "packages: ['-x']\n", {{"1", "n"}, {"-x", "name"}}},
      {"packages", "packages: ['@x']\n", {{"1", "n"}, {"@x", "name"}}},
      {"packages",
       "packages: ['curl[ssl]']\n",
       {{"1", "n"}, {"curl[ssl]", "name"}, {"curl", "package"}}},
      {"packages",
       "install: true\npackages: ['curl[ssl']\n",
       {{"1", "n"},
        {"does not close its list of features", "problem"},
        {"curl[ssl", "name"}}},
      {"packages",
       "packages: ['zlib:x']\n",
       {{"1", "n"}, {"zlib:x", "name"}, {"zlib", "package"}}},
      {"packages",
       "packages: ['a b']\n",
       {{"1", "n"}, {"\"a b\"", "\"name\""}}},

      {"archiveName",
       "archiveName: a.zip\npackages: [p]\n",
       {{"a.zip", "name"}, {"a.zip", "name"}}},
      {"archiveName",
       "archiveName: a-$X\npackages: [p]\n",
       {{"a-$X", "name"}, {"$X", "part"}}},
      {"archiveName",
       "archiveName:\npackages: [p]\n",
       {{"archiveName has no value", "problem"}}},
      {"archiveName",
       "triplet: [a, b]\narchiveName: x-{triplet}\npackages: [p]\n",
       {{"x-{triplet}", "name"},
        {"2", "n"},
        {"a, b", "triplets"},
        {"--triplet a", "--triplet triplet"}}},
      {"archiveName",
       "archiveName: x-{triplet}\npackages: [p]\n",
       {{"x-{triplet}", "name"}}},
      {"archiveName",
       "triplet: nul\narchiveName: '{triplet}'\npackages: [p]\n",
       {{"archiveName is \"nul\", which Windows takes for a device, not a file",
         "problem"},
        {"{triplet}", "name"},
        {"nul", "triplet"}}},

      {"format", "format: tar\npackages: [p]\n", {{"tar", "text"}}},
      {"format", "format:\npackages: [p]\n", {}},

      {"install", "install: maybe\npackages: [p]\n", {{"maybe", "text"}}},
      {"install", "install:\npackages: [p]\n", {}},
      {"install",
       "install: false\npackages: [p]\n",
       {},
       Run::kOnlyBinaryCaching},

      {"overlayTriplets",
       "overlayTriplets:\npackages: [p]\n",
       {{"overlayTriplets", "value"}}},
      {"overlayTriplets",
       "overlayTriplets: ['']\npackages: [p]\n",
       {{"overlayTriplets entry 1", "value"}}},
      {"overlayPorts",
       "overlayPorts: []\npackages: [p]\n",
       {{"overlayPorts", "value"}}},
      {"overlayPorts",
       "overlayPorts: {a: b}\npackages: [p]\n",
       {{"overlayPorts", "value"}}},

      {"binarySources",
       "binarySources: x-gha,readwrite\npackages: [p]\n",
       {{"binarySources", "value"}, {"x-gha,readwrite", "source"}}},
      {"binarySources",
       "binarySources:\npackages: [p]\n",
       {{"binarySources", "value"}}},
      {"binarySources",
       "binarySources: ['']\npackages: [p]\n",
       {{"binarySources entry 1", "value"}}},
      {"binarySources", "binarySources: []\npackages: [p]\n", {}},

      {"upgrade", "upgrade: maybe\npackages: [p]\n", {{"maybe", "text"}}},
      {"upgrade", "upgrade:\npackages: [p]\n", {}},
      {"upgrade", "upgrade: true\npackages: [p]\n", {}},
      {"upgrade",
       "install: true\nupgrade: true\npackages: [p]\n",
       {},
       Run::kOnlyBinaryCaching},

      {"versionsFile",
       "versionsFile: $HOME/v.json\npackages: [p]\n",
       {{"$HOME/v.json", "path"}, {"$HOME", "part"}}},
      {"versionsFile",
       "versionsFile:\npackages: [p]\n",
       {{"versionsFile has no value", "problem"}}},
      {"versionsFile",
       "versionsFile: ''\npackages: [p]\n",
       {{"versionsFile is empty", "problem"}}},
      {"versionsFile",
       "versionsFile: v/\npackages: [p]\n",
       {{"versionsFile \"v/\" names a folder", "problem"}}},
      {"versionsFile",
       "outputDir: out\narchiveName: a\nversionsFile: out/a.zip\npackages: "
       "[p]\n",
       {{"versionsFile \"out/a.zip\" is the archive vcpkg writes", "problem"}}},
      {"versionsFile",
       "outputDir: out\narchiveName: a\nversionsFile: out/a/v.json\n"
       "packages: [p]\n",
       {{"versionsFile \"out/a/v.json\" lies in \"out/a\", the folder vcpkg "
         "stages the export in and deletes first",
         "problem"}}},
  };
}

// Messages whose variable part takes one of several forms, each listed in
// the entry.
std::vector<MessageCase> listed_cases() {
  // The end of the message for a path with "?" in it. Its row below replaces this text with
  // nothing, so that the tag does without it, and also lists it, so that the entry's text still
  // has to give it.
  const std::string pipe =
      "; Windows PowerShell 5.1 writes \"?\" for each character it cannot "
      "pass through a pipe";
  // `yaml` is the value as YAML source, with quotes where it needs them; `given` is the problem in
  // the reader's words and `shown` in the page's. For a/b the tag has just "problem", while the
  // entry's text has to hold: archiveName holds "/": "name".
  auto archive = [](const std::string& yaml, const std::string& given,
                    const std::string& shown) {
    // `given` goes in twice: among the parts, where the placeholder takes its place in the tag,
    // and in `listed`, which ties that placeholder to the form the entry spells out.
    return MessageCase{"archiveName",
                       "archiveName: " + yaml + "\npackages: [p]\n",
                       {{given, "problem"}},
                       Run::kPlain,
                       0,
                       {{given, shown}}};
  };
  // The value is put between single quotes, so `yaml` must hold none itself. The problem stands
  // before the name in the message, and the parts keep that order: for curl[] they are "1", then
  // "names no feature in its brackets", then "curl[]".
  auto feature = [](const std::string& yaml, const std::string& given,
                    const std::string& shown) {
    // These rows turn `install` on. The row for curl[ssl] in key_cases() leaves it out, and its
    // message is of another form, one that names the package curl and no problem.
    return MessageCase{"packages",
                       "install: true\npackages: ['" + yaml + "']\n",
                       {{"1", "n"}, {given, "problem"}, {yaml, "name"}},
                       Run::kPlain,
                       0,
                       {{given, shown}}};
  };
  // Here `given` is only a piece of what the reader says after "vcpkg takes: ", so it cannot be
  // swapped for a placeholder by itself. kRest turns the whole remainder into "problem", and
  // `listed` then looks for the piece in the full message.
  auto source = [](const std::string& yaml, const std::string& given,
                   const std::string& shown) {
    // A SAS token is shown as ***.
    std::string written = yaml;
    // The file keeps the token; only the part to look for changes, its four characters "?sas"
    // becoming "***". With the token left in, the part would not be found in the message.
    if (yaml.find("?sas") != std::string::npos)
      written.replace(written.find("?sas"), 4, "***");
    // The part with kRest has to come last, as with_placeholders() stops after it. The std::string
    // around its text is needed because a literal and a char array cannot be joined with +.
    return MessageCase{"binarySources",
                       "binarySources: '" + yaml + "'\npackages: [p]\n",
                       {{"binarySources", "value"},
                        {written, "source"},
                        {std::string("vcpkg takes: ") + kRest, "problem"}},
                       Run::kPlain,
                       0,
                       {{given, shown}}};
  };
  // Some rows share a tag written for another form. For "x /y" the parts turn "ends with a blank"
  // into "ends with a dot", the form in the tag, and `listed` asks the entry's text for the blank.
  // Likewise "a double quote", which the message says in words, becomes "c" in quotes. The tab is
  // an escape in the YAML but a real tab in `given`. The 300 letters exceed 251, which is 255 less
  // the 4 bytes of an extension such as .zip.
  return {
      archive("''", "archiveName is empty", "archiveName is empty"),
      archive("a/b", "archiveName holds \"/\": \"a/b\"",
              "archiveName holds \"/\": \"name\""),
      archive("'a<b'", "archiveName holds \"<\": \"a<b\"",
              "archiveName holds \"c\": \"name\""),
      archive("\"a\\tb\"", "archiveName holds a tab: \"a\tb\"", "holds a tab"),
      archive("'...'", "archiveName is \"...\", which names no file",
              "archiveName is \"name\", which names no file"),
      archive("NUL",
              "archiveName is \"NUL\", which Windows takes for a device, "
              "not a file",
              "archiveName is \"name\", which Windows takes for a device, not "
              "a file"),
      archive("a.",
              "archiveName ends with a dot: \"a.\", which Windows drops, "
              "so that there it is \"a\"",
              "archiveName ends with a dot: \"name\", which Windows drops, so "
              "that there it is \"short\""),
      archive("'a '",
              "archiveName ends with a blank: \"a \", which Windows "
              "drops, so that there it is \"a\"",
              "ends with a blank"),
      archive(std::string(300, 'a'),
              "archiveName is 300 bytes long, more than the 251 that leave "
              "room for the extension in a file name of 255",
              "archiveName is n bytes long, more than the 251 that leave room "
              "for the extension in a file name of 255"),

      {"outputDir",
       "outputDir: 'a\"b'\npackages: [p]\n",
       {{"a\"b", "path"}, {"a double quote", "\"c\""}, {"a\"b", "name"}},
       Run::kPlain,
       0,
       {{"a double quote", "a double quote"}}},
      {"outputDir",
       "outputDir: 'a?b'\npackages: [p]\n",
       {{"a?b", "path"}, {"?", "c"}, {"a?b", "name"}, {pipe, ""}},
       Run::kPlain,
       0,
       {{pipe, pipe}}},
      {"outputDir",
       "outputDir: 'x /y'\npackages: [p]\n",
       {{"x /y", "path"},
        {"x ", "name"},
        {", which ends with a blank", ", which ends with a dot"},
        {"\"x\"", "\"short\""}},
       Run::kPlain,
       0,
       {{", which ends with a blank", ", which ends with a blank"}}},

      feature("curl[ssl]x", "goes on after its list of features",
              "goes on after its list of features"),
      feature("curl[]", "names no feature in its brackets",
              "names no feature in its brackets"),
      feature("curl[,ssl]", "names an empty feature", "names an empty feature"),
      feature("curl[SSL]",
              "names the feature \"SSL\", which is none: vcpkg's are lower "
              "case letters, digits and \"-\", or core or *",
              "names the feature \"feature\", which is none: vcpkg's are "
              "lower case letters, digits and \"-\", or core or *"),

      source("files",
             "a files source is written files,PATH[,read|write|readwrite]",
             "a files source is written files,PATH[,read|write|readwrite]"),
      source("files,/x,bogus", "\"bogus\" is not read, write or readwrite",
             "\"mode\" is not read, write or readwrite"),
      source("http,ftp://x", "the URL of an http source begins with https://",
             "the URL of an http source begins with https://"),
      source("x-azblob,https://a,?sas",
             "must be given without its \"?\", and not be empty",
             "must be given without its \"?\", and not be empty"),
      source("http,https://a/{x}",
             "which vcpkg does not know: it replaces {name}, {version}, {sha} "
             "and {triplet}",
             "which vcpkg does not know: it replaces {name}, {version}, {sha} "
             "and {triplet}"),
      source("http,https://a/{name}",
             "its URL names variables but not {sha}, which tells one "
             "package's build from another",
             "its URL names variables but not {sha}, which tells one "
             "package's build from another"),
      source("http,https://a/{",
             "has a brace that opens or closes no "
             "variable; write a brace alone as {{ or }}",
             "has a brace that opens or closes no variable; write a brace "
             "alone as {{ or }}"),
      source("nugettimeout,x",
             "its time \"x\" is not a positive number of seconds",
             "its time \"text\" is not a positive number of seconds"),
      source("x-aws-config,foo",
             "x-aws-config takes only no-sign-request, not \"foo\"",
             "x-aws-config takes only no-sign-request, not \"text\""),
      source("files,/x`", "it ends with a ` that takes no character after it",
             "it ends with a ` that takes no character after it"),
      source("bogus",
             "\"bogus\" is no provider of vcpkg's; it knows clear, "
             "default, files, http, nuget, nugetconfig, nugettimeout, "
             "interactive, x-azblob, x-gcs, x-aws and x-aws-config",
             "\"provider\" is no provider of vcpkg's; it knows clear, default, "
             "files, http, nuget, nugetconfig, nugettimeout, interactive, "
             "x-azblob, x-gcs, x-aws and x-aws-config"),
  };
}

// What depends on the system the reader runs on: a drive path is one
// off Windows only, and the paths and the system's reasons here are
// POSIX's.
std::vector<MessageCase> system_cases() {
#ifdef _WIN32
  // On Windows the other three tables are all there is. A key with rows in this table alone would
  // fail there in HoldEveryKeysMessagesUnderItsOwnHeading, so each key needs a row elsewhere too.
  return {};
#else
  // The three archiveName rows read the same text and differ in what `made` puts at ROOT/out/a: a
  // folder with a file in it, a file, or a folder that holds "installed". The second turns "is a
  // file" into the tag's "is a folder" and asks the entry's text for the file. In the
  // binarySources row f is a file, so ROOT/f/x cannot be a folder below it, and the message names
  // both paths.
  return {
      {kFile, "", {{"No such file or directory", "reason"}}, Run::kMissingFile},
      {"binarySources",
       "binarySources: files,ROOT/f/x\npackages: [p]\n",
       {{"binarySources", "value"},
        {"files,ROOT/f/x", "source"},
        {"ROOT/f/x", "path"},
        {"ROOT/f", "file"}},
       Run::kInTemporaryRoot,
       0,
       {},
       {"f"}},
      {"overlayPorts",
       "overlayPorts: ports\npackages: [p]\n",
       {{"overlayPorts", "value"},
        {"ports", "folder"},
        {"/no-folder-of-tolvex/ports", "path"}},
       Run::kInNoFolder},
      {"archiveName",
       "outputDir: ROOT/out\narchiveName: a\npackages: [p]\n",
       {{"\"a\"", "\"name\""}, {"ROOT/out/a", "dir/name"}},
       Run::kInTemporaryRoot,
       0,
       {},
       {"out/a/", "out/a/mine.txt"}},
      {"archiveName",
       "outputDir: ROOT/out\narchiveName: a\npackages: [p]\n",
       {{"\"a\"", "\"name\""},
        {"ROOT/out/a", "dir/name"},
        {"is a file", "is a folder"}},
       Run::kInTemporaryRoot,
       0,
       {{"is a file", "is a file"}},
       {"out/", "out/a"}},
      {"archiveName",
       "outputDir: ROOT/out\narchiveName: a\npackages: [p]\n",
       {{"\"a\"", "\"name\""}, {"ROOT/out/a", "dir/name"}},
       Run::kInTemporaryRoot,
       0,
       {},
       {"out/a/installed/"}},
      {"outputDir",
       "outputDir: D:/export\npackages: [a]\n",
       {{"D:/export", "dir"}, {"D:", "folder"}}},
      {"versionsFile",
       "versionsFile: D:/v.json\npackages: [a]\n",
       {{"D:/v.json", "path"}, {"D:", "folder"}}},
  };
#endif
}

// Built anew on each call, long texts included, so a test that goes through the rows more than
// once keeps the result, as the second one does.
std::vector<MessageCase> cases() {
  std::vector<MessageCase> all = file_cases();
  // The list in braces lasts until the loop ends, so the tables in it can be temporaries. Its
  // elements are const, so `more` is a copy of each.
  for (std::vector<MessageCase> more :
       {key_cases(), listed_cases(), system_cases()})
    all.insert(all.end(), more.begin(), more.end());
  return all;
}

// Takes each row through the whole path: the reader's message, the tag made of it, and the search
// for that tag under the row's heading. The checks do not stop the test, so one run reports all
// the rows that fail.
TEST(DiagnosticsDocument, GiveEachMessageUnderItsHeading) {
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  for (const MessageCase& c : cases()) {
    bool warning = false;
    int line = 0;
    // Has to come before line_shown(), which needs the `warning` and `line` that this call fills
    // in.
    const std::string message = message_of(c, &warning, &line);
    const std::string shown = line_shown(c, message, warning, line);
    // Names the row in a failure. The text is cut to 200 characters because some rows are huge,
    // one of them over four million bytes.
    SCOPED_TRACE(std::string(c.heading) + ": " + folded(c.yaml.substr(0, 200)));
    // The message goes along beside the tag made from it, because the pieces in `listed` are in
    // the reader's words and the tag no longer holds them.
    expect_entry_under(entries, c.heading, shown, message, c.listed);
  }
}

// A key added to the table gets a subsection of DIAGNOSTICS and rows
// here that hold its messages there; one without either fails.
TEST(DiagnosticsDocument, HoldEveryKeysMessagesUnderItsOwnHeading) {
  const std::vector<ManualEntry> entries = manual_entries("DIAGNOSTICS");
  // Kept outside the loop, as each key searches all the rows.
  const std::vector<MessageCase> all = cases();
  for (size_t i = 0; i < kKeyCount; ++i) {
    // A std::string, so that comparing it with a row's `heading`, a char pointer, compares the
    // text and not addresses.
    const std::string name = kKeys[i].name;
    SCOPED_TRACE(name);
    // A row counts only if its heading is exactly the key's name, so rows under kFile do not count
    // for a key even where their text sets it, as many do with outputDir.
    bool has_row = false;
    for (const MessageCase& c : all)
      has_row = has_row || c.heading == name;
    EXPECT_TRUE(has_row) << "no row gives a message of " << name;
    // Looser than the check of the rows: is_under() lets a subsection serve several keys, so
    // "overlayPorts and overlayTriplets" counts for both.
    bool has_subsection = false;
    for (const ManualEntry& entry : entries)
      has_subsection = has_subsection || is_under(entry.subsection, name);
    EXPECT_TRUE(has_subsection) << "DIAGNOSTICS has no subsection for " << name;
  }
}

}  // namespace
