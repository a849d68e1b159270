#include "binding/data_binding.h"

#include <charconv>
#include <map>
#include <regex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "binding/data_binder.h"
#include "binding/data_reference.h"
#include "binding/path_plan.h"
#include "binding/repeat_item.h"
#include "binding/template_plan.h"
#include "binding/value_cache.h"
#include "engine/core/node.h"
#include "framework/debug.h"
#include "base/reset_registry.h"

namespace core::binding {

namespace {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// A queued binder; the raw addresses only serve prefetching, reads go through `ref`.
struct Queued {
  engine::Ref<DataBinder> ref;
  const void* binder;
  const void* anchor;
};

struct Level {
  std::vector<Queued> order;
};

// A rebuild reads objects spread over the heap (binder, node, component, parsed template,
// cached values): those of the binders a few places ahead are asked for while the current
// one rebuilds, one pointer further at each step as a binder comes nearer.
constexpr size_t kPrefetchSteps = 4;
constexpr size_t kPrefetchDistance[kPrefetchSteps + 1] = {8, 6, 4, 2, 1};

void PrefetchAhead(const std::vector<Queued>& order, size_t at) {
  const size_t n = order.size();
  if (at + kPrefetchDistance[0] < n) {
    const Queued& q = order[at + kPrefetchDistance[0]];
    base::Prefetch(q.binder, 256);
    base::Prefetch(q.anchor);
  }
  for (size_t step = 1; step <= kPrefetchSteps; ++step) {
    if (at + kPrefetchDistance[step] >= n) continue;
    if (const DataBinder* b = order[at + kPrefetchDistance[step]].ref.Get()) b->PrefetchRebuild(int(step));
  }
}

// Serials that mark a binder as queued in the current queue or rebuilt in the current pass or
// frame; never reused, so marks left from an earlier queue or frame never match.
std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// Plans of the paths read and written by text, so that a path is parsed and its members
// looked up once. Bounded: a full table starts again.
class PlanTable {
 public:
  std::shared_ptr<PathPlan> Get(std::string_view keys) {
    if (auto it = _plans.find(keys); it != _plans.end()) return it->second;
    if (_plans.size() >= kMaxPlans) _plans.clear();
    return _plans.emplace(std::string(keys), std::make_shared<PathPlan>(keys)).first->second;
  }

 private:
  static constexpr size_t kMaxPlans = 4096;
  StringMap<std::shared_ptr<PathPlan>> _plans;
};

struct State {
  StringMap<Value> data;
  std::unique_ptr<DataReference> references = std::make_unique<DataReference>();
  StringSet inFrameNotify;
  ValueCache valueCache;
  std::map<int, Level> rebuildList;
  StringSet preserveData;
  std::uint64_t queueSerial = NextSerial();
  std::uint64_t completedSerial = NextSerial();
  bool suspendRebuild = false;
  PlanTable plans;
  StringMap<std::shared_ptr<std::regex>> patterns;
};

// Created on first use; read through a plain pointer so that the hot paths inline the access.
State* g_state = nullptr;

[[gnu::noinline]] State& CreateState() {
  static State state;
  g_state = &state;
  return state;
}

inline State& S() { return g_state ? *g_state : CreateState(); }

constexpr size_t kRememberedRegistrations = 8;

std::string Join(const std::vector<std::string_view>& parts, size_t from = 0) {
  std::string out;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += '.';
    out += parts[i];
  }
  return out;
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
  core::Debug::LogError("rebuild of " + BinderName(b) + " failed: " + what);
}

bool IsInactive(DataBinder* b) {
  engine::Node* node = b->GetNode();
  return !node || !node->ActiveSelf() || !b->Enabled();
}

// Walks from `v` over the steps from `from` on, caching each value reached; `at` is the cache
// node of step from - 1.
Value WalkCached(Value v, PathPlan& plan, size_t from, CacheNode* at) {
  ValueCache& cache = S().valueCache;
  return Walk(
      std::move(v), plan, from,
      [&](size_t i, const Value& value) {
        at = cache.NodeOf(plan, i, at);
        cache.Set(at, value);
      },
      [&](size_t i) { at = cache.NodeOf(plan, i, at); });
}

// The read of a resolved path: the longest cached prefix, the repeat item's index for "#",
// else a walk from the root. With `cached`, a value found whole in the cache is not copied:
// *cached points at it and the result is null.
Value ReadPlan(PathPlan& plan, const engine::Node* baseObject, bool useCache, const Value** cached = nullptr) {
  const size_t n = plan.steps.size();
  if (n == 0) return {};
  State& s = S();
  if (useCache) {
    size_t length = 0;
    if (CacheNode* hit = s.valueCache.LongestPrefix(plan, length)) {
      if (length < n) return WalkCached(hit->value, plan, length, hit);
      if (!cached) return hit->value;
      *cached = &hit->value;
      return {};
    }
  }
  const std::string& first = plan.steps[0].name;
  if (first == "#" && baseObject) {
    if (auto* item = baseObject->GetComponentInParent<repeater::RepeatItem>(true)) return Value(item->Index);
  }
  auto root = s.data.find(first);
  if (root == s.data.end()) return {};
  if (!useCache) {
    return Walk(root->second, plan, 1, [](size_t, const Value&) {}, [](size_t) {});
  }
  return WalkCached(root->second, plan, 1, s.valueCache.NodeOf(plan, 0, &s.valueCache.Root()));
}

Value Read(std::string_view keys, const engine::Node* baseObject, bool useCache) {
  if (keys.empty()) return {};
  std::string resolved;
  if (baseObject && keys.find('*') != std::string_view::npos) {
    resolved = DataBinding::ResolveKey(keys, baseObject);
    keys = resolved;
  }
  // Held while reading: a getter that reads other paths may refill the table.
  std::shared_ptr<PathPlan> plan = S().plans.Get(keys);
  return ReadPlan(*plan, baseObject, useCache);
}

// Appends the text form of `v`; integers without a string of their own.
void AppendText(std::string& out, const Value& v) {
  if (v.IsInt()) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.AsInt());
    out.append(buf, end);
    return;
  }
  out += v.ToText();
}

