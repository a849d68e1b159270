#include "debug/overlay/debug_present_addition.h"

#include "api/data_manager.h"
#include "base/parse.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/ui/controls.h"
#include "framework/message_box.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/types.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using api::types::Reward;
using api::types::Rewards;

// The rewards of the list's direct children that are active themselves and carry a `Row`;
// every such row's input is emptied.
template <class Row>
std::shared_ptr<Rewards> Collect(engine::Node* list) {
  auto rewards = std::make_shared<Rewards>();
  if (!list) return rewards;
  for (engine::Node* child : list->Children()) {
    if (!child->ActiveSelf()) continue;
    if (auto* row = child->GetComponent<Row>()) {
      if (auto reward = row->GetReward()) rewards->Items().push_back(reward);
    }
  }
  return rewards;
}

// Sends the collected rewards to the present box. The owner is pinned by the caller.
engine::Task<void> Grant(std::shared_ptr<Rewards> rewards, engine::Node* dialogs, controls::dialogbox::DialogBox* panel,
                         std::string granted, core::ShellDialogPtr& messageBox, engine::Ref<engine::Component> owner) {
  if (rewards->Items().empty()) {
    messageBox = core::OpenMessageBox(common::kNothingEntered, {core::MakeButton("閉じる")}, {.parent = dialogs});
    co_return;
  }
  api::DataManager::BatchFunction call = [rewards](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionRequirePresentAsync(*rewards)};
  };
  auto answer = co_await api::DataManager::OnBatchAsync(call);
  if (!owner.Get()) co_return;
  if (!answer) {
    messageBox = core::OpenMessageBox(common::kFailedRetry, {core::MakeButton("閉じる")}, {.parent = dialogs});
    co_return;
  }
  core::binding::DataBinding::Notify("User");
  auto close =
      core::MakeButton("閉じる", engine::WhileAlive(panel, [](controls::dialogbox::DialogBox* d) { d->Close(); }));
  messageBox = core::OpenMessageBox(granted, {close}, {.parent = dialogs});
}

}  // namespace

template <class Self, class Row, api::types::RewardType kType>
std::shared_ptr<Reward> RewardColummItem<Self, Row, kType>::GetReward() {
  if (!Input) return nullptr;
  auto count = base::TryParseInt32(Input->Text());
  Input->SetText("");
  engine::reflect::Value data = this->GetData();
  auto* row = engine::reflect::As<Row>(data);
  if (!count || *count <= 0 || !row) return nullptr;
  auto reward = std::make_shared<Reward>();
  reward->SetType(kType);
  reward->SetId(row->Id());
  reward->SetCount(*count);
  return reward;
}

template class RewardColummItem<AdmiralColummItem, master_rows::Admiral, api::types::RewardType::Admiral>;
template class RewardColummItem<BattlearkColummItem, master_rows::Battleark, api::types::RewardType::Battleark>;
template class RewardColummItem<ItemColummItem, master_rows::Item, api::types::RewardType::Item>;

engine::Task<void> DebugAdmiralAddition::AdmiralAddition() {
  if (!common::NonProduction(Dialogs)) co_return;
  co_await Grant(Collect<AdmiralColummItem>(AdmiralList), Dialogs, AdmiralAdditionDialog, kGranted, _messageBox,
                 engine::Ref<engine::Component>(this));
}

engine::Task<void> DebugBattlearkAddition::BattlearkAddition() {
  if (!common::NonProduction(Dialogs)) co_return;
  co_await Grant(Collect<BattlearkColummItem>(BattlearkList), Dialogs, BattlearkAdditionDialog, kGranted, _messageBox,
                 engine::Ref<engine::Component>(this));
}

engine::Task<void> DebugItemAddition::ItemAddition() {
  if (!common::NonProduction(Dialogs)) co_return;
  co_await Grant(Collect<ItemColummItem>(ItemList), Dialogs, ItemAdditionDialog, kGranted, _messageBox,
                 engine::Ref<engine::Component>(this));
}

}  // namespace kavro::scenes::kavro_debug
