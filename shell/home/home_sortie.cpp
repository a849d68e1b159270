// The sortie from home: the checks before a stage dialog, the drop lists, the play mode, the
// departure and the two recoveries.
#include <algorithm>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/notification_manager.h"
#include "framework/scene_data.h"
#include "framework/sound_manager.h"
#include "google/protobuf/wrappers.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/home/home_scene.h"

namespace kavro::scenes::home {

namespace {

using Calls = api::Api::ApiClient::BatchCalls;
using core::binding::DataBinding;
namespace master = api::types::master;

// Null while there is no user store, so the helpers below test it before use.
std::shared_ptr<api::types::user::Profile> Profile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

// Reads as 0 without a profile, as MaxStamina() does. AP then counts as equal to its cap, and any
// stage with a cost above 0 fails the AP checks.
int32_t Stamina() {
  auto profile = Profile();
  return profile ? profile->Stamina() : 0;
}

int32_t MaxStamina() {
  auto profile = Profile();
  return profile ? profile->MaxStamina() : 0;
}

int32_t RavEzede() {
  auto user = api::DataManager::User();
  return user && user->Inventory() ? user->Inventory()->RavEzede() : 0;
}

// `size` slots, slot i the i-th candidate while there is one, else an empty candidate.
std::vector<HomeScene::ProbabilityItemPtr> Slots(const std::vector<HomeScene::ProbabilityItemPtr>& candidates,
                                                 size_t size) {
  // Candidates beyond `size` are dropped: 9 of them in 8 slots lose the ninth, while 3 of them
  // leave five empty slots.
  std::vector<HomeScene::ProbabilityItemPtr> out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i)
    out.push_back(i < candidates.size() ? candidates[i] : std::make_shared<master::ProbabilityItem>());
  return out;
}

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Awaits a sound that the scope of a recovery holds its lock across.
engine::Task<void> Sound(const char* address) { co_await core::SoundManager::PlaySystemSE(address); }

}  // namespace

std::shared_ptr<core::ShellDialog> HomeScene::Message(const std::string& text, std::function<void()> onClose,
                                                      bool closeButtonToo) {
  // One button object serves both places, so with closeButtonToo the box's closeButton runs the
  // same onClose as 閉じる. Otherwise closeButton is null.
  auto close = core::MakeButton("閉じる", std::move(onClose));
  return core::OpenMessageBox(text, {close}, {.closeButton = closeButtonToo ? close : nullptr});
}

// ---- checks --------------------------------------------------------------------------------

bool HomeScene::HoldingCheck() {
  // Reaching either limit opens DoNotSortie and stops the caller. Without a profile the check
  // passes.
  auto profile = Profile();
  if (profile && (profile->IsAdmiralUpperLimit() || profile->IsBattlearkUpperLimit())) {
    if (DoNotSortie) DoNotSortie->Open();
    return false;
  }
  return true;
}

// Reports the refusal itself, so a caller only has to return on false. The report reads the
// selected stage, not `stage`, so the two must be the same.
bool HomeScene::SortieCountCheck(const master::Stage& stage) {
  if (stage.CanSortieNumberLimit()) return true;
  SortieNumberLimitError();
  return false;
}

// Compares the cost with the AP cap, not with the AP held: at 40 of 50, a cost of 50 passes and
// one of 60 fails. The AP held is tested later, in MoveBattle.
bool HomeScene::ApCapCheck(const master::Stage& stage) {
  if (MaxStamina() >= stage.Stamina()) return true;
  ApLimitError();
  return false;
}

void HomeScene::ApLimitError() {
  Message("一度に消費するAPが上限値を超えているため、\nステージに出撃することはできません。");
}

