#include "export/versions_file.h"

#include <system_error>
#include <utility>
#include <vector>

#include "console.h"
#include "exit_status.h"
#include "export/export_command.h"
#include "export/launch.h"
#include "export/package_versions.h"
#include "file.h"

namespace fs = std::filesystem;

namespace {

// Far above what vcpkg prints of any real export (the files of every
// package included), yet a bound on what is held in memory.
const size_t kMostPackageInfoBytes = size_t{256} << 20;  // 256 MiB

fs::path path_of(const std::string& text) {
  return fs::u8path(text);
}

std::string text_of(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The folder vcpkg writes into, as it takes outputDir.
fs::path output_folder(const ExportSettings& settings) {
  return path_of(settings.output_dir.empty() ? "." : settings.output_dir);
}

// The archive vcpkg wrote: the one of the user's name, or the one of its
// own naming that is new or written anew since `before`. "" when that is
// not one, with `problem` set.
std::string written_archive(const ExportSettings& settings,
                            const ArchiveTimes& before,
                            std::string* problem) {
  if (!settings.archive_name.empty())
    return in_output_dir(settings.output_dir,
                         settings.archive_name +
                             archive_extension(settings.format));
  std::vector<std::string> written;
  for (const auto& [name, time] : vcpkg_named_archives(settings)) {
    auto found = before.find(name);
    if (found == before.end() || found->second != time)
      written.push_back(name);
  }
  if (written.size() == 1)
    return in_output_dir(settings.output_dir, written[0]);
  const std::string folder =
      settings.output_dir.empty() ? "the working directory"
                                  : "\"" + settings.output_dir + "\"";
  *problem = written.empty()
                 ? "no archive vcpkg-export-DATE-TIME" +
                       std::string(archive_extension(settings.format)) +
                       " is new in " + folder
                 : "cannot tell which archive vcpkg wrote: " +
                       std::to_string(written.size()) + " in " + folder +
                       " are new, " + written[0] + " and " + written[1] +
                       (written.size() > 2 ? " among them" : "");
  return "";
}

// The outcome of asking vcpkg about packages.
struct Asked {
  std::string problem;  // "" when `found` has them
  LaunchResult ended;   // how vcpkg ended
  bool not_announced = false;  // standard output failed, and said so
};

// Runs x-package-info for `packages` and adds what it lists to `found`.
// vcpkg exits with status 1 even when it lists every package, so its
// output is what counts; a run that did not start or was ended by a
// signal does not.
Asked ask_vcpkg(const std::vector<std::string>& packages, bool classic,
                PackageVersions* found) {
  Asked asked;
  Command command = package_info_command(packages, classic);
  PreparedLaunch prepared = prepare_launch(command);
  if (prepared.state &&
      !print_line("Reading package versions: " + display_command(command))) {
    asked.not_announced = true;
    return asked;
  }
  std::string output;
  bool too_large = false;
  asked.ended = launch_and_capture(std::move(prepared), kMostPackageInfoBytes,
                                   &output, &too_large);
  const std::string what = command.program + " x-package-info";
  if (!asked.ended.error.empty())
    asked.problem = asked.ended.error;
  else if (asked.ended.stop_signal != 0 &&
           asked.ended.stop_signal != asked.ended.signal)
    asked.problem = "stopped by " + stop_text(asked.ended) + " while " +
                    what + " ran";
  else if (asked.ended.signal != 0)
    asked.problem = what + " was ended by " + ending_text(asked.ended);
  else if (too_large)
    asked.problem = what + " printed more than " +
                    std::to_string(kMostPackageInfoBytes >> 20) + " MiB";
  if (!asked.problem.empty())
    return asked;
  std::string problem = read_package_info(output, found);
  std::string missing =
      problem.empty() ? first_missing(packages, *found) : "";
  if (!missing.empty())
    problem = "does not list " + missing;
  if (!problem.empty())
    asked.problem = what + " ended with " + ending_text(asked.ended) +
                    ", and its output " + problem;
  return asked;
}

// The one line of a versions file not written.
int failed(const ExportSettings& settings, const std::string& why,
           const LaunchResult& ended = {}) {
  report("cannot write the versions file " + settings.versions_file + ": " +
         why);
  // Ended as vcpkg was ended, or as this process was asked to stop.
  return ended.signal != 0 || ended.stop_signal != 0 ? end_as(ended)
                                                     : kExitFailure;
}

}  // namespace

ArchiveTimes vcpkg_named_archives(const ExportSettings& settings) {
  ArchiveTimes archives;
  if (!settings.archive_name.empty())
    return archives;
  std::error_code error;
  for (fs::directory_iterator entries(output_folder(settings), error), end;
       !error && entries != end; entries.increment(error)) {
    const std::string name = text_of(entries->path().filename());
    std::error_code ignored;
    const bool folder = entries->is_directory(ignored);
    if (is_vcpkg_archive_name(name, settings.format) &&
        folder == (settings.format == ExportFormat::kRaw))
      archives[name] = entries->last_write_time(ignored);
  }
  return archives;
}

int write_versions_file(const ExportSettings& settings, bool classic,
                        const ArchiveTimes& before) {
  std::string problem;
  const std::string archive = written_archive(settings, before, &problem);
  if (!problem.empty())
    return failed(settings, problem);

  PackageVersions found;
  for (std::vector<std::string> asking = settings.packages; !asking.empty();
       asking = missing_dependencies(found)) {
    Asked asked = ask_vcpkg(asking, classic, &found);
    // A command nobody was told about is not run.
    if (asked.not_announced)
      return kExitFailure;
    if (!asked.problem.empty())
      return failed(settings, asked.problem, asked.ended);
  }

  // Missing folders are made, as vcpkg makes outputDir.
  const fs::path path = path_of(settings.versions_file);
  std::error_code error;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), error);
  if (error)
    return failed(settings, "cannot make the folder " +
                                text_of(path.parent_path()) + ": " +
                                error.message());
  // Through a link the file may be the archive itself, which the text
  // of the two paths does not show.
  std::error_code same_error;
  if (fs::equivalent(path, path_of(archive), same_error))
    return failed(settings, "it is the archive vcpkg wrote, " + archive);
  const std::string failure =
      replace_file(settings.versions_file, versions_file_text(found, archive));
  if (!failure.empty())
    return failed(settings, failure);
  return print_line("Versions of " + std::to_string(found.size()) +
                    (found.size() == 1 ? " package" : " packages") +
                    " written to " + settings.versions_file)
             ? kExitSuccess
             : kExitFailure;
}
