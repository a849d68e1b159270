#include "binding/data_binding.h"

#include <algorithm>
#include <map>
#include <regex>
#include <stdexcept>

#include "base/log.h"
#include "base/parse.h"
#include "base/text.h"
#include "binding/data_binder.h"
#include "binding/repeat_item.h"
#include "engine/reflect/member_cache.h"

namespace core::binding {

namespace reflect = engine::reflect;

namespace {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct Level {
  std::vector<engine::Ref<DataBinder>> order;
};

// Serials that mark a binder as queued in the current queue or rebuilt in the current pass or
// frame; never reused, so marks left from an earlier queue or frame never match.
std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// Resolved values by path, as a tree of segments: a read finds its longest cached prefix in
// one walk, and dropping the paths under a prefix touches only that part of the tree.
struct CacheNode {
  Value value;
  bool has = false;
  StringMap<std::unique_ptr<CacheNode>> children;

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
  CacheNode& Root() { return _root; }
  void Set(CacheNode* node, const Value& v) {
    if (!node->has) {
      node->has = true;
      ++_count;
    }
    node->value = v;
  }
  void Clear() {
    _root.children.clear();
    _count = 0;
    _generation = NextSerial();
  }
  // Changes whenever nodes are freed: remembered node pointers of another generation are stale.
  std::uint64_t Generation() const { return _generation; }
  size_t Size() const { return _count; }
  // Drops every path whose text starts with `keys`.
  void ErasePrefix(std::string_view keys);

