/*
 * Runs a dialog that picks a ticket count, prices it and buys it. DialogOpen loads the unit price
 * on the first open and resets the choice, and the plus and minus handlers move the count and pass
 * through Refresh, which recomputes the derived fields and notifies their bindings. BuyFastTicket
 * spends what those fields hold, then resets the choice from the holdings of that moment.
 * FastTicketCount is the source value: the display text, the cost and AfterFastTicket must be
 * recomputed whenever it changes.
 */
#include "screens/gacha_shop/buy_fast_ship_building.h"

#include <algorithm>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "kavro/types/user.msg.h"
#include "screens/gacha_shop/shop_purchase.h"

namespace kavro::scenes::shop::shop::dialogs {

namespace {

using core::binding::DataBinding;
using master = api::types::master::ShopType;

// Without a user or inventory both this and TicketLimit give 0, so held is not below the limit and
// CostInitialize settles on a count of 0.
int32_t HeldTickets() {
  auto user = api::DataManager::User();
  return user && user->Inventory() ? user->Inventory()->FastBuildTicket() : 0;
}

int32_t TicketLimit() {
  auto user = api::DataManager::User();
  return user && user->Inventory() ? user->Inventory()->MaxFastBuildingTicket() : 0;
}

// The screen behaviour on the root "Progress" of the loaded scene "Progress", or null.
core::SceneBehaviour* LoadedProgressScene() {
  engine::Scene* scene = engine::SceneManager::GetSceneByName("Progress");
  // A scene can be found by name before it has finished loading, so its roots are walked only once
  // it is loaded.
  if (!scene || !scene->IsLoaded()) return nullptr;
  for (engine::Node* root : scene->RootNodes())
    if (root->Name() == "Progress") return root->GetComponent<core::SceneBehaviour>();
  return nullptr;
}

}  // namespace

void BuyFastShipBuilding::RegisterReflection() {
  // The static's initializer runs once, so repeated calls do not register the type again.
  static const bool once = [] {
    engine::reflect::Register<BuyFastShipBuilding>("Kavro.Scenes.Shop.Shop.Dialogs.BuyFastShipBuilding")
        .Field("FastTicketCount", &BuyFastShipBuilding::FastTicketCount)
        .Field("FastTicketCountDisplay", &BuyFastShipBuilding::FastTicketCountDisplay)
        .Field("FastBuildingTicketBuyCost", &BuyFastShipBuilding::FastBuildingTicketBuyCost)
        .Field("AfterFastTicket", &BuyFastShipBuilding::AfterFastTicket)
        .Field("FastBuildTicketCost", &BuyFastShipBuilding::FastBuildTicketCost)
        .Method("DialogOpen", &BuyFastShipBuilding::DialogOpen)
        .Method("PlusFastTicketCount", &BuyFastShipBuilding::PlusFastTicketCount)
        .Method("MinusFastTicketCount", &BuyFastShipBuilding::MinusFastTicketCount)
        .Method("CostInitialize", &BuyFastShipBuilding::CostInitialize);
    return true;
  }();
  (void)once;
}

void BuyFastShipBuilding::SetInteractable(size_t i, bool on) {
  // Index 0 is plus and 1 is minus. A short list or an empty reference is skipped, so a layout may
  // leave out either button.
  if (i < LimitCountButton.size() && LimitCountButton[i]) LimitCountButton[i]->interactable = on;
}

void BuyFastShipBuilding::Message(const std::string& text) {
  _messageBox = core::OpenMessageBox(text, {}, {.parent = Dialogs});
}

// Starts the choice over at 1 ticket, or at 0 when the limit is already reached. With 98 held and
// a limit of 99 the count is 1, AfterFastTicket is 99 and plus is off; with 99 held the count and
// cost are 0, which BuyFastTicket reports as the limit message.
void BuyFastShipBuilding::CostInitialize() {
  const int32_t held = HeldTickets();
  const int32_t limit = TicketLimit();
  SetInteractable(1, false);
  FastTicketCount = held < limit ? 1 : 0;
  FastTicketCountDisplay = TwoDigits(FastTicketCount);
  AfterFastTicket = std::min(held + FastTicketCount, limit);
  FastBuildingTicketBuyCost = FastTicketCount * FastBuildTicketCost;
  // One ticket is already counted, so plus needs currency for two.
  SetInteractable(0, AfterFastTicket < limit && HeldRavEzede() >= FastBuildTicketCost * 2);
  DataBinding::Notify("BuyFastShipBuilding");
}

void BuyFastShipBuilding::Refresh() {
  FastTicketCountDisplay = TwoDigits(FastTicketCount);
  FastBuildingTicketBuyCost = FastTicketCount * FastBuildTicketCost;
  // There is no clamp to the limit as in CostInitialize; PlusFastTicketCount refuses to step once
  // AfterFastTicket has reached it.
  AfterFastTicket = HeldTickets() + FastTicketCount;
  for (const char* path : {"BuyFastShipBuilding.AfterFastTicket", "BuyFastShipBuilding.FastTicketCount",
                           "BuyFastShipBuilding.FastTicketCountDisplay", "BuyFastShipBuilding.FastBuildingTicketBuyCost"})
    DataBinding::Notify(path);
}

// Tests whether one more ticket fits, both in currency and under the limit, before counting it.
// With a price of 100 and 250 held, going from 1 to 2 needs 200 and passes.
void BuyFastShipBuilding::PlusFastTicketCount() {
  const int32_t held = HeldRavEzede();
  const int32_t limit = TicketLimit();
  if (held < FastBuildingTicketBuyCost + FastBuildTicketCost || AfterFastTicket >= limit) return;
  SetInteractable(1, true);
  ++FastTicketCount;
  Refresh();
  // Refresh has updated the cost and AfterFastTicket, so the same test now asks about the
  // following ticket: in the example 250 is below 300 and plus goes off.
  if (held < FastBuildingTicketBuyCost + FastBuildTicketCost || AfterFastTicket >= limit) SetInteractable(0, false);
}

void BuyFastShipBuilding::MinusFastTicketCount() {
  // Stepping down from 2 or more frees the price and the room of one ticket, so plus comes back
  // without a check.
  SetInteractable(0, true);
  FastTicketCount = std::max(1, FastTicketCount - 1);
  Refresh();
  if (FastTicketCount <= 1) SetInteractable(1, false);
}

void BuyFastShipBuilding::DialogOpen() {
  // The price is read and the object bound on the first open only; later opens reuse both. The
  // copy constructor does not carry this flag over, so a clone does its own first open.
  if (!_isFirstInitialize) {
    _isFirstInitialize = true;
    FastBuildTicketCost = Price(FirstShopOfType(master::FastBuild));
    CostInitialize();
    DataBinding::Set("BuyFastShipBuilding", engine::reflect::Ref(*this), false);
  }
  if (engine::SceneManager::IsSceneLoaded("Progress")) ProgressScene = LoadedProgressScene();
  // Runs on every open, since tickets and currency may have changed while the dialog was closed.
  CostInitialize();
  if (auto* dialog = BuyDialog.Get()) dialog->Open();
}

engine::Task<void> BuyFastShipBuilding::BuyFastTicket() {
  // The pass is a local of the coroutine, so it is held across every co_await until the coroutine
  // ends, and Busy() reports it meanwhile. Without a pass the press does nothing.
  auto lock = _gate.TakeForRequest();
  if (!lock) co_return;
  // Must come before the currency test: a count of 0 costs 0, so that test would let it through.
  if (FastTicketCount == 0) {
    co_await Sound("SE/main_SE002.wav");
    Message("所持上限に達しているため購入ができません。");
    co_return;
  }
  if (HeldRavEzede() < FastBuildingTicketBuyCost) {
    co_await Sound("SE/main_SE002.wav");
    Message("アークプリズムが不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE003.wav");
  // One row of shop id and count, for example {9, 3} for three tickets.
  std::vector<std::pair<int32_t, int32_t>> rows{{kFastBuildTicketShopId, FastTicketCount}};
  auto result = co_await BuyShop(std::move(rows));
  // An empty result leaves the count and cost as chosen.
  if (!result) co_return;
  co_await engine::Delay(5);
  DataBinding::Notify("User");
  Message("アイテムを購入しました。");
  co_await Sound("SE/main_SE009.wav");
  CostInitialize();
  // Resolved only now, because the screen may have gone away during the awaits above.
  if (core::SceneBehaviour* progress = ProgressScene.Get()) {
    engine::reflect::Value self = engine::reflect::Ref(*progress);
    // The method is found by name, so this code needs no knowledge of the screen's concrete type.
    const engine::reflect::MethodInfo* update = self.type() ? self.type()->FindMethod("UpdateCountDisplay") : nullptr;
    if (update) {
      update->invoke(self.object(), {});
    } else {
      core::Debug::LogError("BuyFastShipBuilding: the progress screen has no UpdateCountDisplay");
    }
  }
}

}  // namespace kavro::scenes::shop::shop::dialogs
