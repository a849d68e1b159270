/*
 * Runs the platform layer against real files: path lookup, atomic writes, the preference store,
 * JSON helpers and the device stubs. The fixture points the data root at a scoped folder, and the
 * failure tests swap single system calls for functions that report an error, then check what is
 * left on disk. The fake fsync functions are steered by flags and a counter at namespace level, so
 * a test sets them around the call it checks and puts them back to zero for the next. Preference
 * tests reset the store or change the root to have the file opened again, so that they read what
 * was stored and not what the process remembers.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/device.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/platform/storage_error.h"

namespace engine::platform {
namespace {
namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
 protected:
  // The mask keeps the permission bits and drops the file type: a regular file's 0100600 comes
  // back as 0600. When stat fails, the expectation records it and the zeroed struct gives mode 0.
  static unsigned Mode(const fs::path& p) {
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  }
  // Declared before root, whose initialiser reads it; members are built in declaration order.
  ScopedDataRoot scoped;
  fs::path root = scoped.path();
};

TEST_F(PlatformTest, FoldersUnderTheConfiguredRoot) {
  EXPECT_EQ(Paths::DataRoot(), root);
  fs::path data = Paths::PersistentDataPath();
  fs::path cache = Paths::TemporaryCachePath();
  EXPECT_EQ(data.parent_path(), root);
  EXPECT_EQ(cache.parent_path(), root);
  // The cache may be dropped at any time, so it must not share a folder with data kept across
  // runs.
  EXPECT_NE(data, cache);
  // Asking for the paths must have created both folders, as nothing else in this test does.
  EXPECT_TRUE(DirectoryExists(data));
  EXPECT_TRUE(DirectoryExists(cache));
}

TEST_F(PlatformTest, RootFromEnvironmentWhenNotSet) {
  // The empty path drops the root the fixture set, which would otherwise win over the environment.
  Paths::SetDataRoot({});
  const char* old = std::getenv("KAVRO_DATA_ROOT");
  // Copied because the setenv and unsetenv calls below may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  ::setenv("KAVRO_DATA_ROOT", (root / "env").c_str(), 1);
  EXPECT_EQ(Paths::DataRoot(), root / "env");
  ::unsetenv("KAVRO_DATA_ROOT");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable is treated like an unset one. With neither set, the default under the home
  // folder is not checked here.
  if (xdg && *xdg) {
    EXPECT_EQ(Paths::DataRoot(), fs::path(xdg) / "kavro");
  }
  // When the variable was unset at the start, the unsetenv above has already restored that state.
  if (old) ::setenv("KAVRO_DATA_ROOT", saved.c_str(), 1);
}

TEST_F(PlatformTest, FileHelpers) {
  // Neither sub nor dir exists yet, so the first write also has to create the parents.
  fs::path file = root / "sub" / "dir" / "a.txt";
  EXPECT_FALSE(ReadText(file).has_value());
  WriteText(file, "one");
  EXPECT_EQ(Mode(file), 0600u);
  // The explicit length keeps the embedded NUL: 3 + 1 + 5 = 9 bytes. Built from the bare literal,
  // the string would end after "two".
  WriteText(file, std::string("two\0three", 9));
  EXPECT_EQ(*ReadText(file), std::string("two\0three", 9));
  // No temporary files left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

  // A NUL, a byte that is never valid in UTF-8 and a newline: values that text handling could cut
  // or alter.
  const std::vector<uint8_t> bytes{0, 255, 10};
  WriteBytes(root / "b.bin", bytes);
  EXPECT_EQ(*ReadBytes(root / "b.bin"), bytes);

  fs::path moved = root / "moved.txt";
  MoveFile(file, moved);
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(FileExists(moved));
  EXPECT_THROW(MoveFile(file, root / "x"), std::system_error);           // source missing
  EXPECT_THROW(MoveFile(root / "b.bin", moved), std::system_error);      // target exists
  MoveFile(root / "b.bin", moved, /*overwrite=*/true);
  EXPECT_EQ(*ReadBytes(moved), bytes);

  EXPECT_TRUE(DeleteFile(moved));
  // A missing file is an ordinary answer, not an error, so the second call returns false instead
  // of throwing.
  EXPECT_FALSE(DeleteFile(moved));
  // The folder still holds the empty dir from which a.txt was moved, so the deletion has to
  // recurse.
  EXPECT_TRUE(DeleteDirectory(root / "sub"));
  EXPECT_FALSE(DirectoryExists(root / "sub"));
}

