#include "engine/platform/file_syscalls.h"

#include <unistd.h>

namespace engine::platform {
namespace {

FileSyscalls& Current() {
  static FileSyscalls calls{&::fsync};
  return calls;
}

}  // namespace

const FileSyscalls& Syscalls() { return Current(); }

ScopedSyscalls::ScopedSyscalls(FileSyscalls calls) : _saved(Current()) { Current() = calls; }

ScopedSyscalls::~ScopedSyscalls() { Current() = _saved; }

}  // namespace engine::platform