 private:
  // Forgets the values of a subtree and returns how many there were. The nodes stay for the
  // next reads of the same paths; Clear frees them.
  static size_t Forget(CacheNode& node) {
    size_t n = 0;
    if (node.has) {
      node.has = false;
      node.value = Value();
      n = 1;
    }
    for (auto& [name, child] : node.children) n += Forget(*child);
    return n;
  }
  CacheNode _root;
  size_t _count = 0;
  std::uint64_t _generation = NextSerial();
};

struct State {
  StringMap<Value> data;
  std::unique_ptr<DataReference> references = std::make_unique<DataReference>();
  std::unordered_set<std::string, StringHash, std::equal_to<>> inFrameNotify;
  ValueCache valueCache;
  std::map<int, Level> rebuildList;
  std::unordered_set<std::string, StringHash, std::equal_to<>> preserveData;
  std::uint64_t queueSerial = NextSerial();
  std::uint64_t completedSerial = NextSerial();
  bool suspendRebuild = false;
  // Nodes each binder was registered at, so that unregistering does not walk the tree.
  std::unordered_map<int64_t, std::vector<DataReference*>> registeredAt;
  StringMap<std::shared_ptr<std::regex>> patterns;
};

State& S() {
  static State state;
  return state;
}

// Counts registration trees: a reset starts a new one.
std::uint64_t& TreeGeneration() {
  static std::uint64_t generation = 1;
  return generation;
}

constexpr size_t kRememberedRegistrations = 8;

// Splits at every '.'; empty segments kept.
std::vector<std::string_view> SplitKeep(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

std::string Join(const std::vector<std::string_view>& parts, size_t from = 0) {
  std::string out;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += '.';
    out += parts[i];
  }
  return out;
}

// A path with empty segments dropped, joined again; ends[i] is the length up to segment i.
// `joined` views `keys` when nothing was dropped, else `storage`.
struct Path {
  std::string storage;
  std::string_view joined;
  std::vector<std::string_view> segments;  // views into `joined`
  std::vector<size_t> ends;
};

void MakePath(std::string_view keys, Path& p) {
  p.segments.clear();
  p.ends.clear();
  const bool clean = !keys.empty() && keys.front() != '.' && keys.back() != '.' &&
                     keys.find("..") == std::string_view::npos;
  if (clean) {
    p.joined = keys;
  } else {
    p.storage.clear();
    size_t start = 0;
    while (start <= keys.size()) {
      size_t dot = keys.find('.', start);
      if (dot == std::string_view::npos) dot = keys.size();
      if (dot > start) {
        if (!p.storage.empty()) p.storage += '.';
        p.storage.append(keys.substr(start, dot - start));
      }
      start = dot + 1;
    }
    p.joined = p.storage;
  }
  size_t start = 0;
  while (start < p.joined.size()) {
    size_t dot = p.joined.find('.', start);
    if (dot == std::string_view::npos) dot = p.joined.size();
    p.segments.push_back(p.joined.substr(start, dot - start));
    p.ends.push_back(dot);
    start = dot + 1;
  }
}

// Reused path buffers; a nested read (from inside a member getter) gets its own.
struct PathScratch {
  Path path;
  bool busy = false;
};
PathScratch& Scratch() {
  static PathScratch scratch;
  return scratch;
}

std::string BinderName(const DataBinder* b) { return b ? b->Name() : std::string(); }

void LogBinderFailure(const DataBinder* b, std::exception_ptr error) {
  std::string what = "unknown failure";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  base::LogException("rebuild of " + BinderName(b) + " failed: " + what);
}

bool IsInactive(DataBinder* b) {
  engine::Node* node = b->GetNode();
  return !node || !node->ActiveSelf() || !b->Enabled();
}

// One step of a read walk over a numeric segment. nullopt: the result is null; `skip`: the
// segment is passed over.
std::optional<Value> StepNumber(const Value& v, int64_t n, bool& skip) {
  skip = false;
  if (reflect::IsList(v)) return reflect::ElementAt(v, n);
  const reflect::TypeInfo* type = v.type();
  if (!type) return std::nullopt;
  reflect::ValueType keyType;
  if (const reflect::IndexerInfo* ix = type->FindIndexer()) {
    keyType = ix->key_type;
  } else if (const reflect::MapTraits* m = type->FindMap()) {
    keyType = m->key_type;
  } else {
    return std::nullopt;
  }
  if (keyType == reflect::ValueType::Int32) {
    if (!std::in_range<int32_t>(n)) return std::nullopt;
    return reflect::Index(v, Value(n));
  }
  if (keyType == reflect::ValueType::Int64) return reflect::Index(v, Value(n));
  skip = true;
  return v;
}

std::optional<Value> StepName(const Value& v, std::string_view name) {
  if (auto member = reflect::GetMember(v, name)) return member;
  if (const reflect::MapTraits* m = reflect::MapOf(v); m && m->key_type == reflect::ValueType::String) {
    return reflect::Index(v, Value(name));
  }
  return std::nullopt;
}

// `at` is the cache node of the segment before `from`, or null when not caching.
Value Walk(Value v, const Path& p, size_t from, CacheNode* at) {
  for (size_t i = from; i < p.segments.size(); ++i) {
    if (v.IsNull()) return {};
    const std::string_view s = p.segments[i];
    std::optional<Value> next;
    if (auto n = base::TryParseInt64(s)) {
      bool skip = false;
      next = StepNumber(v, *n, skip);
      if (skip) {
        if (at) at = at->ChildOrCreate(s);
        continue;
      }
    } else {
      next = StepName(v, s);
    }
    if (!next) return {};
    v = std::move(*next);
    if (at) {
      at = at->ChildOrCreate(s);
      S().valueCache.Set(at, v);
    }
  }
  return v;
}

Value Read(std::string_view keys, const engine::Node* baseObject, bool useCache) {
  if (keys.empty()) return {};
  std::string resolved;
  if (baseObject && keys.find('*') != std::string_view::npos) {
    resolved = DataBinding::ResolveKey(keys, baseObject);
    keys = resolved;
  }
  PathScratch& scratch = Scratch();
  Path local;
  const bool shared = !scratch.busy;
  Path& p = shared ? scratch.path : local;
  struct Release {
    PathScratch& scratch;
    bool shared;
    ~Release() {
      if (shared) scratch.busy = false;
    }
  } release{scratch, shared};
  if (shared) scratch.busy = true;
  MakePath(keys, p);
  const size_t n = p.segments.size();
  if (n == 0) return {};
  State& s = S();
  if (useCache && n > 1) {
    // The longest cached path along `p`, the root segment alone excluded.
    CacheNode* node = &s.valueCache.Root();
    CacheNode* hit = nullptr;
    size_t hitLength = 0;
    for (size_t i = 0; i < n; ++i) {
      node = node->Child(p.segments[i]);
      if (!node) break;
      if (i >= 1 && node->has) {
        hit = node;
        hitLength = i + 1;
      }
    }
    if (hit && hitLength == n) return hit->value;
    if (hit) return Walk(hit->value, p, hitLength, hit);
  }
  if (p.segments[0] == "#" && baseObject) {
    if (auto* item = baseObject->GetComponentInParent<repeater::RepeatItem>(true)) return Value(item->Index);
  }
  auto root = s.data.find(p.segments[0]);
  if (root == s.data.end()) return {};
  return Walk(root->second, p, 1, useCache ? s.valueCache.Root().ChildOrCreate(p.segments[0]) : nullptr);
}

// A binding path parsed once: its segments, their numbers, the member lookups and the cache
// nodes along it, so that repeated reads neither split, parse nor look names up again.
struct PathPlan {
  struct Step {
    std::string name;
    std::optional<int64_t> number;
    reflect::MemberCache member;
    // The cache node of the steps up to this one, null until known. A known node implies
    // known nodes before it.
    CacheNode* node = nullptr;
  };
  std::string key;
  bool plain = false;  // false: read through Read (empty, or with a '*' marker)
  std::vector<Step> steps;
  std::uint64_t generation = 0;

