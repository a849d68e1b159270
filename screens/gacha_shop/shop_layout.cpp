/*
 * Builds the shop screen in code: the gear menu, the limit extension dialogs and the purchase
 * dialogs, with their texts bound by path and their buttons wired to methods. BuildShop creates
 * the scene component first, then the dialogs, and last the menu entries, because an entry needs
 * the dialog or component it opens. Lists are made from an inactive template row that a repeater
 * copies for the elements of a bound list. RegisterShopScenes hands the builder to the scene
 * manager, which runs it when the scene is loaded.
 */
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "binding/selector.h"
#include "binding/repeater.h"
#include "screens/advisor_window.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "screens/gacha_shop/buy_fast_ship_building.h"
#include "screens/gacha_shop/buy_items.h"
#include "screens/gacha_shop/gear.h"
#include "screens/gacha_shop/limit_extend.h"
#include "screens/gacha_shop/pack_dialog.h"
#include "screens/gacha_shop/shop_purchase.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "screens/gacha_shop/shop_scene.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::shop {

using shop::Gear;
using shop::GearScrollItem;
using shop::GearScrollView;
using shop::ShopScene;

namespace {

// These names serve as node names, as the entries' ShopName and as the keys BuildShop compares
// when it wires an entry, so a rename has to be made there too.
constexpr const char* kEntries[] = {"ApRecover",      "Items",       "Adp",           "Akp",
                                    "FastBuild",      "AdmiralLimit", "BattlearkLimit", "FriendLimit",
                                    "MaterialLimit", "BlueprintLimit"};
constexpr int kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);
// Parallel to kEntries: caption i belongs to entry i. The fixed size rejects a surplus caption at
// compile time, but a missing one would be a null pointer.
constexpr const char* kCaptions[kEntryCount] = {"AP回復",       "アイテム購入", "アドミラルポイント", "ルドポイント",
                                               "高速建造券",   "提督所持上限", "艦船所持上限",       "フレンド上限",
                                               "資材所持上限", "設計図所持上限"};
// The master rows the friend and blueprint dialogs buy; the material row is always 6.
constexpr int32_t kFriendShopId = 5;
constexpr int32_t kBlueprintShopId = 7;

// An extension dialog with its plus, minus and OK buttons.
// An extension dialog with the limit after the purchase, the slots added, the price, and its
// plus, minus and OK buttons. `after`, `count` and `cost` are the screen's fields it shows.
controls::dialogbox::DialogBox* ExtensionDialog(ShopScene* shop, const std::string& name, engine::Node* parent,
                                                ShopScene::CountButtons& buttons, void (ShopScene::*plus)(),
                                                void (ShopScene::*minus)(), int32_t shopId, const std::string& after,
                                                const std::string& count, const std::string& cost,
                                                const std::string& description) {
  auto* dialog = scenes::layout::DialogFrame(name, parent, scenes::layout::DialogParts::Shop(description));
  // The field names become binding paths on the scene component: "AfterFriendLimit" turns into
  // "{Scene.AfterFriendLimit}". A misspelt name still compiles, as the path is just text.
  layout::Shows(layout::Window(dialog),
        {{"AfterLimit", "{Scene." + after + "}"}, {"Count", "{Scene." + count + "}"}, {"Cost", "{Scene." + cost + "}"}});
  // Fills the scene's own field through the reference, plus first and minus second, so that the
  // scene can reach the buttons later.
  buttons = {layout::CountButton("Plus", dialog, 200, shop, plus), layout::CountButton("Minus", dialog, -200, shop, minus)};
  // The three extension dialogs share ShopScene::Extend; the row id bound to the button tells it
  // which limit to buy.
  scenes::layout::Caption(layout::ButtonNode("OK", layout::Window(dialog), {0, -250}, shop, &ShopScene::Extend, shopId), "拡張");
  return dialog;
}