// A stage whose count can still be restored gets the dialog for it, the others a plain message. In
// the tests, 3 sorties used opens the dialog, and 5 used (3 free plus 2 restorable) gives the
// message.
void HomeScene::SortieNumberLimitError() {
  StagePtr stage = SelectedStage();
  if (stage && stage->CanSortieTimeLimitStage()) {
    if (AdditionCountDialog) AdditionCountDialog->Open();
    return;
  }
  Message("本日の挑戦上限に達したため参加できません。");
}

// ---- dialogs -------------------------------------------------------------------------------

void HomeScene::OpenStageDialog() {
  StagePtr stage = SelectedStage();
  if (!stage) return;
  // A Pv stage departs before the holding, count and cap checks. MoveBattle still compares its
  // cost with the AP held.
  if (stage->Type() == master::StageType::Pv) {
    MoveBattle();
    return;
  }
  if (stage->Type() == master::StageType::Story) {
    if (!SortieCountCheck(*stage)) return;
    // A cleared story is let through over the cap, in line with MoveBattle, where a story-only run
    // of a cleared stage needs no AP. With a cap of 50 and a cost of 60, the dialog opens once the
    // stage is cleared and the cap is reported before that.
    if (MaxStamina() >= stage->Stamina() || stage->IsCleared()) {
      if (StoryOnlyDialogBox) StoryOnlyDialogBox->Open();
    } else {
      ApLimitError();
    }
    return;
  }
  // Each check shows its own refusal and || stops at the first, so the player sees one report. The
  // order decides which: holding, then count, then cap.
  if (!HoldingCheck() || !SortieCountCheck(*stage) || !ApCapCheck(*stage)) return;
  StageProbabilityItems = Slots(stage->ItemGetList(), 8);
  StageFirstItems = stage->FirstRewardList();
  DataBinding::Notify("Scene.StageProbabilityItems");
  DataBinding::Notify("Scene.StageFirstItems");
  if (StageDialog) StageDialog->Open();
}

// Replaces one of the two lists and leaves the other alone, which is why the close methods empty
// both. With notifyAll the caller must notify Scene.ProbabilityItems itself; the 16-slot list is
// notified here either way. 9 candidates give 16 small slots with 7 empty, and 8 candidates fill
// the normal list exactly.
void HomeScene::FillDropList(const master::Stage& stage, bool notifyAll) {
  const auto candidates = stage.ItemGetList();
  if (candidates.size() > 8) {
    SmallProbabilityItems = Slots(candidates, 16);
    DataBinding::Notify("Scene.SmallProbabilityItems");
  } else {
    ProbabilityItems = Slots(candidates, 8);
    if (!notifyAll) DataBinding::Notify("Scene.ProbabilityItems");
  }
}

void HomeScene::OpenTrainingQuestDialog() {
  StagePtr stage = SelectedStage();
  if (!stage) return;
  // The cap comes before the count here, the reverse of OpenStageDialog, so a stage that fails
  // both reports the cap. The tests depend on this order.
  if (!HoldingCheck() || !ApCapCheck(*stage) || !SortieCountCheck(*stage)) return;
  FillDropList(*stage, true);
  FirstItems = stage->FirstRewardList();
  DataBinding::Notify("Scene.ProbabilityItems");
  DataBinding::Notify("Scene.FirstItems");
  // One kind of list shows at a time: the first-clear rewards until the stage is cleared, then the
  // drops in the icon size the stage asks for.
  if (stage->IsCleared()) {
    Show(TraningDialogFirstItemList, false);
    Show(TraningDialogItemSmallList, stage->IsItemSmallIcon());
    Show(TraningDialogItemList, !stage->IsItemSmallIcon());
  } else {
    Show(TraningDialogFirstItemList, true);
    Show(TraningDialogItemSmallList, false);
    Show(TraningDialogItemList, false);
  }
  if (TrainingQuestDialog) TrainingQuestDialog->Open();
}

