/*
 * Holds the state of the running world and calls component hooks in a fixed order: Awake and
 * OnEnable, then Start, then the frame passes, with OnDisable and OnDestroy before an object is
 * freed. An update processes scene operations, runs queued starts and ticks a sorted list; late
 * updates and queued destruction have their own main loop phases. Hooks may create, disable or
 * destroy objects, so work lists are moved out before they are walked, held as Ref handles and
 * checked again after calls. The code takes no locks, so it has to stay on one thread.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <string>

#include "base/log.h"
#include "engine/core/layout_build.h"
#include "engine/core/rect_transform.h"
#include "engine/core/world_state.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/main_loop.h"
#include "base/reset_registry.h"

namespace engine {
namespace {

// The id breaks ties, which gives components of equal order a stable sequence. Both pointers must
// be live, so SortAlive drops dead handles first.
bool Before(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->InstanceId() < b->InstanceId();
}

// Reads only the order and id copied into the entry. Remove clears the component pointer but
// leaves the entry, and the list must stay searchable with such holes in it.
bool EntryBefore(const WorldState::TickEntry& a, const WorldState::TickEntry& b) {
  if (a.order != b.order) return a.order < b.order;
  return a.id < b.id;
}

// Drops dead handles and sorts the rest by execution order, then creation order.
void SortAlive(std::vector<Ref<Component>>& list) {
  std::erase_if(list, [](const Ref<Component>& r) { return !r.IsAlive(); });
  std::stable_sort(list.begin(), list.end(),
                   [](const Ref<Component>& a, const Ref<Component>& b) { return Before(a.Get(), b.Get()); });
}

// Lists parents before their children. The pointers are raw, so use the result before a hook can
// free a node.
void CollectSubtree(Node* node, std::vector<Node*>& out) {
  out.push_back(node);
  for (int i = 0; i < node->ChildCount(); ++i) CollectSubtree(node->GetChild(i), out);
}

// Keeps hooks that go on queuing objects from holding up a flush forever; what is left stays
// queued for the next one.
constexpr int kMaxFlushRounds = 64;

}  // namespace

// Exceptions end here and are logged, so one failing hook does not stop the others in the same
// pass.
void InvokeHook(Component* component, void (Component::*hook)(), const char* hookName) {
  ComponentCallScope call;
  try {
    (component->*hook)();
  } catch (const std::exception& e) {
    base::LogException(std::string(hookName) + " of \"" + component->Name() + "\" failed: " + e.what());
  } catch (...) {
    base::LogException(std::string(hookName) + " of \"" + component->Name() + "\" failed");
  }
}

// ---------------------------------------------------------------------------------------------
// State

WorldState& WorldState::Get() {
  // Never destroyed: component destructors may reach it during exit.
  static WorldState* state = [] {
    // Works on the new object directly, because calling Get() inside this initializer would enter
    // it again.
    auto* s = new WorldState();
    s->active = s->NewScene("");
    s->active->_loaded = true;
    return s;
  }();
  return *state;
}

void WorldState::ResetAll() {
  WorldState& s = Get();
  // The old nodes are moved out and freed only after the lists and queues are empty, so a
  // destructor that reaches the world finds no entries pointing at dying components.
  auto oldScenes = std::move(s.scenes);
  auto oldPersistent = std::move(s.persistent);
  s.scenes.clear();
  s.updates = {};
  s.directorUpdates = {};
  s.animatorUpdates = {};
  s.lates = {};
  s.pendingStart.clear();
  s.destroyQueue.clear();
  s.batch.clear();
  s.batchDepth = 0;
  s.sceneOps.clear();
  s.builders.clear();
  s.buildNames.clear();
  s.buildTarget = nullptr;
  s.active = nullptr;
  oldScenes.clear();
  oldPersistent.reset();
  s.active = s.NewScene("");
  s.active->_loaded = true;
}

// While a build target is set, new nodes go there, so a builder can fill its scene without making
// it active.
Scene* WorldState::CreationScene() { return buildTarget ? buildTarget : active; }

Scene* WorldState::NewScene(std::string name) {
  auto scene = std::unique_ptr<Scene>(new Scene(std::move(name)));
  Scene* raw = scene.get();
  scenes.push_back(std::move(scene));
  return raw;
}

// Hands ownership to the caller, so dropping the result frees the node and its subtree. Null means
// the node was not in its sibling list.
std::unique_ptr<Node> WorldState::TakeFromSiblings(Node* node) {
  auto& list = node->SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == node; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  return owned;
}

// Each node stores its own scene pointer, so the whole subtree has to be updated.
void WorldState::AssignScene(Node* node, Scene* scene) {
  node->_scene = scene;
  for (auto& child : node->_children) AssignScene(child.get(), scene);
}

// ---------------------------------------------------------------------------------------------
// Activation

void WorldState::Activate(std::vector<Ref<Component>> components) {
  // Inside a batch components are only gathered, so that EndBatch can sort them together across
  // all the nodes that were built.
  if (batchDepth > 0) {
    batch.insert(batch.end(), components.begin(), components.end());
    return;
  }
  SortAlive(components);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c || !c->_node) continue;
    // IsAlive must come first, since c dangles once the component is freed. The check is repeated
    // after Awake, which may destroy the component or deactivate its node.
    auto live = [&] { return ref.IsAlive() && c->_node->_activeInHierarchy && !c->_node->_destroying; };
    if (!live()) continue;
    if (!c->_awoken) {
      // Set before the call, so an activation nested inside Awake does not run it twice.
      c->_awoken = true;
      InvokeHook(c, &Component::Awake, "Awake");
      if (!live()) continue;
    }
    // A disabled component on an active node still gets Awake, but OnEnable waits until it is
    // enabled.
    if (c->_enabled && !c->_enableCalled) {
      c->_enableCalled = true;
      InvokeHook(c, &Component::OnEnable, "OnEnable");
      if (ref.IsAlive() && !c->_started) QueueStart(c);
    }
  }
}

void WorldState::Deactivate(std::vector<Ref<Component>> components) {
  SortAlive(components);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    // Skipping components whose OnEnable has not run keeps OnEnable and OnDisable paired. The flag
    // is cleared before the hook, so a nested call does not send OnDisable twice.
    if (!c || !c->_enableCalled) continue;
    c->_enableCalled = false;
    InvokeHook(c, &Component::OnDisable, "OnDisable");
  }
}

void WorldState::EndBatch() {
  // Only the outermost batch activates. The depth is already 0 by then, so whatever the hooks
  // activate runs directly instead of being gathered again.
  if (--batchDepth > 0) return;
  auto pending = std::move(batch);
  batch.clear();
  Activate(std::move(pending));
}

// Updates the flags of the whole subtree before any hook runs, so hooks see the final state and
// cannot change the containers during the walk.
void WorldState::RefreshActivity(Node* node) {
  std::vector<Ref<Component>> toEnable;
  std::vector<Ref<Component>> toDisable;
  auto walk = [&](auto&& self, Node* n, bool parentActive) -> void {
    bool now = parentActive && n->_activeSelf && !n->_destroying;
    // A node whose state stays the same leaves its children's state unchanged too, so the walk
    // stops there.
    if (now == n->_activeInHierarchy) return;
    n->_activeInHierarchy = now;
    for (auto& c : n->_components) {
      if (now) {
        toEnable.emplace_back(c.get());
      } else if (c->_enableCalled) {
        toDisable.emplace_back(c.get());
      }
    }
    for (auto& child : n->_children) self(self, child.get(), now);
  };
  // A root counts as active through its scene; with neither parent nor scene, a node is inactive.
  bool parentActive = node->_parent ? node->_parent->_activeInHierarchy : node->_scene != nullptr;
  walk(walk, node, parentActive);
  if (!toDisable.empty()) Deactivate(std::move(toDisable));
  if (!toEnable.empty()) Activate(std::move(toEnable));
}

// ---------------------------------------------------------------------------------------------
// Per-frame lists

void WorldState::TickList::Add(Component* c) {
  TickEntry e{c->_order, c->InstanceId(), c};
  // Inserting during a pass would shift entries under the running index, so the newcomer waits for
  // Settle.
  if (iterating) {
    pending.push_back(e);
    return;
  }
  entries.insert(std::upper_bound(entries.begin(), entries.end(), e, EntryBefore), e);
}

void WorldState::TickList::Remove(Component* c) {
  // The search relies on _order being the same as when the entry was added.
  TickEntry key{c->_order, c->InstanceId(), c};
  auto it = std::lower_bound(entries.begin(), entries.end(), key, EntryBefore);
  if (it != entries.end() && it->component == c) {
    // Leaves a hole instead of erasing, so the positions used by a running pass stay valid.
    it->component = nullptr;
    ++holes;
    return;
  }
  std::erase_if(pending, [&](const TickEntry& e) { return e.component == c; });
}

void WorldState::TickList::Settle() {
  if (holes > 0) {
    std::erase_if(entries, [](const TickEntry& e) { return e.component == nullptr; });
    holes = 0;
  }
  if (!pending.empty()) {
    auto added = std::move(pending);
    pending.clear();
    for (const TickEntry& e : added) {
      entries.insert(std::upper_bound(entries.begin(), entries.end(), e, EntryBefore), e);
    }
  }
}

template <class F>
void WorldState::TickList::Run(F&& f) {
  if (iterating) return;  // no nested pass
  Settle();
  iterating = true;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
    Component* c = entries[i].component;
    // An entry stays in the list while its component is disabled or not started; it is just passed
    // over. Holes made during this pass are skipped here too.
    if (c && c->_enableCalled && c->_started) f(c);
  }
  // The callbacks passed in go through InvokeHook, which catches exceptions. One escaping from f
  // would leave the flag set, and later passes would return at once.
  iterating = false;
  Settle();
}

void WorldState::Register(Component* c) {
  if (c->_registered) return;
  c->_registered = true;
  // Remembered, so that Unregister looks in the same list even if GetUpdatePass later answers
  // differently.
  c->_updatePass = c->GetUpdatePass();
  if (c->_hooks & Component::kHookUpdate) UpdatesOf(c->_updatePass).Add(c);
  if (c->_hooks & Component::kHookLateUpdate) lates.Add(c);
}

void WorldState::Unregister(Component* c) {
  if (!c->_registered) return;
  c->_registered = false;
  if (c->_hooks & Component::kHookUpdate) UpdatesOf(c->_updatePass).Remove(c);
  if (c->_hooks & Component::kHookLateUpdate) lates.Remove(c);
}

void WorldState::QueueStart(Component* c) {
  if (c->_started || c->_startQueued) return;
  // With none of these hooks there is nothing to wait for, so the component skips the queue.
  if ((c->_hooks & Component::kHookAll) == 0) {
    c->_started = true;
    return;
  }
  c->_startQueued = true;
  pendingStart.emplace_back(c);
}

void WorldState::RunStarts() {
  if (pendingStart.empty()) return;
  // Components enabled by a Start hook land in the emptied queue and wait for the next RunStarts.
  auto list = std::move(pendingStart);
  pendingStart.clear();
  SortAlive(list);
  for (const Ref<Component>& ref : list) {
    Component* c = ref.Get();
    if (!c) continue;
    c->_startQueued = false;
    // A component disabled before its turn drops out here. Since _started is still false, Activate
    // queues it again when it is enabled.
    if (!c->_enableCalled || c->_started) continue;
    // Set even without a Start hook, because the frame passes tick only started components.
    c->_started = true;
    if (c->_hooks & Component::kHookStart) InvokeHook(c, &Component::Start, "Start");
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void WorldState::RequestDestroy(Object* object) {
  // The pending flag keeps an object requested twice from being queued twice.
  if (!object || object->_destroyPending) return;
  if (dynamic_cast<Scene*>(object)) {
    base::LogError("a scene is unloaded, not destroyed");
    return;
  }
  object->_destroyPending = true;
  destroyQueue.emplace_back(object);
}

// Null matches no branch and is ignored.
void WorldState::DestroyNow(Object* object) {
  if (auto* node = dynamic_cast<Node*>(object)) {
    DestroyNodeNow(node);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(component);
  } else if (object) {
    base::LogError("only nodes and components can be destroyed");
  }
}

// Marks the whole subtree before any hook runs, so a hook that destroys one of these nodes again
// returns at once and RefreshActivity cannot revive them. OnDisable runs for all enabled
// components in execution order; OnDestroy follows in tree order, parents first.
void WorldState::DestroyNodeNow(Node* node) {
  if (node->_destroying) return;
  Ref<Node> self(node);
  std::vector<Node*> nodes;
  CollectSubtree(node, nodes);
  std::vector<Ref<Component>> all;
  std::vector<Ref<Component>> enabled;
  for (Node* n : nodes) {
    n->_destroying = true;
    n->_destroyPending = true;
    n->_activeInHierarchy = false;
    for (auto& c : n->_components) {
      all.emplace_back(c.get());
      if (c->_enableCalled) enabled.emplace_back(c.get());
    }
  }
  Deactivate(std::move(enabled));
  for (const Ref<Component>& ref : all) {
    Component* c = ref.Get();
    // A component that never had Awake gets no OnDestroy.
    if (!c || !c->_awoken) continue;
    c->_awoken = false;
    InvokeHook(c, &Component::OnDestroy, "OnDestroy");
  }
  if (!self) return;  // freed by a callback
  std::unique_ptr<Node> owned = TakeFromSiblings(node);
  owned.reset();
}

void WorldState::DestroyComponentNow(Component* c) {
  Ref<Component> self(c);
  c->_destroyPending = true;
  if (c->_enableCalled) {
    c->_enableCalled = false;
    InvokeHook(c, &Component::OnDisable, "OnDisable");
    // The hook may have freed the component, so c must not be read without this check.
    if (!self) return;
  }
  if (c->_awoken) {
    c->_awoken = false;
    InvokeHook(c, &Component::OnDestroy, "OnDestroy");
    if (!self) return;
  }
  Node* node = c->_node;
  if (!node) return;
  if (node->_rect == c) {
    // Saves the position reported while the rect is still attached, so the node keeps it once
    // _rect is null.
    node->_localPosition = node->LocalPosition();
    node->_rect = nullptr;
  }
  auto& list = node->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  // Leaves the node's list before it is freed, so lookups no longer find it.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  Component::Free(std::move(owned));
}

void WorldState::Flush() {
  for (int round = 0; round < kMaxFlushRounds && !destroyQueue.empty(); ++round) {
    // Objects queued by hooks during this round go into the emptied queue and are handled in the
    // next round of the same flush.
    auto queue = std::move(destroyQueue);
    destroyQueue.clear();
    for (const Ref<Object>& ref : queue) {
      if (Object* o = ref.Get()) DestroyNow(o);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Facade

void World::Reset() { WorldState::ResetAll(); }

namespace detail {

std::string WorldLeftBehind() {
  // Reported once: a leak stays, and the next tests need not fail for it again.
  static int reportedNodes = 0, reportedComponents = 0;
  const int nodes = Census::nodes, components = Census::components;
  std::string left;
  // Only growth since the last call is reported: 5 nodes after 3 reads "2 live nodes".
  if (nodes > reportedNodes) left += std::to_string(nodes - reportedNodes) + " live nodes ";
  if (components > reportedComponents) left += std::to_string(components - reportedComponents) + " live components ";
  reportedNodes = nodes;
  reportedComponents = components;
  if (!left.empty()) left.pop_back();
  return left;
}

}  // namespace detail

void World::AttachToMainLoop() {
  // Drops earlier subscriptions first, so attaching twice does not run each phase twice.
  DetachFromMainLoop();
  auto& subs = WorldState::Get().subscriptions;
  subs[0] = MainLoop::Subscribe(Phase::Update, 0, [] { RunUpdate(); });
  subs[1] = MainLoop::Subscribe(Phase::LateUpdate, 0, [] { RunLateUpdate(); });
  subs[2] = MainLoop::Subscribe(Phase::Cleanup, 0, [] { FlushDestroys(); });
  // Directors and animators update in their own sub-phases, after the behaviours.
  FrameLoop::SetWork(LoopKey::DirectorUpdate, [] {
    WorldState::Get().directorUpdates.Run([](Component* c) { InvokeHook(c, &Component::Update, "Update"); });
  });
  FrameLoop::SetWork(LoopKey::AnimatorUpdate, [] {
    WorldState::Get().animatorUpdates.Run([](Component* c) { InvokeHook(c, &Component::Update, "Update"); });
  });
}

void World::DetachFromMainLoop() {
  for (auto& h : WorldState::Get().subscriptions) {
    if (h) MainLoop::Unsubscribe(h);
    // Clearing the handle makes a second detach harmless.
    h = {};
  }
  FrameLoop::SetWork(LoopKey::DirectorUpdate, nullptr);
  FrameLoop::SetWork(LoopKey::AnimatorUpdate, nullptr);
}

// The order lets a scene loaded here have its components started and ticked in the same call.
void World::RunUpdate() {
  WorldState& s = WorldState::Get();
  s.ProcessSceneOps();
  s.RunStarts();
  s.updates.Run([](Component* c) { InvokeHook(c, &Component::Update, "Update"); });
}

void World::RunLateUpdate() {
  WorldState::Get().lates.Run([](Component* c) { InvokeHook(c, &Component::LateUpdate, "LateUpdate"); });
}

void World::FlushDestroys() { WorldState::Get().Flush(); }

std::int64_t World::TickingComponentCount() {
  WorldState& s = WorldState::Get();
  auto count = [](const WorldState::TickList& list) {
    // Holes still take up a place in entries until Settle, so they are subtracted. A component
    // with both Update and LateUpdate counts twice.
    return list.entries.size() - list.holes + list.pending.size();
  };
  return static_cast<std::int64_t>(count(s.updates) + count(s.directorUpdates) + count(s.animatorUpdates) +
                                   count(s.lates));
}

}  // namespace engine

// Static state this file owns, reset by the test environment after each test.
namespace {
// Nothing reads this constant; its initializer registers the reset during static initialization.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineCore, "World", [] { ::engine::World::Reset(); }, [] { return ::engine::detail::WorldLeftBehind(); });
}  // namespace
