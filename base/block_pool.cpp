#include "base/block_pool.h"

#include <array>
#include <new>

namespace base {
namespace {

constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = 64;  // blocks up to 2 KiB
constexpr std::size_t kMaxCachedBytes = std::size_t{64} << 20;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClasses> heads{};
  std::size_t cachedBytes = 0;
  ~Pool();
};

// Trivially destructible, so it stays readable after the pool itself is gone at thread exit.
thread_local bool t_poolGone = false;
thread_local Pool t_pool;

Pool::~Pool() {
  for (FreeBlock*& head : heads) {
    while (head != nullptr) {
      FreeBlock* next = head->next;
      ::operator delete(head);
      head = next;
    }
  }
  t_poolGone = true;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kGranule - 1) / kGranule; }

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes to the heap, so that use after free is caught.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

}  // namespace

void* PoolAllocate(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (kPooling && c < kClasses && !t_poolGone) {
    Pool& pool = t_pool;
    if (FreeBlock* block = pool.heads[c]) {
      pool.heads[c] = block->next;
      pool.cachedBytes -= c * kGranule;
      return block;
    }
    return ::operator new(c * kGranule);
  }
  return ::operator new(size);
}

void PoolFree(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  std::size_t c = ClassOf(size);
  if (kPooling && c < kClasses && !t_poolGone) {
    Pool& pool = t_pool;
    if (pool.cachedBytes + c * kGranule <= kMaxCachedBytes) {
      auto* block = static_cast<FreeBlock*>(p);
      block->next = pool.heads[c];
      pool.heads[c] = block;
      pool.cachedBytes += c * kGranule;
      return;
    }
  }
  ::operator delete(p);
}

}  // namespace base
