/*
 * Keeps values in a tree of path segments and speeds up repeated reads by letting a plan remember
 * the nodes it has walked. Those are raw pointers, so freeing nodes goes with a new generation,
 * and a plan stamped with another generation drops its pointers before use. Erasing only empties
 * nodes, which leaves remembered pointers valid.
 */
#include "binding/value_cache.h"

namespace core::binding {

namespace {

// Generations are never reused across caches, so a plan never mistakes another cache's nodes.
std::uint64_t NextGeneration() {
  static std::uint64_t generation = 0;
  return ++generation;
}

// Forgets the values of a subtree and returns how many there were.
size_t Forget(CacheNode& node) {
  size_t n = 0;
  if (node.has) {
    node.has = false;
    node.value = Value();
    n = 1;
  }
  for (auto& [name, child] : node.children) n += Forget(*child);
  return n;
}

}  // namespace

ValueCache::ValueCache() : _generation(NextGeneration()) {}

void ValueCache::Clear() {
  _root.children.clear();
  _count = 0;
  _generation = NextGeneration();
}

void ValueCache::ErasePrefix(std::string_view keys) {
  if (keys.empty()) {
    Clear();
    return;
  }
  if (_count == 0) return;
  const std::vector<std::string_view> segs = SplitKeep(keys);
  CacheNode* node = &_root;
  // Segments before the last must match exactly; the last may be cut short, so child names are
  // compared by prefix.
  for (size_t i = 0; i + 1 < segs.size(); ++i) {
    node = node->Child(segs[i]);
    if (!node) return;
  }
  const std::string_view last = segs.back();
  for (auto& [name, child] : node->children) {
    if (std::string_view(name).starts_with(last)) _count -= Forget(*child);
  }
}

bool ValueCache::Has(std::string_view path) const {
  PathPlan plan(path);
  const CacheNode* node = &_root;
  for (const PathStep& step : plan.steps) {
    if (!(node = node->Child(step.name))) return false;
  }
  return node->has && !plan.steps.empty();
}

void ValueCache::Sync(PathPlan& plan) const {
  if (plan.cacheGeneration == _generation) return;
  for (PathStep& step : plan.steps) step.node = nullptr;
  plan.cacheGeneration = _generation;
}

CacheNode* ValueCache::LongestPrefix(PathPlan& plan, size_t& length) {
  Sync(plan);
  const size_t n = plan.steps.size();
  length = 0;
  if (n < 2) return nullptr;
  if (CacheNode* last = plan.steps[n - 1].node) {
    // Every node is known: the deepest one holding a value.
    if (last->has) {
      length = n;
      return last;
    }
    // Walks back from step n - 2 to step 1: with n = 4 it tries steps 2 and 1, and a hit at 2
    // gives length 3.
    for (size_t i = n - 1; i-- > 1;) {
      if (plan.steps[i].node->has) {
        length = i + 1;
        return plan.steps[i].node;
      }
    }
    return nullptr;
  }
  CacheNode* node = &_root;
  CacheNode* hit = nullptr;
  for (size_t i = 0; i < n; ++i) {
    CacheNode* child = plan.steps[i].node;
    if (!child) {
      if (!(child = node->Child(plan.steps[i].name))) break;
      plan.steps[i].node = child;
    }
    node = child;
    if (i >= 1 && node->has) {
      hit = node;
      length = i + 1;
    }
  }
  return hit;
}

// A remembered node counts only if the step before it still points at `parent`. This does not
// sync, so LongestPrefix must have run on the plan since the last Clear, or a freed node could
// come back.
CacheNode* ValueCache::NodeOf(PathPlan& plan, size_t i, CacheNode* parent) {
  CacheNode* known = plan.steps[i].node;
  if (known && (i == 0 || plan.steps[i - 1].node == parent)) return known;
  return plan.steps[i].node = parent->ChildOrCreate(plan.steps[i].name);
}

}  // namespace core::binding
