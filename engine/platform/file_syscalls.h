// The system calls behind durable file writes, behind a seam so that tests can make them fail.
#pragma once

namespace engine::platform {

struct FileSyscalls {
  int (*fsync)(int fd);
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

}  // namespace engine::platform
