#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Recycles coroutine frames and task states per thread, by size class, so that short-lived
// tasks skip the general allocator. Blocks freed on another thread join that thread's pool.
// Each thread keeps at most a bounded amount of memory; the rest goes back to the heap.
void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

// Allocator for std::allocate_shared.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// Coroutine frames allocated and not yet freed, on all threads.
std::int64_t LiveFrames();
void CountFrame(int delta) noexcept;

// Base of promise types whose frames come from the pool.
struct PooledFrame {
  static void* operator new(std::size_t size) {
    void* p = PoolAllocate(size);
    CountFrame(1);
    return p;
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    CountFrame(-1);
    PoolFree(p, size);
  }
};

}  // namespace engine::detail
