/*
 * Holds one process-wide table of file system calls and leads SQLite's file work through it, so
 * that replacing the table changes both. Opens and writes are routed by swapping entries in
 * SQLite's default file system; syncs need a second file system, registered here, whose files wrap
 * the default one's. RouteDatabaseSyscalls sets up both, and databases must then be opened with
 * the name it returns for syncs to route. ScopedSyscalls swaps the table and puts the former one
 * back.
 */
#include "engine/platform/file_syscalls.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace engine::platform {
namespace {

// Starts out with the real calls, through the member defaults of FileSyscalls.
FileSyscalls& Current() {
  static FileSyscalls calls;
  return calls;
}

// The descriptor the database library opened last on this thread, for the file being opened.
thread_local int t_lastDatabaseFd = -1;

// The database library's own signatures.
int DatabaseOpen(const char* path, int flags, int mode) {
  // The table is looked up on each call, so a replacement also reaches databases that are already
  // open. SQLite passes the mode as int, hence the cast.
  const int fd = Syscalls().open(path, flags, static_cast<mode_t>(mode));
  t_lastDatabaseFd = fd;
  return fd;
}
ssize_t DatabaseWrite(int fd, const void* data, size_t size) { return Syscalls().write(fd, data, size); }
ssize_t DatabasePwrite(int fd, const void* data, size_t size, off_t offset) {
  return Syscalls().pwrite(fd, data, size, offset);
}

// The library syncs its files without a replaceable call, so its files are wrapped: a shim file
// system in front of the default one that forwards every call and puts the seam's fsync before
// each sync.
constexpr const char* kSeamVfsName = "kavro-file-seam";
// Set once by RouteDatabaseSyscalls before the shim is registered; the forwarding functions below
// all read it and would crash on null.
sqlite3_vfs* g_innerVfs = nullptr;

// SQLite sees this as a plain sqlite3_file, so base must stay the first member. The default file
// system's own file object lies in the same allocation, directly behind it.
struct SeamFile {
  sqlite3_file base;
  int fd;
};

// Adding 1 steps over one whole SeamFile to the inner file. This relies on szOsFile reserving room
// for both.
sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<SeamFile*>(f) + 1); }
const sqlite3_io_methods& InnerMethods(sqlite3_file* f) { return *Inner(f)->pMethods; }

int SeamSync(sqlite3_file* f, int flags) {
  // The real call is the library's own, which also flushes the folder of a new journal; a
  // replaced one answers first.
  const int fd = reinterpret_cast<SeamFile*>(f)->fd;
  // A replaced fsync that fails ends the sync with an I/O error; one that succeeds is followed by
  // the library's own sync. The real one is skipped here because the inner xSync already does that
  // work. An fd of -1 means the descriptor is not known.
  if (Syscalls().fsync != &RealFsync && fd >= 0 && Syscalls().fsync(fd) != 0) return SQLITE_IOERR_FSYNC;
  return InnerMethods(f).xSync(Inner(f), flags);
}

