/*
 * Receives and uses waiting presents, in bulk for the whole screen or singly from a row. The bulk
 * path picks the entries that fit the holding limits and sends their ids in one batch call; a row
 * builds its message first, and a limit met on the way turns the call into a dialog or a warning.
 * Both paths end in AfterReceived, which recomputes the flags before it notifies the bindings.
 * Receiving, using and leaving for the unit screens each hold a pass of the screen's one lock
 * until they finish, so a second tap meanwhile is refused.
 */
#include "screens/home/present_box/present_box_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "binding/data_binding.h"
#include "data/master/master_time.h"
#include "data/master/reward.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/inventory.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/notification_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "shell/game_scene.h"
#include "shell/home/do_not_sortie_buttons.h"

namespace kavro::scenes::home::present_box {

namespace {

using core::binding::DataBinding;
using api::types::Reward;
using api::types::RewardType;
using api::types::master::ItemDetail;
using RewardPtr = std::shared_ptr<Reward>;

constexpr const char* kReceivedSound = "SE/main_SE009.wav";
// Shown alone when a receive-all finds nothing that fits, and below the item's name when a single
// row is held back.
constexpr const char* kLimitText = "<color=#ed1c24>所持上限に達しているため\nプレゼントを受け取れません。</color>";

ScreenValues PresentBoxValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.title = "プレゼント";
  v.subTitle = "PRESENT BOX";
  v.menu = 99;
  return v;
}

// Null while there is no user; the helpers below turn that into an empty list or a count of 0, so
// their callers need no check of their own.
std::shared_ptr<api::types::user::Inventorys> Inventorys() {
  auto user = api::DataManager::User();
  return user ? user->Inventory() : nullptr;
}

std::shared_ptr<api::types::user::Profile> Profile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

std::vector<InventoryPtr> Unreceived() {
  auto inventorys = Inventorys();
  return inventorys ? inventorys->UnreceivedPresents() : std::vector<InventoryPtr>{};
}

std::vector<InventoryPtr> Acceptable() {
  auto inventorys = Inventorys();
  return inventorys ? inventorys->AcceptableUnreceivedPresents() : std::vector<InventoryPtr>{};
}

// The static empty list gives the returned reference something to refer to when the entry is null
// or holds no present.
const std::vector<RewardPtr>& RewardsOf(const InventoryPtr& entry) {
  static const std::vector<RewardPtr> none;
  return entry && entry->Present() ? entry->Present()->Reward() : none;
}

bool HasType(const InventoryPtr& entry, RewardType type) {
  const auto& rewards = RewardsOf(entry);
  return std::any_of(rewards.begin(), rewards.end(), [type](const RewardPtr& r) { return r && r->Type() == type; });
}

size_t AdmiralCount() {
  auto user = api::DataManager::User();
  return user && user->Admirals() ? user->Admirals()->Items().size() : 0;
}

size_t BattlearkCount() {
  auto user = api::DataManager::User();
  return user && user->Battlearks() ? user->Battlearks()->Items().size() : 0;
}

// Room means at least one free place: 3 held of 4 passes, 4 of 4 does not. Without a profile there
// is no room, so nothing is asked for on an unknown limit.
bool AdmiralRoom() {
  auto profile = Profile();
  return profile && static_cast<int64_t>(AdmiralCount()) < profile->MaxAdmiral();
}

bool BattlearkRoom() {
  auto profile = Profile();
  return profile && static_cast<int64_t>(BattlearkCount()) < profile->MaxBattleark();
}

// The request is shared with the returned function, so the ids outlive this call and the same
// request can be sent again when the batch is repeated.
api::DataManager::BatchFunction ReceiveCall(std::vector<int64_t> ids) {
  auto request = std::make_shared<api::types::IdList>();
  request->Id() = std::move(ids);
  return [request](api::Api::ApiClient& c) { return api::Api::ApiClient::BatchCalls{c.ActionGetUserPresentAsync(*request)}; };
}

}  // namespace

// ---- held items ------------------------------------------------------------------------------

