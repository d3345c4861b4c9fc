// The reader's tables: binarySources, in vcpkg's syntax.

#include "config/read_export_settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings_tables.h"
#include "test_files.h"

namespace {

// A temporary root whose folder ci/, which the file is read from, holds
// the folder ci/cache and the file ci/file.
std::filesystem::path make_root_with_ci() {
  // Each call makes a root of its own, and the test that asked for it removes it at its end.
  std::filesystem::path root = make_temp_root("tolvex-sources-");
  // Makes ci on the way to ci/cache, so the file below has a folder to be written in.
  std::filesystem::create_directories(root / "ci" / "cache");
  write_file(root / "ci" / "file", "");
  return root;
}

// Takes ci, not the root, as the folder of the settings file. A relative source then resolves
// below ci, and one with ../ steps out to the root: ../new becomes ROOT/new.
ReadOptions read_from_ci(const std::filesystem::path& root) {
  ReadOptions options;
  options.base_directory = (root / "ci").string();
  return options;
}

// The binary caches, in vcpkg's syntax: a files source's folder taken
// against the file's folder and passed on absolute (escaped as vcpkg
// reads it); a provider vcpkg has removed is read with a warning.
TEST(ReadExportSettings, ReadsBinarySources) {
  const std::filesystem::path root = make_root_with_ci();
  const ReadOptions options = read_from_ci(root);
  // The expected path in the system's own form. lexically_normal works on the text alone, so it
  // also serves for folders that do not exist, such as new, and it turns separators into the
  // system's.
  auto in = [&root](const std::string& path) {
    return (root / path).lexically_normal().string();
  };
  // In 'files,a`,b' the backtick keeps the comma in the path, so the folder is "a,b"; once made
  // absolute it is escaped again. The empty source between two semicolons is kept. A nugetconfig
  // path is made absolute too, while a URL passes unchanged. Doubled braces, as in {{x}}, are
  // plain text, so that URL needs no {sha}. Tokens and headers are expected in full here, because
  // vcpkg needs them; they are masked in messages.
  const struct {
    const char* name;
    std::string yaml;
    std::vector<std::string> sources;
  } cases[] = {
      {"one, relative", "binarySources: files,cache\n",
       {"files," + in("ci/cache")}},
      {"a list, in file order, a folder not made yet",
       "binarySources:\n  - clear\n  - files,../new,readwrite\n"
       "  - default,read\n",
       {"clear", "files," + in("new") + ",readwrite", "default,read"}},
      {"absolute, its . steps dropped",
       "binarySources: 'files," + in("ci") + "/./cache,write'\n",
       {"files," + in("ci/cache") + ",write"}},
      {"several in one value, escapes kept, the path escaped",
       "binarySources: 'clear;;files,a`,b;nuget,https://f/`;x,read'\n",
       {"clear;;files," + in("ci/a") + "`,b;nuget,https://f/`;x,read"}},
      {"the other providers",
       "binarySources:\n  - \"http,https://c/{name}/{version}/{sha}.zip,"
       "readwrite,Authorization: Bearer x\"\n"
       "  - x-azblob,https://a.blob.core.windows.net/c,sv=1&sig=2,read\n"
       "  - nugetconfig,nuget.config\n  - nugettimeout,600\n"
       "  - x-gcs,gs://b/p\n  - x-aws,s3://b/p,write\n"
       "  - x-aws-config,no-sign-request\n  - interactive\n"
       "  - x-cos,cos://b\n  - x-az-universal,o,p,f,read\n"
       "  - x-azcopy,https://a/c\n  - x-azcopy-sas,https://a/c,t,write\n"
       "  - http,http://c/{{x}}\n",
       {"http,https://c/{name}/{version}/{sha}.zip,readwrite,Authorization: "
        "Bearer x",
        "x-azblob,https://a.blob.core.windows.net/c,sv=1&sig=2,read",
        "nugetconfig," + in("ci/nuget.config"), "nugettimeout,600",
        "x-gcs,gs://b/p", "x-aws,s3://b/p,write",
        "x-aws-config,no-sign-request", "interactive", "x-cos,cos://b",
        "x-az-universal,o,p,f,read", "x-azcopy,https://a/c",
        "x-azcopy-sas,https://a/c,t,write", "http,http://c/{{x}}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsResult read =
        settings_from_text("packages: [a]\n" + c.yaml, options);
    ASSERT_TRUE(read.ok) << read.error.message;
    // Providers such as x-cos, which the list of known ones in a refusal leaves out, must also be
    // read in silence.
    EXPECT_TRUE(read.warnings.empty());
    // The file has no triplet key, so there is one empty triplet and package a becomes "a:".
    // Comparing the settings as a whole also shows that a source changes nothing else in them.
    ExportSettings expected = {{""}, "", {"a:"}};
    expected.binary_sources = c.sources;
    EXPECT_EQ(read.settings, expected);
  }
  // A removed provider is no error: the file is read, and the warning stands at the value.
  SettingsResult read =
      settings_from_text("packages: [a]\nbinarySources: x-gha,read\n",
                         options);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{
                "2:16: binarySources \"x-gha,read\": vcpkg has removed the "
                "x-gha provider, and ignores it"});
  // The warning concerns x-gha, but it quotes the whole value, so the token of the source beside
  // it has to be masked: SECRET becomes ***, and the URL stays. The position is where the value
  // begins, column 16, not where x-gha does.
  read = settings_from_text(
      "packages: [a]\nbinarySources: 'x-azblob,https://a/c,SECRET;x-gha'\n",
      options);
  ASSERT_TRUE(read.ok) << read.error.message;
  EXPECT_EQ(warning_lines(read),
            std::vector<std::string>{
                "2:16: binarySources \"x-azblob,https://a/c,***;x-gha\": "
                "vcpkg has removed the x-gha provider, and ignores it"});
  std::filesystem::remove_all(root);
}

// What vcpkg would refuse is refused at its value, the source shown
// without its secret.
TEST(ReadExportSettings, RefusesBinarySourcesWithTheirPosition) {
  const std::filesystem::path root = make_root_with_ci();
  const ReadOptions options = read_from_ci(root);
  auto in = [&root](const std::string& path) {
    return (root / path).lexically_normal().string();
  };
  // Names the providers offered as help, not all that are accepted: the test above reads x-cos,
  // x-az-universal, x-azcopy and x-azcopy-sas as well. A name missing from this text is therefore
  // not refused for that reason.
  const std::string unknown =
      " is not a binary source vcpkg takes: \"bogus\" is no provider of "
      "vcpkg's; it knows clear, default, files, http, nuget, nugetconfig, "
      "nugettimeout, interactive, x-azblob, x-gcs, x-aws and x-aws-config";
  // Follows the quoted source in the messages about syntax. Those about a file in the way do not
  // use it, since there the source is well written and the disk is at fault.
  const std::string not_taken = " is not a binary source vcpkg takes: ";
  // A single value is refused at column 16, even when the bad source is a later one in it, as in
  // 'clear;bogus'. In a list the entry has its own place and number: in "[clear, files]" the
  // second begins at column 24. An entry in brackets that holds a comma must be quoted, or YAML
  // would split it in two. For 'files,file/c/d' the message names both the folder wanted and the
  // step that blocks it, ci/file. Masking goes by the field's place in the source, so a malformed
  // token such as ?sv=1 is hidden too.
  const struct {
    const char* name;
    std::string yaml;
    std::string error;
  } refusals[] = {
      {"an unknown provider", "binarySources: bogus,x\n",
       "2:16: binarySources \"bogus,x\"" + unknown},
      {"one after a good one", "binarySources: 'clear;bogus'\n",
       "2:16: binarySources \"clear;bogus\"" + not_taken +
           "\"bogus\" is no provider of vcpkg's; it knows clear, default, "
           "files, http, nuget, nugetconfig, nugettimeout, interactive, "
           "x-azblob, x-gcs, x-aws and x-aws-config"},
      {"files without a path", "binarySources: [clear, files]\n",
       "2:24: binarySources entry 2 \"files\"" + not_taken +
           "a files source is written files,PATH[,read|write|readwrite]"},
      {"files with an empty path", "binarySources: 'files,'\n",
       "2:16: binarySources \"files,\"" + not_taken + "it names no path"},
      {"files with too much", "binarySources: files,c,read,x\n",
       "2:16: binarySources \"files,c,read,x\"" + not_taken +
           "a files source is written files,PATH[,read|write|readwrite]"},
      {"a mode that is none", "binarySources: files,c,rw\n",
       "2:16: binarySources \"files,c,rw\"" + not_taken +
           "\"rw\" is not read, write or readwrite"},
      {"clear with an argument", "binarySources: clear,x\n",
       "2:16: binarySources \"clear,x\"" + not_taken +
           "a clear source is written clear"},
      {"default with a path", "binarySources: default,/c\n",
       "2:16: binarySources \"default,/c\"" + not_taken +
           "\"/c\" is not read, write or readwrite"},
      {"http without its scheme", "binarySources: http,cache/{sha}\n",
       "2:16: binarySources \"http,cache/{sha}\"" + not_taken +
           "the URL of an http source begins with https://, not "
           "\"cache/{sha}\""},
      {"http with an unknown variable", "binarySources: http,https://c/{x}\n",
       "2:16: binarySources \"http,https://c/{x}\"" + not_taken +
           "its URL names the variable {x}, which vcpkg does not know: it "
           "replaces {name}, {version}, {sha} and {triplet}"},
      {"http without {sha}", "binarySources: http,https://c/{name}\n",
       "2:16: binarySources \"http,https://c/{name}\"" + not_taken +
           "its URL names variables but not {sha}, which tells one "
           "package's build from another"},
      {"http with a brace alone", "binarySources: http,https://c/{sha\n",
       "2:16: binarySources \"http,https://c/{sha\"" + not_taken +
           "its URL \"https://c/{sha\" has a brace that opens or closes no "
           "variable; write a brace alone as {{ or }}"},
      {"x-azblob without a token", "binarySources: x-azblob,https://a/c\n",
       "2:16: binarySources \"x-azblob,https://a/c\"" + not_taken +
           "an x-azblob source is written "
           "x-azblob,URL,SAS[,read|write|readwrite]"},
      {"x-azblob with the token's ?", "binarySources: x-azblob,https://a/c,?sv=1\n",
       "2:16: binarySources \"x-azblob,https://a/c,***\"" + not_taken +
           "the SAS token of an x-azblob source must be given without its "
           "\"?\", and not be empty"},
      {"x-gcs elsewhere", "binarySources: x-gcs,s3://b\n",
       "2:16: binarySources \"x-gcs,s3://b\"" + not_taken +
           "the URL of an x-gcs source begins with gs://, not \"s3://b\""},
      {"nugettimeout not a number", "binarySources: nugettimeout,0\n",
       "2:16: binarySources \"nugettimeout,0\"" + not_taken +
           "its time \"0\" is not a positive number of seconds"},
      {"x-aws-config", "binarySources: x-aws-config,sign\n",
       "2:16: binarySources \"x-aws-config,sign\"" + not_taken +
           "x-aws-config takes only no-sign-request, not \"sign\""},
      {"a backtick at the end", "binarySources: files,c`\n",
       "2:16: binarySources \"files,c`\"" + not_taken +
           "it ends with a ` that takes no character after it"},
      {"a file where the folder is", "binarySources: files,file,write\n",
       "2:16: binarySources \"files,file,write\" names the folder \"" +
           in("ci/file") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      {"a folder under a file", "binarySources: [clear, 'files,file/c/d']\n",
       "2:24: binarySources entry 2 \"files,file/c/d\" names the folder \"" +
           in("ci/file/c/d") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      // A refusal shows the source without its secret.
      {"a token in a refused source",
       "binarySources: x-azblob,https://a/c,sv=SECRET,readwrit\n",
       "2:16: binarySources \"x-azblob,https://a/c,***,readwrit\"" +
           not_taken + "\"readwrit\" is not read, write or readwrite"},
      {"a header in a refused source",
       "binarySources: 'http,https://c/{x},readwrite,Authorization: B T'\n",
       "2:16: binarySources \"http,https://c/{x},readwrite,***\"" +
           not_taken +
           "its URL names the variable {x}, which vcpkg does not know: it "
           "replaces {name}, {version}, {sha} and {triplet}"},
      {"a token beside a file in the way",
       "binarySources: 'x-azblob,https://a/c,SECRET,read;files,file/c'\n",
       "2:16: binarySources \"x-azblob,https://a/c,***,read;files,file/c\" "
       "names the folder \"" +
           in("ci/file/c") + "\", and \"" + in("ci/file") +
           "\" is a file, so vcpkg could store nothing there"},
      {"empty", "binarySources: ''\n",
       "2:16: binarySources is empty; name a source, such as files,PATH"},
      {"no value", "binarySources:\n",
       "2:1: binarySources has no value; name a source, such as files,PATH"},
      {"an empty list", "binarySources: []\n",
       "2:16: binarySources is an empty list; name at least one source"},
      {"a mapping", "binarySources: {files: c}\n",
       "2:16: binarySources must be a single value or a list, not a "
       "mapping"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal_of("packages: [a]\n" + c.yaml, options), c.error);
  }
  // The root has to last until here, because the cases about a file in the way depend on ci/file
  // being on the disk.
  std::filesystem::remove_all(root);
}

}  // namespace