// A pack dialog: its list of packs (a selectable row per row of its master list at `packs`,
// made by the repeater) and its buy button.
template <class Dialog, class Item>
Dialog* Packs(const std::string& name, engine::Node* parent, const engine::Ref<engine::Node>& messages,
              const std::string& packs) {
  // The dialog component sits on a screen-sized node of its own and the visible box is a child of
  // it, so the component is not on the box that opens and closes.
  engine::Node* node = scenes::layout::Rect(name, parent, {0, 0}, layout::kScreen);
  auto* dialog = node->AddComponent<Dialog>();
  dialog->Dialogs = messages;
  auto* box = scenes::layout::DialogFrame(
      name.substr(3) + "Dialog", node, scenes::layout::DialogParts::Shop("購入するパックを選択してください。"));
  dialog->Dialog = box;
  engine::Node* list = scenes::layout::Row("Packs", layout::Window(box), {0, 60}, {900, 300}, 50, {25, 0, 0, 0});
  auto* selector = list->AddComponent<core::selector::Selector>();
  // One pack at a time: choosing pack 11 after pack 12 replaces the choice, and so the cost is
  // that of a single pack.
  selector->Count = 1;
  selector->IsDeselect = true;
  dialog->Selector = selector;
  // A pack: named and chosen by its row's id; what it is and what it costs.
  engine::Node* pack = scenes::layout::Target("Pack", list, {0, 0}, {250, 250});
  // The template stays inactive so that it never shows as a pack itself; the repeater makes the
  // visible rows from it.
  pack->SetActive(false);
  auto* row = pack->AddComponent<core::repeater::RepeatItem>();
  // In these paths the star stands for the row's own element, so master row 12 yields a node named
  // "Pack12".
  pack->AddComponent<scenes::layout::RowName>()->Template = "Pack{*.Id}";
  pack->AddComponent<Item>()->Id = "*.Id";
  scenes::layout::BoundText("Name", pack, {0, 40}, {240, 60}, "{*.Name}");
  // Shows the first cost entry alone, which is also the one the purchase charges.
  scenes::layout::BoundText("Price", pack, {0, -40}, {240, 60}, "{*.Cost.0.Count}");
  // Comes after the template has its components and texts, since the rows are made from it as it
  // stands.
  scenes::layout::Repeat(list, packs, row);
  // The cost path comes from the dialog, which lets this one template serve both currencies.
  layout::Shows(layout::Window(box), {{"Cost", "{" + dialog->CostPath() + "}"}});
  scenes::layout::Caption(layout::ButtonNode("Buy", layout::Window(box), {0, -250}, dialog, &Dialog::Buy), "購入");
  return dialog;
}

// Builds the fast-build ticket dialog. The class is registered for reflection first, because the
// texts below name its fields by path. The component then gets the message parent, its box and its
// two buttons, and the buy button starts the purchase.
shop::dialogs::BuyFastShipBuilding* FastTickets(engine::Node* parent, const engine::Ref<engine::Node>& messages) {
  using shop::dialogs::BuyFastShipBuilding;
  BuyFastShipBuilding::RegisterReflection();
  engine::Node* node = scenes::layout::Rect("BuyFastShipBuilding", parent, {0, 0}, layout::kScreen);
  auto* tickets = node->AddComponent<BuyFastShipBuilding>();
  tickets->Dialogs = messages;
  auto* box = scenes::layout::DialogFrame("BuyDialog", node, scenes::layout::DialogParts::Shop("高速建造券を購入します。"));
  tickets->BuyDialog = box;
  // The count is bound to the display string, which is padded to two digits ("05"), and not to the
  // number.
  layout::Shows(layout::Window(box), {{"AfterFastTicket", "{BuyFastShipBuilding.AfterFastTicket}"},
                              {"Count", "{BuyFastShipBuilding.FastTicketCountDisplay}"},
                              {"Cost", "{BuyFastShipBuilding.FastBuildingTicketBuyCost}"}});
  // Plus has to come first: the buttons are told apart by index, 0 for plus and 1 for minus.
  tickets->LimitCountButton = {
      layout::CountButton("Plus", box, 200, tickets, &BuyFastShipBuilding::PlusFastTicketCount),
      layout::CountButton("Minus", box, -200, tickets, &BuyFastShipBuilding::MinusFastTicketCount)};
  scenes::layout::Caption(layout::ButtonNode("Buy", layout::Window(box), {0, -250}, tickets, &BuyFastShipBuilding::BuyFastTicket),
                          "購入");
  return tickets;
}

