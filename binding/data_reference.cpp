/*
 * Keeps binders in a tree with one node per path segment and marks them dirty when a path changes.
 * Register walks to the node of a path, creating what is missing, and stores the binder there;
 * SetDirty splits a key and descends through matching children, then marks the node reached and
 * everything below. All nodes share one Tree record, owned by the root, which maps a binder's
 * instance id to its nodes. Removal leaves gaps that Compact closes later, so loops must skip
 * entries with a negative id.
 */
#include "binding/data_reference.h"

#include <algorithm>

#include "base/text.h"
#include "binding/data_binder.h"
#include "binding/path_plan.h"

namespace core::binding {

struct DataReference::Tree {
  std::uint64_t id;
  // Nodes each binder was registered at, so that unregistering does not walk the tree.
  std::unordered_map<int64_t, std::vector<DataReference*>> registeredAt;
};

namespace {
std::uint64_t NextTreeId() {
  static std::uint64_t id = 0;
  return ++id;
}
}  // namespace

// Makes a root, which owns the Tree; nodes made by ChildOrCreate only borrow the pointer. _tree is
// set in the body, when _ownedTree surely exists whatever the declaration order.
DataReference::DataReference() : _tree(nullptr), _ownedTree(new Tree{NextTreeId(), {}}) {
  _tree = _ownedTree.get();
  _treeId = _tree->id;
}

DataReference::DataReference(Tree* tree) : _tree(tree), _treeId(tree->id) {}

// Defaulted here because deleting the owned Tree needs its full definition.
DataReference::~DataReference() = default;

DataReference* DataReference::Child(std::string_view segment) const {
  auto it = _childIndex.find(segment);
  return it == _childIndex.end() ? nullptr : it->second;
}

DataReference* DataReference::ChildOrCreate(std::string_view segment) {
  if (DataReference* c = Child(segment)) return c;
  std::unique_ptr<DataReference> node(new DataReference(_tree));
  DataReference* raw = node.get();
  // Must run before _children grows: its size now is the position the new child will take. Names
  // differing only in case share one entry.
  _upperIndex[base::ToUpperInvariant(segment)].push_back(_children.size());
  _children.emplace_back(std::string(segment), std::move(node));
  _childIndex.emplace(std::string(segment), raw);
  return raw;
}

// An empty key yields a child named "", not this node itself.
DataReference* DataReference::Find(std::string_view keys) {
  DataReference* node = this;
  size_t start = 0;
  while (true) {
    const size_t dot = keys.find('.', start);
    if (dot == std::string_view::npos) return node->ChildOrCreate(keys.substr(start));
    node = node->ChildOrCreate(keys.substr(start, dot - start));
    start = dot + 1;
  }
}

void DataReference::Add(DataBinder* binder) {
  const int64_t id = binder->InstanceId();
  if (_index.contains(id)) return;
  _index.emplace(id, _dataBinders.size());
  _dataBinders.push_back({id, engine::Ref<DataBinder>(binder)});
  _tree->registeredAt[id].push_back(this);
}

void DataReference::Register(std::string_view key, DataBinder* dataBinder) {
  if (dataBinder) Find(key)->RegisterHere(dataBinder);
}

void DataReference::RegisterHere(DataBinder* dataBinder) {
  // Destroyed binders are never marked, so dropping them can wait until the set has grown.
  if (_dataBinders.size() >= _cleanAt) {
    Clean();
    // Doubling keeps cleaning rare: 5 survivors set the next limit at 16, 40 set it at 80.
    _cleanAt = std::max<size_t>(16, _dataBinders.size() * 2);
  }
  Add(dataBinder);
}

bool DataReference::RemoveOwn(int64_t id) {
  auto it = _index.find(id);
  if (it == _index.end()) return false;
  Entry& e = _dataBinders[it->second];
  // The slot stays, so positions held in _index remain valid. With 4 slots, the third removal
  // compacts (6 > 4), the second does not (4 > 4 fails).
  e.id = -1;
  e.binder.Reset();
  _index.erase(it);
  if (++_removed * 2 > _dataBinders.size()) Compact();
  return true;
}

void DataReference::Compact() {
  std::erase_if(_dataBinders, [](const Entry& e) { return e.id < 0; });
  _removed = 0;
  _index.clear();
  for (size_t i = 0; i < _dataBinders.size(); ++i) _index.emplace(_dataBinders[i].id, i);
}

void DataReference::Unregister(DataBinder* dataBinder) {
  if (!dataBinder) return;
  RemoveOwn(dataBinder->InstanceId());
  for (auto& [name, child] : _children) child->Unregister(dataBinder);
}

// The list can name a node that has already dropped the binder, since Unregister does not update
// it; RemoveOwn then just returns false.
void DataReference::UnregisterEverywhere(DataBinder* dataBinder) {
  if (!dataBinder) return;
  auto it = _tree->registeredAt.find(dataBinder->InstanceId());
  if (it == _tree->registeredAt.end()) return;
  for (DataReference* node : it->second) node->RemoveOwn(dataBinder->InstanceId());
  _tree->registeredAt.erase(it);
}

void DataReference::Clean() {
  for (Entry& e : _dataBinders) {
    if (e.id >= 0 && !e.binder.IsAlive()) {
      // Uses the stored id, as a destroyed binder can no longer be asked for its own.
      _index.erase(e.id);
      e.id = -1;
      ++_removed;
    }
  }
  Compact();
}

void DataReference::CleanAll() {
  Clean();
  for (auto& [name, child] : _children) child->CleanAll();
}

std::vector<DataBinder*> DataReference::Binders() const {
  std::vector<DataBinder*> out;
  for (const Entry& e : _dataBinders) {
    if (DataBinder* b = e.id >= 0 ? e.binder.Get() : nullptr) out.push_back(b);
  }
  return out;
}

void DataReference::Mark() {
  // Marking only queues binders; it never registers or unregisters, so the set cannot change
  // under this loop. Indexes keep it safe even so.
  for (size_t i = 0; i < _dataBinders.size(); ++i) {
    const Entry& e = _dataBinders[i];
    if (e.id < 0) continue;
    if (DataBinder* b = e.binder.Get()) b->SetDirty(false);
  }
}

void DataReference::MarkSubtree() {
  Mark();
  for (size_t i = 0; i < _children.size(); ++i) _children[i].second->MarkSubtree();
}

void DataReference::Apply(const std::vector<std::string_view>& segments, size_t next, bool strict) {
  if (next == segments.size()) {
    MarkSubtree();
    return;
  }
  const std::string_view seg = segments[next];
  if (strict) {
    // At most one child matches, by exact name and case; the end of the path still marks its whole
    // subtree.
    if (DataReference* c = Child(seg)) c->Apply(segments, next + 1, true);
    return;
  }
  // Children whose name starts with the segment, ignoring case, in insertion order.
  const std::string upper = base::ToUpperInvariant(seg);
  std::vector<size_t> matches;
  for (auto it = _upperIndex.lower_bound(upper); it != _upperIndex.end() && it->first.starts_with(upper); ++it) {
    matches.insert(matches.end(), it->second.begin(), it->second.end());
  }
  // The map yields names alphabetically; sorting positions restores insertion order. If
  // "StaminaDate" (0) came before "Stamina" (1), the map gives 1, 0 and the sort 0, 1.
  std::sort(matches.begin(), matches.end());
  for (size_t i : matches) _children[i].second->Apply(segments, next + 1, false);
}

void DataReference::SetDirty(std::string_view key, bool strict) { Apply(SplitKeep(key), 0, strict); }

}  // namespace core::binding
