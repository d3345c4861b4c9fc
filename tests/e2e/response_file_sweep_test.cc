// The folder of this user's own that tolvex keeps its response files in:
// the next run sweeps what a killed one left there and nothing else, and
// the folder is this user's alone.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tolvex_fixture.h"

namespace {

#ifndef _WIN32
class ResponseFileSweep : public LongPackageList {
 protected:
  // Whether a file of this user's in the temporary directory is locked
  // by a process other than this one.
  static bool locked_elsewhere(const fs::path& file) {
    int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool locked = fd >= 0 && fcntl(fd, F_GETLK, &lock) == 0 &&
                  lock.l_type != F_UNLCK;
    if (fd >= 0)
      close(fd);
    return locked;
  }
};

// A tolvex killed outright while vcpkg reads a response file by name
// cannot remove it; the next run that writes one removes every such file
// that no running tolvex holds locked, and keeps what is not tolvex's to
// remove: a file held by another run, a file locked by another program,
// files of other names, and what is no regular file of this user's.
TEST_F(ResponseFileSweep, TheNextRunRemovesTheResponseFilesOfAKilledOne) {
  SKIP_UNLESS_DEV_FD_CAN_BE_HIDDEN();
  ExportCase config = long_export();
  config.config += "install: true\n";
  ProgramRun killed = export_run(config);
  killed.hide_dev_fd = true;
  killed.output = Output::kDiscarded;
  killed.environment.push_back("STAND_IN_WAIT_INSTALL=" +
                               (root_ / "wait").string());
  StartedProgram first = start_program(killed);
  long install = wait_for_pid((root_ / "wait").string() + ".pid");
  ASSERT_NE(install, 0) << finish_program(&first).err;
  kill_program(first);
  // The install, left running, would hold the pipe of standard error.
  kill(static_cast<pid_t>(install), SIGKILL);
  EXPECT_EQ(finish_program(&first).signal, SIGKILL);
  ASSERT_EQ(std::distance(fs::directory_iterator(temp_),
                          fs::directory_iterator()),
            2)
      << "the install's and the export's response files";
  Strings stale;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp_))
    stale.push_back(entry.path().filename().string());

  // What must be kept. A file of the name, locked here as a running
  // tolvex locks its own, and the same name for what is no file.
  const std::string pid = std::to_string(getpid());
  int held = open((temp_ / ("tolvex-" + pid + "-Locked")).c_str(),
                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
  Strings kept = {"tolvex-" + pid + "-Locked", "tolvex-notes.txt",
                  "tolvex-12-abc", "tolvex-" + pid + "-Folder",
                  "tolvex-" + pid + "-Linked"};
  write_file(temp_ / "tolvex-notes.txt", "mine\n");
  write_file(temp_ / "tolvex-12-abc", "not the pattern\n");
  fs::create_directory(temp_ / ("tolvex-" + pid + "-Folder"));
  fs::create_symlink(temp_ / stale[0], temp_ / ("tolvex-" + pid + "-Linked"));
  if (geteuid() == 0) {
    const std::string other = "tolvex-" + pid + "-Others";
    write_file(temp_ / other, "another user's\n");
    ASSERT_EQ(chown((temp_ / other).c_str(), 65534, 65534), 0);
    kept.push_back(other);
  }

  // A second run, waiting in vcpkg with its own file by name: by then the
  // killed run's files are gone, and nothing else.
  fs::remove(runs_);
  fs::remove(root_ / "wait.pid");
  ProgramRun run = export_run(long_export());
  run.hide_dev_fd = true;
  run.output = Output::kDiscarded;
  run.environment.push_back("STAND_IN_WAIT=" + (root_ / "wait").string());
  StartedProgram second = start_program(run);
  long vcpkg = wait_for_pid((root_ / "wait").string() + ".pid");
  ASSERT_NE(vcpkg, 0) << finish_program(&second).err;
  Strings present;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp_))
    present.push_back(entry.path().filename().string());
  std::sort(present.begin(), present.end());
  Strings expected = kept;
  std::string own;
  for (const std::string& name : present) {
    if (std::find(kept.begin(), kept.end(), name) == kept.end())
      own = name;
  }
  expected.push_back(own);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(present, expected);
  for (const std::string& name : stale)
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp_ / name))) << name;
  EXPECT_EQ(own.rfind("tolvex-" + std::to_string(second.id) + "-", 0), 0u)
      << own;
  EXPECT_TRUE(locked_elsewhere(temp_ / own)) << "its own file is not locked";

  // A third run meanwhile keeps the second's file, which is in use.
  ProgramResult third = export_and_record(long_export());
  EXPECT_EQ(third.exit_status, 0) << third.err;
  EXPECT_TRUE(fs::exists(temp_ / own));

  kill(static_cast<pid_t>(second.id), SIGTERM);
  ProgramResult result = finish_program(&second);
  EXPECT_EQ(result.signal, SIGTERM);
  EXPECT_FALSE(fs::exists(temp_ / own));
  close(held);
}

