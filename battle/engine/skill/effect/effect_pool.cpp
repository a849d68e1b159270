#include "battle/engine/skill/effect/effect_pool.h"

#include <sanitizer/asan_interface.h>

#include <new>

namespace kavro::battle_system::EffectPool {

namespace {
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB
constexpr std::size_t kKept = 1024;   // free blocks of one size a thread keeps

// Trivially destructible, so that effects freed while a thread ends still find it; the free
// blocks go back to the heap when the thread ends.
struct Lists {
  void* heads[kClasses];
  std::size_t counts[kClasses];
  bool released;
};
thread_local Lists lists;

void Release() noexcept {
  Lists& l = lists;
  for (std::size_t c = 0; c < kClasses; ++c) {
    while (void* block = l.heads[c]) {
      ASAN_UNPOISON_MEMORY_REGION(block, c * kGranule);
      l.heads[c] = *static_cast<void**>(block);
      ::operator delete(block);
    }
    l.counts[c] = 0;
  }
}

struct Releaser {
  ~Releaser() {
    Release();
    lists.released = true;
  }
};

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Lists& l = lists;
  if (void* block = l.heads[c]) {
    ASAN_UNPOISON_MEMORY_REGION(block, c * kGranule);
    l.heads[c] = *static_cast<void**>(block);
    --l.counts[c];
    return block;
  }
  return ::operator new(c * kGranule);
}

void Deallocate(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Lists& l = lists;
  if (l.counts[c] >= kKept || l.released) {
    ::operator delete(block);
    return;
  }
  if (l.counts[c] == 0) {
    // The first kept block of a thread has the lists released when the thread ends.
    thread_local Releaser releaser;
    (void)releaser;
  }
  *static_cast<void**>(block) = l.heads[c];
  l.heads[c] = block;
  ++l.counts[c];
  // A kept block is out of bounds until it is handed out again.
  ASAN_POISON_MEMORY_REGION(block, c * kGranule);
}

std::size_t Kept(std::size_t size) {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? lists.counts[c] : 0;
}

}  // namespace kavro::battle_system::EffectPool
