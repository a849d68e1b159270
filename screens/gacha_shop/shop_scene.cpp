/*
 * Runs the shop screen: it loads the prices, steps the three extension counters and carries out
 * the purchases. LoadView reads the prices first, then CostInitialize derives the counters, costs
 * and button states from them. The button methods pass through Plus or Minus, which work on a
 * Counter of pointers into the scene and end in Refresh. Extend and ApRecover hold the request
 * lock for their whole run, and after a successful purchase they call CostInitialize again, since
 * limits and currency have changed.
 */
#include "screens/gacha_shop/shop_scene.h"

#include "base/format.h"
#include "binding/data_binding.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/notification_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "screens/gacha_shop/shop_purchase.h"

namespace kavro::scenes::shop::shop {

namespace {

using core::binding::DataBinding;
using master = api::types::master::ShopType;

ScreenValues ShopValues() {
  ScreenValues v;
  v.progress[0] = 10;
  v.progress[1] = 25;
  v.progress[2] = 40;
  v.progress[3] = 40;  // reported again once the header is up
  v.headerBeforeLastProgress = true;
  v.title = "ショップ";
  v.subTitle = "SHOP";
  v.menu = 15;
  return v;
}

// Index 0 is the plus button and 1 the minus. A missing or unset button is passed over, so the
// counters work without it.
void SetInteractable(const ShopScene::CountButtons& buttons, size_t i, bool on) {
  if (i < buttons.size() && buttons[i]) buttons[i]->interactable = on;
}

}  // namespace

ShopScene::ShopScene() : ScreenSkeleton(ShopValues()) {}

void ShopScene::RegisterReflection() {
  // The static initializer registers the class once, however often this is called.
  static const bool once = [] {
    // The field names match the binding paths after "Scene." in Friend, Material and Blueprint,
    // misspellings included; change both sides together.
    engine::reflect::Register<ShopScene>("Kavro.Scenes.Shop.Shop.ShopScene")
        .Base<core::SceneBehaviour>()
        .Field("FiveCounter", &ShopScene::FiveCounter)
        .Field("FiveCounterDisplay", &ShopScene::FiveCounterDisplay)
        .Field("MaterialLimitCost", &ShopScene::MaterialLimitCost)
        .Field("FriendLimitCost", &ShopScene::FriendLimitCost)
        .Field("BlueprintLimitCost", &ShopScene::BlueprintLimitCost)
        .Field("AfterFriendLimit", &ShopScene::AfterFriendLimit)
        .Field("AfterMaterialLimit", &ShopScene::AfterMaterialLimit)
        .Field("AfterBlueprintLimit", &ShopScene::AfterBlueprintLimit)
        .Field("ItemCount", &ShopScene::ItemCount)
        .Field("ItemCountDisplay", &ShopScene::ItemCountDisplay)
        .Field("BuyCost", &ShopScene::BuyCost)
        .Field("IsFriendExtendLimit", &ShopScene::IsFriendExtendLimit)
        .Field("IsMaterialextendLimit", &ShopScene::IsMaterialextendLimit)
        .Field("IsBlueprintExtendLimit", &ShopScene::IsBlueprintExtendLimit)
        .Field("MaterialExtendCounter", &ShopScene::MaterialExtendCounter)
        .Field("MaterialExtendCounterDisplay", &ShopScene::MaterialExtendCounterDisplay)
        .Field("FrinedExtendCost", &ShopScene::FrinedExtendCost)
        .Method("CostInitialize", &ShopScene::CostInitialize)
        .Method("PlusFriendLimitCount", &ShopScene::PlusFriendLimitCount)
        .Method("MinusFriendLimitCount", &ShopScene::MinusFriendLimitCount)
        .Method("PlusMaterialLimitCount", &ShopScene::PlusMaterialLimitCount)
        .Method("MinusMaterialLimitCount", &ShopScene::MinusMaterialLimitCount)
        .Method("PlusBlueprintLimitCount", &ShopScene::PlusBlueprintLimitCount)
        .Method("MinusBlueprintLimitCount", &ShopScene::MinusBlueprintLimitCount)
        .Method("LimitDialogClose", &ShopScene::LimitDialogClose);
    return true;
  }();
  (void)once;
}

void ShopScene::Start() { engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE033.wav")); }

std::vector<ShopScene::WindowMessage> ShopScene::CreateAdmiralVoice() const {
  // A clip that is not there becomes null, so the three lines are still built when VoiceClip is
  // shorter.
  auto clip = [this](size_t i) { return i < VoiceClip.size() ? VoiceClip[i] : nullptr; };
  return {
      {"おや、誰かと思えば君か。\nふふ、頑張ってるみたいじゃないか。\nさて……必要な物は何かな？", clip(0),
       "emzaB04Z+emzaH02Za"},
      {"君がお客さんでもお代はまけられない。\nでも、本だったら貸せるよ、何か借りていくかい？", clip(1),
       "emzaB04Z+emzaH04Za"},
      {"買い物をする人間は２種類いることに気づいたよ。\n欲を抑えて計画的に買い物する人間と、\n欲望のままに買っていく人間だ。"
       "……君はどっちかな？",
       clip(2), "emzaB04Z+emzaH11Za"},
  };
}

engine::Task<bool> ShopScene::LoadView(core::SceneState& state) {
  (void)state;
  co_await Process(50);
  // The three prices must be read before CostInitialize, which copies them into the shown costs
  // and compares them with the currency held. A missing row gives a price of 0.
  FrinedExtendCost = Price(FirstShopOfType(master::FriendExtend));
  _materialExtendCost = Price(FirstShopOfType(master::StorageExtend));
  _blueprintExtendCost = Price(FirstShopOfType(master::BlueprintExtend));
  co_await Process(75);
  std::vector<engine::Task<engine::media::AudioClipPtr>> preloads;
  preloads.push_back(core::SoundManager::PreloadSE("SE/main_SE033.wav"));
  preloads.push_back(core::SoundManager::PreloadSE("SE/main_SE034.wav"));
  // Both sounds load side by side, and loading goes on once both are done.
  co_await engine::WhenAll(std::move(preloads));
  co_await Process(80);
  CostInitialize();
  Require(MessageWindow.Get(), "MessageWindow").Messages = CreateAdmiralVoice();
  co_return true;
}

// --- counters

ShopScene::Counter ShopScene::Friend() {
  auto p = CurrentProfile();
  // FiveCounter is shared with Blueprint, so stepping one extension also changes the count the
  // other starts from until CostInitialize resets it.
  return {&FiveCounter, &FiveCounterDisplay, true, 5, p ? p->MaxFriends() : 0, _frinedMaxLimit, FrinedExtendCost,
          &AfterFriendLimit, &FriendLimitCost, &FriendLimitButton,
          {"Scene.AfterFriendLimit", "Scene.FiveCounter", "Scene.FiveCounterDisplay", "Scene.FriendLimitCost"}};
}

ShopScene::Counter ShopScene::Material() {
  auto p = CurrentProfile();
  // Material has a counter of its own, so its steps leave the friend and blueprint count alone.
  // Its display has no leading zero.
  return {&MaterialExtendCounter, &MaterialExtendCounterDisplay, false, _materialIncrementValue,
          p ? p->MaxMaterial() : 0, _materialMaxLimit, _materialExtendCost, &AfterMaterialLimit, &MaterialLimitCost,
          &MaterialLimitButton,
          {"Scene.AfterMaterialLimit", "Scene.MaterialExtendCounter", "Scene.MaterialExtendCounterDisplay",
           "Scene.MaterialLimitCost"}};
}

ShopScene::Counter ShopScene::Blueprint() {
  auto p = CurrentProfile();
  return {&FiveCounter, &FiveCounterDisplay, true, 5, p ? p->MaxBlueprint() : 0, _blueprintMaxLimit,
          _blueprintExtendCost, &AfterBlueprintLimit, &BlueprintLimitCost, &BlueprintLimitButton,
          {"Scene.AfterBlueprintLimit", "Scene.FiveCounter", "Scene.BlueprintLimitCost"}};
}

// Recomputes everything derived from the counter, so the counter must be changed first. With a
// limit of 500, a counter of 60, a step of 20 and a price of 10, the limit after is 560 and the
// cost is 60 / 20 * 10 = 30.
void ShopScene::Refresh(const Counter& c) {
  *c.display = c.twoDigits ? TwoDigits(*c.counter) : base::ToString(*c.counter);
  *c.after = c.limit + *c.counter;
  *c.cost = (*c.counter / c.step) * c.unit;
  // Notifies only after the display, limit and cost are all written, so no bound text is told to
  // update while one of them is old.
  for (const auto& path : c.paths) DataBinding::Notify(path);
}

// Adds one step if the cap and the currency allow it. With 25 held and a price of 10, the first
// call raises the cost from 10 to 20; the next would need 30 and returns without changing
// anything.
void ShopScene::Plus(const Counter& c) {
  const int32_t held = HeldRavEzede();
  // The cap is compared with the limit after the steps already chosen, so the last step may pass
  // it: 92 friends show 97, one more step gives 102, and then the steps stop at a cap of 100.
  if (*c.after >= c.cap || held < *c.cost + c.unit) return;
  SetInteractable(*c.buttons, 1, true);
  *c.counter += c.step;
  Refresh(c);
  // The same test on the new values turns the plus button off as soon as a further step would be
  // refused.
  if (*c.after >= c.cap || held < *c.cost + c.unit) SetInteractable(*c.buttons, 0, false);
}

// Takes one step off but never goes below a single step: at 20 with a step of 20, the maximum of
// 20 and 0 leaves 20.
void ShopScene::Minus(const Counter& c) {
  // Plus checks the cap and currency itself, so enabling its button here does not by itself let a
  // step through.
  SetInteractable(*c.buttons, 0, true);
  *c.counter = std::max(c.step, *c.counter - c.step);
  Refresh(c);
  if (*c.counter <= c.step) SetInteractable(*c.buttons, 1, false);
}

void ShopScene::PlusFriendLimitCount() { Plus(Friend()); }
void ShopScene::MinusFriendLimitCount() { Minus(Friend()); }
void ShopScene::PlusMaterialLimitCount() { Plus(Material()); }
void ShopScene::MinusMaterialLimitCount() { Minus(Material()); }
void ShopScene::PlusBlueprintLimitCount() { Plus(Blueprint()); }
void ShopScene::MinusBlueprintLimitCount() { Minus(Blueprint()); }

// Puts the counters back to one step and rederives costs, limits and buttons from the current
// profile and currency. Because it discards the player's chosen count, a failed purchase does not
// call it.
void ShopScene::CostInitialize() {
  auto p = CurrentProfile();
  const int32_t maxFriends = p ? p->MaxFriends() : 0;
  const int32_t maxMaterial = p ? p->MaxMaterial() : 0;
  const int32_t maxBlueprint = p ? p->MaxBlueprint() : 0;
  FiveCounter = 5;
  FiveCounterDisplay = "05";
  MaterialExtendCounter = _materialIncrementValue;
  MaterialExtendCounterDisplay = base::ToString(MaterialExtendCounter);
  MaterialLimitCost = _materialExtendCost;
  IsMaterialextendLimit = maxMaterial >= _materialMaxLimit;
  SetInteractable(MaterialLimitButton, 1, false);
  FriendLimitCost = FrinedExtendCost;
  IsFriendExtendLimit = maxFriends >= _frinedMaxLimit;
  SetInteractable(FriendLimitButton, 1, false);
  BlueprintLimitCost = _blueprintExtendCost;
  IsBlueprintExtendLimit = maxBlueprint >= _blueprintMaxLimit;
  SetInteractable(BlueprintLimitButton, 1, false);
  const int32_t held = HeldRavEzede();
  // One step is already chosen, so plus needs the price of two: at a price of 10, a player holding
  // 25 can add a step and one holding 19 cannot.
  SetInteractable(MaterialLimitButton, 0, held >= _materialExtendCost * 2);
  SetInteractable(FriendLimitButton, 0, held >= FrinedExtendCost * 2);
  SetInteractable(BlueprintLimitButton, 0, held >= _blueprintExtendCost * 2);
  ItemCount = 0;
  ItemCountDisplay = "00";
  BuyCost = 0;
  // The limits after include the step already chosen, so 30 friends show 35.
  AfterFriendLimit = maxFriends + FiveCounter;
  AfterMaterialLimit = maxMaterial + MaterialExtendCounter;
  AfterBlueprintLimit = maxBlueprint + FiveCounter;
  // Sent last, on the root path, once every field above has its new value.
  DataBinding::Notify("Scene");
}

// Closes the first open dialog in the order friend, material, blueprint, and does nothing when
// none is open.
void ShopScene::LimitDialogClose() {
  for (DialogBox* box : {FriendLimit.Get(), MaterialLimit.Get(), BlueprintLimit.Get()})
    if (box && box->IsOpen()) {
      box->Close(true);
      return;
    }
}

// --- purchases

engine::Task<void> ShopScene::Extend(int32_t index) {
  // A null lock means a request is already running, so a second tap ends here. The lock lives
  // until the coroutine ends, which also frees it on each early return.
  auto lock = TakeRequest();
  if (!lock) co_return;
  // The server is sent steps, not slots: 10 friend slots are 2 steps, and 40 material slots are 2
  // steps. Any id but the material row reads FiveCounter.
  const int32_t steps = index == kMaterialShopId ? MaterialExtendCounter / _materialIncrementValue : FiveCounter / 5;
  if (steps == 0) {
    co_await Sound("SE/main_SE002.wav");
    Message("上限数が設定されていません。");
    co_return;
  }
  // Comes after the zero check and before the price check, so a zero count leaves the dialog open
  // while a lack of currency finds it already closed.
  LimitDialogClose();
  ShopRow row = ShopById(index);
  // An id without a master row skips this check and is still sent, leaving the refusal to the
  // server.
  if (row && HeldRavEzede() < Price(row)) {
    co_await Sound("SE/main_SE002.wav");
    Message("アークプリズムが不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE003.wav");
  co_await engine::Delay(5);
  std::vector<std::pair<int32_t, int32_t>> rows{{index, steps}};
  auto result = co_await BuyShop(std::move(rows));
  // A failed purchase ends without a message of its own, and the counters keep their values, so
  // the next try buys the same number of steps.
  if (!result) co_return;
  if (row) core::Analytics::UseRavEzede(ShopTypeName(row->Type()), Price(row));
  DataBinding::Notify("User");
  Message("所持上限を拡張しました。");
  co_await Sound("SE/main_SE009.wav");
  CostInitialize();
}

engine::Task<void> ShopScene::ApRecover() {
  auto lock = TakeRequest();
  if (!lock) co_return;
  auto profile = CurrentProfile();
  // Without a profile the stamina check is passed over and the flow goes on to the row and price
  // checks.
  if (profile && profile->Stamina() >= profile->MaxStamina()) {
    co_await Sound("SE/main_SE002.wav");
    Message("すでにAPが上限値に達しているため回復できません。");
    co_return;
  }
  // The row is found by its code, and its id is then taken from the row itself.
  ShopRow row = ShopByCode("ap_recover");
  // A missing row is logged and sounded but not shown, unlike the refusals the player can act on.
  if (!row) {
    co_await Sound("SE/main_SE002.wav");
    core::Debug::LogError("ショップにAP回復が見つかりません。");
    co_return;
  }
  if (HeldRavEzede() < Price(row)) {
    co_await Sound("SE/main_SE002.wav");
    Message("アークプリズムが不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE002.wav");
  std::vector<std::pair<int32_t, int32_t>> rows{{row->Id(), 1}};
  auto result = co_await BuyShop(std::move(rows));
  if (!result) co_return;
  core::Analytics::UseRavEzede("ApRecover", Price(row));
  // An unset preference counts as on. The notification is removed only after the purchase has
  // succeeded, and a missing manager is tolerated.
  if (engine::platform::PreferenceStore::GetInt("Config_Notification_ApRecover", 1) == 1)
    if (auto* notifications = core::notification::NotificationManager::Instance)
      notifications->RemoveNotification(core::notification::NotificationManager::NotificationType::ApAllRecover);
  DataBinding::Notify("User");
  Message("APを回復しました。");
  co_await Sound("SE/main_SE003.wav");
  // The recovery spent currency, so the plus buttons have to be judged again; this also resets the
  // extension counters.
  CostInitialize();
}

}  // namespace kavro::scenes::shop::shop