void HomeScene::GuerrillaBattleDialogOpen() {
  SelectedStageId = _guerrillaBattleStageId;
  StagePtr stage = SelectedStage();
  if (stage) {
    FillDropList(*stage, false);
    Show(GuerrillaDialogItemSmallList, stage->IsItemSmallIcon());
    Show(GuerrillaDialogItemList, !stage->IsItemSmallIcon());
  }
  DataBinding::Notify("Scene.SelectedStage");
  if (GuerrillaBattleDialog) GuerrillaBattleDialog->Open();
}

// The shared first step of the close methods. It refuses while the dialog animates, so a press
// during the opening keeps the selection and the lists. A null dialog is not refused, so callers
// test theirs again before Close().
bool HomeScene::CloseDialog(DialogBox* dialog) {
  if (dialog && dialog->IsPlayingAnimation) return false;
  SelectedStageId = -1;
  return true;
}

void HomeScene::CloseStageDialog() {
  if (!CloseDialog(StageDialog.Get())) return;
  StageProbabilityItems.clear();
  StageFirstItems.clear();
  if (StageDialog) StageDialog->Close();
}

void HomeScene::CloseStoryOnlyDialogBox() {
  if (!CloseDialog(StoryOnlyDialogBox.Get())) return;
  if (StoryOnlyDialogBox) StoryOnlyDialogBox->Close();
}

void HomeScene::CloseTrainingQuestDialog() {
  if (!CloseDialog(TrainingQuestDialog.Get())) return;
  ProbabilityItems.clear();
  SmallProbabilityItems.clear();
  FirstItems.clear();
  if (TrainingQuestDialog) TrainingQuestDialog->Close();
}

// Also the callback of the out-of-period message in GuerrillaBattleConfirm, so closing that
// message closes this dialog and drops the selection.
void HomeScene::GuerrillaBattleDialogClose() {
  if (!CloseDialog(GuerrillaBattleDialog.Get())) return;
  ProbabilityItems.clear();
  SmallProbabilityItems.clear();
  if (GuerrillaBattleDialog) GuerrillaBattleDialog->Close();
}

// ---- play mode and departure ----------------------------------------------------------------

std::string HomeScene::ApText(const master::Stage& stage) const {
  const std::string value = std::to_string(stage.Stamina());
  // Red only when the AP held is below the cost: 40 against 41 is coloured, 41 against 41 is the
  // bare number.
  return Stamina() < stage.Stamina() ? "<color=#ed1c24>" + value + "</color>" : value;
}

// Only asks the question. The caller must have set _selectedStageType first, because MoveBattle
// reads it at departure.
void HomeScene::OpenStartDialog(const std::string& question, const std::string& apText) {
  if (StageStartDialogDescription) StageStartDialogDescription->SetText(question);
  if (StageStartDialogApText) StageStartDialogApText->SetText(apText);
  if (StageStartDialog) StageStartDialog->Open();
}

void HomeScene::StartStoryOnly() {
  _selectedStageType = StageStoryType::StoryOnly;
  StagePtr stage = SelectedStage();
  if (stage && stage->Type() == master::StageType::Story) {
    MoveBattle();
    return;
  }
  OpenStartDialog("《 ストーリーモード 》を開始しますか？\n ※ストーリーのみ閲覧します", "0");
}

void HomeScene::StartStoryBattle() {
  _selectedStageType = StageStoryType::StoryBattle;
  StagePtr stage = SelectedStage();
  OpenStartDialog("《 ノーマルモード 》を開始しますか？\n ※ストーリーとバトルの両方をプレイします",
                  stage ? ApText(*stage) : "0");
}

void HomeScene::StartBattleOnly() {
  _selectedStageType = StageStoryType::BattleOnly;
  StagePtr stage = SelectedStage();
  OpenStartDialog("《 バトルモード 》を開始しますか？\n ※戦闘のみプレイします", stage ? ApText(*stage) : "0");
}

void HomeScene::TrainingBattleConfirm(StageStoryType type) {
  _selectedStageType = type;
  MoveBattle();
}

void HomeScene::MoveTraningBattle() { TrainingBattleConfirm(StageStoryType::BattleOnly); }

