// The shop leg: from Home the road opens the shop, waits for its menu to rest, buys one stamina
// recovery from the centred entry, turns the menu to the item purchase, opens and closes its
// category dialog, and goes back Home. It prints the centred entry, and the stamina and premium
// currency before and after.
#include <cstdlib>
#include <string>

#include "api/data_manager.h"
#include "app/road.h"
#include "app/road_screens.h"
#include "engine/core/node.h"
#include "engine/ui/content_dump.h"
#include "kavro/types/user.msg.h"
#include "screens/gacha_shop/buy_items.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_scene.h"

namespace kavro::app {
namespace {

using scenes::shop::shop::GearScrollItem;
using scenes::shop::shop::GearScrollView;
using scenes::shop::shop::ShopScene;

GearScrollView* Menu() { return road::ScreenOf<GearScrollView>(ShopScene::kSceneName); }

// The entry at rest in the middle, or null while the menu moves.
GearScrollItem* Centred() {
  GearScrollView* view = Menu();
  if (!view || view->IsOpening() || view->SelectedItem < 0) return nullptr;
  auto items = view->Items();
  return view->SelectedItem < static_cast<int>(items.size()) ? items[static_cast<size_t>(view->SelectedItem)] : nullptr;
}

// The entry named `name` in the cycle the menu rests in, once it rests.
GearScrollItem* EntryNear(const std::string& name) {
  GearScrollView* view = Menu();
  GearScrollItem* centred = Centred();
  if (!centred) return nullptr;
  const int cycle = static_cast<int>(view->Items().size()) / 3;
  const int first = centred->Index - centred->Index % cycle;
  for (GearScrollItem* item : view->Items())
    if (item->ShopName == name && item->Index >= first && item->Index < first + cycle) return item;
  return nullptr;
}

std::string Purse() {
  auto user = api::DataManager::User();
  if (!user || !user->Profile() || !user->Inventory()) return "(none)";
  return "stamina " + std::to_string(user->Profile()->Stamina()) + "/" + std::to_string(user->Profile()->MaxStamina()) +
         ", RavEzede " + std::to_string(user->Inventory()->RavEzede());
}

scenes::shop::shop::dialogs::BuyItems* Items() {
  return road::ScreenOf<scenes::shop::shop::dialogs::BuyItems>(ShopScene::kSceneName);
}

bool CategoriesOpen() {
  auto* items = Items();
  auto* dialog = items ? items->ItemTypeSelectDialog.Get() : nullptr;
  return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
}

}  // namespace

void road::ToShopEntry(Road::Leg& leg, const std::string& name) {
  leg.Until("the menu at rest", [] { return Centred() != nullptr; });
  // An entry off centre: a tap on a shown entry turns the menu to that one; the shown entry
  // nearest the wanted one is tapped each time the menu rests, until it is centred.
  leg.Until("the " + name + " entry centred", [name] {
    GearScrollItem* centred = Centred();
    if (!centred) return false;
    if (centred->ShopName == name) return true;
    GearScrollItem* wanted = EntryNear(name);
    if (!wanted) return false;
    GearScrollItem* nearest = nullptr;
    for (GearScrollItem* item : Menu()->Items()) {
      if (item == centred || !engine::ui::ShownToPlayer(*item->GetNode())) continue;
      if (!nearest || std::abs(item->Index - wanted->Index) < std::abs(nearest->Index - wanted->Index)) nearest = item;
    }
    if (nearest) Road::TapCentre(nearest->GetNode());
    return false;
  });
  leg.TapNode("the " + name + " entry again", [] {
    GearScrollItem* centred = Centred();
    return centred ? centred->GetNode() : nullptr;
  });
}

void AddShopLeg() {
  auto leg = Road::AddLeg("shop");
  road::FromHome(leg, ShopScene::kSceneName);
  leg.Until("the menu at rest", [] { return Centred() != nullptr; });
  leg.Print("centred", [] { return Centred()->ShopName; });
  leg.Print("before", Purse);
  leg.Answer("閉じる");
  leg.SendNode("the stamina recovery", [] {
    GearScrollItem* centred = Centred();
    return centred && centred->ShopName == "ApRecover" ? centred->GetNode() : nullptr;
  });
  leg.Until("the recovery done", [] {
    auto* shop = road::ScreenOf<ShopScene>(ShopScene::kSceneName);
    if (!shop || !shop->LastMessageBox() || shop->Busy() || !shop->Dialogs) return false;
    for (engine::Node* box : shop->Dialogs->Children())
      if (box->ActiveSelf()) return false;  // its message box is closed and gone
    return true;
  });
  leg.Print("after", Purse);
  // The item entry is off centre: a first tap turns the menu to it, a second opens it.
  leg.TapNode("the item entry", [] {
    GearScrollItem* items = EntryNear("Items");
    return items ? items->GetNode() : nullptr;
  });
  leg.Until("the item entry centred", [] {
    GearScrollItem* centred = Centred();
    return centred && centred->ShopName == "Items";
  });
  leg.Print("centred", [] { return Centred()->ShopName; });
  leg.TapNode("the item entry again", [] {
    GearScrollItem* centred = Centred();
    return centred ? centred->GetNode() : nullptr;
  });
  leg.Until("the categories open", CategoriesOpen);
  // A two-row category: the second row's plus counts that row alone.
  leg.TapNode("the battleark evolution category", [] {
    auto* dialog = Items()->ItemTypeSelectDialog.Get();
    return dialog ? dialog->GetNode()->Find("Window/BattlearkEvolve") : nullptr;
  });
  leg.Until("the category's rows", [] {
    auto* items = Items();
    auto* dialog = items ? items->ItemCountSelectDialog.Get() : nullptr;
    return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation && items->Rows().size() >= 2;
  });
  leg.TapNode("the second row's plus", [] { return Items()->Rows()[1]->ListCountButtons[0]->GetNode(); });
  leg.Until("the second row counted", [] { return Items()->Rows()[1]->BuyCount == 1; });
  leg.Print("second row", [] {
    auto rows = Items()->Rows();
    return "item " + std::to_string(rows[1]->ShopData->Id()) + " x" + std::to_string(rows[1]->BuyCount) + ", first row x" +
           std::to_string(rows[0]->BuyCount) + ", cost " + std::to_string(Items()->AllTotalCost);
  });
  leg.TapNode("the count dialog's close button", [] {
    auto* dialog = Items()->ItemCountSelectDialog.Get();
    return dialog && dialog->CloseButton ? dialog->CloseButton->GetNode() : nullptr;
  });
  leg.Until("the count dialog closed", [] { return !Items()->ItemCountSelectDialog->IsOpen(); });
  leg.TapNode("the categories' close button", [] {
    auto* dialog = Items()->ItemTypeSelectDialog.Get();
    return dialog && dialog->CloseButton ? dialog->CloseButton->GetNode() : nullptr;
  });
  leg.Until("the categories closed", [] {
    auto* items = Items();
    return items && items->ItemTypeSelectDialog && !items->ItemTypeSelectDialog->IsOpen();
  });
  road::BackHome(leg);
}

}  // namespace kavro::app