TEST_F(PlatformTest, PreferencesByKindWithDefaults) {
  EXPECT_FALSE(PreferenceStore::HasKey("API_ENV"));
  EXPECT_EQ(PreferenceStore::GetString("API_ENV", "PROD"), "PROD");
  PreferenceStore::SetString("API_ENV", "DEV");
  PreferenceStore::SetInt("Volume", -3);
  PreferenceStore::SetFloat("Speed", 0.25f);
  EXPECT_EQ(PreferenceStore::GetString("API_ENV"), "DEV");
  EXPECT_EQ(PreferenceStore::GetInt("Volume"), -3);
  EXPECT_EQ(PreferenceStore::GetFloat("Speed"), 0.25f);
  // Another kind reads as the default.
  EXPECT_EQ(PreferenceStore::GetInt("API_ENV", 9), 9);
  EXPECT_EQ(PreferenceStore::GetString("Volume", "d"), "d");
  // Keys are bound, never part of the SQL.
  const std::string odd = "x'); DROP TABLE prefs; --";
  // The length of 3 keeps the NUL inside the value, which checks that values are stored by length
  // and not up to a terminator.
  const std::string withNul("v\0w", 3);
  PreferenceStore::SetString(odd, withNul);
  EXPECT_EQ(PreferenceStore::GetString(odd), withNul);
  PreferenceStore::SetString("empty", "");
  // An empty string is a stored value and must stay distinct from a key that was never set.
  EXPECT_TRUE(PreferenceStore::HasKey("empty"));

  PreferenceStore::DeleteKey("Volume");
  EXPECT_FALSE(PreferenceStore::HasKey("Volume"));
  EXPECT_TRUE(PreferenceStore::HasKey("API_ENV"));
  PreferenceStore::DeleteAll();
  EXPECT_FALSE(PreferenceStore::HasKey("API_ENV"));
}

TEST_F(PlatformTest, PreferenceWriteSurvivesACrash) {
  PreferenceStore::SetString("kept", "before");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PreferenceStore::SetString("kept", "after");
    PreferenceStore::SetInt("CacheClear", 1);
    ::_exit(0);  // no close, no destructors
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // Drops the parent's connection, so the values below come from a newly opened file and not from
  // state held since before the fork.
  PreferenceStore::Reset();
  EXPECT_EQ(PreferenceStore::GetString("kept"), "after");
  EXPECT_EQ(PreferenceStore::GetInt("CacheClear"), 1);
  PreferenceStore::Save();
  const fs::path file = PreferenceStore::Database()->file();
  EXPECT_EQ(PreferenceStore::Database()->JournalMode(), "wal");
  EXPECT_EQ(file.parent_path(), root);
  EXPECT_EQ(Mode(file), 0600u);
}

TEST_F(PlatformTest, PreferencesFollowTheRoot) {
  PreferenceStore::SetInt("k", 1);
  // This folder does not exist yet; opening the preference file under it creates it.
  fs::path other = root / "other";
  Paths::SetDataRoot(other);
  EXPECT_FALSE(PreferenceStore::HasKey("k"));
  // Setting the first root again still bumps the generation, so the store reopens that root's file
  // and finds the value written before the switch.
  Paths::SetDataRoot(root);
  EXPECT_EQ(PreferenceStore::GetInt("k"), 1);
}

TEST_F(PlatformTest, AHeldPreferenceFileOutlivesAReset) {
  std::shared_ptr<PreferenceDatabase> held = PreferenceStore::Database();
  // Gives up only the store's reference; the shared pointer in held keeps its connection open. The
  // next read goes through a second connection to the same file.
  PreferenceStore::Reset();
  held->SetInt("k", 2);
  EXPECT_EQ(PreferenceStore::GetInt("k"), 2);
  // The held object is still alive, so its address cannot have been reused and a different pointer
  // proves a new instance.
  EXPECT_NE(PreferenceStore::Database(), held);
}

