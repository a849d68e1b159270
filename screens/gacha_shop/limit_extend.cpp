/*
 * Counts, prices and buys extension steps, and builds the dialogs that show them. BuildExtend
 * makes a dialog once under the shell; its activation runs Awake, which reads the step price and
 * publishes the object for binding. Opening resets the count, Plus and Minus change it, and
 * Refresh derives the cost and the new limit from it. Extend sends the count as a number of steps
 * and resets it after a successful purchase. The names from Root and Unit have to agree with those
 * used in Publish, RegisterReflection and BuildExtend, since the bindings find their values by
 * text.
 */
#include "screens/gacha_shop/limit_extend.h"

#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_purchase.h"
#include "shell/game_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::shop::shop::dialogs {

namespace {

using core::binding::DataBinding;

}  // namespace

void LimitExtend::Awake() {
  // The price is read once, at the first activation, and reused by later openings. Without a
  // master row it is 0, which makes each step free in the display.
  _extendCost = Price(FirstShopOfType(RowType()));
  CostInitialize();
  Publish();
}

void LimitExtend::SetInteractable(size_t i, bool on) {
  // The bounds and null checks let the count be reset on a component that has no buttons.
  if (i < Buttons.size() && Buttons[i]) Buttons[i]->interactable = on;
}

void LimitExtend::Message(const std::string& text) {
  // Parented to the dialog layer, the box is drawn above this dialog, whose canvas sorts one below
  // that layer. The pointer is kept for LastMessageBox.
  _messageBox = core::OpenMessageBox(text, {}, {.parent = Dialogs});
}

void LimitExtend::CostInitialize() {
  FiveCounter = 5;
  FiveCounterDisplay = "05";
  LimitCost = _extendCost;
  // Five is the smallest count, so minus starts off. Plus needs the currency for two steps, the
  // one already counted and the next: at a price of 30 it is on with 60 held and off with 59.
  SetInteractable(1, false);
  SetInteractable(0, HeldRavEzede() >= _extendCost * 2);
  AfterLimit = CurrentLimit() + 5;
  DataBinding::Notify(Root());
}

void LimitExtend::Refresh() {
  FiveCounterDisplay = TwoDigits(FiveCounter);
  // The counter holds slots and the price is per five: 15 slots at a price of 30 cost 3 * 30 = 90
  // and raise a limit of 900 to 915.
  LimitCost = (FiveCounter / 5) * _extendCost;
  AfterLimit = CurrentLimit() + FiveCounter;
  const std::string root = Root() + ".";
  // Only the derived values are announced, under names such as
  // AdmiralLimitExtend.AfterAdmiralLimit. A new bound value that depends on the count must be
  // added here too, or it stays stale after plus and minus.
  for (const std::string& field : {"After" + Unit() + "Limit", std::string("FiveCounter"), std::string("FiveCounterDisplay"),
                                   Unit() + "LimitCost"})
    DataBinding::Notify(root + field);
}

void LimitExtend::Plus() {
  // Tests the step about to be added, so the call is refused even when it does not come from the
  // button. With 60 held and a price of 30, the count goes from 5 to 10, as 60 covers 30 + 30.
  if (AfterLimit >= kMaxLimit || HeldRavEzede() < LimitCost + _extendCost) return;
  SetInteractable(1, true);
  FiveCounter += 5;
  Refresh();
  // The same test on the new totals decides whether yet another step fits: at a cost of 60 with 60
  // held, plus turns off.
  if (AfterLimit >= kMaxLimit || HeldRavEzede() < LimitCost + _extendCost) SetInteractable(0, false);
}

void LimitExtend::Minus() {
  // Giving back a step frees its price and five slots, so a next step fits again and plus needs no
  // test.
  SetInteractable(0, true);
  FiveCounter = std::max(5, FiveCounter - 5);
  Refresh();
  if (FiveCounter <= 5) SetInteractable(1, false);
}

void LimitExtend::DialogOpen() {
  // The reset comes before the opening, so the window never appears with the count left from last
  // time.
  CostInitialize();
  if (auto* dialog = Dialog.Get()) dialog->Open();
}