int64_t HeldItems::Count(int32_t itemId) {
  // The first answer is kept, a 0 included, and is not refreshed. An instance must therefore not
  // outlive the choice it was made for, or it would answer with counts from before a receive.
  auto found = _counts.find(itemId);
  if (found != _counts.end()) return found->second;
  auto inventorys = Inventorys();
  const int64_t count = inventorys ? inventorys->Count()[itemId] : 0;
  _counts.emplace(itemId, count);
  return count;
}

// Gives 0 both for an item without a limit entry and when the records are absent; IsMaterialLimit
// reads 0 as no limit.
int64_t HeldItems::Limit(int32_t itemId) {
  auto found = _limits.find(itemId);
  if (found != _limits.end()) return found->second;
  auto inventorys = Inventorys();
  const int64_t limit = inventorys ? inventorys->LimitCount()[itemId] : 0;
  _limits.emplace(itemId, limit);
  return limit;
}

int64_t HeldItems::TotalBlueprint() {
  // The optional tells a total of 0 that was already read from one not read yet, so an empty stock
  // is not summed again.
  if (!_blueprints) {
    auto inventorys = Inventorys();
    _blueprints = inventorys ? inventorys->TotalBlueprint() : 0;
  }
  return *_blueprints;
}

// ---- the screen ------------------------------------------------------------------------------

PresentBoxScene::PresentBoxScene() : ScreenSkeleton(PresentBoxValues()) {}

void PresentBoxScene::RegisterReflection() {
  // The initializer of a static local runs once, so repeated calls do not register the type or its
  // members a second time.
  static const bool once = [] {
    engine::reflect::Register<PresentBoxScene>("Kavro.Scenes.Home.PresentBox.PresentBoxScene")
        .Base<core::SceneBehaviour>()
        .Field("IsAllReceived", &PresentBoxScene::IsAllReceived)
        .Field("IsTotalReceivable", &PresentBoxScene::IsTotalReceivable)
        .Field("PresentsDisplay", &PresentBoxScene::PresentsDisplay)
        .Method("NoReceiveClick", &PresentBoxScene::NoReceiveClick)
        .Method("ReceiveHistoryClick", &PresentBoxScene::ReceiveHistoryClick)
        .Method("ReceiveAllDialogOpen", &PresentBoxScene::ReceiveAllDialogOpen)
        .Method("AdmiralLimitExtend", &PresentBoxScene::AdmiralLimitExtend)
        .Method("BattlearkLimitExtend", &PresentBoxScene::BattlearkLimitExtend);
    return true;
  }();
  (void)once;
}

// The flags are not opposites. A waiting present that can only be used is unreceived but not
// acceptable, which leaves both false: the box is not empty, yet there is nothing for a
// receive-all.
void PresentBoxScene::UpdateFlags() {
  IsAllReceived = Unreceived().empty();
  IsTotalReceivable = !Acceptable().empty();
}

engine::Task<bool> PresentBoxScene::LoadView(core::SceneState& state) {
  (void)state;
  co_await Process(50);
  UpdateFlags();
  co_return true;
}

void PresentBoxScene::NoReceiveClick() {
  // The animation needs tab 1 as the first selected id, and the empty check has to come before
  // front(). The scroll and the flags below are handled whatever is selected.
  if (Selector && !Selector->SelectedIds.empty() && Selector->SelectedIds.front() == 1 && PresentBoxAnimator)
    PresentBoxAnimator->SetTrigger("NoReceive");
  if (PresentBoxScroll) PresentBoxScroll->SetVerticalNormalizedPosition(1);
  UpdateFlags();
  DataBinding::Notify("Scene.IsAllReceived");
  DataBinding::Notify("Scene.IsTotalReceivable");
}

void PresentBoxScene::ReceiveHistoryClick() {
  if (Selector && !Selector->SelectedIds.empty() && Selector->SelectedIds.front() == 2 && PresentBoxAnimator)
    PresentBoxAnimator->SetTrigger("ReceiveHistory");
  if (PresentHistoryScroll) PresentHistoryScroll->SetVerticalNormalizedPosition(1);
  // Set to false instead of read from the records, so the history tab reports neither an empty box
  // nor something to receive. NoReceiveClick computes the real values again on the way back.
  IsAllReceived = false;
  IsTotalReceivable = false;
  DataBinding::Notify("Scene.IsAllReceived");
  DataBinding::Notify("Scene.IsTotalReceivable");
}

