/*
 * Lets the player set counts on a list of shop rows that share one budget, then buys them
 * together. OpenItemCountSelectDialog fills the bound list, and each ListItem takes its shop from
 * the repeater and adds its price to or takes it from the dialog's AllTotalCost as its count
 * moves. After a step the dialog rechecks every active row's plus button, because spending on one
 * row reduces what the others can afford. BuyConfirmation gathers the rows with a count, and
 * BuyItem sends them as one purchase and resets everything.
 */
#include "screens/gacha_shop/buy_items.h"

#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "screens/gacha_shop/shop_purchase.h"

namespace kavro::scenes::shop::shop::dialogs {

namespace {

using core::binding::DataBinding;
namespace master = api::types::master;

}  // namespace

void BuyItems::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<BuyItems>("Kavro.Scenes.Shop.Shop.Dialogs.BuyItems")
        .Field("MaterialItemList", &BuyItems::MaterialItemList)
        .Field("AllTotalCost", &BuyItems::AllTotalCost)
        .Property("BuyConfirmItemList",
                  [](BuyItems& b) {
                    std::vector<engine::reflect::Value> rows;
                    // Rows that no longer exist are skipped, so the bound list can be shorter than
                    // the stored one.
                    for (const auto& row : b.BuyConfirmItemList)
                      if (row) rows.push_back(engine::reflect::Ref(*row.Get()));
                    return engine::reflect::Value::List(std::move(rows));
                  })
        .Method("OpenItemCountSelectDialog", &BuyItems::OpenItemCountSelectDialog)
        .Method("BuyConfirmation", &BuyItems::BuyConfirmation)
        .Method("CloseItemCountSelect", &BuyItems::CloseItemCountSelect)
        .Method("ButtonsIntaractable", &BuyItems::ButtonsIntaractable)
        .Method("Initialize", &BuyItems::Initialize);
    // ListItem's registration has no once guard of its own and relies on running inside this one.
    ListItem::RegisterReflection();
    return true;
  }();
  (void)once;
}

void ListItem::RegisterReflection() {
  engine::reflect::Register<ListItem>("Kavro.Scenes.Shop.Shop.Dialogs.ListItem")
      .Field("BuyCount", &ListItem::BuyCount)
      .Field("ShopData", &ListItem::ShopData)
      .Method("PlusItemCount", &ListItem::PlusItemCount)
      .Method("MinusItemCount", &ListItem::MinusItemCount);
}

void BuyItems::Awake() {
  RegisterReflection();
  // Binds the dialog under the root name that the later notifications extend, such as
  // MaterialItem.AllTotalCost.
  DataBinding::Set("MaterialItem", engine::reflect::Ref(*this), false);
}

void BuyItems::Message(const std::string& text) { _messageBox = core::OpenMessageBox(text, {}, {.parent = Dialogs}); }

std::vector<ListItem*> BuyItems::Rows() const {
  std::vector<ListItem*> out;
  engine::Node* parent = ListItemRepeater.Get();
  if (!parent) return out;
  for (engine::Node* child : parent->Children())
    if (child->ActiveInHierarchy())
      if (auto* row = child->GetComponent<ListItem>()) out.push_back(row);
  return out;
}

void BuyItems::OpenItemCountSelectDialog(const std::string& listName) {
  MaterialItemList.clear();
  auto shops = MasterShops();
  // Points into the master data, which the local shops keeps alive until the list is copied below.
  const ShopList* list = nullptr;
  if (shops) {
    if (listName == "AdmiralPowerup") list = &shops->AdmiralPowerupList();
    if (listName == "AdmiralEvolve") list = &shops->AdmiralEvolveList();
    if (listName == "SkillPowerup") list = &shops->SkillPowerupList();
    if (listName == "BattlearkPowerup") list = &shops->BattlearkPowerupList();
    if (listName == "BattlearkEvolve") list = &shops->BattlearkEvolveList();
  }
  // An unknown category name or absent master data ends here, with the list already emptied and
  // the dialog not opened.
  if (!list) return;
  MaterialItemList = *list;
  // Clears the total and the rows on screen before the new list is announced. Rows that then
  // receive a different shop reset themselves in ListItem::Update.
  Initialize();
  DataBinding::Notify("MaterialItem.MaterialItemList");
  if (auto* dialog = ItemCountSelectDialog.Get()) dialog->Open();
}

void BuyItems::Initialize() {
  // Zeroed before the rows, since each row's Initialize adds its price to this total to decide its
  // plus button. With 500 points, a leftover total of 400 would turn off a row priced 200.
  AllTotalCost = 0;
  DataBinding::Notify("MaterialItem.AllTotalCost");
  for (ListItem* row : Rows()) row->Initialize(true);
}

// Turns a row's plus on only if one more of it fits the points left and the count cap. With 1000
// points and a total of 700, a row priced 200 stays on (900) and one priced 400 goes off (1100).
// Minus buttons are left to the rows.
void BuyItems::ButtonsIntaractable() {
  const int32_t points = HeldAdmiralPoint();
  for (ListItem* row : Rows())
    row->SetPlusInteractable(row->BuyCount < kMaxCount && points >= AllTotalCost + row->Price());
}

void BuyItems::CloseItemCountSelect() {
  if (auto* dialog = ItemCountSelectDialog.Get()) dialog->Close();
}