// The entries are positional and must follow the member order of sqlite3_io_methods. The table
// claims version 3 whatever the inner file supports, so the later entries check the inner version
// before they forward.
const sqlite3_io_methods kSeamMethods = {
    3,
    [](sqlite3_file* f) { return InnerMethods(f).xClose(Inner(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return InnerMethods(f).xRead(Inner(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      return InnerMethods(f).xWrite(Inner(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return InnerMethods(f).xTruncate(Inner(f), size); },
    &SeamSync,
    [](sqlite3_file* f, sqlite3_int64* size) { return InnerMethods(f).xFileSize(Inner(f), size); },
    [](sqlite3_file* f, int level) { return InnerMethods(f).xLock(Inner(f), level); },
    [](sqlite3_file* f, int level) { return InnerMethods(f).xUnlock(Inner(f), level); },
    [](sqlite3_file* f, int* out) { return InnerMethods(f).xCheckReservedLock(Inner(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return InnerMethods(f).xFileControl(Inner(f), op, arg); },
    [](sqlite3_file* f) { return InnerMethods(f).xSectorSize(Inner(f)); },
    [](sqlite3_file* f) { return InnerMethods(f).xDeviceCharacteristics(Inner(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      // Shared memory came with version 2; an older inner file has no such method to call, so the
      // request fails.
      if (InnerMethods(f).iVersion < 2) return SQLITE_IOERR_SHMMAP;
      return InnerMethods(f).xShmMap(Inner(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      if (InnerMethods(f).iVersion < 2) return SQLITE_IOERR_SHMLOCK;
      return InnerMethods(f).xShmLock(Inner(f), offset, n, flags);
    },
    [](sqlite3_file* f) {
      if (InnerMethods(f).iVersion >= 2) InnerMethods(f).xShmBarrier(Inner(f));
    },
    [](sqlite3_file* f, int deleteFlag) {
      if (InnerMethods(f).iVersion < 2) return SQLITE_OK;
      return InnerMethods(f).xShmUnmap(Inner(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      // A null page with SQLITE_OK means "not mapped", and SQLite then reads the page through
      // xRead instead.
      if (InnerMethods(f).iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
      }
      return InnerMethods(f).xFetch(Inner(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
      if (InnerMethods(f).iVersion < 3) return SQLITE_OK;
      return InnerMethods(f).xUnfetch(Inner(f), offset, page);
    },
};

int SeamOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* seam = reinterpret_cast<SeamFile*>(f);
  // SQLite looks at pMethods after a failed open to decide whether to close the file, so it must
  // not hold leftover memory.
  seam->base.pMethods = nullptr;
  // Cleared first, so that a descriptor from an earlier open on this thread is not taken for this
  // file's. The inner xOpen below runs DatabaseOpen on the same thread, which fills it in.
  t_lastDatabaseFd = -1;
  const int rc = g_innerVfs->xOpen(g_innerVfs, name, Inner(f), flags, outFlags);
  // A descriptor the library reused without opening stays unknown: its syncs are its own.
  seam->fd = t_lastDatabaseFd;
  // Follows the inner file even when the open failed: if that one needs closing, SQLite must reach
  // its xClose through the shim.
  if (Inner(f)->pMethods) seam->base.pMethods = &kSeamMethods;
  return rc;
}

// Starts from a copy of the inner file system and replaces its name, sizes and functions. The
// forwarders pass g_innerVfs on, not the shim, because the inner functions expect their own
// object.
sqlite3_vfs MakeSeamVfs(sqlite3_vfs* inner) {
  sqlite3_vfs vfs = *inner;
  // Caps the version at what is wrapped here: an inner version 4 would be announced as 3, and an
  // inner 2 stays 2.
  vfs.iVersion = std::min(inner->iVersion, 3);
  // SQLite allocates this many bytes per file: the wrapper followed by the inner file.
  vfs.szOsFile = static_cast<int>(sizeof(SeamFile)) + inner->szOsFile;
  vfs.pNext = nullptr;
  vfs.zName = kSeamVfsName;
  vfs.pAppData = nullptr;
  vfs.xOpen = &SeamOpen;
  vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return g_innerVfs->xDelete(g_innerVfs, name, syncDir); };
  vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_innerVfs->xAccess(g_innerVfs, name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return g_innerVfs->xFullPathname(g_innerVfs, name, size, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_innerVfs->xDlOpen(g_innerVfs, name); };
  vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { g_innerVfs->xDlError(g_innerVfs, size, out); };
  vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) { return g_innerVfs->xDlSym(g_innerVfs, handle, symbol); };
  vfs.xDlClose = [](sqlite3_vfs*, void* handle) { g_innerVfs->xDlClose(g_innerVfs, handle); };
  vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return g_innerVfs->xRandomness(g_innerVfs, size, out); };
  vfs.xSleep = [](sqlite3_vfs*, int micros) { return g_innerVfs->xSleep(g_innerVfs, micros); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return g_innerVfs->xCurrentTime(g_innerVfs, out); };
  vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return g_innerVfs->xGetLastError(g_innerVfs, size, out); };
  if (vfs.iVersion >= 2) {
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return g_innerVfs->xCurrentTimeInt64(g_innerVfs, out); };
  }
  if (vfs.iVersion >= 3) {
    vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
      return g_innerVfs->xSetSystemCall(g_innerVfs, name, call);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return g_innerVfs->xGetSystemCall(g_innerVfs, name); };
    vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return g_innerVfs->xNextSystemCall(g_innerVfs, name); };
  }
  return vfs;
}

}  // namespace

int RealFsync(int fd) { return ::fsync(fd); }
int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t RealWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
ssize_t RealPwrite(int fd, const void* data, size_t size, off_t offset) { return ::pwrite(fd, data, size, offset); }
int RealRename(const char* from, const char* to) { return ::rename(from, to); }

const FileSyscalls& Syscalls() { return Current(); }

// The former table is saved before the new one goes in. Calls left out of the argument become the
// real ones, not those of an enclosing scope; nested scopes must end in reverse order.
ScopedSyscalls::ScopedSyscalls(FileSyscalls calls) : _saved(Current()) { Current() = calls; }

ScopedSyscalls::~ScopedSyscalls() { Current() = _saved; }

const char* RouteDatabaseSyscalls() {
  // The static initialiser runs once, even with several threads calling, and its answer is kept; a
  // null result is not retried.
  static const char* name = [] () -> const char* {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // xSetSystemCall exists from version 3 of the interface, so the version is tested before the
    // member is read.
    if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) return nullptr;
    // A build without one of these calls answers "not found"; the others still route.
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&DatabaseOpen));
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&DatabaseWrite));
    vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&DatabasePwrite));
    // Which of the two positioned writes SQLite uses depends on how it was built, so both names
    // lead to the same function.
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&DatabasePwrite));
    g_innerVfs = vfs;
    // Static because SQLite keeps the pointer rather than a copy.
    static sqlite3_vfs seam = MakeSeamVfs(vfs);
    // The 0 leaves the default file system in place, so a database uses the shim only when opened
    // by name. If registration fails, the opens and writes replaced above stay routed.
    if (sqlite3_vfs_register(&seam, 0) != SQLITE_OK) return nullptr;
    return kSeamVfsName;
  }();
  return name;
}

}  // namespace engine::platform