  explicit PathPlan(std::string k) : key(std::move(k)) {
    if (key.empty() || key.find('*') != std::string::npos) return;
    plain = true;
    Path p;
    MakePath(key, p);
    for (std::string_view seg : p.segments) steps.push_back({std::string(seg), base::TryParseInt64(seg), {}, nullptr});
  }
  void Sync(const ValueCache& cache) {
    if (generation == cache.Generation()) return;
    for (Step& step : steps) step.node = nullptr;
    generation = cache.Generation();
  }
  // The node of step i below `parent`, which must be the node of step i - 1 (or the root).
  CacheNode* ChildOrCreate(size_t i, CacheNode* parent) {
    CacheNode* known = steps[i].node;
    if (known && (i == 0 || steps[i - 1].node == parent)) return known;
    return steps[i].node = parent->ChildOrCreate(steps[i].name);
  }
};

std::optional<Value> StepName(const Value& v, PathPlan::Step& step) {
  if (auto member = reflect::GetMember(v, step.name, step.member)) return member;
  if (const reflect::MapTraits* m = reflect::MapOf(v); m && m->key_type == reflect::ValueType::String) {
    return reflect::Index(v, Value(step.name));
  }
  return std::nullopt;
}

// Walk over a plan; `at` is the cache node of step from - 1.
Value WalkPlanned(Value v, PathPlan& plan, size_t from, CacheNode* at) {
  ValueCache& cache = S().valueCache;
  for (size_t i = from; i < plan.steps.size(); ++i) {
    if (v.IsNull()) return {};
    PathPlan::Step& step = plan.steps[i];
    std::optional<Value> next;
    if (step.number) {
      bool skip = false;
      next = StepNumber(v, *step.number, skip);
      if (skip) {
        at = plan.ChildOrCreate(i, at);
        continue;
      }
    } else {
      next = StepName(v, step);
    }
    if (!next) return {};
    v = std::move(*next);
    at = plan.ChildOrCreate(i, at);
    cache.Set(at, v);
  }
  return v;
}

// The same as Read(plan.key, baseObject, true). With `cached`, a value found whole in the
// cache is not copied: *cached points at it and the result is null.
Value ReadPlanned(PathPlan& plan, const engine::Node* baseObject, const Value** cached = nullptr) {
  if (!plan.plain) return Read(plan.key, baseObject, true);
  const size_t n = plan.steps.size();
  if (n == 0) return {};
  State& s = S();
  plan.Sync(s.valueCache);
  CacheNode* root = &s.valueCache.Root();
  if (n > 1) {
    // The longest cached path along the plan, the root segment alone excluded.
    CacheNode* hit = nullptr;
    size_t hitLength = 0;
    if (plan.steps[n - 1].node) {
      // Every node is known: the deepest one holding a value.
      for (size_t i = n - 1; i >= 1; --i) {
        if (plan.steps[i].node->has) {
          hit = plan.steps[i].node;
          hitLength = i + 1;
          break;
        }
      }
    } else {
      CacheNode* node = root;
      for (size_t i = 0; i < n; ++i) {
        CacheNode* child = plan.steps[i].node;
        if (!child) {
          child = node->Child(plan.steps[i].name);
          if (!child) break;
          plan.steps[i].node = child;
        }
        node = child;
        if (i >= 1 && node->has) {
          hit = node;
          hitLength = i + 1;
        }
      }
    }
    if (hit && hitLength == n) {
      if (!cached) return hit->value;
      *cached = &hit->value;
      return {};
    }
    if (hit) return WalkPlanned(hit->value, plan, hitLength, hit);
  }
  const std::string& first = plan.steps[0].name;
  if (first == "#" && baseObject) {
    if (auto* item = baseObject->GetComponentInParent<repeater::RepeatItem>(true)) return Value(item->Index);
  }
  auto data = s.data.find(first);
  if (data == s.data.end()) return {};
  return WalkPlanned(data->second, plan, 1, plan.ChildOrCreate(0, root));
}

void ValueCache::ErasePrefix(std::string_view keys) {
  if (keys.empty()) {
    Clear();
    return;
  }
  const std::vector<std::string_view> segs = SplitKeep(keys);
  CacheNode* node = &_root;
  for (size_t i = 0; i + 1 < segs.size(); ++i) {
    node = node->Child(segs[i]);
    if (!node) return;
  }
  const std::string_view last = segs.back();
  if (_count == 0) return;
  for (auto& [name, child] : node->children) {
    if (std::string_view(name).starts_with(last)) _count -= Forget(*child);
  }
}

// The write step: returns what the caller stores back.
Value WriteStep(const std::vector<std::string_view>& q, size_t at, const Value& d, const Value& x);

Value WriteProperty(const std::vector<std::string_view>& q, size_t at, const Value& d, std::string_view name,
                    const Value& current, const Value& x) {
  Value result = WriteStep(q, at, current, x);
  reflect::SetMember(d, name, result);
  return d;
}

Value WriteStep(const std::vector<std::string_view>& q, size_t at, const Value& d, const Value& x) {
  if (at >= q.size()) return x;
  const std::string_view s = q[at];
  if (auto n = base::TryParseInt32(s)) {
    if (reflect::IsList(d)) {
      if (auto element = reflect::ElementAt(d, *n)) reflect::SetElementAt(d, *n, WriteStep(q, at + 1, *element, x));
      return d;
    }
    if (auto items = reflect::GetMember(d, "Items")) return WriteProperty(q, at, d, "Items", *items, x);
    if (const reflect::MapTraits* m = reflect::MapOf(d)) {
      if (m->key_type != reflect::ValueType::Int32 && m->key_type != reflect::ValueType::String) return d;
      const Value key = m->key_type == reflect::ValueType::Int32 ? Value(*n) : Value(s);
      Value current = reflect::Index(d, key).value_or(Value());
      reflect::SetIndex(d, key, WriteStep(q, at + 1, current, x));
      return d;
    }
    if (d.type()) {
      if (const reflect::IndexerInfo* ix = d.type()->FindIndexer(); ix && ix->key_type == reflect::ValueType::Int32) {
        Value current = reflect::Index(d, Value(*n)).value_or(Value());
        reflect::SetIndex(d, Value(*n), WriteStep(q, at + 1, current, x));
      }
    }
    return d;
  }
  if (d.IsObject() && d.type()) {
    if (const reflect::PropertyInfo* p = d.type()->FindProperty(s)) {
      if (!p->is_field && d.IsDestroyed()) return d;
      auto current = reflect::GetMember(d, s);
      return WriteProperty(q, at + 1, d, s, current.value_or(Value()), x);
    }
  }
  if (const reflect::MapTraits* m = reflect::MapOf(d); m && m->key_type == reflect::ValueType::String) {
    const Value key(s);
    if (reflect::MapContains(d, key)) {
      Value current = reflect::Index(d, key).value_or(Value());
      reflect::SetIndex(d, key, WriteStep(q, at + 1, current, x));
    }
    return d;
  }
  if (d.type()) {
    if (const reflect::IndexerInfo* ix = d.type()->FindIndexer(); ix && ix->key_type == reflect::ValueType::String) {
      Value current = reflect::Index(d, Value(s)).value_or(Value());
      reflect::SetIndex(d, Value(s), WriteStep(q, at + 1, current, x));
    }
  }
  return d;
}

bool HasBracePair(const std::string& s) {
  size_t open = s.find('{');
  return open != std::string::npos && s.find('}', open + 1) != std::string::npos;
}

// Replaces every "{...}" holding no brace by ".+".
std::string ReplacePlaceholders(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '{') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '{' && s[j] != '}') ++j;
      if (j < s.size() && s[j] == '}' && j > i + 1) {
        out += ".+";
        i = j + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(from, start);
    if (at == std::string::npos) break;
    out.append(s, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(s, start, std::string::npos);
  return out;
}

}  // namespace

// A template split once into text and keys: each piece is text followed by one key.
struct CompiledTemplate {
  struct Piece {
    std::string text;
    PathPlan path;
  };
  std::string templ;
  std::vector<Piece> pieces;
  std::string rest;     // text after the last key, with an unclosed "{key" kept
  bool nested = false;  // a '{' inside a key: the result is read as a template again
  bool open = false;    // ends inside a key