// Appends the text form of the placeholder's value.
void AppendValue(std::string& out, TemplateKey& key, const engine::Node* baseObject) {
  if (!key.planned) {
    AppendText(out, Read(key.key, baseObject, true));
    return;
  }
  const Value* cached = nullptr;
  Value v = ReadPlan(key.plan, baseObject, true, &cached);
  // Objects and lists may run text hooks that touch the cache: those are read from a copy.
  if (cached && !cached->IsObject() && !cached->IsOwnedList()) {
    AppendText(out, *cached);
  } else {
    AppendText(out, cached ? Value(*cached) : std::move(v));
  }
}

// Registers the binder for the placeholder's path; a planned path remembers its node.
void RegisterKey(TemplateKey& key, DataBinder* dataBinder, DataReference& tree) {
  if (key.planned && key.registeredAt && key.registeredTree == tree.TreeId() &&
      key.registeredAt->Has(dataBinder->InstanceId())) {
    return;
  }
  DataBinding::Register(key.key, dataBinder);
  if (!key.planned) return;
  key.registeredAt = tree.Find(key.key);
  key.registeredTree = tree.TreeId();
}

std::string Expand(TemplatePlan& plan, DataBinder* dataBinder) {
  const engine::Node* baseObject = dataBinder ? dataBinder->GetNode() : nullptr;
  DataReference& tree = *S().references;
  std::string out;
  for (TemplatePlan::Piece& piece : plan.pieces) {
    out += piece.text;
    AppendValue(out, piece.key, baseObject);
    if (dataBinder) RegisterKey(piece.key, dataBinder, tree);
  }
  out += plan.rest;
  if (plan.open || !plan.nested) return out;
  // The inner placeholders are resolved: the outer ones read the paths they formed.
  TemplatePlan again(out);
  return Expand(again, dataBinder);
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
  DataReference& tree = *S().references;
  auto& remembered = dataBinder->_registered;
  if (dataBinder->_registeredTree != tree.TreeId()) {
    remembered.clear();
    dataBinder->_registeredTree = tree.TreeId();
  }
  const int64_t id = dataBinder->InstanceId();
  for (const auto& r : remembered) {
    if (r.key == keys && r.node->Has(id)) return;  // already registered there
  }
  DataReference* node = tree.Find(keys);
  node->RegisterHere(dataBinder);
  if (remembered.size() >= kRememberedRegistrations) remembered.erase(remembered.begin());
  remembered.push_back({std::string(keys), node});
}

