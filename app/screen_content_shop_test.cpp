// What the gacha, shop, home sub-screens and admiral room show, against their golden files: each
// screen as opened from Home, its lists with the fixture's two rows, and its dialogs opened by
// pointer.
#include "app/screen_content_test_support.h"
#include "engine/timeline/director.h"
#include "screens/gacha_shop/buy_fast_ship_building.h"
#include "screens/gacha_shop/buy_items.h"
#include "screens/gacha_shop/limit_extend.h"
#include "screens/gacha_shop/pack_dialog.h"
#include "screens/gacha_shop/shop_scene.h"
#include "screens/home/admiral_room/birthday_controller.h"
#include "screens/home/admiral_room/game_option.h"
#include "screens/home/friends/friend_scene.h"
#include "screens/home/lounge/admiral_lounge_scene.h"
#include "screens/home/lounge/tarot_effect_scene.h"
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

std::string CurrentScreen() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Name() : "";
}

// The lounge as visits from Home find it until the host of the visit is `host` (each visit
// draws one of the three), captured as "AdmiralLounge" + host.
void LoungeWith(const std::string& host) {
  using scenes::home::admiral_lounge::AdmiralLoungeScene;
  auto leg = Road::AddLeg("the lounge with " + host);
  road::ToHome(leg);
  leg.Until(
      "a visit with " + host,
      [host] {
        if (core::GameManager::IsLoading() || core::GameManager::ActionLocked()) return false;
        const std::string screen = CurrentScreen();
        if (screen == AdmiralLoungeScene::kSceneName) {
          auto* lounge = road::ScreenOf<AdmiralLoungeScene>(AdmiralLoungeScene::kSceneName);
          if (lounge && lounge->Admiral() == host) return true;
          engine::Forget(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
        } else if (screen == "Home") {
          engine::Forget(core::GameManager::NextScene(AdmiralLoungeScene::kSceneName, nullptr,
                                                      core::GameManager::LoadingType::Fast));
        }
        return false;
      },
      6000);
  Capture(leg, "AdmiralLounge" + host, AdmiralLoungeScene::kSceneName);
}

// Where the effect's timeline waits for the tap after the board has taken the new card.
constexpr double kBoardShown = 3.95;

// The day's card drawn as the tarot room hands over to the effect, captured at the pick, played
// by taps (the middle card picked) to the board with the new card, and captured there.
void TarotDraw() {
  using scenes::home::admiral_lounge::tarot::TarotEffectScene;
  auto leg = Road::AddLeg("the day's tarot");
  road::ToHome(leg);
  leg.Do("open TarotEffect",
         [] {
           engine::Forget(core::GameManager::NextScene(TarotEffectScene::kSceneName, nullptr,
                                                       core::GameManager::LoadingType::Fast));
         })
      .Screen(TarotEffectScene::kSceneName);
  leg.Until("the pick", [] {
    auto* effect = road::ScreenOf<TarotEffectScene>(TarotEffectScene::kSceneName);
    return effect && effect->Scene0Transform && effect->Scene0Transform->ActiveInHierarchy();
  });
  // The host says nothing while the player picks.
  Capture(leg, "TarotEffectPick", TarotEffectScene::kSceneName, {"Description"});
  auto wait = std::make_shared<int>(0);
  leg.Until("the board with the new card", [wait] {
    auto* effect = road::ScreenOf<TarotEffectScene>(TarotEffectScene::kSceneName);
    auto* director = effect ? effect->PlayableDirector.Get() : nullptr;
    if (!director || director->IsPlaying() || core::GameManager::IsLoading()) return false;
    if (director->time() > kBoardShown) return true;
    if (--*wait > 0) return false;
    engine::Node* card = Road::Find("TarotEffect/TarotEffect/Scene0/Card1");
    Road::TapCentre(card ? card : Road::Find("TarotEffect/TarotEffect/AllScreen"));
    *wait = 20;
    return false;
  });
  Capture(leg, "TarotEffect", TarotEffectScene::kSceneName);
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
  road::DrawOnce(draw, [](Road::Leg& leg, const std::string& name) { Capture(leg, name, name); });
  Capture(draw, "GachaResult", "GachaResult");
  for (const char* host : {"Kavro", "Emzara"}) LoungeWith(host);
  TarotDraw();
}

TEST_F(ScreenContentTest, GachaShopAndHomeSubScreens) {
  std::vector<std::string> names;
  for (const auto& [screen, blank] : kShopScreens) names.push_back(screen);
  for (const char* name : {"ShopFriendLimit", "ShopMaterialLimit", "ShopBlueprintLimit", "ShopAdp", "ShopAkp",
                           "ShopFastBuild", "ShopItems", "ShopItemsConfirm", "AdmiralLimitExtend", "BattlearkLimitExtend",
                           "PresentBoxReceiveAll", "SupportUnitFriend", "FriendFriendRequest", "FriendSupport",
                           "AdmiralRoomGameOption", "AdmiralRoomBirthday", "GachaEffect", "SelfIntroduction",
                           "GachaResult", "AdmiralLoungeKavro", "AdmiralLoungeEmzara", "TarotEffectPick", "TarotEffect"})
    names.push_back(name);
  // The advisors pick their lines at random, and how many picks come before a screen depends on
  // the run's timing.
  PlayAndCheck(BuildShopRoad, names,
               {{std::regex("(MessageWindow/Text: text )\"[^\n]*\""), "$1<a line>"},
                {std::regex("(TarotEffect/Description: text )\"[^\"\n][^\n]*\""), "$1<a line>"},
                {std::regex("((?:AdmiralLounge|Mission|AdmiralRoom|Shop)/Admiral: texture [a-z0-9]+[AB][0-9]+Z\\+)[a-z0-9]+H[0-9]+Za"),
                 "$1<the line's face>"}});
}

}  // namespace
}  // namespace kavro::app::content
