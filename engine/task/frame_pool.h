#pragma once

#include <cstddef>
#include <cstdint>

#include "base/block_pool.h"

namespace engine::detail {

// Coroutine frames allocated and not yet freed, on all threads.
std::int64_t LiveFrames();
void CountFrame(int delta) noexcept;

// Base of promise types whose frames come from the small-block pool.
struct PooledFrame {
  static void* operator new(std::size_t size) {
    void* p = base::PoolAllocate(size);
    CountFrame(1);
    return p;
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    CountFrame(-1);
    base::PoolFree(p, size);
  }
};

}  // namespace engine::detail
