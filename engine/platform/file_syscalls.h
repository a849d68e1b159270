// The system calls behind durable file writes (the atomic file writes and the preference
// store's database), behind a seam so that tests can make them fail.
#pragma once

#include <sys/types.h>

namespace engine::platform {

int RealFsync(int fd);
int RealOpen(const char* path, int flags, mode_t mode);
ssize_t RealWrite(int fd, const void* data, size_t size);
ssize_t RealPwrite(int fd, const void* data, size_t size, off_t offset);
int RealRename(const char* from, const char* to);

// A call left out keeps the real one.
struct FileSyscalls {
  int (*fsync)(int fd) = &RealFsync;
  int (*open)(const char* path, int flags, mode_t mode) = &RealOpen;
  ssize_t (*write)(int fd, const void* data, size_t size) = &RealWrite;
  ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset) = &RealPwrite;
  int (*rename)(const char* from, const char* to) = &RealRename;
};

// The calls in use; the real ones unless a test replaced them.
const FileSyscalls& Syscalls();

// Replaces the calls for its lifetime. For tests; not thread-safe against running writes.
class ScopedSyscalls {
 public:
  explicit ScopedSyscalls(FileSyscalls calls);
  ~ScopedSyscalls();
  ScopedSyscalls(const ScopedSyscalls&) = delete;
  ScopedSyscalls& operator=(const ScopedSyscalls&) = delete;

 private:
  FileSyscalls _saved;
};

// Routes the database library's opens, writes and syncs through Syscalls(). Idempotent; called
// before the first database opens. Answers the name of the file system to open databases with
// (null: the default one, whose syncs do not route).
const char* RouteDatabaseSyscalls();

}  // namespace engine::platform