// The listing itself holds a descriptor open, so each result includes it. That cancels out, as
// results are compared only with one another.
size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// fsync answers EIO for files, folders or both.
int failing_files = 0;
int failing_folders = 0;
// Asks fstat what the descriptor is and lets the matching flag decide, so file and folder flushes
// can fail separately. On success it returns 0 without flushing anything.
int FailingFsync(int fd) {
  struct stat st{};
  ::fstat(fd, &st);
  if (S_ISDIR(st.st_mode) ? failing_folders : failing_files) {
    errno = EIO;
    return -1;
  }
  return 0;
}

TEST_F(PlatformTest, AFailedFlushFailsTheWriteAndLeavesNothingOpen) {
  const fs::path file = root / "save" / "resume.bin";
  WriteText(file, "old");
  // Installed after the first write, so the old content is put in place with the fake fsync not
  // yet in use.
  ScopedSyscalls seam({.fsync = &FailingFsync});
  const size_t open = OpenDescriptors();

  // The file's flush: the old content stays, the temporary file goes, nothing is left open.
  failing_files = 1;
  EXPECT_THROW(WriteText(file, "new"), std::system_error);
  EXPECT_EQ(*ReadText(file), "old");
  // One entry means only resume.bin is left; a forgotten temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(OpenDescriptors(), open);

  // The folder's flush after the rename: the new content is in place but not yet durable, and
  // the call says so apart from a write that wrote nothing.
  failing_files = 0;
  failing_folders = 1;
  // Expects the derived type, because a plain StorageError would tell the caller that the old
  // content is still there.
  EXPECT_THROW(WriteText(file, "new"), NotDurableError);
  EXPECT_EQ(*ReadText(file), "new");
  EXPECT_THROW(Paths::EnsureDirectory(root / "fresh"), std::system_error);
  EXPECT_EQ(OpenDescriptors(), open);
  failing_folders = 0;
  // The same path must be writable again once flushes succeed: the earlier failures may not leave
  // it blocked.
  WriteText(file, "newer");
  EXPECT_EQ(*ReadText(file), "newer");
}

// Fails every open, with an error that depends on the flags: no space for a call that may create a
// file, no permission for the others.
int NoSpaceOpen(const char*, int flags, mode_t) {
  errno = (flags & O_CREAT) ? ENOSPC : EACCES;
  return -1;
}
int FailingRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

// Reports no error and no progress. A write loop that checks only for negative results would retry
// forever or take a short file for a complete one.
ssize_t WriteNothing(int, const void*, size_t) { return 0; }

TEST_F(PlatformTest, AFailedOpenWriteOrRenameFailsTheWriteAndKeepsTheOldContent) {
  const fs::path file = root / "save" / "resume.bin";
  WriteText(file, "old");
  const size_t open = OpenDescriptors();
  // Each row replaces one call, so a failure can be traced to that step; the name goes into the
  // messages to tell the rows apart.
  const struct {
    const char* name;
    FileSyscalls calls;
  } faults[] = {
      {"open", {.open = &NoSpaceOpen}},
      {"write", {.write = &testing::NoSpaceWrite}},
      {"a write that takes nothing", {.write = &WriteNothing}},
      {"short writes down to nothing", {.write = &testing::ShortWrite}},
      {"rename", {.rename = &FailingRename}},
  };
  for (const auto& fault : faults) {
    ScopedSyscalls seam(fault.calls);
    try {
      WriteText(file, "new content");
      // Reached only when nothing was thrown. It records a failure without ending the test, so the
      // remaining rows still run.
      ADD_FAILURE() << fault.name << ": the write returned";
    } catch (const std::system_error& e) {
      // The message has to carry the full path, which EXPECT_THROW could not check; hence the try
      // block.
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << fault.name << ": " << e.what();
    }
    EXPECT_EQ(*ReadText(file), "old") << fault.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1) << fault.name;
    EXPECT_EQ(OpenDescriptors(), open) << fault.name;
  }
  WriteText(file, "new");
  EXPECT_EQ(*ReadText(file), "new");
}