engine::Task<void> LimitExtend::Extend() {
  // The pass lives in the coroutine until it ends, across all the waits below. A second tap
  // meanwhile gets no pass and returns, so it cannot send a second purchase.
  auto lock = _gate.TakeForRequest();
  if (!lock) co_return;
  // Taken before the first wait, so the request carries the count shown at the tap: 10 slots are 2
  // steps.
  const int32_t steps = FiveCounter / 5;
  if (FiveCounter < 5) {
    co_await Sound("SE/main_SE002.wav");
    Message("上限数が設定されていません。");
    co_return;
  }
  // Closed before the currency check, so a refusal also leaves the dialog closed, with only the
  // message on screen.
  if (auto* dialog = Dialog.Get()) dialog->Close(true);
  ShopRow row = FirstShopOfType(RowType());
  if (row && HeldRavEzede() < Price(row)) {
    co_await Sound("SE/main_SE002.wav");
    Message("アークプリズムが不足しています。");
    co_return;
  }
  co_await Sound("SE/main_SE003.wav");
  co_await engine::Delay(5);
  // One pair of row id and number of steps. Without a master row the check above is skipped and
  // the request names the fixed id of the subclass, 3 for admirals and 4 for battlearks.
  std::vector<std::pair<int32_t, int32_t>> rows{{row ? row->Id() : FallbackShopId(), steps}};
  auto result = co_await BuyShop(std::move(rows));
  // Without a result nothing is recorded or announced, and the count stays until the next opening
  // resets it.
  if (!result) co_return;
  if (row) core::Analytics::UseRavEzede(ShopTypeName(RowType()), Price(row));
  // The purchase changes the user's data as well as this dialog's values, so both binding roots
  // are announced.
  DataBinding::Notify("User");
  DataBinding::Notify(Root());
  Message("所持上限を拡張しました。");
  co_await Sound("SE/main_SE009.wav");
  // Starts again from the raised limit: after 990 became 1000, the count is 5 and the shown limit
  // 1005.
  CostInitialize();
}

int32_t AdmiralLimitExtend::CurrentLimit() const {
  auto p = CurrentProfile();
  // Without a profile the limit counts as 0, so the dialog would show 5 as the new limit.
  return p ? p->MaxAdmiral() : 0;
}

int32_t BattlearkLimitExtend::CurrentLimit() const {
  auto p = CurrentProfile();
  return p ? p->MaxBattleark() : 0;
}

// The key has to equal Root(), because every Notify of this dialog builds its path from that.
void AdmiralLimitExtend::Publish() { DataBinding::Set("AdmiralLimitExtend", engine::reflect::Ref(*this), true); }
void BattlearkLimitExtend::Publish() { DataBinding::Set("BattlearkLimitExtend", engine::reflect::Ref(*this), true); }

void AdmiralLimitExtend::RegisterReflection() {
  // The static initializer runs once per process, so repeated calls do not register the type
  // twice. The shared members LimitCost and AfterLimit get names carrying the unit, which the
  // bindings in BuildExtend and the paths in Refresh spell the same way.
  static const bool once = [] {
    engine::reflect::Register<AdmiralLimitExtend>("Kavro.Scenes.Game.AdmiralLimitExtend")
        .Field("FiveCounter", &AdmiralLimitExtend::FiveCounter)
        .Field("FiveCounterDisplay", &AdmiralLimitExtend::FiveCounterDisplay)
        .Field("AdmiralLimitCost", &AdmiralLimitExtend::LimitCost)
        .Field("AfterAdmiralLimit", &AdmiralLimitExtend::AfterLimit)
        .Method("AdmiralLimitExtendDialogOpen", &AdmiralLimitExtend::AdmiralLimitExtendDialogOpen)
        .Method("PlusAdmiralLimitCount", &AdmiralLimitExtend::PlusAdmiralLimitCount)
        .Method("MinusAdmiralLimitCount", &AdmiralLimitExtend::MinusAdmiralLimitCount)
        .Method("CostInitialize", &AdmiralLimitExtend::CostInitialize);
    return true;
  }();
  (void)once;
}

void BattlearkLimitExtend::RegisterReflection() {
  static const bool once = [] {
    // The same base members as for admirals under this unit's names; the two types stay separate
    // registrations because each is published as its own root.
    engine::reflect::Register<BattlearkLimitExtend>("Kavro.Scenes.Game.BattlearkLimitExtend")
        .Field("FiveCounter", &BattlearkLimitExtend::FiveCounter)
        .Field("FiveCounterDisplay", &BattlearkLimitExtend::FiveCounterDisplay)
        .Field("BattlearkLimitCost", &BattlearkLimitExtend::LimitCost)
        .Field("AfterBattlearkLimit", &BattlearkLimitExtend::AfterLimit)
        .Method("BattlearkLimitExtendDialogOpen", &BattlearkLimitExtend::BattlearkLimitExtendDialogOpen)
        .Method("PlusBattlearkLimitCount", &BattlearkLimitExtend::PlusBattlearkLimitCount)
        .Method("MinusBattlearkLimitCount", &BattlearkLimitExtend::MinusBattlearkLimitCount)
        .Method("CostInitialize", &BattlearkLimitExtend::CostInitialize);
    return true;
  }();
  (void)once;
}

