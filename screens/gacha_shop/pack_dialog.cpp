/*
 * Shows the price of one chosen pack and buys it. A tap on a list item reaches CostCount, which
 * finds the selected id in the list from Packs() and announces Cost on CostPath(). Buy compares
 * the player's holdings with that same Cost, so the price must have been counted for the current
 * selection before Buy runs. The derived dialogs supply the list, the binding path and the
 * published root, and register the names by which bindings reach them.
 */
#include "screens/gacha_shop/pack_dialog.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "screens/gacha_shop/shop_purchase.h"

namespace kavro::scenes::shop::shop::dialogs {

using core::binding::DataBinding;

void PackDialog::Awake() { Publish(); }

void PackDialog::DialogOpen() {
  CostInitialize();
  if (auto* dialog = Dialog.Get()) dialog->Open();
}

// Runs on opening and again after a successful purchase, so the price shown starts from 0 each
// time.
void PackDialog::CostInitialize() {
  if (auto* selector = Selector.Get()) selector->Initialize();
  Cost = 0;
  DataBinding::Notify(CostPath());
}

void PackDialog::CostCount() {
  // Stays 0 when nothing is selected, the list is null or no row has the id; the Notify at the end
  // runs in those cases too, so an old price does not linger on screen.
  Cost = 0;
  auto* selector = Selector.Get();
  const ShopList* packs = Packs();
  if (selector && packs && !selector->SelectedIds.empty()) {
    const int64_t id = selector->SelectedIds.front();
    for (const auto& row : *packs)
      if (row && row->Id() == id) {
        Cost = Price(row);
        break;
      }
  }
  DataBinding::Notify(CostPath());
}

void PackDialog::Message(const std::string& text) { _messageBox = core::OpenMessageBox(text, {}, {.parent = Dialogs}); }

engine::Task<void> PackDialog::Buy() {
  // A local of the coroutine, so it is held across the awaits below; a second call that gets no
  // lock ends without a message.
  auto lock = _gate.TakeForRequest();
  if (!lock) co_return;
  auto* selector = Selector.Get();
  if (!selector || selector->SelectedIds.empty()) {
    co_await Sound("SE/main_SE002.wav");
    Message("購入アイテムが選択されていません。");
    co_return;
  }
  // Holding exactly the price is enough: 300 held against a Cost of 300 goes on, 299 is refused.
  if (HeldRavEzede() < Cost) {
    co_await Sound("SE/main_SE002.wav");
    Message("アークプリズムが不足しています。");
    co_return;
  }
  // Copied before the dialog closes and before the awaits, so a later change of selection cannot
  // alter what is bought.
  const auto id = static_cast<int32_t>(selector->SelectedIds.front());
  if (auto* dialog = Dialog.Get()) dialog->Close(true);
  co_await Sound("SE/main_SE009.wav");
  co_await engine::Delay(5);
  std::vector<std::pair<int32_t, int32_t>> rows{{id, 1}};
  auto result = co_await BuyShop(std::move(rows));
  // A failed purchase ends here with no message from this dialog and with Cost unchanged.
  if (!result) co_return;
  DataBinding::Notify("User");
  Message("アイテムを購入しました。");
  CostInitialize();
}

void PackSelectItem::Awake() {
  SelectItem::Awake();
  // Looked up once; an item outside a PackDialog keeps an empty ref and its taps do nothing.
  _dialog = GetComponentInParent<PackDialog>(true);
}

void PackSelectItem::OnDestroy() {
  _dialog.Reset();
  SelectItem::OnDestroy();
}

void PackSelectItem::OnTap() {
  if (auto* dialog = _dialog.Get()) dialog->CostCount();
}

}  // namespace kavro::scenes::shop::shop::dialogs

namespace kavro::scenes::shop::shop::dialogs::adp {

const PackDialog::ShopList* BuyAdp::Packs() const {
  auto shops = MasterShops();
  return shops ? &shops->AdmiralPointList() : nullptr;
}

void BuyAdp::Publish() { core::binding::DataBinding::Set("BuyAdp", engine::reflect::Ref(*this), false); }

void BuyAdp::RegisterReflection() {
  static const bool once = [] {
    // The field name must stay the tail of CostPath(), "BuyAdp.AdpCost", or the notified path and
    // the registered field part ways.
    engine::reflect::Register<BuyAdp>("Kavro.Scenes.Shop.Shop.Dialogs.Adp.BuyAdp")
        .Field("AdpCost", &BuyAdp::Cost)
        .Method("DialogOpen", &BuyAdp::DialogOpen)
        .Method("CostInitialize", &BuyAdp::CostInitialize)
        .Method("AdpCostCount", &BuyAdp::AdpCostCount);
    return true;
  }();
  (void)once;
}

}  // namespace kavro::scenes::shop::shop::dialogs::adp

namespace kavro::scenes::shop::shop::dialogs::akp {

const PackDialog::ShopList* BuyAkp::Packs() const {
  auto shops = MasterShops();
  return shops ? &shops->RudPointList() : nullptr;
}

void BuyAkp::Publish() { core::binding::DataBinding::Set("BuyAkp", engine::reflect::Ref(*this), false); }

void BuyAkp::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<BuyAkp>("Kavro.Scenes.Shop.Shop.Dialogs.Akp.BuyAkp")
        .Field("AkpCost", &BuyAkp::Cost)
        .Method("DialogOpen", &BuyAkp::DialogOpen)
        .Method("CostInitialize", &BuyAkp::CostInitialize)
        .Method("AkpCostCount", &BuyAkp::AkpCostCount);
    return true;
  }();
  (void)once;
}

}  // namespace kavro::scenes::shop::shop::dialogs::akp
