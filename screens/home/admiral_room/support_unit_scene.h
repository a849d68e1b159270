// The support unit screen: a friend's lent unit to look at, or the player's own support unit to
// choose through the unit boxes and confirm; the unit's admiral's badges in dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "data/user/unit.h"
#include "framework/action_gate.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::admiral_room::support_unit {

// LoadAsync fills the public state, which RegisterReflection exposes by name, so a renamed field
// needs its registered name looked at as well. The dialog and selector references are tested
// before use and may be empty.
class SupportUnitScene : public core::SceneBehaviour {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  using PassivePtr = std::shared_ptr<api::types::master::Passive>;
  static constexpr const char* kSceneName = "SupportUnit";

  engine::Ref<DialogBox> LeaderBadgeDialog;
  engine::Ref<DialogBox> PersonalBadgeDialog;
  engine::Ref<DialogBox> NormalBadgeDialog;
  engine::Ref<engine::Node> Dialogs;
  // May be longer than PersonalBadges, which lacks the ids without a passive; do not use an index
  // of one in the other.
  std::vector<int32_t> PersonalBadgeIds;
  PassivePtr LeaderBadge;
  std::vector<PassivePtr> PersonalBadges;
  std::vector<PassivePtr> NormalBadges;
  engine::Ref<core::selector::Selector> PersonalSelector;
  engine::Ref<core::selector::Selector> NormalSelector;
  // Follows the master row's leader badge id, so LeaderBadge can still be null when this is true.
  bool IsHasLeader = false;
  bool IsHasSpecial = false;
  std::shared_ptr<api::types::user::Deck> Deck;
  // Null until LoadAsync has chosen the unit; the box handlers therefore test it.
  std::shared_ptr<api::types::user::Unit> Unit;
  bool IsFriendSupport = false;

  // Both return the first selected id, or 0 when nothing is selected.
  int64_t PersonalSelectId() const;
  int64_t NormalSelectId() const;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> UnloadAsync() override;

  engine::Task<void> OpenAdmiralDetail();
  engine::Task<void> OpenBattlearkDetail();
  engine::Task<void> OpenSelectAdmiral();
  engine::Task<void> OpenSelectBattleark();
  engine::Task<void> LeaderOpen();
  engine::Task<void> ConfirmSupportUnit();

  int64_t AdmiralId() const { return _admiralId; }
  int64_t BattlearkId() const { return _battlearkId; }
  // Null before a confirmation has succeeded and again once the box is gone.
  core::ShellDialogPtr LastDialogBox() const { return _dialogBox.lock(); }

  static void RegisterReflection();

 private:
  // The player's own pair, kept even while a friend's unit is shown; 0 when none is held or given.
  int64_t _admiralId = 0;
  int64_t _battlearkId = 0;
  std::weak_ptr<core::ShellDialog> _dialogBox;
  // Shared by the detail, box and confirm handlers, so that they exclude one another; the badge
  // dialogs do not use it.
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&SupportUnitScene::LeaderBadgeDialog, &SupportUnitScene::PersonalBadgeDialog,
                                      &SupportUnitScene::NormalBadgeDialog, &SupportUnitScene::Dialogs,
                                      &SupportUnitScene::PersonalSelector, &SupportUnitScene::NormalSelector>;
};

// One badge of the personal or the normal list.
class BadgeRepeatItem : public engine::CloneableComponent<BadgeRepeatItem, core::repeater::RepeatItem> {
 public:
  void Start() override;
  void OnDestroy() override;
  engine::Task<void> PersonalDialogOpen();
  engine::Task<void> NormalDialogOpen();

 private:
  // Can return null when no parent carries the screen, so callers test the result.
  SupportUnitScene* Scene();
  engine::Ref<SupportUnitScene> _supportUnitScene;

 public:
  using RefFields = engine::RefFields<&BadgeRepeatItem::_supportUnitScene>;
};

void RegisterSupportUnitScene();

}  // namespace kavro::scenes::admiral_room::support_unit
