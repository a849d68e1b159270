// What the gacha, shop, home sub-screens and admiral room show, against their golden files: each
// screen as opened from Home, its lists with the fixture's two rows, and its dialogs opened by
// pointer.
#include "app/screen_content_test_support.h"
#include "screens/gacha_shop/buy_fast_ship_building.h"
#include "screens/gacha_shop/buy_items.h"
#include "screens/gacha_shop/limit_extend.h"
#include "screens/gacha_shop/pack_dialog.h"
#include "screens/gacha_shop/shop_scene.h"
#include "screens/home/admiral_room/birthday_controller.h"
#include "screens/home/admiral_room/game_option.h"
#include "screens/home/friends/friend_scene.h"
#include "screens/home/present_box/present_box_scene.h"

namespace kavro::app::content {
namespace {

using scenes::shop::shop::ShopScene;
namespace dialogs = scenes::shop::shop::dialogs;
using controls::dialogbox::DialogBox;

// The fixture's gacha banner is an address the server does not hold; the tarot room's host has
// no English name.
const std::vector<std::pair<std::string, std::vector<std::string>>> kShopScreens = {
    {"Gacha", {"Carousel/Strip/0/Banner"}},
    {"Shop", {}},
    {"PresentBox", {}},
    {"Mission", {}},
    {"Friend", {}},
    {"SupportUnit", {}},
    {"Profile", {}},
    {"AdmiralRoom", {}},
    {"AdmiralVoice", {}},
    {"KavroRoom", {"EnglishName"}},
    {"AdmiralLounge", {}}};

bool Settled(DialogBox* dialog, bool open) { return dialog && dialog->IsOpen() == open && !dialog->IsPlayingAnimation; }

ShopScene* Shop() { return road::ScreenOf<ShopScene>(ShopScene::kSceneName); }
template <class T>
T* OnShop() {
  return road::ScreenOf<T>(ShopScene::kSceneName);
}

// The dialog `dialog` gives, once open and still, captured under `name` from `scene`, then closed
// by its close button.
void CaptureOpen(Road::Leg& leg, const std::string& name, std::function<DialogBox*()> dialog,
                 const std::string& scene = ShopScene::kSceneName, std::vector<std::string> blank = {}) {
  leg.Until(name + " open", [dialog] { return Settled(dialog(), true); });
  Capture(leg, name, scene, std::move(blank));
  leg.TapNode(name + "'s close button", [dialog] {
    DialogBox* d = dialog();
    return d && d->CloseButton ? d->CloseButton->GetNode() : nullptr;
  });
  leg.Until(name + " closed", [dialog] { return Settled(dialog(), false); });
}

// The same for a dialog of the shell: what its own node shows.
template <class T>
void CaptureShellOpen(Road::Leg& leg, const std::string& name, T* (*extend)()) {
  auto dialog = [extend]() -> DialogBox* { return extend() ? extend()->Dialog.Get() : nullptr; };
  leg.Until(name + " open", [dialog] { return Settled(dialog(), true); });
  leg.Do("capture " + name, [name, extend] {
    engine::ui::LayoutRebuilder::RebuildMarked();
    Captured captured;
    engine::Node* node = extend()->GetNode();
    for (const std::string& line : engine::ui::DumpContent(*node)) captured.dump += line + "\n";
    for (const auto& fault : engine::ui::AuditLayout(*node, {.displays = true}))
      if (fault.reason.starts_with("never written")) captured.faults.push_back(kavro::testing::FaultText(fault));
    Captures()[name] = captured;
  });
  leg.TapNode(name + "'s close button", [dialog] {
    DialogBox* d = dialog();
    return d && d->CloseButton ? d->CloseButton->GetNode() : nullptr;
  });
  leg.Until(name + " closed", [dialog] { return Settled(dialog(), false); });
}

void ShopDialogs() {
  auto leg = Road::AddLeg("the shop's dialogs");
  road::FromHome(leg, ShopScene::kSceneName);
  for (const char* entry : {"FriendLimit", "MaterialLimit", "BlueprintLimit"}) {
    const std::string name = entry;
    road::ToShopEntry(leg, name);
    CaptureOpen(leg, "Shop" + name, [name]() -> DialogBox* {
      ShopScene* s = Shop();
      if (!s) return nullptr;
      return name == "FriendLimit" ? s->FriendLimit.Get() : name == "MaterialLimit" ? s->MaterialLimit.Get() : s->BlueprintLimit.Get();
    });
  }
  // A pack chosen: its price shows.
  for (const auto& [entry, pack] : {std::pair<std::string, std::string>{"Adp", "Pack12"}, {"Akp", "Pack13"}}) {
    const std::string e = entry, p = pack;
    auto dialog = [e]() -> DialogBox* {
      dialogs::PackDialog* d = e == "Adp" ? static_cast<dialogs::PackDialog*>(OnShop<dialogs::adp::BuyAdp>())
                                          : OnShop<dialogs::akp::BuyAkp>();
      return d ? d->Dialog.Get() : nullptr;
    };
    road::ToShopEntry(leg, e);
    leg.Until("the " + e + " packs open", [dialog] { return Settled(dialog(), true); });
    leg.TapNode("the " + p, [dialog, p] { return dialog()->GetNode()->Find("Window/Packs/" + p); });
    CaptureOpen(leg, "Shop" + e, dialog);
  }
  road::ToShopEntry(leg, "FastBuild");
  CaptureOpen(leg, "ShopFastBuild", [] {
    auto* t = OnShop<dialogs::BuyFastShipBuilding>();
    return t ? t->BuyDialog.Get() : nullptr;
  });
  // The item purchase: both rows of a category counted, then the confirmation of both.
  auto items = [] { return OnShop<dialogs::BuyItems>(); };
  road::ToShopEntry(leg, "Items");
  leg.Until("the categories open", [items] { return items() && Settled(items()->ItemTypeSelectDialog.Get(), true); })
      .TapNode("the battleark evolution category",
               [items] { return items()->ItemTypeSelectDialog->GetNode()->Find("Window/BattlearkEvolve"); })
      .Until("the category's rows", [items] {
        return Settled(items()->ItemCountSelectDialog.Get(), true) && items()->Rows().size() >= 2;
      });
  for (size_t row : {0u, 1u}) {
    leg.TapNode("row " + std::to_string(row) + "'s plus", [items, row] { return items()->Rows()[row]->ListCountButtons[0]->GetNode(); })
        .Until("row " + std::to_string(row) + " counted", [items, row] { return items()->Rows()[row]->BuyCount == 1; });
  }
  Capture(leg, "ShopItems", ShopScene::kSceneName);
  leg.TapNode("the count dialog's buy button", [items] { return items()->ItemCountSelectDialog->GetNode()->Find("Window/Buy"); });
  CaptureOpen(leg, "ShopItemsConfirm", [items] { return items() ? items()->BuyItemConfirmDialog.Get() : nullptr; });
  for (auto which : {&dialogs::BuyItems::ItemCountSelectDialog, &dialogs::BuyItems::ItemTypeSelectDialog}) {
    leg.TapNode("a close button", [items, which] { return ((*items()).*which)->CloseButton->GetNode(); })
        .Until("closed", [items, which] { return Settled(((*items()).*which).Get(), false); });
  }
  // The holding limits of the units: the shell's dialogs over the shop.
  road::ToShopEntry(leg, "AdmiralLimit");
  CaptureShellOpen(leg, "AdmiralLimitExtend", &dialogs::ShellAdmiralLimitExtend);
  road::ToShopEntry(leg, "BattlearkLimit");
  CaptureShellOpen(leg, "BattlearkLimitExtend", &dialogs::ShellBattlearkLimitExtend);
  road::BackHome(leg);
}

void PresentConfirmation() {
  auto leg = Road::AddLeg("the presents' confirmation");
  road::FromHome(leg, "PresentBox");
  leg.Tap("PresentBox/PresentBox/ReceiveAll");
  CaptureOpen(
      leg, "PresentBoxReceiveAll",
      [] {
        auto* box = road::ScreenOf<scenes::home::present_box::PresentBoxScene>("PresentBox");
        return box ? box->ReceiveAllDialog.Get() : nullptr;
      },
      "PresentBox");
  road::BackHome(leg);
}

// A friend's lent unit: the friend list's first row opens it.
void FriendSupportUnit() {
  auto leg = Road::AddLeg("a friend's support unit");
  road::FromHome(leg, "Friend");
  leg.TapNode("the first friend's detail", [] {
    auto* s = road::ScreenOf<scenes::home::friends::FriendScene>("Friend");
    if (!s || s->Friends.empty()) return static_cast<engine::Node*>(nullptr);
    for (auto* row : s->GetNode()->GetComponentsInChildren<scenes::home::friends::FriendItem>(false))
      if (auto bound = row->Bound(); bound && bound->IsFriend()) return row->GetNode()->Find("Detail");
    return static_cast<engine::Node*>(nullptr);
  });
  leg.Screen("SupportUnit");
  Capture(leg, "SupportUnitFriend", "SupportUnit");
  road::OpenedAndBack(leg, "SupportUnit", "Friend");
  road::BackHome(leg);
}

// The friend screen's other tabs: the requests (one received, none sent) and the support unit.
void FriendTabs() {
  auto leg = Road::AddLeg("the friend screen's tabs");
  road::FromHome(leg, "Friend");
  for (const char* tab : {"FriendRequest", "Support"}) {
    const std::string name = tab;
    leg.Tap("Friend/Friend/Tabs/" + name).Until(name + " shown", [name] {
      return Road::Find("Friend/Friend/" + name + "Page") != nullptr;
    });
    Capture(leg, "Friend" + name, "Friend");
  }
  road::BackHome(leg);
}

// The admiral room's dialogs: the game options and the birthday.
void RoomDialogs() {
  auto leg = Road::AddLeg("the admiral room's dialogs");
  road::FromHome(leg, "AdmiralRoom");
  for (const char* which : {"GameOption", "Birthday"}) {
    const std::string name = which;
    leg.Tap("AdmiralRoom/AdmiralRoom/Buttons/" + name);
    CaptureOpen(
        leg, "AdmiralRoom" + name,
        [name]() -> DialogBox* {
          using namespace scenes::admiral_room::admiral_room;
          if (name == "GameOption") {
            auto* o = road::ScreenOf<GameOption>("AdmiralRoom");
            return o ? o->GameOptionDialog.Get() : nullptr;
          }
          auto* b = road::ScreenOf<BirthdayController>("AdmiralRoom");
          return b ? b->BirthdayDialog.Get() : nullptr;
        },
        // A roll's list begins and ends with a blank entry.
        "AdmiralRoom", {"DateList/Entry"});
  }
  road::BackHome(leg);
}

void BuildShopRoad() {
  ReachHome();
  for (const auto& [screen, blank] : kShopScreens) OpenFromHome(screen, blank);
  ShopDialogs();
  PresentConfirmation();
  FriendSupportUnit();
  FriendTabs();
  RoomDialogs();
  auto draw = Road::AddLeg("reach GachaResult");
  road::FromHome(draw, "Gacha");
  road::DrawOnce(draw);
  Capture(draw, "GachaResult", "GachaResult");
}

TEST_F(ScreenContentTest, GachaShopAndHomeSubScreens) {
  std::vector<std::string> names;
  for (const auto& [screen, blank] : kShopScreens) names.push_back(screen);
  for (const char* name : {"ShopFriendLimit", "ShopMaterialLimit", "ShopBlueprintLimit", "ShopAdp", "ShopAkp",
                           "ShopFastBuild", "ShopItems", "ShopItemsConfirm", "AdmiralLimitExtend", "BattlearkLimitExtend",
                           "PresentBoxReceiveAll", "SupportUnitFriend", "FriendFriendRequest", "FriendSupport",
                           "AdmiralRoomGameOption", "AdmiralRoomBirthday", "GachaResult"})
    names.push_back(name);
  // The advisors pick their lines at random, and how many picks come before a screen depends on
  // the run's timing.
  PlayAndCheck(BuildShopRoad, names,
               {{std::regex("(MessageWindow/Text: text )\"[^\n]*\""), "$1<a line>"},
                {std::regex("(Admiral: texture cai2B02Z\\+)cai2H[0-9]+Za"), "$1<the line's face>"}});
}

}  // namespace
}  // namespace kavro::app::content
