/*
 * Gathers the docks that are building, publishes them to the layouts under "Docks" and keeps one
 * row expanded through the rows' animators. A tap advances ActiveIndex, and SetDock pushes it to
 * the existing rows. A row that starts or finishes loading reads the same index for itself in
 * Setup.
 */
#include "shell/home/docks.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::home::home::statusbar {

void Docks::RegisterReflection() {
  // The static initialiser registers the type once, however many times LoadAsync calls this.
  static const bool once = [] {
    engine::reflect::Register<Docks>("Kavro.Scenes.Home.Home.StatusBar.Docks")
        .Field("ActiveIndex", &Docks::ActiveIndex)
        .Field("ShipbuildingProgresses", &Docks::ShipbuildingProgresses)
        .Field("IsNoDock", &Docks::IsNoDock);
    return true;
  }();
  (void)once;
}

void Docks::NextDock() {
  ++ActiveIndex;
  // With three docks the index runs 0, 1, 2, 0; with an empty list it returns to 0.
  if (ActiveIndex >= static_cast<int>(ShipbuildingProgresses.size())) ActiveIndex = 0;
  SetDock();
}

void Docks::SetDock() {
  // Counts active dock rows, not children: with a hidden template as the first child, the second
  // child is dock 0 and matches ActiveIndex 0.
  int count = 0;
  for (engine::Node* child : GetNode()->Children()) {
    auto* item = child->GetComponent<DockItem>();
    // The row template a layout keeps hidden among the rows is no dock.
    if (!item || !child->ActiveSelf()) continue;
    if (auto* animator = child->GetComponent<engine::media::Animator>()) animator->SetBool("Open", count == ActiveIndex);
    ++count;
  }
}

engine::Task<void> Docks::LoadAsync() {
  co_await Repeater::LoadAsync();
  co_await api::DataManager::SyncMasterAllAsync(false);
  co_await api::DataManager::SyncUserAllAsync(false);
  auto user = api::DataManager::User();
  auto docks = user ? user->ShipbuildingProgresses() : nullptr;
  if (docks && docks->IsBuildingCount() != 0) {
    IsNoDock = false;
    ShipbuildingProgresses.clear();
    for (const auto& dock : docks->Items())
      if (dock && dock->IsBuilding()) ShipbuildingProgresses.push_back(dock);
  } else {
    IsNoDock = true;
  }
  RegisterReflection();
  // Published last, after the syncs and the filling of the list, so that readers of "Docks" find
  // this load's result.
  core::binding::DataBinding::Set("Docks", engine::reflect::Ref(*this), false);
}

Docks* DockItem::GetParent() const { return GetComponentInParent<Docks>(true); }

engine::media::Animator* DockItem::Animator() {
  // Looked up on first use and kept; the lookup is repeated if the reference has become empty.
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void DockItem::Setup() {
  Docks* parent = GetParent();
  engine::media::Animator* animator = Animator();
  if (!parent || !animator) return;
  const bool open = parent->ActiveIndex == Index;
  animator->SetBool("Open", open);
  animator->SetTrigger(open ? "InitOpen" : "InitClose");
}

engine::Task<void> DockItem::LoadAsync() {
  co_await RepeatItem::LoadAsync();
  Setup();
}

void DockItem::OnDestroy() {
  _animator.Reset();
  RepeatItem::OnDestroy();
}

}  // namespace kavro::scenes::home::home::statusbar