void PresentBoxScene::ReceiveAllDialogOpen() {
  // Cleared first, otherwise each opening would append its lines to those of the last one.
  PresentsDisplay.clear();
  // No limit is tested here: the list holds the rewards of each acceptable present, even one that
  // ReceivePresents will hold back afterwards. A present with two rewards gives two lines.
  for (const auto& entry : Acceptable())
    for (const auto& reward : RewardsOf(entry)) {
      if (!reward) continue;
      switch (reward->Type()) {
        case RewardType::Admiral: PresentsDisplay.push_back(reward->PresentAdmiralDisplay()); break;
        case RewardType::Battleark: PresentsDisplay.push_back(reward->PresentBattlearkDisplay()); break;
        case RewardType::Item: PresentsDisplay.push_back(reward->PresentItemDisplay()); break;
        default: break;
      }
    }
  DataBinding::Notify("Scene.PresentsDisplay");
  if (ReceiveAllDialog) ReceiveAllDialog->Open();
}

engine::Task<void> PresentBoxScene::ReceiveAll() {
  // Taken before the sound: a second tap meanwhile is refused.
  auto action = TakeRequest();
  if (!action) co_return;
  co_await core::SoundManager::PlaySystemSE(kReceivedSound, -1, 1);
  // Cleared for each run because ReceivePresents only ever sets them; a value left from an earlier
  // batch would announce a change of units that did not happen.
  _isAdmiralUpdate = false;
  _isBattlearkUpdate = false;
  if (ReceiveAllDialog) ReceiveAllDialog->Close(nullptr, true, false);
  // Counted before the call, since a successful batch changes the records and the acceptable list
  // with them. The message below compares against this earlier number.
  const size_t all = Acceptable().size();
  const std::vector<InventoryPtr> asked = ReceivePresents();
  if (!asked.empty()) {
    std::vector<int64_t> ids;
    for (const auto& entry : asked) ids.push_back(entry->Id());
    auto call = ReceiveCall(std::move(ids));
    auto result = co_await api::DataManager::OnBatchAsync(call);
    // A failed batch ends here without a message box and without AfterReceived, so neither
    // analytics nor voices record presents that did not arrive.
    if (!result) co_return;
    AfterReceived(*this, asked, _isAdmiralUpdate, _isBattlearkUpdate);
  }
  std::string text;
  // Tested before the sizes are compared: with nothing acceptable, 0 == 0 would otherwise report a
  // successful receive.
  if (asked.empty()) {
    text = kLimitText;
  } else if (asked.size() == all) {
    text = "プレゼントを一括で受け取りました。";
  } else {
    text = "プレゼントを一括で受け取りました。\n<color=#ed1c24>※一部アイテムは所持上限のため受け取れませんでした</color>";
  }
  _messageBox = MessageBox(text, {core::MakeButton("OK")});
}

// Call it only after the batch succeeded. The caller's vector keeps the entries alive, so their
// rewards can still be read here once the records have moved on.
void AfterReceived(PresentBoxScene& scene, const std::vector<InventoryPtr>& received, bool admirals, bool battlearks) {
  for (const auto& entry : received)
    if (entry && entry->Present()) core::Analytics::GetPresent(*entry->Present());
  for (const auto& entry : received)
    for (const auto& reward : RewardsOf(entry))
      if (reward && reward->Type() == RewardType::Admiral && api::types::RewardAdmiral(*reward))
        api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(reward->Id(),
                                                                        api::types::user::VoiceRecord::CreateGachaRecord());
  // Has to precede the notifications, as a binding that reads the scene's flags on \"Scene\" would
  // otherwise show the old ones.
  scene.UpdateFlags();
  if (admirals) DataBinding::Notify("User.Admirals");
  if (battlearks) DataBinding::Notify("User.Battlearks");
  DataBinding::Notify("User.Inventory");
  DataBinding::Notify("Scene");
}