  explicit CompiledTemplate(std::string_view t) : templ(t) {
    std::string text;
    std::string key;
    for (char c : templ) {
      if (!open) {
        if (c == '{') {
          open = true;
        } else {
          text += c;
        }
      } else if (c == '}') {
        pieces.push_back({std::move(text), PathPlan(std::move(key))});
        text.clear();
        key.clear();
        open = false;
      } else if (c == '{') {
        text += '{';
        text += key;
        key.clear();
        nested = true;
      } else {
        key += c;
      }
    }
    if (open) {
      text += '{';
      text += key;
    }
    rest = std::move(text);
  }
};

// --- DataReference ---

DataReference* DataReference::Child(std::string_view segment) const {
  auto it = _childIndex.find(segment);
  return it == _childIndex.end() ? nullptr : it->second;
}

DataReference* DataReference::ChildOrCreate(std::string_view segment) {
  if (DataReference* c = Child(segment)) return c;
  auto node = std::make_unique<DataReference>();
  DataReference* raw = node.get();
  _upperIndex[base::ToUpperInvariant(segment)].push_back(_children.size());
  _children.emplace_back(std::string(segment), std::move(node));
  _childIndex.emplace(std::string(segment), raw);
  return raw;
}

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
  S().registeredAt[id].push_back(this);
}