TEST_F(PlatformTest, APreferenceWriteOnAFullDiskThrowsAndTheStoreGoesOnAfterwards) {
  for (auto kind : {testing::ScopedFullDisk::Kind::NoSpace, testing::ScopedFullDisk::Kind::Short}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Each pass starts from a known row; otherwise the second would find the "new" left by the
    // first.
    PreferenceStore::DeleteAll();
    PreferenceStore::SetString("k", "old");
    {
      testing::ScopedFullDisk full(kind);
      EXPECT_THROW(PreferenceStore::SetString("k", "new"), std::runtime_error);
      EXPECT_THROW(PreferenceStore::SetInt("n", 1), std::runtime_error);
    }
    EXPECT_EQ(PreferenceStore::GetString("k"), "old");
    // The key did not exist before the failed insert, so a partial write would show as a key that
    // is present.
    EXPECT_FALSE(PreferenceStore::HasKey("n"));
    PreferenceStore::SetString("k", "new");
    // Reopens the file, so the last check reads the stored value through a new connection.
    PreferenceStore::Reset();
    EXPECT_EQ(PreferenceStore::GetString("k"), "new");
  }
}

// Every way the disk refuses a file or preference write names the file and the system's cause.
TEST_F(PlatformTest, AWriteTheDiskRefusesThrowsAStorageErrorNamingTheFile) {
  const fs::path file = root / "save" / "resume.bin";
  const fs::path prefs = root / "prefs.sqlite3";
  // Opens the database and stores a row before any fault is active, so the faults hit a write and
  // not the creation of the file.
  PreferenceStore::SetString("k", "old");
  for (const auto& fault : testing::StorageFaults()) {
    SCOPED_TRACE(fault.name);
    ScopedSyscalls seam(fault.calls);
    try {
      WriteText(file, "new");
      ADD_FAILURE() << "the file write returned";
    } catch (const StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos) << e.what();
      // A code of zero means success, so it would hide the cause from a caller that looks only at
      // the code.
      EXPECT_NE(e.code().value(), 0);
    }
    // Some faults do not make a preference write fail; for them only the file write is checked.
    if (!fault.failsPreferences) continue;
    try {
      PreferenceStore::SetString("k", "new");
      ADD_FAILURE() << "the preference write returned";
    } catch (const StorageError& e) {
      EXPECT_EQ(e.file(), prefs);
      EXPECT_NE(std::string(e.what()).find(prefs.string()), std::string::npos) << e.what();
      // A fault that leaves fsync real is expected to surface as a full disk, one that replaces it
      // as an I/O error.
      EXPECT_EQ(e.code().value(), fault.calls.fsync == &RealFsync ? ENOSPC : EIO) << e.what();
    }
  }
  EXPECT_EQ(PreferenceStore::GetString("k"), "old");
}