// Walks the acceptable presents once and takes or skips each as a whole. Only taken entries add to
// the tallies, so one that is skipped uses up no space for those after it.
std::vector<InventoryPtr> PresentBoxScene::ReceivePresents() {
  std::vector<InventoryPtr> result;
  // One cache serves the whole walk; what the batch itself adds is kept apart in the two maps, so
  // nothing is counted twice.
  HeldItems held;
  // What the presents already chosen bring, by item id and by item kind.
  std::unordered_map<int32_t, int64_t> byItem;
  std::unordered_map<int32_t, int64_t> byDetail;
  // The unit boxes as they stand before the batch.
  const bool admiralRoom = AdmiralRoom();
  const bool battlearkRoom = BattlearkRoom();
  // Items are tallied for each taken entry, also when a unit was the reason to take it, so later
  // presents are measured against them too.
  auto take = [&](const InventoryPtr& entry) {
    result.push_back(entry);
    for (const auto& reward : RewardsOf(entry)) {
      if (!reward || reward->Type() != RewardType::Item) continue;
      auto item = api::types::RewardItem(*reward);
      if (!item) continue;
      byItem[item->Id()] += reward->Count();
      byDetail[static_cast<int32_t>(item->DetailId())] += reward->Count();
    }
  };
  for (const auto& entry : Acceptable()) {
    // With room for the admiral the entry is taken without looking at its items. An entry with
    // both unit kinds stops here, and then only the admiral flag is set.
    if (HasType(entry, RewardType::Admiral) && admiralRoom) {
      take(entry);
      _isAdmiralUpdate = true;
      continue;
    }
    if (HasType(entry, RewardType::Battleark) && battlearkRoom) {
      take(entry);
      _isBattlearkUpdate = true;
      continue;
    }
    // Reached when no unit in the entry found room. With no item reward either it is skipped; with
    // items, their limits alone decide, and the entry is then asked for with its unit still in it.
    if (!HasType(entry, RewardType::Item)) continue;
    bool over = false;
    for (const auto& reward : RewardsOf(entry)) {
      if (!reward || reward->Type() != RewardType::Item) continue;
      auto item = api::types::RewardItem(*reward);
      const int64_t itemTotal = item ? byItem[item->Id()] : 0;
      const int64_t typeTotal = item ? byDetail[static_cast<int32_t>(item->DetailId())] : 0;
      // A single reward over its limit holds back the entire present. With 900 held of 1000 and
      // two presents of 60 each, the first gives 960 and is taken; the second gives 900 + 60 + 60
      // = 1020 and is not.
      if (IsMaterialLimit(*reward, itemTotal, typeTotal, held)) {
        over = true;
        break;
      }
    }
    if (!over) take(entry);
  }
  return result;
}

// For a single question outside a batch, as the rows ask it with both totals 0. The fresh cache
// makes it read the current records.
bool PresentBoxScene::IsMaterialLimit(const Reward& reward, int32_t receiveItemTotal, int32_t receiveItemTypeTotal) {
  HeldItems held;
  return IsMaterialLimit(reward, receiveItemTotal, receiveItemTypeTotal, held);
}

// Picks one of four limits, and the order of the tests matters because the first match returns.
// All compare with >, so landing exactly on a limit still counts as fitting.
bool PresentBoxScene::IsMaterialLimit(const Reward& reward, int64_t receiveItemTotal, int64_t receiveItemTypeTotal,
                                      HeldItems& held) {
  auto item = api::types::RewardItem(reward);
  auto profile = Profile();
  // A missing profile is held back as well, since the material and blueprint limits below are read
  // from it.
  if (!item || !profile) {
    core::Debug::LogError("present reward item " + std::to_string(reward.Id()) + " has no master row: held back");
    return true;
  }
  const int32_t id = item->Id();
  const int64_t count = reward.Count();
  // The four ids share one maximum, but each is counted by itself: with a maximum of 1000, 990 of
  // item 71 leaves room for 10 more of it and does not reduce the room for item 72.
  if (id >= 71 && id <= 74) return held.Count(id) + receiveItemTotal + count > profile->MaxMaterial();
  // Blueprints are summed across all ids, hence the total by kind. With 4 held and a maximum of
  // 10, a first 4 gives 8 and fits; a further 3 of another id gives 11 and does not.
  if (item->DetailId() == ItemDetail::Blueprint)
    return held.TotalBlueprint() + receiveItemTypeTotal + count > profile->MaxBlueprint();
  if (item->DetailId() == ItemDetail::ShipbuidingTicket) {
    auto inventorys = Inventorys();
    const int64_t limit = inventorys ? inventorys->MaxFastBuildingTicket() : 0;
    // The held side is the count of item 82 whichever ticket id the reward carries, and the batch
    // side is summed by kind to match it.
    return held.Count(82) + receiveItemTypeTotal + count > limit;
  }
  const int64_t limit = held.Limit(id);
  // Without this return a limit of 0 would make any positive count exceed it and block items that
  // have no limit.
  if (limit == 0) return false;
  return held.Count(id) + receiveItemTotal + count > limit;
}