void HomeScene::GuerrillaBattleConfirm(StageStoryType type) {
  _selectedStageType = type;
  StagePtr stage = SelectedStage();
  // The period is tested at departure, not when the dialog opens, so a period that ends while the
  // dialog is open is still caught.
  if (stage && stage->CanGuerrillaBattleStart()) {
    MoveBattle();
    return;
  }
  _messageBox = Message("ゲリラバトル開催期間外です。", engine::WhileAlive(this, &HomeScene::GuerrillaBattleDialogClose));
}

void HomeScene::MoveGuerrillaBattle() { GuerrillaBattleConfirm(StageStoryType::BattleOnly); }

void HomeScene::MoveBattle() {
  // Runs before the AP test, so ApDialog does not open on top of the start dialog.
  if (StageStartDialog && StageStartDialog->IsOpen()) StageStartDialog->Close(true);
  StagePtr stage = SelectedStage();
  if (!stage) return;
  // The AP held must cover the cost, except for a story-only run of a cleared stage. With 40 AP
  // and a cost of 41, the battle modes open ApDialog while that run departs.
  if (Stamina() < stage->Stamina() && !(_selectedStageType == StageStoryType::StoryOnly && stage->IsCleared())) {
    if (ApDialog) ApDialog->Open();
    return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("Stage", SelectedStageId);
  data->Set("Type", _selectedStageType);
  // Pv is tested first, so it goes to Battle whatever mode was chosen last. The formation is
  // entered with NextScene, which leaves home as a saved state to return to.
  if (stage->Type() == master::StageType::Pv) {
    engine::Forget(core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Normal));
  } else if (_selectedStageType != StageStoryType::StoryOnly) {
    engine::Forget(core::GameManager::NextScene("FormationSupport", data, core::GameManager::LoadingType::Fast));
  } else {
    data->Set("IsStoryOnly", true);
    engine::Forget(core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data,
                                                  core::GameManager::LoadingType::Normal));
  }
}

// ---- recoveries ----------------------------------------------------------------------------

