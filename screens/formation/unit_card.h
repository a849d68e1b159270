// The formation screen's slot cards: draggable cards whose faces are selectable items of the
// screen's card selector, and the two lines that join the status window to the selected card.
#pragma once

#include <memory>
#include <optional>

#include "framework/action_gate.h"
#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "data/user/unit.h"
#include "engine/task/when_all.h"
#include "kavro/types/user.msg_fwd.h"
#include "ui/widgets/sortable.h"

namespace core::binding {
class AliasGroup;
}

namespace kavro::scenes::formation::formation {

class FormationScene;

namespace unitcard {

class UnitCardItem;

class UnitCard : public engine::CloneableComponent<UnitCard, controls::dragdrop::DragDropItem> {
 public:
  engine::Ref<::kavro::scenes::formation::formation::unitcard::UnitCardItem> UnitCardItem;

  // The card's slot: its alias group's index.
  int Index();
  // The slot's unit of the edited deck.
  std::shared_ptr<api::types::user::Unit> GetUnit();
  void OnChangeIndex(int oldIndex, int newIndex) override;
  void UnitSelect();
  void Select();
  void UnitDetail();
  void SupportChange();
  FormationScene* Scene();
  void OnDestroy() override;

 private:
  engine::Task<void> ChangeIndex(int newIndex);
  engine::Task<void> UnitDetailAsync();
  engine::Task<void> SupportChangeAsync();
  engine::Ref<FormationScene> _formationScene;
  engine::Ref<core::binding::AliasGroup> _aliasGroup;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&UnitCard::UnitCardItem, &UnitCard::_formationScene, &UnitCard::_aliasGroup>;
};

class UnitCardItem : public engine::CloneableComponent<UnitCardItem, core::selector::SelectItem> {
 public:
  // The card's slot, read once; 0 without a card.
  int Index();
  void OnPointerClick() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Click();
  engine::Ref<UnitCard> _unitCard;
  std::optional<int> _index;

 public:
  using RefFields = engine::RefFields<&UnitCardItem::_unitCard>;
};

}  // namespace unitcard

// A connector from the status window to one corner of the selected card, placed after every
// frame's updates.
class UnitStatsLine : public engine::CloneableComponent<UnitStatsLine> {
 public:
  enum class Corner { TopLeft = 0, TopRight = 1, Center = 2, BottomLeft = 3, BottomRight = 4 };

  Corner FollowCorner = Corner::TopLeft;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<FormationScene> _formationScene;
  engine::Ref<core::selector::Selector> _unitCardSelector;

 public:
  using RefFields = engine::RefFields<&UnitStatsLine::_formationScene, &UnitStatsLine::_unitCardSelector>;
};

}  // namespace kavro::scenes::formation::formation
