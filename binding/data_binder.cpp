/*
 * Ties components to the binding store: a binder queues itself when loaded or enabled and leaves
 * the store when released. An alias group supplies the key that "*" stands for below it and runs
 * load, unload and release walks over its subtree. Loading a binder only queues it; bound values
 * are read in a later rebuild.
 */
#include "binding/data_binder.h"

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"

namespace core::binding {

// The level chooses the queue slot in LateRebuild, and lower levels run first, so ancestors
// rebuild before what lies below them.
int DataBinder::HierarchyLevel() {
  if (_hierarchyLevel != 0) return _hierarchyLevel;
  engine::Node* node = GetNode();
  _hierarchyLevel = node ? node->AncestorCount() : 0;
  return _hierarchyLevel;
}

void DataBinder::SetDirty(bool force) { DataBinding::LateRebuild(this, force); }

void DataBinder::PrefetchRebuild(int step) const {
  if (step == 1) base::Prefetch(GetNode(), sizeof(engine::Node));
  DataBinding::PrefetchTemplate(this, step);
}

engine::Task<void> DataBinder::ReleaseAsync() {
  DataBinding::Unregister(this);
  return UIBehaviour::ReleaseAsync();
}

engine::Task<void> DataBinder::LoadAsync() {
  SetDirty(false);
  return engine::CompletedTask();
}

void DataBinder::OnEnable() { SetDirty(false); }

void AliasGroup::Initialize(std::string alias, int index) {
  Alias = std::move(alias);
  Index = index;
  if (AutoIndex && GetNode()) Index = GetNode()->GetSiblingIndex();
}

// The sibling index is read anew since siblings may have moved. Alias "items" with Index 2 gives
// "items.2", so "*.name" below becomes "items.2.name"; a negative index gives "items".
std::string AliasGroup::GetKey() {
  if (AutoIndex && GetNode()) Index = GetNode()->GetSiblingIndex();
  if (Index < 0) return Alias;
  return Alias + "." + std::to_string(Index);
}

engine::reflect::Value AliasGroup::GetData() { return DataBinding::GetValue("*", GetNode()); }

const std::vector<UIBehaviour*>& AliasGroup::UIBehaviours() {
  if (!_uiBehavioursCollected && GetNode()) {
    _uiBehaviours = GetNode()->GetComponentsInChildren<UIBehaviour>(true);
    _uiBehavioursCollected = true;
  }
  return _uiBehaviours;
}

// `action` is held by value in this frame because the nested walks take it by reference across
// their waits.
engine::Task<void> AliasGroup::ExecAsync(Action action) {
  engine::Node* node = GetNode();
  if (!node) co_return;
  co_await _ExecAsync(node, action);
}

// Starts the behaviours of all children together, waits for them, then goes down child by child,
// so a parent's work ends before its children's starts. `node` itself is left out.
engine::Task<void> AliasGroup::_ExecAsync(engine::Node* node, const Action& action) {
  std::vector<engine::Task<void>> started;
  for (engine::Node* child : node->Children()) {
    const bool active = child->ActiveSelf();
    for (UIBehaviour* b : child->GetComponents<UIBehaviour>()) {
      if (active ? b->Enabled() : b->Interactive()) started.push_back(action(b));
    }
  }
  co_await engine::WhenAll(std::move(started));
  for (engine::Node* child : node->Children()) {
    if (child->ActiveSelf()) co_await _ExecAsync(child, action);
  }
}

engine::Task<void> AliasGroup::InitializeLoadAsyncAll() {
  return ExecAsync([](UIBehaviour* b) -> engine::Task<void> {
    co_await b->InitializeAsync();
    co_await b->LoadAsync();
  });
}

engine::Task<void> AliasGroup::LoadAsyncAll() {
  // LoadAsync queues without force, so binders already rebuilt in this frame would be skipped if
  // their marks were kept.
  DataBinding::ClearLateRebuild(GetNode());
  return ExecAsync([](UIBehaviour* b) { return b->LoadAsync(); });
}

engine::Task<void> AliasGroup::UnloadAsyncAll() {
  return ExecAsync([](UIBehaviour* b) { return b->UnloadAsync(); });
}

engine::Task<void> AliasGroup::ReleaseUnloadAsyncAll() {
  return ExecAsync([](UIBehaviour* b) { return b->ReleaseAsync(); });
}

engine::Task<void> AliasGroup::ReleaseAsync() {
  _uiBehaviours.clear();
  _uiBehavioursCollected = false;
  return DataBinder::ReleaseAsync();
}

AliasGroup::AliasGroup() = default;
// The collected behaviours belong to the original's subtree, so the copy starts without them.
AliasGroup::AliasGroup(const AliasGroup& other)
    : CloneableComponent(other), Alias(other.Alias), Index(other.Index), AutoIndex(other.AutoIndex) {}
AliasGroup::~AliasGroup() = default;

DataBinder::~DataBinder() = default;

}  // namespace core::binding