void DataBinding::Unregister(DataBinder* dataBinder) { S().references->UnregisterEverywhere(dataBinder); }

void DataBinding::LateRebuild(DataBinder* dataBinder, bool force) {
  if (!dataBinder) return;
  State& s = S();
  const int level = dataBinder->HierarchyLevel();
  if (dataBinder->_queuedSerial != s.queueSerial || dataBinder->_queuedLevel != level) {
    s.rebuildList[level].order.push_back({engine::Ref<DataBinder>(dataBinder), dataBinder, dataBinder->Anchor().get()});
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
      std::vector<Queued>& order = queued.order;
      for (size_t at = 0; at < order.size(); ++at) {
        PrefetchAhead(order, at);
        // Released here, while its anchor is in the cache, rather than with the list.
        const engine::Ref<DataBinder> ref = std::move(order[at].ref);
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
        Debug::LogWarning(b->Name());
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
  const std::string resolved = ResolveKey(keys, baseObject);
  std::shared_ptr<PathPlan> plan = S().plans.Get(resolved);
  if (plan->steps.empty()) return;
  State& s = S();
  const std::string& first = plan->steps[0].name;
  auto root = s.data.find(first);
  if (root == s.data.end() || root->second.IsNull()) return;
  Value stored = Write(root->second, *plan, 1, value);
  // The root entry may have been replaced during the write.
  if (auto again = s.data.find(first); again != s.data.end()) again->second = std::move(stored);
  // Reads after a write see it, even when the path was already notified in this frame.
  ClearCache(plan->Text());
  Notify(plan->Text(), false);
}

std::string DataBinding::Template(std::string_view templ, DataBinder* dataBinder) {
  // Without a binder, or read again from inside its own expansion: a plan of its own.
  if (!dataBinder || dataBinder->_expandingTemplate) {
    TemplatePlan plan(templ);
    return Expand(plan, dataBinder);
  }
  // The binder keeps its template parsed; nothing replaces it while it is expanded.
  if (!dataBinder->_template || dataBinder->_template->templ != templ) {
    dataBinder->_template = std::make_shared<TemplatePlan>(templ);
  }
  struct Expanding {
    DataBinder* binder;
    explicit Expanding(DataBinder* b) : binder(b) { binder->_expandingTemplate = true; }
    ~Expanding() { binder->_expandingTemplate = false; }
  } expanding(dataBinder);
  return Expand(*dataBinder->_template, dataBinder);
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

void DataBinding::PrefetchTemplate(const DataBinder* dataBinder, int step) {
  const TemplatePlan* plan = dataBinder->_template.get();
  if (step == 1 || !plan) {
    base::Prefetch(plan, sizeof(TemplatePlan));
    return;
  }
  if (step == 2) {
    base::Prefetch(plan->templ.data(), plan->templ.size());
    base::Prefetch(plan->pieces.data(), plan->pieces.size() * sizeof(TemplatePlan::Piece));
    return;
  }
  State& s = S();
  for (const TemplatePlan::Piece& piece : plan->pieces) {
    const TemplateKey& key = piece.key;
    const std::vector<PathStep>& steps = key.plan.steps;
    if (!key.planned || steps.empty()) continue;
    // A read looks at the cached nodes of the last steps, then walks their members.
    const size_t from = steps.size() > 3 ? steps.size() - 3 : 0;
    if (step == 3) {
      base::Prefetch(steps.data() + from, (steps.size() - from) * sizeof(PathStep));
      base::Prefetch(key.registeredAt);
      continue;
    }
    // Remembered nodes of another cache or tree may be gone.
    if (key.plan.cacheGeneration == s.valueCache.Generation()) {
      for (size_t i = from; i < steps.size(); ++i) {
        if (const CacheNode* node = steps[i].node) base::Prefetch(&node->has);
      }
    }
    if (key.registeredAt && key.registeredTree == s.references->TreeId()) key.registeredAt->PrefetchEntries();
  }
}

// --- inspection ---

DataReference& DataBinding::References() { return *S().references; }
bool DataBinding::IsCached(const std::string& path) { return S().valueCache.Has(path); }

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
}

}  // namespace core::binding

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Binding, "DataBinding", [] { ::core::binding::DataBinding::Reset(); });
}  // namespace