// A value the file refuses holds for this process only when its writer asks so, until the key is
// written or deleted again or the store is reset; the failure is thrown either way.
TEST_F(PlatformTest, ARefusedValueIsKeptForTheRunOnlyWhenAsked) {
  PreferenceStore::SetInt("n", 1);
  {
    testing::ScopedFullDisk full;
    EXPECT_THROW(PreferenceStore::SetInt("n", 2, PreferenceStore::IfNotStored::KeepForThisRun), StorageError);
    EXPECT_THROW(PreferenceStore::SetString("s", "kept", PreferenceStore::IfNotStored::KeepForThisRun), StorageError);
    // Does not ask for keeping, so the key must be absent afterwards.
    EXPECT_THROW(PreferenceStore::SetFloat("f", 0.5f), StorageError);
  }
  EXPECT_EQ(PreferenceStore::GetInt("n"), 2);
  EXPECT_EQ(PreferenceStore::GetString("s"), "kept");
  EXPECT_TRUE(PreferenceStore::HasKey("s"));
  EXPECT_EQ(PreferenceStore::GetInt("s", 7), 7) << "read as another kind: the default";
  EXPECT_FALSE(PreferenceStore::HasKey("f"));
  // Goes to the database object directly, past the kept values, which is why it sees 1 while the
  // store answers 2.
  EXPECT_EQ(PreferenceStore::Database()->GetInt("n"), 1) << "the file holds the old value";

  // The value was only ever kept in memory. The deletion drops it there and finds no row in the
  // file, which is not an error.
  PreferenceStore::DeleteKey("s");
  EXPECT_FALSE(PreferenceStore::HasKey("s"));
  {
    testing::ScopedFullDisk full;
    // The attempt drops the kept 2 before it fails, which uncovers the 1 in the file.
    EXPECT_THROW(PreferenceStore::SetInt("n", 3), StorageError);
  }
  EXPECT_EQ(PreferenceStore::GetInt("n"), 1) << "written again without keeping: the file's value";
  {
    testing::ScopedFullDisk full;
    EXPECT_THROW(PreferenceStore::SetInt("n", 4, PreferenceStore::IfNotStored::KeepForThisRun), StorageError);
  }
  // The stored write replaces the kept 4. After the reset nothing is kept, so the 5 can only come
  // from the file.
  PreferenceStore::SetInt("n", 5);
  PreferenceStore::Reset();
  EXPECT_EQ(PreferenceStore::GetInt("n"), 5);
  {
    testing::ScopedFullDisk full;
    EXPECT_THROW(PreferenceStore::SetInt("gone", 6, PreferenceStore::IfNotStored::KeepForThisRun), StorageError);
  }
  // The file never took this value, so dropping the kept ones loses it for good.
  PreferenceStore::Reset();
  EXPECT_FALSE(PreferenceStore::HasKey("gone"));
}

TEST_F(PlatformTest, APreferenceWriteWhoseFlushFailsIsRefusedAndTheOldValueStays) {
  PreferenceStore::SetString("k", "old");
  {
    ScopedSyscalls seam({.fsync = &FailingFsync});
    failing_files = 1;
    EXPECT_THROW(PreferenceStore::SetString("k", "new"), std::runtime_error);
    // Read while flushes still fail: the connection that tried the write must not show the refused
    // value either.
    EXPECT_EQ(PreferenceStore::GetString("k"), "old");
    failing_files = 0;
  }
  EXPECT_EQ(PreferenceStore::GetString("k"), "old");
  // Opening the file again makes SQLite read its log afresh, so a refused write that had left a
  // usable commit there would show up.
  PreferenceStore::Reset();
  EXPECT_EQ(PreferenceStore::GetString("k"), "old");
  PreferenceStore::SetString("k", "new");
  PreferenceStore::Reset();
  EXPECT_EQ(PreferenceStore::GetString("k"), "new");
}

int folder_flushes = 0;
// Counts folder flushes before passing the call on, so attempts that fail are counted too; file
// flushes are not.
int CountingFsync(int fd) {
  struct stat st{};
  ::fstat(fd, &st);
  if (S_ISDIR(st.st_mode)) ++folder_flushes;
  return FailingFsync(fd);
}

TEST_F(PlatformTest, ANewFolderIsFlushedIntoItsParentUntilAFlushSucceeds) {
  ScopedSyscalls seam({.fsync = &CountingFsync});
  // Gets the root's own first-use flush out of the way, so it does not appear in the counts below.
  Paths::EnsureDirectory(root);
  const fs::path fresh = root / "fresh";
  failing_folders = 1;
  EXPECT_THROW(Paths::EnsureDirectory(fresh), std::system_error);
  ASSERT_TRUE(DirectoryExists(fresh));
  // The folder exists now, yet its entry may not be on disk: a write there fails until it is.
  EXPECT_THROW(WriteText(fresh / "a", "x"), std::system_error);
  // The write has to stop before it creates anything in a folder whose own entry may be lost.
  EXPECT_FALSE(FileExists(fresh / "a"));
  failing_folders = 0;
  folder_flushes = 0;
  // The folder already exists, so this flush can only come from remembering that the earlier one
  // failed.
  Paths::EnsureDirectory(fresh);
  EXPECT_EQ(folder_flushes, 1);
  // Already flushed, so this call adds nothing; the count goes 1 + 0 here, then + 1 for the write
  // below.
  Paths::EnsureDirectory(fresh);
  WriteText(fresh / "a", "x");
  EXPECT_EQ(folder_flushes, 2);  // the write's own flush after its rename, no more of the parent

  // A folder made before this process (or by one killed before its flush) is flushed at its
  // first use.
  fs::create_directory(root / "old");
  folder_flushes = 0;
  Paths::EnsureDirectory(root / "old");
  EXPECT_EQ(folder_flushes, 1);
}

