// Cache prefetch hints for walks over objects spread over the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// Asks for the cache lines holding the `bytes` at `p` without reading them. Always inlined: GCC
// takes a function that only prefetches for one without effects and drops calls to it that it
// did not inline early, and with them the prefetches.
[[gnu::always_inline]] inline void Prefetch(const void* p, size_t bytes = 1) {
  if (!p) return;
  constexpr size_t kLine = 64;
  __builtin_prefetch(p);
  const size_t offset = reinterpret_cast<std::uintptr_t>(p) & (kLine - 1);
  const char* line = static_cast<const char*>(p) - offset;
  for (size_t at = kLine; at < offset + bytes; at += kLine) __builtin_prefetch(line + at);
}

}  // namespace base
