// The registration tree: which binders read which paths, one node per path segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/prefetch.h"
#include "engine/core/object.h"

namespace core::binding {

class DataBinder;

// One node of the registration tree: the binders registered for exactly the path leading
// here. Nodes are created on demand for every segment (empty ones included) and never
// removed. A default-constructed node is the root of a new tree.
class DataReference {
 public:
  DataReference();
  DataReference(const DataReference&) = delete;
  DataReference& operator=(const DataReference&) = delete;
  ~DataReference();

  DataReference* Find(std::string_view keys);
  void Register(std::string_view key, DataBinder* dataBinder);
  // Removes the binder from this node and every node below.
  void Unregister(DataBinder* dataBinder);
  // Removes the binder from every node of the tree it was registered at, without a walk.
  void UnregisterEverywhere(DataBinder* dataBinder);
  // Marks the binders at `key` and below it: exact segments when `strict`, else every child
  // whose name starts with the segment, ignoring case.
  void SetDirty(std::string_view key, bool strict);
  // Drops destroyed binders from this node / from the whole subtree.
  void Clean();
  void CleanAll();
  // Adds the binder to this node's own set.
  void RegisterHere(DataBinder* binder);

  // Binders registered here, in registration order (destroyed ones included until cleaned).
  std::vector<DataBinder*> Binders() const;
  DataReference* Child(std::string_view segment) const;
  bool Has(int64_t id) const {
    // Few binders: a scan of the entries touches less memory than the index.
    if (_dataBinders.size() > 8) return _index.contains(id);
    for (const Entry& e : _dataBinders) {
      if (e.id == id && id >= 0) return true;
    }
    return false;
  }
  // Prefetches what Has reads.
  void PrefetchEntries() const {
    if (_dataBinders.size() <= 8) base::Prefetch(_dataBinders.data(), _dataBinders.size() * sizeof(Entry));
  }
  // Distinguishes trees: nodes remembered for another tree are never used.
  std::uint64_t TreeId() const { return _treeId; }

 private:
  struct Tree;
  struct Entry {
    int64_t id;
    engine::Ref<DataBinder> binder;
  };
  explicit DataReference(Tree* tree);
  DataReference* ChildOrCreate(std::string_view segment);
  void Add(DataBinder* binder);
  bool RemoveOwn(int64_t id);
  void MarkSubtree();
  void Mark();
  void Apply(const std::vector<std::string_view>& segments, size_t next, bool strict);
  void Compact();

  Tree* _tree;                         // shared by the nodes of one tree
  std::uint64_t _treeId;
  std::unique_ptr<Tree> _ownedTree;    // the root's
  std::vector<Entry> _dataBinders;     // removed entries keep id -1 until compacted
  std::unordered_map<int64_t, size_t> _index;  // id -> position in _dataBinders
  size_t _removed = 0;
  size_t _cleanAt = 16;  // size at which a registration next drops destroyed binders
  std::vector<std::pair<std::string, std::unique_ptr<DataReference>>> _children;
  struct SegmentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, DataReference*, SegmentHash, std::equal_to<>> _childIndex;
  // Upper-cased child names -> positions in _children, for prefix matches that ignore case.
  std::map<std::string, std::vector<size_t>, std::less<>> _upperIndex;
};

}  // namespace core::binding
