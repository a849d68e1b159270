// The ship-building docks that are building, one cell each, one of them expanded; a tap on the
// list expands the next.
#pragma once

#include <memory>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "engine/media/animator.h"
#include "engine/ui/event_system.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::home::home::statusbar {

class Docks : public engine::CloneableComponent<Docks, core::repeater::Repeater>, public engine::ui::IPointerClickHandler {
 public:
  using Progress = std::shared_ptr<api::types::user::ShipbuildingProgress>;

  int ActiveIndex = 0;
  std::vector<Progress> ShipbuildingProgresses;
  bool IsNoDock = false;

  void NextDock();
  void SetDock();

  // The repeater's load, the syncs, then the building docks under the binding key "Docks".
  engine::Task<void> LoadAsync() override;
  void OnPointerClick(engine::ui::PointerEventData&) override { NextDock(); }

  // Registers the members the layouts read ("Docks.ShipbuildingProgresses", ...).
  static void RegisterReflection();
};

class DockItem : public engine::CloneableComponent<DockItem, core::repeater::RepeatItem> {
 public:
  Docks* GetParent() const;
  // Shows the cell open or closed at once, without the animation.
  void Setup();

  void Start() override { Setup(); }
  engine::Task<void> LoadAsync() override;
  void OnDestroy() override;

 private:
  engine::media::Animator* Animator();
  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&DockItem::_animator>;
};

}  // namespace kavro::scenes::home::home::statusbar