engine::Task<void> HomeScene::ApRecover() {
  // The lock lasts as long as `action`, that is to the end of the coroutine, awaited sounds
  // included, and every co_return releases it. When the gate gives nothing, the call is dropped.
  auto action = _gate.TakeForRequest();
  if (!action) co_return;
  if (Stamina() >= MaxStamina()) {
    co_await Sound("SE/main_SE002.wav");
    _messageBox = Message("すでにAPが上限値に達しているため回復できません。");
    co_return;
  }
  std::shared_ptr<master::Shop> shop;
  auto masterAll = api::DataManager::Master();
  if (masterAll && masterAll->Shops())
    for (const auto& row : static_cast<const master::Shops&>(*masterAll->Shops()).Items())
      if (row && row->Code() == "ap_recover") {
        shop = row;
        break;
      }
  if (!shop) {
    core::Debug::LogError("ショップにAP回復が見つかりません。");
    co_return;
  }
  // Only the first cost entry counts. Without one the cost is 0 and the funds check below passes.
  const int32_t cost = !shop->Cost().empty() && shop->Cost()[0] ? shop->Cost()[0]->Count() : 0;
  if (RavEzede() < cost) {
    // Not awaited, so the lock is not held for the length of the sound.
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav"));
    _messageBox = Message("アークプリズムが不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE002.wav");
  const int32_t shopId = shop->Id();
  api::DataManager::BatchFunction f = [shopId](api::Api::ApiClient& c) {
    api::types::UseCountList request;
    auto item = std::make_shared<api::types::UseItemList>();
    item->SetItemId(shopId);
    item->SetCount(1);
    request.Items().push_back(item);
    return Calls{c.ActionBuyShopAsync(request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(f);
  // A failed batch ends here with no success message. The analytics entry and the refresh below
  // must stay after this test, so that they follow a completed purchase only.
  if (!result) co_return;
  core::Analytics::UseRavEzede("ApRecover", cost);
  if (engine::platform::PreferenceStore::GetInt("Config_Notification_ApRecover", 1) == 1)
    if (auto* notifications = core::notification::NotificationManager::Instance)
      notifications->RemoveNotification(core::notification::NotificationManager::NotificationType::ApAllRecover);
  DataBinding::Notify("User");
  // Opened before the last sound, so the message is already up while the lock is still held.
  _messageBox = Message("APを回復しました。");
  co_await Sound("SE/main_SE003.wav");
}

engine::Task<void> HomeScene::StageCountAdd() {
  auto action = _gate.TakeForRequest();
  if (!action) co_return;
  auto masterAll = api::DataManager::Master();
  std::shared_ptr<master::StageCount> group;
  if (masterAll && masterAll->StageCount())
    for (const auto& row : static_cast<const master::StageCounts&>(*masterAll->StageCount()).Items()) {
      if (!row) continue;
      // The first group that lists the selected stage wins, and it sets both the cost item and the
      // amount.
      const auto& ids = row->Stage();
      if (std::find(ids.begin(), ids.end(), SelectedStageId) != ids.end()) {
        group = row;
        break;
      }
    }
  if (!group) {
    // The unexpected-error dialog leads to the title screen.
    core::Debug::LogError("ステージ情報が存在しません。");
    // The lock stays held while this dialog is awaited, so home starts no other gated request on
    // the way to the title.
    co_await api::ErrorHandling::Call(api::ErrorHandling::Type::UnexpectedError, -1);
    co_return;
  }
  // Finding no entry is not an error: `held` stays null and counts as 0 in the comparison below.
  std::shared_ptr<api::types::user::Inventory> held;
  if (auto user = api::DataManager::User(); user && user->Inventory())
    for (const auto& entry : user->Inventory()->Items())
      if (entry && entry->Item() && entry->Item()->ItemId() == group->ItemType()) {
        held = entry;
        break;
      }
  std::shared_ptr<master::Item> costItem;
  if (masterAll && masterAll->Items())
    for (const auto& row : static_cast<const master::Items&>(*masterAll->Items()).Items_())
      if (row && row->Id() == group->ItemType()) {
        costItem = row;
        break;
      }
  if (!costItem) {
    core::Debug::LogError("コストアイテム情報が存在しません。");
    co_await api::ErrorHandling::Call(api::ErrorHandling::Type::UnexpectedError, -1);
    co_return;
  }
  // The prism is counted through RavEzede(), other items through the held entry. Holding exactly
  // the cost is enough: 1 held passes a cost of 1.
  const bool enough = costItem->IsPrism() ? RavEzede() >= group->ItemCount()
                                          : (held && held->Item() ? held->Item()->Count() : 0) >= group->ItemCount();
  if (!enough) {
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav"));
    _messageBox = Message(costItem->Name() + "が不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE002.wav");
  // Copied so that the request keeps this stage even if closing a dialog sets SelectedStageId to
  // -1 meanwhile.
  const int32_t stageId = SelectedStageId;
  api::DataManager::BatchFunction f = [stageId](api::Api::ApiClient& c) {
    wkt::Int32Value request;
    request.SetValue(stageId);
    return Calls{c.ActionStageUseItemAsync(request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(f);
  if (!result) co_return;
  DataBinding::Notify("User");
  DataBinding::Notify("Scene.CurrentStageChildren");
  // The last argument makes closeButton share the callback, so either way of closing the message
  // also closes AdditionCountDialog.
  _messageBox = Message(
      "挑戦回数を回復しました。",
      engine::WhileAlive(this,
                         [](HomeScene* self) {
                           if (self->AdditionCountDialog) self->AdditionCountDialog->Close();
                         }),
      true);
  co_await Sound("SE/main_SE003.wav");
}

}  // namespace kavro::scenes::home
