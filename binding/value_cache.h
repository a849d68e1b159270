// Resolved values by path, as a tree of segments: a read finds its longest cached prefix in
// one walk, and dropping the paths under a prefix touches only that part of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "binding/path_plan.h"

namespace core::binding {

struct CacheNode {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Value value;
  bool has = false;
  std::unordered_map<std::string, std::unique_ptr<CacheNode>, Hash, std::equal_to<>> children;

  CacheNode* Child(std::string_view segment) const {
    auto it = children.find(segment);
    return it == children.end() ? nullptr : it->second.get();
  }
  CacheNode* ChildOrCreate(std::string_view segment) {
    if (CacheNode* c = Child(segment)) return c;
    return children.emplace(std::string(segment), std::make_unique<CacheNode>()).first->second.get();
  }
};

class ValueCache {
 public:
  ValueCache();

  CacheNode& Root() { return _root; }
  void Set(CacheNode* node, const Value& v) {
    if (!node->has) {
      node->has = true;
      ++_count;
    }
    node->value = v;
  }
  // Frees every node.
  void Clear();
  // Forgets every path whose text starts with `keys` (all when empty). The nodes stay for
  // the next reads of the same paths.
  void ErasePrefix(std::string_view keys);
  // Changes whenever nodes are freed: nodes remembered by plans of another generation are stale.
  std::uint64_t Generation() const { return _generation; }
  size_t Size() const { return _count; }
  bool Has(std::string_view path) const;

  // The longest cached path along `plan`, the root segment alone excluded: its node and its
  // number of steps, or null. Remembers the nodes it passes in the plan.
  CacheNode* LongestPrefix(PathPlan& plan, size_t& length);
  // The node of step `i` of `plan`, below `parent` (the node of step i - 1, or the root).
  CacheNode* NodeOf(PathPlan& plan, size_t i, CacheNode* parent);

 private:
  void Sync(PathPlan& plan) const;

  CacheNode _root;
  size_t _count = 0;
  std::uint64_t _generation;
};

}  // namespace core::binding