void PresentBoxScene::AdmiralLimitExtend() {
  if (AdmiralLimitDailog) AdmiralLimitDailog->Close();
  if (auto* shell = game::GameScene::Instance) shell->AdmiralLimitExtendDialogOpen();
}

void PresentBoxScene::BattlearkLimitExtend() {
  if (BattlearkLimitDailog) BattlearkLimitDailog->Close();
  if (auto* shell = game::GameScene::Instance) shell->BattlearkLimitExtendDialogOpen();
}

// The pass lives in this coroutine's frame until the scene change completes. A tap on the
// dismantle button in that time gets none and returns at once, and the other way round.
engine::Task<void> PresentBoxScene::ChangeDismissScene() {
  auto action = TakeAction();
  if (!action) co_return;
  using home::donotsortiedialog::DismissOrDismantleChangeScene;
  co_await core::GameManager::NextScene("scene://Dismiss", DismissOrDismantleChangeScene::DismissData(),
                                        core::GameManager::LoadingType::Fast);
}

engine::Task<void> PresentBoxScene::ChangeDismantleScene() {
  auto action = TakeAction();
  if (!action) co_return;
  using home::donotsortiedialog::DismissOrDismantleChangeScene;
  co_await core::GameManager::NextScene("scene://Dismantle", DismissOrDismantleChangeScene::DismantleData(),
                                        core::GameManager::LoadingType::Fast);
}

// ---- one row ---------------------------------------------------------------------------------

void PresentItem::Start() { Scene(); }

// Looked up on first need and kept. Start only fetches it early, so a method called before Start
// still finds its screen.
PresentBoxScene* PresentItem::Scene() {
  if (!_presentBoxScene) _presentBoxScene = GetComponentInParent<PresentBoxScene>(true);
  return _presentBoxScene.Get();
}

void PresentItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _presentBoxScene.Reset();
}

InventoryPtr PresentItem::Bound() {
  engine::reflect::Value data = GetData();
  auto* entry = engine::reflect::As<api::types::user::Inventory>(data);
  // Shares ownership with the bound object while pointing at the entry, so the caller's entry
  // stays alive even if the row is bound to something else during an await.
  return entry ? InventoryPtr(data.object(), entry) : nullptr;
}

// Stops at the first limit met. The flags are only set here, never cleared, so the caller must
// reset them first: a limit flag left over would end the walk after one reward.
std::vector<std::string> PresentItem::GetRewardDisplayList(const std::vector<RewardPtr>& rewards) {
  std::vector<std::string> admirals, battlearks, items, result;
  PresentBoxScene* scene = Scene();
  for (const auto& reward : rewards) {
    if (!reward) continue;
    switch (reward->Type()) {
      case RewardType::Admiral:
        _isAdmiralUpdate = true;
        // The box is compared as it stands, not counting admirals listed earlier in this loop,
        // which matches what ReceivePresents asks for.
        if (AdmiralRoom()) {
          admirals.push_back(reward->AdmiralDisplaySimple());
        } else {
          _isAdmiralLimit = true;
          // A full unit box adds no line. The name goes out through this binding for the limit
          // dialog that ReceiveUnder opens.
          DataBinding::Set("PresentLimitName", reward->AdmiralDisplaySimple());
        }
        break;
      case RewardType::Battleark:
        _isBattlearkUpdate = true;
        if (BattlearkRoom()) {
          battlearks.push_back(reward->BattlearkDisplaySimple());
        } else {
          _isBattlearkLimit = true;
          DataBinding::Set("PresentLimitName", reward->BattlearkDisplaySimple());
        }
        break;
      case RewardType::Item:
        if (scene && scene->IsMaterialLimit(*reward, 0, 0)) {
          _isMaterialLimit = true;
          // Goes straight into the result, so lines already gathered for other rewards are dropped
          // and the warning stands alone with the item it concerns.
          result.push_back(reward->ItemDisplay());
          // This newline and the one ReceiveUnder puts between lines together make the blank line
          // above the warning.
          result.push_back(std::string("\n") + kLimitText);
        } else {
          items.push_back(reward->ItemDisplay());
        }
        break;
      default: break;
    }
    if (_isAdmiralLimit || _isBattlearkLimit || _isMaterialLimit) return result;
  }
  // Lines come out grouped by kind, whatever order the rewards have in the present.
  for (auto* lines : {&admirals, &battlearks, &items}) result.insert(result.end(), lines->begin(), lines->end());
  result.push_back("プレゼントを受け取りました。");
  return result;
}

