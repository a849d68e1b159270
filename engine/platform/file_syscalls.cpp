#include "engine/platform/file_syscalls.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace engine::platform {
namespace {

FileSyscalls& Current() {
  static FileSyscalls calls;
  return calls;
}

// The database library's own signatures.
int DatabaseOpen(const char* path, int flags, int mode) {
  return Syscalls().open(path, flags, static_cast<mode_t>(mode));
}
ssize_t DatabaseWrite(int fd, const void* data, size_t size) { return Syscalls().write(fd, data, size); }
ssize_t DatabasePwrite(int fd, const void* data, size_t size, off_t offset) {
  return Syscalls().pwrite(fd, data, size, offset);
}

}  // namespace

int RealFsync(int fd) { return ::fsync(fd); }
int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t RealWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
ssize_t RealPwrite(int fd, const void* data, size_t size, off_t offset) { return ::pwrite(fd, data, size, offset); }
int RealRename(const char* from, const char* to) { return ::rename(from, to); }

const FileSyscalls& Syscalls() { return Current(); }

ScopedSyscalls::ScopedSyscalls(FileSyscalls calls) : _saved(Current()) { Current() = calls; }

ScopedSyscalls::~ScopedSyscalls() { Current() = _saved; }

void RouteDatabaseSyscalls() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) return;
    // A build without one of these calls answers "not found"; the others still route.
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&DatabaseOpen));
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&DatabaseWrite));
    vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&DatabasePwrite));
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&DatabasePwrite));
  });
}

}  // namespace engine::platform