// The item purchase: the category choice, the count list (a row per master row of the
// category, made by the repeater) and the confirmation.
shop::dialogs::BuyItems* Items(engine::Node* parent, const engine::Ref<engine::Node>& messages) {
  using shop::dialogs::BuyItems;
  using shop::dialogs::ListItem;
  BuyItems::RegisterReflection();
  engine::Node* node = scenes::layout::Rect("BuyItems", parent, {0, 0}, layout::kScreen);
  // Kept inactive while it is put together, so that BuyItems does not run with its dialogs and
  // repeater still unset; the last step switches it on.
  node->SetActive(false);
  auto* items = node->AddComponent<BuyItems>();
  items->Dialogs = messages;
  auto* types = scenes::layout::DialogFrame(
      "ItemTypeSelectDialog", node, scenes::layout::DialogParts::Shop("購入するアイテムの種類を選択してください。"));
  items->ItemTypeSelectDialog = types;
  // One button a category, a column under the description.
  engine::Node* typesWindow = layout::Window(types);
  // The buttons are all created at {0, 0}; their places come from the column run around them, so
  // their order in the list is their order on screen.
  scenes::layout::ColumnRun(typesWindow, 245, 10, [typesWindow, items] {
    for (const auto& [list, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"AdmiralPowerup", "提督強化素材"},
             {"AdmiralEvolve", "提督進化素材"},
             {"SkillPowerup", "スキル強化素材"},
             {"BattlearkPowerup", "艦船強化素材"},
             {"BattlearkEvolve", "艦船進化素材"}}) {
      // The one string is both the button's node name and the category it opens. It has to be a
      // name OpenItemCountSelectDialog knows, as another one leaves the list empty and the dialog
      // closed.
      const std::string name = list;
      scenes::layout::Caption(
          layout::ButtonNode(name, typesWindow, {0, 0}, items, &BuyItems::OpenItemCountSelectDialog, name), caption);
    }
  });
  auto* counts = scenes::layout::DialogFrame(
      "ItemCountSelectDialog", node, scenes::layout::DialogParts::Shop("購入する数を選択してください。"));
  items->ItemCountSelectDialog = counts;
  engine::Node* rows = scenes::layout::Column("List", layout::Window(counts), {0, 50}, {900, 500}, 10);
  // BuyItems finds its rows through this node, so the template and its copies must stay below it.
  items->ListItemRepeater = rows;
  engine::Node* row = scenes::layout::Rect("Row", rows, {0, 0}, {900, 100});
  // As with the packs, the template is hidden and the copies are what the player sees.
  row->SetActive(false);
  auto* listItem = row->AddComponent<ListItem>();
  // The row's master row: its name and price; the count is the row's own text.
  scenes::layout::BoundText("Name", row, {-150, 0}, {250, 80}, "{*.Name}");
  scenes::layout::BoundText("Price", row, {150, 0}, {150, 80}, "{*.Cost.0.Count}");
  // Has no binding, because the count belongs to the row component and not to the master row;
  // ListItem writes it through CounterText.
  listItem->CounterText = scenes::layout::BoundText("Count", row, {0, 0}, {100, 80}, "");
  // Plus comes before minus so that ListCountButtons[0] is the plus. The first letter picks the
  // side, +300 or -300, the caption and the method.
  for (const char* which : {"Plus", "Minus"}) {
    engine::Node* target = scenes::layout::Target(which, row, {which[0] == 'P' ? 300.0f : -300.0f, 0}, {100, 100});
    auto* button = target->AddComponent<shop::FluctuationButton>();
    const bool plus = which[0] == 'P';
    scenes::layout::Caption(target, plus ? "+" : "-");
    // The listener is the template's ListItem here, while in a copied row the buttons must act on
    // that copy's own count.
    button->onClick.AddPersistentListener(listItem, plus ? &ListItem::PlusItemCount : &ListItem::MinusItemCount);
    listItem->ListCountButtons.emplace_back(button);
  }
  // The path names the BuyItems field that holds the chosen category's master rows; changing it
  // and notifying the path gives the rows new elements.
  scenes::layout::Repeat(rows, "MaterialItem.MaterialItemList", listItem);
  scenes::layout::BoundText("Total", layout::Window(counts), {-300, -250}, {250, 80}, "{MaterialItem.AllTotalCost}");
  scenes::layout::Caption(layout::ButtonNode("Buy", layout::Window(counts), {0, -250}, items, &BuyItems::BuyConfirmation), "購入");
  auto* confirm = scenes::layout::DialogFrame(
      "BuyItemConfirmDialog", node, scenes::layout::DialogParts::Shop("以下のアイテムを購入しますか？"));
  items->BuyItemConfirmDialog = confirm;
  // The chosen rows as they stood when the confirmation opened, and the total.
  engine::Node* chosen = scenes::layout::Column("List", layout::Window(confirm), {0, 50}, {900, 400}, 10);
  engine::Node* line = scenes::layout::Rect("Row", chosen, {0, 0}, {900, 70});
  line->SetActive(false);
  auto* lineItem = line->AddComponent<core::repeater::RepeatItem>();
  // The elements here are the chosen ListItem rows, not master rows, hence the step through
  // ShopData to the name and the count straight from the row.
  scenes::layout::BoundText("Name", line, {-200, 0}, {400, 60}, "{*.ShopData.Name}");
  scenes::layout::BoundText("Count", line, {200, 0}, {150, 60}, "{*.BuyCount}");
  scenes::layout::Repeat(chosen, "MaterialItem.BuyConfirmItemList", lineItem);
  // The same total as in the count dialog, as both are bound to one field.
  scenes::layout::BoundText("Total", layout::Window(confirm), {-300, -250}, {250, 80}, "{MaterialItem.AllTotalCost}");
  scenes::layout::Caption(layout::ButtonNode("OK", layout::Window(confirm), {0, -250}, items, &BuyItems::BuyItem), "購入する");
  // Last, once the three dialogs, the repeaters and the buttons are in place.
  node->SetActive(true);
  return items;
}

}  // namespace