// The scene only chooses the parent of the box. The row keeps a weak reference, so it does not
// hold a closed box in memory.
core::ShellDialogPtr PresentItem::Message(PresentBoxScene* scene, const std::string& text) {
  auto box = core::OpenMessageBox(text, {core::MakeButton("閉じる")}, {.parent = scene ? scene->Dialogs : nullptr});
  _messageBox = box;
  return box;
}

engine::Task<void> PresentItem::Receive() {
  PresentBoxScene* scene = Scene();
  if (!scene) co_return;
  co_await ReceiveUnder(*scene, *this);
}

engine::Task<void> PresentItem::ReceiveUnder(PresentBoxScene& scene, PresentItem& item) {
  // Taken before the sound: a second tap meanwhile is refused.
  auto action = scene.TakeRequest();
  if (!action) co_return;
  co_await core::SoundManager::PlaySystemSE(kReceivedSound, -1, 1);
  // The row can be destroyed while the sound is awaited, so this has to come before its fields are
  // touched.
  if (item.IsDestroyed()) co_return;
  item._isAdmiralLimit = item._isBattlearkLimit = item._isMaterialLimit = false;
  item._isAdmiralUpdate = item._isBattlearkUpdate = false;
  // Read after the wait, so it is the entry the row shows now. The local pointer then keeps it for
  // AfterReceived.
  InventoryPtr entry = item.Bound();
  if (!entry || !entry->Present()) {
    core::Debug::LogError("present row without its present");
    co_return;
  }
  std::string message;
  for (const auto& line : item.GetRewardDisplayList(entry->Present()->Reward()))
    message += (message.empty() ? "" : "\n") + line;
  if (item._isAdmiralLimit) {
    if (scene.AdmiralLimitDailog) scene.AdmiralLimitDailog->Open();
    co_return;
  }
  if (item._isBattlearkLimit) {
    if (scene.BattlearkLimitDailog) scene.BattlearkLimitDailog->Open();
    co_return;
  }
  if (item._isMaterialLimit) {
    // Under the shell's own dialog parent.
    item.Message(nullptr, message);
    co_return;
  }
  // Reached only when no limit flag is set; the message is already built, from the records as they
  // were before the receive.
  auto call = ReceiveCall({entry->Id()});
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  AfterReceived(scene, {entry}, item._isAdmiralUpdate, item._isBattlearkUpdate);
  item.Message(&scene, message);
}