// The sweep looks only in tolvex's own folder: in the temporary directory
// itself a file of the user's named as a response file is (digits, a
// dash, six letters), a FIFO of that name and any other "tolvex-" file
// are kept, while a leftover in its own folder goes.
TEST_F(ResponseFileSweep, TheSweepKeepsEverythingOutsideTolvexsOwnFolder) {
  const Strings users = {"tolvex-2025-config", "tolvex-mine-backup"};
  for (const std::string& name : users)
    write_file(tmpdir_ / name, "the user's " + name + "\n");
  ASSERT_EQ(mkfifo((tmpdir_ / "tolvex-77-abcdef").c_str(), 0600), 0);
  write_file(temp_ / "tolvex-1-abcdef", "a killed run's\n");

  ProgramResult result = export_and_record(long_export());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  for (const std::string& name : users)
    EXPECT_EQ(read_file(tmpdir_ / name), "the user's " + name + "\n");
  EXPECT_EQ(fs::status(tmpdir_ / "tolvex-77-abcdef").type(),
            fs::file_type::fifo);
  EXPECT_TRUE(fs::is_empty(temp_)) << "the leftover was not swept";
}

// Made by tolvex, its folder is only this user's whatever the umask (here
// one that takes the owner's write and search bits).
TEST_F(ResponseFileSweep, TolvexsOwnFolderIsMadeWithMode0700) {
  fs::remove(temp_);
  const mode_t was = umask(0377);
  ProgramResult result = export_and_record(long_export());
  umask(was);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  struct stat status;
  ASSERT_EQ(lstat(temp_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_TRUE(fs::is_empty(temp_));
}

// The temporary directory is shared: whatever else stands at the folder's
// name, made by another user or opened to others, is refused before
// anything is announced, and left as it is.
TEST_F(ResponseFileSweep, ARunRefusesAFolderNotOnlyThisUsersOwn) {
  const std::string refusal =
      ", not a folder of this user's own that only this user can open "
      "(mode 0700); remove it, or set TMPDIR to another directory\n";
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
  struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link", [&] { fs::create_directory_symlink(elsewhere, temp_); }},
      {"no folder", [&] { write_file(temp_, "mine\n"); }},
      {"open to other users (mode 0755)",
       [&] {
         fs::create_directory(temp_);
         fs::permissions(temp_, fs::perms(0755), fs::perm_options::replace);
       }},
      {"open to other users (mode 1703)",
       [&] {
         fs::create_directory(temp_);
         fs::permissions(temp_, fs::perms(01703), fs::perm_options::replace);
       }},
      {"another user's",
       [&] {
         fs::create_directory(temp_);
         fs::permissions(temp_, fs::perms::owner_all,
                         fs::perm_options::replace);
         if (chown(temp_.c_str(), 65534, 65534) != 0)
           fs::remove(temp_);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(temp_);
    c.make();
    if (!fs::exists(fs::symlink_status(temp_)))
      continue;  // another user's needs root
    fs::remove(record_);
    ProgramResult result = export_and_record(long_export());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tolvex: cannot write a response file: " +
                              temp_.string() + " is " + c.what + refusal);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(vcpkg_arguments());
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
  std::error_code ignored;
  fs::remove_all(temp_, ignored);
}

#endif  // !_WIN32

}  // namespace
