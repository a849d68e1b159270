// The grant panels of the common developer dialog: admirals, battlearks or items put into the
// player's present box, one row of the master table per kind with how many to grant.
#pragma once

#include <memory>
#include <string>

#include "binding/repeat_item.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/types.msg_fwd.h"

namespace engine {
class Node;
}
namespace engine::ui {
class InputField;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}

namespace kavro::scenes::kavro_debug {

// A row bound to one master row (`Row`): its input tells how many to grant.
template <class Self, class Row, api::types::RewardType kType>
class RewardColummItem : public engine::CloneableComponent<Self, core::repeater::RepeatItem> {
 public:
  engine::ui::InputField* Input = nullptr;

  // A reward of the bound row for a count above 0, else none; the input is emptied either way.
  std::shared_ptr<api::types::Reward> GetReward();

  using RefFields = engine::RefFields<&RewardColummItem::Input>;
};

namespace master_rows {
using Admiral = api::types::master::Admiral;
using Battleark = api::types::master::Battleark;
using Item = api::types::master::Item;
}  // namespace master_rows

class AdmiralColummItem
    : public RewardColummItem<AdmiralColummItem, master_rows::Admiral, api::types::RewardType::Admiral> {};
class BattlearkColummItem
    : public RewardColummItem<BattlearkColummItem, master_rows::Battleark, api::types::RewardType::Battleark> {};
class ItemColummItem : public RewardColummItem<ItemColummItem, master_rows::Item, api::types::RewardType::Item> {};

namespace common {
constexpr const char* kNothingEntered = "数値が入力されていません。";
constexpr const char* kFailedRetry = "実行中にエラーが発生しました。\nもう一度入力してください。";
}  // namespace common

class DebugAdmiralAddition : public engine::CloneableComponent<DebugAdmiralAddition> {
 public:
  static constexpr const char* kGranted = "アドミラルをプレゼントボックスに付与しました。";
  engine::Node* AdmiralList = nullptr;
  controls::dialogbox::DialogBox* AdmiralAdditionDialog = nullptr;
  engine::Node* Dialogs = nullptr;

  engine::Task<void> AdmiralAddition();

 private:
  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&DebugAdmiralAddition::AdmiralList, &DebugAdmiralAddition::AdmiralAdditionDialog,
                                      &DebugAdmiralAddition::Dialogs>;
};

class DebugBattlearkAddition : public engine::CloneableComponent<DebugBattlearkAddition> {
 public:
  static constexpr const char* kGranted = "バトルアークをプレゼントボックスに付与しました。";
  engine::Node* BattlearkList = nullptr;
  controls::dialogbox::DialogBox* BattlearkAdditionDialog = nullptr;
  engine::Node* Dialogs = nullptr;

  engine::Task<void> BattlearkAddition();

 private:
  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&DebugBattlearkAddition::BattlearkList,
                                      &DebugBattlearkAddition::BattlearkAdditionDialog, &DebugBattlearkAddition::Dialogs>;
};

class DebugItemAddition : public engine::CloneableComponent<DebugItemAddition> {
 public:
  static constexpr const char* kGranted = "アイテムをプレゼントボックスに付与しました。";
  engine::Node* ItemList = nullptr;
  controls::dialogbox::DialogBox* ItemAdditionDialog = nullptr;
  engine::Node* Dialogs = nullptr;

  engine::Task<void> ItemAddition();

 private:
  core::ShellDialogPtr _messageBox;

 public:
  using RefFields =
      engine::RefFields<&DebugItemAddition::ItemList, &DebugItemAddition::ItemAdditionDialog, &DebugItemAddition::Dialogs>;
};

}  // namespace kavro::scenes::kavro_debug