void DataReference::Register(std::string_view key, DataBinder* dataBinder) {
  if (dataBinder) Find(key)->RegisterHere(dataBinder);
}

void DataReference::RegisterHere(DataBinder* dataBinder) {
  // Destroyed binders are never marked, so dropping them can wait until the set has grown.
  if (_dataBinders.size() >= _cleanAt) {
    Clean();
    _cleanAt = std::max<size_t>(16, _dataBinders.size() * 2);
  }
  Add(dataBinder);
}

bool DataReference::RemoveOwn(int64_t id) {
  auto it = _index.find(id);
  if (it == _index.end()) return false;
  Entry& e = _dataBinders[it->second];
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

void DataReference::Clean() {
  for (Entry& e : _dataBinders) {
    if (e.id >= 0 && !e.binder.IsAlive()) {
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
    if (DataReference* c = Child(seg)) c->Apply(segments, next + 1, true);
    return;
  }
  // Children whose name starts with the segment, ignoring case, in insertion order.
  const std::string upper = base::ToUpperInvariant(seg);
  std::vector<size_t> matches;
  for (auto it = _upperIndex.lower_bound(upper); it != _upperIndex.end() && it->first.starts_with(upper); ++it) {
    matches.insert(matches.end(), it->second.begin(), it->second.end());
  }
  std::sort(matches.begin(), matches.end());
  for (size_t i : matches) _children[i].second->Apply(segments, next + 1, false);
}

void DataReference::SetDirty(std::string_view key, bool strict) { Apply(SplitKeep(key), 0, strict); }

// --- store ---

void DataBinding::Set(const std::string& key, Value value, bool isPreserve) {
  S().data.insert_or_assign(key, std::move(value));
  Notify(key, false);
  if (isPreserve) S().preserveData.insert(key);
}

void DataBinding::Unset(const std::string& key) { S().data.erase(key); }

Value DataBinding::Get(const std::string& key) {
  auto it = S().data.find(key);
  if (it == S().data.end()) throw std::out_of_range("the binding key \"" + key + "\" is not present");
  return it->second;
}

bool DataBinding::Contains(const std::string& key) { return S().data.contains(key); }

void DataBinding::Notify(const std::string& key, bool strict) {
  State& s = S();
  if (!strict && !s.inFrameNotify.insert(key).second) return;
  ClearCache(key);
  s.references->SetDirty(key, strict);
}

void DataBinding::ClearCache(std::string_view keys) {
  S().valueCache.ErasePrefix(keys);
}

// --- registration and queue ---

void DataBinding::Register(std::string_view keys, DataBinder* dataBinder) {
  if (!dataBinder) return;
  std::string resolved;
  if (keys.find('*') != std::string_view::npos) {
    resolved = ResolveKey(keys, dataBinder->GetNode());
    keys = resolved;
  }
  auto& remembered = dataBinder->_registered;
  if (dataBinder->_registeredTree != TreeGeneration()) {
    remembered.clear();
    dataBinder->_registeredTree = TreeGeneration();
  }
  const int64_t id = dataBinder->InstanceId();
  for (const auto& r : remembered) {
    if (r.key == keys && r.node->Has(id)) return;  // already registered there
  }
  DataReference* node = S().references->Find(keys);
  node->RegisterHere(dataBinder);
  if (remembered.size() >= kRememberedRegistrations) remembered.erase(remembered.begin());
  remembered.push_back({std::string(keys), node});
}

void DataBinding::Unregister(DataBinder* dataBinder) {
  if (!dataBinder) return;
  State& s = S();
  auto it = s.registeredAt.find(dataBinder->InstanceId());
  if (it == s.registeredAt.end()) return;
  for (DataReference* node : it->second) node->RemoveOwn(dataBinder->InstanceId());
  s.registeredAt.erase(it);
}

void DataBinding::LateRebuild(DataBinder* dataBinder, bool force) {
  if (!dataBinder) return;
  State& s = S();
  const int level = dataBinder->HierarchyLevel();
  if (dataBinder->_queuedSerial != s.queueSerial || dataBinder->_queuedLevel != level) {
    s.rebuildList[level].order.emplace_back(dataBinder);
    dataBinder->_queuedSerial = s.queueSerial;
    dataBinder->_queuedLevel = level;
  }
  if (force) dataBinder->_completedSerial = 0;
}

void DataBinding::LateRebuild(engine::Node* node, DataBinder* exclude, bool force) {
  if (!node) return;
  bool interactive = false;
  for (DataBinder* b : node->GetComponents<DataBinder>()) {
    if (b == exclude) continue;
    b->SetDirty(force);
    interactive = interactive || b->Interactive();
  }
  if (!interactive) LateRebuildChildren(node, exclude, force);
}

void DataBinding::LateRebuildChildren(engine::Node* node, DataBinder* exclude, bool force) {
  if (!node) return;
  for (engine::Node* child : node->Children()) {
    bool interactive = false;
    for (DataBinder* b : child->GetComponents<DataBinder>()) {
      if (b == exclude) continue;
      b->SetDirty(force);
      interactive = interactive || b->Interactive();
    }
    if (!interactive) LateRebuildChildren(child, exclude, force);
  }
}

void DataBinding::ClearLateRebuild(engine::Node* node) {
  State& s = S();
  if (!node) {
    s.completedSerial = NextSerial();
    return;
  }
  for (engine::Node* child : node->Children()) {
    for (DataBinder* b : child->GetComponentsInChildren<DataBinder>(true)) b->_completedSerial = 0;
  }
}

// --- passes ---

engine::Task<void> DataBinding::RebuildAsync(bool force) {
  if (S().suspendRebuild && !force) co_return;
  S().completedSerial = NextSerial();
  while (!S().rebuildList.empty()) {
    int count = 0;
    std::map<int, Level> taken = std::move(S().rebuildList);
    S().rebuildList.clear();
    S().queueSerial = NextSerial();
    for (auto& [level, queued] : taken) {
      std::vector<std::pair<engine::Ref<DataBinder>, engine::Task<void>>> pending;
      for (const engine::Ref<DataBinder>& ref : queued.order) {
        DataBinder* b = ref.Get();
        if (!b) continue;
        if (b->_completedSerial == S().completedSerial) continue;
        if (IsInactive(b) && !b->Interactive() && !(force && level == 0)) continue;
        b->_completedSerial = S().completedSerial;
        // A failing binder is logged and skipped; the rest of the pass runs.
        try {
          if (!b->IsInitialized) {
            co_await b->InitializeAsync();
            if (!(b = ref.Get())) continue;
            co_await b->LoadAsync();
            if (!(b = ref.Get())) continue;
          }
          engine::Task<void> t = b->RebuildAsync();
          ++count;
          if (!t.IsCompleted()) {
            pending.emplace_back(ref, std::move(t));
          } else if (t.IsFaulted()) {
            LogBinderFailure(b, t.Exception());
          }
        } catch (...) {
          LogBinderFailure(ref.Get(), std::current_exception());
        }
      }
      for (auto& [ref, t] : pending) {
        try {
          co_await t;
        } catch (...) {
          LogBinderFailure(ref.Get(), std::current_exception());
        }
      }
    }
    if (count == 0) break;
  }
}

namespace {

void StartSubtree(engine::Node* node, std::vector<engine::Task<void>>& started) {
  for (engine::Node* child : node->Children()) {
    for (DataBinder* b : child->GetComponents<DataBinder>()) {
      if (DataBinding::IsRebuildCompleted(b)) {
        base::LogWarning(b->Name());
        continue;
      }
      DataBinding::MarkRebuildCompleted(b);
      started.push_back(b->RebuildAsync());
    }
    StartSubtree(child, started);
  }
}

}  // namespace

engine::Task<void> DataBinding::RebuildAsync(engine::Node* node) {
  if (!node) co_return;
  std::vector<engine::Task<void>> started;
  for (DataBinder* b : node->GetComponents<DataBinder>()) {
    if (IsRebuildCompleted(b)) continue;
    MarkRebuildCompleted(b);
    started.push_back(b->RebuildAsync());
  }
  StartSubtree(node, started);
  for (auto& t : started) co_await t;
}

engine::Task<void> DataBinding::RebuildChildrenAsync(engine::Node* node) {
  if (!node) co_return;
  std::vector<engine::Task<void>> started;
  StartSubtree(node, started);
  for (auto& t : started) co_await t;
}

void DataBinding::SuspendRebuild() { S().suspendRebuild = true; }
void DataBinding::ResumeRebuild() { S().suspendRebuild = false; }
bool DataBinding::IsRebuildSuspended() { return S().suspendRebuild; }

void DataBinding::LastLateUpdate() {
  S().inFrameNotify.clear();
  S().completedSerial = NextSerial();
}

void DataBinding::Release() {
  State& s = S();
  std::vector<std::string> drop;
  for (const auto& [key, value] : s.data) {
    if (!s.preserveData.contains(key)) drop.push_back(key);
  }
  for (const auto& key : drop) Unset(key);
  s.inFrameNotify.clear();
  s.valueCache.Clear();
  s.completedSerial = NextSerial();
}

// --- paths ---

std::string DataBinding::ResolveKey(std::string_view keys, const engine::Node* baseObject) {
  std::string current(keys);
  while (baseObject && current.find('*') != std::string::npos) {
    auto* group = baseObject->GetComponentInParent<AliasGroup>(true);
    if (!group || !group->GetNode()->Parent()) return current;
    std::vector<std::string_view> segs = SplitKeep(current);
    size_t star = 0;
    while (star < segs.size() && segs[star] != "*") ++star;
    if (star == segs.size()) return current;
    std::string next = group->GetKey();
    if (star + 1 < segs.size()) next += "." + Join(segs, star + 1);
    current = std::move(next);
    baseObject = group->GetNode()->Parent();
  }
  return current;
}

Value DataBinding::GetValue(std::string_view keys, const engine::Node* baseObject) {
  return Read(keys, baseObject, true);
}

Value DataBinding::GetValueNoCache(std::string_view keys, const engine::Node* baseObject) {
  return Read(keys, baseObject, false);
}

void DataBinding::SetValue(std::string_view keys, const Value& value, const engine::Node* baseObject) {
  if (keys.empty()) return;
  std::string resolved = ResolveKey(keys, baseObject);
  Path p;
  MakePath(resolved, p);
  if (p.segments.empty()) return;
  State& s = S();
  auto root = s.data.find(p.segments[0]);
  if (root == s.data.end() || root->second.IsNull()) return;
  Value stored = WriteStep(p.segments, 1, root->second, value);
  // The root entry may have been replaced during the write.
  if (auto again = s.data.find(p.segments[0]); again != s.data.end()) again->second = std::move(stored);
  Notify(std::string(p.joined), false);
}

std::string DataBinding::Template(std::string_view templ, DataBinder* dataBinder) {
  if (!dataBinder) return TemplateText(templ, nullptr);
  std::shared_ptr<CompiledTemplate> compiled = dataBinder->_template;
  if (!compiled || compiled->templ != templ) {
    compiled = std::make_shared<CompiledTemplate>(templ);
    dataBinder->_template = compiled;
  }
  const engine::Node* baseObject = dataBinder->GetNode();
  std::string out;
  for (CompiledTemplate::Piece& piece : compiled->pieces) {
    out += piece.text;
    const Value* cached = nullptr;
    Value v = ReadPlanned(piece.path, baseObject, &cached);
    // Objects and lists may run text hooks that touch the cache: those are read from a copy.
    if (cached && !cached->IsObject() && !cached->IsOwnedList()) {
      out += cached->ToText();
    } else {
      out += (cached ? Value(*cached) : std::move(v)).ToText();
    }
    Register(piece.path.key, dataBinder);
  }
  out += compiled->rest;
  if (!compiled->open && compiled->nested) return TemplateText(out, dataBinder);
  return out;
}

std::string DataBinding::TemplateText(std::string_view templ, DataBinder* dataBinder) {
  std::string out;
  std::string key;
  key.reserve(templ.size());
  bool open = false;
  bool nested = false;
  const engine::Node* baseObject = dataBinder ? dataBinder->GetNode() : nullptr;
  for (char c : templ) {
    if (!open) {
      if (c == '{') {
        open = true;
      } else {
        out += c;
      }
    } else if (c == '}') {
      out += GetValue(key, baseObject).ToText();
      if (dataBinder) Register(key, dataBinder);
      key.clear();
      open = false;
    } else if (c == '{') {
      out += '{';
      out += key;
      key.clear();
      nested = true;
    } else {
      key += c;
    }
  }
  if (open) return out + "{" + key;
  if (nested) return TemplateText(out, dataBinder);
  return out;
}

bool DataBinding::IsSuccessfullyConverted(std::string_view templ, std::string_view result) {
  State& s = S();
  auto it = s.patterns.find(templ);
  if (it == s.patterns.end()) {
    std::string pattern = ReplaceAll(std::string(templ), "+", "\\+");
    for (int i = 0; i < 8 && HasBracePair(pattern); ++i) {
      pattern = ReplaceAll(ReplacePlaceholders(pattern), ".+.+", ".+");
    }
    it = s.patterns.emplace(std::string(templ), std::make_shared<std::regex>(pattern, std::regex::ECMAScript)).first;
  }
  return std::regex_search(result.begin(), result.end(), *it->second);
}

// --- inspection ---

DataReference& DataBinding::References() { return *S().references; }
bool DataBinding::IsCached(const std::string& path) {
  Path p;
  MakePath(path, p);
  const CacheNode* node = &S().valueCache.Root();
  for (std::string_view seg : p.segments) {
    if (!(node = node->Child(seg))) return false;
  }
  return node->has && !p.segments.empty();
}

size_t DataBinding::CacheSize() { return S().valueCache.Size(); }

size_t DataBinding::QueuedCount() {
  size_t n = 0;
  for (const auto& [level, queued] : S().rebuildList) n += queued.order.size();
  return n;
}

bool DataBinding::IsRebuildCompleted(const DataBinder* dataBinder) {
  return dataBinder && dataBinder->_completedSerial == S().completedSerial;
}

void DataBinding::MarkRebuildCompleted(DataBinder* dataBinder) { dataBinder->_completedSerial = S().completedSerial; }

void DataBinding::Reset() {
  S() = State();
  ++TreeGeneration();
}

}  // namespace core::binding