// A gacha ticket leads to its gacha and an AP item to the recovery; any other entry does nothing.
// The pass taken here also covers ApRecoverUnder, which takes none. UsePresentApRecover would be
// refused at this point because it asks for a pass of its own.
engine::Task<void> PresentItem::UsePresentItem() {
  PresentBoxScene* scene = Scene();
  if (!scene) co_return;
  auto action = scene->TakeRequest();
  if (!action) co_return;
  InventoryPtr entry = Bound();
  if (!entry || !entry->Present()) co_return;
  if (entry->IsSpecialGachaTicket()) {
    auto reward = entry->Present()->MainReward();
    auto item = reward ? api::types::RewardItem(*reward) : nullptr;
    const int32_t gachaId = item ? item->Parameter() : 0;
    auto master = api::DataManager::Master();
    std::shared_ptr<api::types::master::Gacha> gacha;
    if (master && master->Gachas())
      for (const auto& row : master->Gachas()->Items())
        if (row && row->Id() == gachaId) {
          gacha = row;
          break;
        }
    auto end = gacha ? data::Instant(gacha->EndDate()) : std::nullopt;
    // Measured on the server's clock, not the device's. The end instant itself still counts as
    // open, and a gacha that is not found or has no end date gets the message below.
    if (end && !(*end < api::ServerClock::GetServerTime())) {
      auto data = std::make_shared<core::SceneData>();
      data->Set("SpecialGachaId", gachaId);
      data->Set("UserInventory", entry);
      co_await core::GameManager::NextScene("Gacha", data, core::GameManager::LoadingType::Fast);
    } else {
      Message(Scene(), "解析期間外です。");
    }
    co_return;
  }
  if (entry->IsApRecover()) co_await ApRecoverUnder(*scene, entry);
}

engine::Task<void> PresentItem::UsePresentApRecover(InventoryPtr inventory) {
  PresentBoxScene* scene = Scene();
  if (!scene) co_return;
  auto action = scene->TakeRequest();
  if (!action) co_return;
  co_await ApRecoverUnder(*scene, std::move(inventory));
}

// The caller must already hold the screen's pass. Full AP is answered before any request, so the
// item is not spent for nothing.
engine::Task<void> PresentItem::ApRecoverUnder(PresentBoxScene& scene, InventoryPtr inventory) {
  auto profile = Profile();
  if (!profile || !inventory || !inventory->Present()) co_return;
  if (profile->Stamina() >= profile->MaxStamina()) {
    Message(&scene, "すでにAPが上限値に達しているため回復できません。");
    co_return;
  }
  auto reward = inventory->Present()->MainReward();
  auto item = reward ? api::types::RewardItem(*reward) : nullptr;
  // Stays empty for any other item, and then no shop row is searched for and the recovery ends
  // with the logged error.
  std::string code;
  using Inv = api::types::user::Inventorys;
  if (item && item->Id() == Inv::USE_ITEM_ALL_AP_RECOVER) code = "use_item_all_ap_recover";
  if (item && item->Id() == Inv::USE_ITEM_RATIO_AP_RECOVER) code = "use_item_ratio_ap_recover";
  if (item && item->Id() == Inv::USE_ITEM_FIXED_AP_RECOVER) code = "use_item_fix_ap_recover";
  std::shared_ptr<api::types::master::Shop> shop;
  auto master = api::DataManager::Master();
  if (!code.empty() && master && master->Shops())
    for (const auto& row : master->Shops()->Items())
      if (row && row->Code() == code) {
        shop = row;
        break;
      }
  if (!shop) {
    core::Debug::LogError("ショップにAP回復が見つかりません。");
    co_return;
  }
  auto request = std::make_shared<api::types::UseCountList>();
  auto use = std::make_shared<api::types::UseItemList>();
  // The id sent is that of the shop row, not of the recovery item; the inventory id is what names
  // the present being used up.
  use->SetItemId(shop->Id());
  use->SetInventoryId(inventory->Id());
  use->SetCount(1);
  request->Items().push_back(use);
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBuyShopAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  // The item cannot be null here: a shop row was found only through a code, and a code is set only
  // when there is an item.
  core::Analytics::UseItem("ApRecover", *item, 1);
  // The default of 1 makes the notification active for a player who never stored a choice.
  if (engine::platform::PreferenceStore::GetInt("Config_Notification_ApRecover", 1) == 1) {
    using core::notification::NotificationManager;
    if (auto* notifications = NotificationManager::Instance) {
      notifications->RemoveNotification(NotificationManager::NotificationType::ApAllRecover);
      // Read again after the purchase. The old reminder is gone by now, and a new one is added
      // only if AP is still below its maximum, with the time that now remains.
      auto now = Profile();
      if (now && now->Stamina() < now->MaxStamina())
        notifications->AddNotification(NotificationManager::NotificationType::ApAllRecover,
                                       now->GetRemainingApAllRecoverSecond());
    }
  }
  DataBinding::Notify("User");
  Message(&scene, "APを回復しました。");
}

}  // namespace kavro::scenes::home::present_box
