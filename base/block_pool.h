#pragma once

#include <cstddef>

namespace base {

// Recycles small blocks per thread, by size class, so that short-lived objects (coroutine
// frames, battle effects) skip the general allocator. Blocks freed on another thread join that
// thread's pool. Each thread keeps at most a bounded amount of memory; the rest goes back to the
// heap. Under AddressSanitizer every block goes to the heap, so that use after free is caught.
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

}  // namespace base