namespace {

// The dialog of one extension under the shell's node, its component inactive until opened. It
// is drawn just below the shell's dialog layer: above every screen it is opened over, below the
// message boxes it opens.
template <class T>
T* BuildExtend(const std::string& name, const std::string& unit, const std::string& description, void (T::*plus)(),
               void (T::*minus)()) {
  auto* shell = game::GameScene::Instance;
  if (!shell || !shell->GetNode()) return nullptr;
  // The node's name is what makes the dialog unique: later calls find the first one and return its
  // component.
  if (engine::Node* built = shell->GetNode()->Find(name)) return built->GetComponent<T>();
  // Has to come before the activation below, since Awake publishes the object through reflection.
  T::RegisterReflection();
  engine::Node* node = scenes::layout::Rect(name, shell->GetNode(), {0, 0}, scenes::layout::kScreen);
  // Kept inactive while it is put together, so Awake does not run before the dialog and the
  // buttons are set.
  node->SetActive(false);
  if (engine::Node* boxes = shell->DialogBoxs.Get()) {
    if (auto* layer = boxes->GetComponent<engine::ui::Canvas>()) {
      auto* canvas = node->AddComponent<engine::ui::Canvas>();
      canvas->overrideSorting = true;
      // With the dialog layer at 100, for example, this canvas sorts at 99.
      canvas->sortingOrder = layer->EffectiveSortingOrder() - 1;
    }
  }
  auto* extend = node->AddComponent<T>();
  auto* dialog = scenes::layout::DialogFrame(name + "Dialog", node, scenes::layout::DialogParts::Shop(description));
  extend->Dialog = dialog;
  // The limit after the purchase, the slots added and the price.
  layout::Shows(layout::Window(dialog), {{"AfterLimit", "{" + name + ".After" + unit + "Limit}"},
                                         {"Count", "{" + name + ".FiveCounterDisplay}"},
                                         {"Cost", "{" + name + "." + unit + "LimitCost}"}});
  // The order matters: SetInteractable addresses plus as 0 and minus as 1.
  extend->Buttons = {layout::CountButton("Plus", dialog, 200, extend, plus),
                     layout::CountButton("Minus", dialog, -200, extend, minus)};
  scenes::layout::Caption(layout::ButtonNode("OK", layout::Window(dialog), {0, -250}, extend, &T::Extend), "拡張");
  extend->Dialogs = shell->DialogBoxs.Get() ? shell->DialogBoxs : engine::Ref<engine::Node>(shell->GetNode());
  // Runs Awake, whose reset already switches the buttons set above.
  node->SetActive(true);
  return extend;
}

}  // namespace

AdmiralLimitExtend* ShellAdmiralLimitExtend() {
  return BuildExtend<AdmiralLimitExtend>("AdmiralLimitExtend", "Admiral", "提督の所持上限を拡張します。", &AdmiralLimitExtend::PlusAdmiralLimitCount,
                                         &AdmiralLimitExtend::MinusAdmiralLimitCount);
}

BattlearkLimitExtend* ShellBattlearkLimitExtend() {
  return BuildExtend<BattlearkLimitExtend>("BattlearkLimitExtend", "Battleark", "艦船の所持上限を拡張します。", &BattlearkLimitExtend::PlusBattlearkLimitCount,
                                           &BattlearkLimitExtend::MinusBattlearkLimitCount);
}

void InstallLimitExtendDialogs() {
  // The dialog is looked up at each call rather than captured, so installing the hooks builds
  // nothing and a call without a shell does nothing.
  game::GameScene::Hooks().admiralLimitExtendDialogOpen = [] {
    if (auto* extend = ShellAdmiralLimitExtend()) extend->AdmiralLimitExtendDialogOpen();
  };
  game::GameScene::Hooks().battlearkLimitExtendDialogOpen = [] {
    if (auto* extend = ShellBattlearkLimitExtend()) extend->BattlearkLimitExtendDialogOpen();
  };
}

}  // namespace kavro::scenes::shop::shop::dialogs
