#pragma once

#include <cstddef>

namespace kavro::battle_system {

// Blocks for effects, kept per thread by size, so that the many short-lived effects of a battle
// are not taken from and given back to the general heap one by one. A thread keeps a bounded
// number of free blocks of each size; larger blocks come from the heap.
namespace EffectPool {
void* Allocate(std::size_t size);
void Deallocate(void* block, std::size_t size) noexcept;
// Free blocks of a size this thread keeps (for tests).
std::size_t Kept(std::size_t size);
}  // namespace EffectPool

// The allocator of shared effects (std::allocate_shared).
template <class T>
struct EffectAllocator {
  using value_type = T;
  EffectAllocator() = default;
  template <class U>
  EffectAllocator(const EffectAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(EffectPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { EffectPool::Deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const EffectAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kavro::battle_system
