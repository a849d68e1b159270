// A disk without room, for tests of writes through the file seam.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <vector>

#include "engine/platform/file_syscalls.h"

namespace engine::platform::testing {

inline ssize_t NoSpaceWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
inline ssize_t NoSpacePwrite(int, const void*, size_t, off_t) {
  errno = ENOSPC;
  return -1;
}
// A disk filling up: each write takes half of what it is given, a write of one byte nothing.
inline ssize_t ShortWrite(int fd, const void* data, size_t size) { return RealWrite(fd, data, size / 2); }
inline ssize_t ShortPwrite(int fd, const void* data, size_t size, off_t offset) {
  return RealPwrite(fd, data, size / 2, offset);
}

inline int FailedFlush(int) {
  errno = EIO;
  return -1;
}
inline int FailedRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

// The ways a full or failing disk refuses a write, by name: no room at all, a disk filling up,
// a flush that fails, a replace that fails. The preference file never replaces itself: a failed
// rename leaves its writes alone.
struct StorageFault {
  const char* name;
  FileSyscalls calls;
  bool failsPreferences = true;
};
inline std::vector<StorageFault> StorageFaults() {
  return {
      {"no space", {.write = &NoSpaceWrite, .pwrite = &NoSpacePwrite}},
      {"short write", {.write = &ShortWrite, .pwrite = &ShortPwrite}},
      {"failed flush", {.fsync = &FailedFlush}},
      {"failed rename", {.rename = &FailedRename}, false},
  };
}

// Every file and database write fails while it lives: with ENOSPC, or short.
class ScopedFullDisk {
 public:
  enum class Kind { NoSpace, Short };
  explicit ScopedFullDisk(Kind kind = Kind::NoSpace)
      : _calls(kind == Kind::NoSpace ? FileSyscalls{.write = &NoSpaceWrite, .pwrite = &NoSpacePwrite}
                                     : FileSyscalls{.write = &ShortWrite, .pwrite = &ShortPwrite}) {}

 private:
  ScopedSyscalls _calls;
};

}  // namespace engine::platform::testing