// Gives the menu's distinct entries, 10 of them, without the threefold repetition on screen. The
// array is static, so the caller must not free it, and count must point to a valid int because it
// is written without a check.
const char* const* MenuEntries(int* count) {
  *count = kEntryCount;
  return kEntries;
}

// Puts the whole screen together and returns its root. The order matters: reflection is registered
// before components and bindings use it, the dialogs exist before the menu entries that open them,
// and the root is switched on once the scene component has its fields.
engine::Node* BuildShop() {
  ShopScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(ShopScene::kSceneName);
  auto* shop = root->AddComponent<ShopScene>();
  for (int i = 1; i <= 3; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    // Gives the names Shop_01 to Shop_03; the single "0" in front holds for one-digit numbers.
    clip->SetName("Voice/Navigator/Shop_0" + std::to_string(i));
    shop->VoiceClip.push_back(clip);
  }
  shop->MessageWindow = scenes::layout::AdvisorWindow(
      root, {.position = {-500, -300},
             .size = {700, 240},
             .face = scenes::layout::AdvisorFace{{-500, 150}, {600, 700}, "emzaB04Z+emzaH02Za"}});

  // The menu: the entries three times over.
  const int n = kEntryCount * 3;
  GearScrollView* view = layout::GearMenu(root, n);
  engine::Node* limits = scenes::layout::Rect("LimitDialogs", root, {0, 0}, layout::kScreen);
  // Created ahead of the purchase dialogs because they are handed this node for their messages;
  // the scene itself gets it near the end.
  engine::Node* dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  // Friend and blueprint share the counter text FiveCounterDisplay, so a change to that field
  // shows in both dialogs. The material limit has a counter text of its own.
  shop->FriendLimit = ExtensionDialog(shop, "FriendLimit", limits, shop->FriendLimitButton,
                                      &ShopScene::PlusFriendLimitCount, &ShopScene::MinusFriendLimitCount, kFriendShopId,
                                      "AfterFriendLimit", "FiveCounterDisplay", "FriendLimitCost",
                                      "フレンドの所持上限を拡張します。");
  shop->MaterialLimit =
      ExtensionDialog(shop, "MaterialLimit", limits, shop->MaterialLimitButton, &ShopScene::PlusMaterialLimitCount,
                      &ShopScene::MinusMaterialLimitCount, ShopScene::kMaterialShopId, "AfterMaterialLimit",
                      "MaterialExtendCounterDisplay", "MaterialLimitCost", "資材の所持上限を拡張します。");
  engine::Node* purchases = scenes::layout::Rect("PurchaseDialogs", root, {0, 0}, layout::kScreen);
  // Packs does not register its dialog class, unlike Items and FastTickets, so both classes have
  // to be registered before it is called.
  shop::dialogs::adp::BuyAdp::RegisterReflection();
  shop::dialogs::akp::BuyAkp::RegisterReflection();
  auto* items = Items(purchases, dialogs);
  auto* adp = Packs<shop::dialogs::adp::BuyAdp, shop::dialogs::adp::AdpSelectItem>("BuyAdp", purchases, dialogs,
                                                                                   "Master.Shops.AdmiralPointList");
  auto* akp = Packs<shop::dialogs::akp::BuyAkp, shop::dialogs::akp::AkpSelectItem>("BuyAkp", purchases, dialogs,
                                                                                   "Master.Shops.RudPointList");
  auto* tickets = FastTickets(purchases, dialogs);
  // Goes under the same parent as the other two limit dialogs, although it is built after the
  // purchase dialogs.
  shop->BlueprintLimit =
      ExtensionDialog(shop, "BlueprintLimit", limits, shop->BlueprintLimitButton, &ShopScene::PlusBlueprintLimitCount,
                      &ShopScene::MinusBlueprintLimitCount, kBlueprintShopId, "AfterBlueprintLimit",
                      "FiveCounterDisplay", "BlueprintLimitCost", "設計図の所持上限を拡張します。");

  for (int i = 0; i < n; ++i) {
    // The remainder maps a place to its entry: place 13 gives 13 % 10 = 3, "Akp", with caption 3.
    // Three nodes share each name, so only the index tells them apart.
    const std::string name = kEntries[i % kEntryCount];
    GearScrollItem* item = layout::MenuEntry(view, name, i);
    scenes::layout::Caption(item->GetNode(), kCaptions[i % kEntryCount]);
    // An entry gets either a listener or a Dialog. A listener is used where a method has to
    // prepare something first, as DialogOpen does when it clears the old choice or works out the
    // ticket count; a Dialog is named where the box can be opened as it is.
    if (name == "ApRecover") item->Events.AddPersistentListener(shop, &ShopScene::ApRecover);
    // Leads to the category choice; the count and confirmation dialogs follow from there.
    if (name == "Items") item->Dialog = items->ItemTypeSelectDialog;
    if (name == "Adp") item->Events.AddPersistentListener(adp, &shop::dialogs::adp::BuyAdp::DialogOpen);
    if (name == "Akp") item->Events.AddPersistentListener(akp, &shop::dialogs::akp::BuyAkp::DialogOpen);
    if (name == "FastBuild") item->Events.AddPersistentListener(tickets, &shop::dialogs::BuyFastShipBuilding::DialogOpen);
    if (name == "FriendLimit") item->Dialog = shop->FriendLimit;
    if (name == "MaterialLimit") item->Dialog = shop->MaterialLimit;
    if (name == "BlueprintLimit") item->Dialog = shop->BlueprintLimit;
  }
  shop->Dialogs = dialogs;
  // Switched on last, so that the scene starts with its dialogs, buttons and menu already
  // assigned.
  root->SetActive(true);
  return root;
}

// Only registers: no node is built until the scene manager loads the scene and calls the builder.
// It has to run before the first load of the shop by name.
void RegisterShopScenes() {
  engine::SceneManager::RegisterScene(ShopScene::kSceneName, [](engine::Scene&) { BuildShop(); });
  shop::dialogs::InstallLimitExtendDialogs();
}

}  // namespace kavro::scenes::shop