void BuyItems::BuyConfirmation() {
  if (AllTotalCost < 1) {
    Message("購入アイテムが選択されていません。");
    return;
  }
  BuyConfirmItemList.clear();
  // Keeps references to the rows rather than copies of their counts; BuyItem reads the counts
  // again when it runs.
  for (ListItem* row : Rows())
    if (row->BuyCount > 0) BuyConfirmItemList.emplace_back(row);
  DataBinding::Notify("MaterialItem.BuyConfirmItemList");
  if (auto* dialog = BuyItemConfirmDialog.Get()) dialog->Open();
}

engine::Task<void> BuyItems::BuyItem() {
  // Held until the coroutine ends, the purchase included, so a second press meanwhile finds no
  // pass and returns.
  auto lock = _gate.TakeForRequest();
  if (!lock) co_return;
  // The points are read again here, as they may have changed since the counts were chosen.
  if (HeldAdmiralPoint() < AllTotalCost) {
    Message("コストが不足しています。");
    co_return;
  }
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (const auto& ref : BuyConfirmItemList)
    if (ListItem* row = ref.Get(); row && row->ShopData && row->BuyCount > 0)
      rows.emplace_back(row->ShopData->Id(), row->BuyCount);
  // Nothing left to buy (the rows were bought and reset): no empty purchase goes out.
  if (rows.empty()) co_return;
  auto result = co_await BuyShop(std::move(rows));
  // A failed purchase leaves the counts, the total and the confirmation as they were, so it can be
  // tried again.
  if (!result) co_return;
  // The confirmation ends with its purchase: a second OK cannot buy again.
  if (auto* dialog = BuyItemConfirmDialog.Get(); dialog && dialog->IsOpen()) dialog->Close(true);
  BuyConfirmItemList.clear();
  DataBinding::Notify("MaterialItem.BuyConfirmItemList");
  DataBinding::Notify("User");
  Message("アイテムを購入しました。");
  // Puts the total and the counts back to 0, so the next selection starts from the points now
  // held.
  Initialize();
}

// --- rows

int32_t ListItem::Price() const { return ::kavro::scenes::shop::Price(ShopData); }

void ListItem::SetInteractable(size_t i, bool on) {
  if (i < ListCountButtons.size() && ListCountButtons[i]) ListCountButtons[i]->interactable = on;
}

void ListItem::SetPlusInteractable(bool on) { SetInteractable(0, on); }

// The type is tested first because static_pointer_cast checks nothing: an element of another type
// gives null instead of a wrongly typed pointer.
std::shared_ptr<master::Shop> ListItem::BoundShop() {
  engine::reflect::Value data = GetData();
  if (!engine::reflect::As<master::Shop>(data)) return nullptr;
  return std::static_pointer_cast<master::Shop>(data.object());
}

void ListItem::Start() {
  RepeatItem::Start();
  // Must be set before Initialize, which needs the dialog to decide the plus button.
  _buyItems = GetComponentInParent<BuyItems>(true);
  Initialize(true);
}

// Watches each frame for the repeater binding another shop to this row. The pointers are compared
// first, then the values, so a new object with equal contents keeps the count, while a different
// shop puts it back to 0.
void ListItem::Update() {
  auto bound = BoundShop();
  const bool same = ShopData && bound && (ShopData == bound || *ShopData == *bound);
  if (!same) Initialize(true);
}

// Resets the count and its text. AllTotalCost is not reduced here; BuyItems::Initialize zeroes it
// before it resets the rows. With getData false the shop and the plus button stay as they are.
void ListItem::Initialize(bool getData) {
  BuyCount = 0;
  if (auto* text = CounterText.Get()) text->text = "00";
  DataBinding::Set("ShopListItem", engine::reflect::Ref(*this), false);
  if (getData) {
    ShopData = BoundShop();
    if (BuyItems* buyItems = _buyItems.Get(); buyItems && ShopData)
      SetInteractable(0, HeldAdmiralPoint() >= buyItems->AllTotalCost + Price());
  }
  SetInteractable(1, false);
}

// Checks the cap and the budget before changing anything, so a press that does not fit has no
// effect. With 500 points, a total of 300 and a price of 100, the total becomes 400 and rows
// dearer than 100 lose their plus.
void ListItem::PlusItemCount() {
  BuyItems* buyItems = _buyItems.Get();
  if (!buyItems || BuyCount >= BuyItems::kMaxCount) return;
  if (HeldAdmiralPoint() < buyItems->AllTotalCost + Price()) return;
  SetInteractable(1, true);
  ++BuyCount;
  if (auto* text = CounterText.Get()) text->text = TwoDigits(BuyCount);
  buyItems->AllTotalCost += Price();
  DataBinding::Notify("MaterialItem.AllTotalCost");
  // Comes after the count and the total are updated, because the recheck reads both.
  ButtonsIntaractable();
}

void ListItem::MinusItemCount() {
  BuyItems* buyItems = _buyItems.Get();
  if (!buyItems || BuyCount <= 0) return;
  // Provisional: the recheck at the end sets plus again from the points left.
  SetInteractable(0, true);
  --BuyCount;
  if (auto* text = CounterText.Get()) text->text = TwoDigits(BuyCount);
  buyItems->AllTotalCost -= Price();
  DataBinding::Notify("MaterialItem.AllTotalCost");
  ButtonsIntaractable();
}

void ListItem::ButtonsIntaractable() {
  // Reaches every active row through the dialog, not just this one.
  if (BuyItems* buyItems = _buyItems.Get()) buyItems->ButtonsIntaractable();
  if (BuyCount < 1) SetInteractable(1, false);
}

}  // namespace kavro::scenes::shop::shop::dialogs
