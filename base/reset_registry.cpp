/*
 * Keeps a process-wide list of reset functions with optional leak checks and runs them from the
 * highest layer down. Registration only appends; sorting happens on each run.
 */
#include "base/reset_registry.h"

#include <algorithm>
#include <string>

namespace base {
namespace {

struct Entry {
  Layer layer;
  std::string name;
  ResetFunction reset;
  LeakCheck check;
  int order;
};

// Built on first use, so static initialisers can register in any order, and never destroyed, so it
// outlives other statics.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

// Returns a sorted copy, so a callback that registers another entry cannot invalidate the caller's
// loop.
std::vector<Entry> InResetOrder() {
  std::vector<Entry> sorted = Entries();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    return a.order > b.order;
  });
  return sorted;
}

}  // namespace

bool RegisterReset(Layer layer, std::string_view name, ResetFunction reset, LeakCheck check) {
  auto& entries = Entries();
  entries.push_back({layer, std::string(name), reset, check, static_cast<int>(entries.size())});
  return true;
}

void ResetAll() {
  for (const Entry& e : InResetOrder()) {
    if (e.reset) e.reset();
  }
}

std::vector<std::string> LeftBehind() {
  std::vector<std::string> found;
  for (const Entry& e : InResetOrder()) {
    if (!e.check) continue;
    std::string left = e.check();
    if (!left.empty()) found.push_back(e.name + ": " + left);
  }
  return found;
}

}  // namespace base
