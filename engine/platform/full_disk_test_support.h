// A disk without room, for tests of writes through the file seam.
#pragma once

#include <sys/types.h>

#include <cerrno>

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

// Every file and database write fails with ENOSPC while it lives.
class ScopedFullDisk {
 public:
  ScopedFullDisk() : _calls({.write = &NoSpaceWrite, .pwrite = &NoSpacePwrite}) {}

 private:
  ScopedSyscalls _calls;
};

}  // namespace engine::platform::testing
