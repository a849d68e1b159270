// Cache prefetch hints for walks over objects spread over the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core::binding {

// Asks for the cache lines holding the `bytes` at `p` without reading them.
inline void Prefetch(const void* p, size_t bytes = 1) {
  if (!p) return;
  constexpr size_t kLine = 64;
  __builtin_prefetch(p);
  const size_t offset = reinterpret_cast<std::uintptr_t>(p) & (kLine - 1);
  const char* line = static_cast<const char*>(p) - offset;
  for (size_t at = kLine; at < offset + bytes; at += kLine) __builtin_prefetch(line + at);
}

}  // namespace core::binding