TEST_F(PlatformTest, AWriteCleansTemporaryFilesThatInterruptedWritesLeft) {
  const fs::path dir = root / "save";
  const fs::path file = dir / "resume.bin";
  WriteText(file, "old");
  // A process that has ended.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Collects the child, so its process id is really gone; until then it would remain as a zombie
  // and still count as existing.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string self = std::to_string(::getpid());
  // The parent process outlives this test, which makes its id a dependable example of a running
  // writer.
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> stale = {"resume.bin.tmp" + dead + "-0-12", "resume.bin.tmp" + self + "-7-3"};
  const std::vector<std::string> kept = {
      "resume.bin.tmp" + alive + "-0-1",  // a writer that may still run
      "other.bin.tmp" + dead + "-0-1",    // another target's
      "resume.bin.tmpx-0-1",              // not a temporary name
      "resume.bin.bak",
  };
  // Each name is a write target of its own here, so these writes leave one another's files alone.
  // Only the write to resume.bin below should remove the stale ones.
  for (const auto& name : stale) WriteText(dir / name, "partial");
  for (const auto& name : kept) WriteText(dir / name, "partial");
  WriteText(file, "new");
  for (const auto& name : stale) EXPECT_FALSE(FileExists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(FileExists(dir / name)) << name;
  EXPECT_EQ(*ReadText(file), "new");
}

TEST_F(PlatformTest, JsonHelpers) {
  // Malformed text gives an empty result instead of an exception.
  EXPECT_FALSE(ParseJson("{bad").has_value());
  auto j = ParseJson(R"({"a": 1, "b": "x"})");
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ(JsonGet<int>(*j, "a", 0), 1);
  EXPECT_EQ(JsonGet<int>(*j, "b", 5), 5);  // wrong type
  EXPECT_EQ(JsonGet<std::string>(*j, "c", "d"), "d");
  // Looking up a key in something that is not an object also falls back to the default.
  EXPECT_EQ(JsonGet<int>(Json::array(), "a", 2), 2);
  WriteJsonFile(root / "r.json", *j);
  // Compares parsed values, so the layout of the text on disk does not matter.
  EXPECT_EQ(*ReadJsonFile(root / "r.json"), *j);
  EXPECT_FALSE(ReadJsonFile(root / "none.json").has_value());
}

TEST(DeviceStubs, RecordAndReset) {
  // The recorded addresses are shared by the whole process, so the list is emptied before the
  // first check.
  ClearOpenedUrls();
  OpenUrl("https://example.com/a");
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com/a"});
  ClearOpenedUrls();
  EXPECT_TRUE(OpenedUrls().empty());
  Clipboard::SetText("12345");
  EXPECT_EQ(Clipboard::Text(), "12345");
  Clipboard::Reset();
  EXPECT_EQ(Clipboard::Text(), "");
  DeviceInfo::SetVersionCode(42);
  EXPECT_EQ(DeviceInfo::VersionCode(), 42);
  EXPECT_FALSE(DeviceInfo::BuildNumber().has_value());
  // Reads the default before any culture is set here, so it relies on no earlier test having left
  // one behind.
  EXPECT_EQ(DeviceInfo::Culture(), "ja-JP");
  DeviceInfo::SetCulture("en-US");
  EXPECT_EQ(DeviceInfo::Culture(), "en-US");
  DeviceInfo::Reset();
  EXPECT_EQ(DeviceInfo::VersionCode(), 1);
  EXPECT_EQ(DeviceInfo::Culture(), "ja-JP");
}

}  // namespace
}  // namespace engine::platform
