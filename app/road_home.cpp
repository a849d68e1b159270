// The home leg: the map settles on the first chapter, the road opens it, moves to its battle
// stage, chooses the battle mode and confirms, which opens the support pick.
#include "api/data_manager.h"
#include "app/road.h"
#include "app/road_screens.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/loop/time.h"
#include "engine/ui/layout_audit.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "shell/game_scene.h"
#include "shell/home/home_scene.h"
#include "shell/login_information.h"
#include "shell/menu.h"
#include "shell/home/quest_banner_view.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using scenes::home::HomeScene;

// The scene is looked up again on each call, so the steps need not keep a pointer across a change
// of screen. Null until it has loaded.
HomeScene* Home() {
  engine::Scene* scene = engine::SceneManager::GetSceneByName(HomeScene::kSceneName);
  if (!scene || !scene->IsLoaded()) return nullptr;
  auto found = scene->GetComponentsInChildren<HomeScene>(true);
  return found.empty() ? nullptr : found.front();
}

// The banner the list has settled on, or null while it moves.
scenes::home::home::questbanner::QuestBannerItem* Settled() {
  HomeScene* home = Home();
  auto* view = home ? home->QuestBannerView.Get() : nullptr;
  if (!view || view->IsSliding() || view->SelectedItem() < 0) return nullptr;
  auto items = view->Items();
  // The index is checked against the present list as well: with 3 items, 2 is the last one
  // accepted and 3 gives null.
  return view->SelectedItem() < static_cast<int>(items.size()) ? items[view->SelectedItem()] : nullptr;
}

// 0 stands for "nothing settled", whether the list still moves or the banner has no stage, so the
// waits below test for a value other than 0.
int32_t SettledStage() {
  auto* banner = Settled();
  auto stage = banner ? banner->Stage() : nullptr;
  return stage ? stage->Id() : 0;
}

// The banner of the shown level's first battle stage, in the chapter's order.
engine::Node* BattleBanner() {
  HomeScene* home = Home();
  auto* view = home ? home->QuestBannerView.Get() : nullptr;
  if (!view || view->IsSliding() || view->SelectedItem() < 0) return nullptr;
  engine::Node* first = nullptr;
  int32_t order = 0;
  for (auto* item : view->Items()) {
    auto stage = item->Stage();
    if (!stage || stage->Type() != api::types::master::StageType::Battle) continue;
    // The first battle stage found is taken whatever its order, so the starting 0 is never
    // compared. The strict comparison keeps the earlier banner on a tie: orders 3, 1, 1 give the
    // second one.
    if (!first || stage->Order() < order) {
      first = item->GetNode();
      order = stage->Order();
    }
  }
  return first;
}

// A dialog that is open but still animating does not count, so the button taps wait until it has
// come to rest.
bool Open(const engine::Ref<::kavro::controls::dialogbox::DialogBox>& dialog) {
  return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
}

// The header bar's title and subtitle as the home screen set them.
std::string Header() {
  auto* menu = scenes::game::Menu::Instance;
  if (!menu) return "(none)";
  return (menu->Title ? menu->Title->text : "-") + " / " + (menu->SubTitle ? menu->SubTitle->text : "-");
}

// False also stands for a missing shell or missing login information, not only for a bonus not yet
// received.
bool BonusReceived() {
  auto* shell = scenes::game::GameScene::Instance;
  return shell && shell->LoginInformation && shell->LoginInformation->IsGetLoginBonus;
}

}  // namespace

// The lookups above are local to this file; these two wrappers let other legs, such as the loss
// leg, use them.
HomeScene* HomeOnRoad() { return Home(); }
scenes::home::home::questbanner::QuestBannerItem* SettledBanner() { return Settled(); }

// Builds a condition for Until that also acts: until the banner from `find` is the settled one,
// its calls tap the list towards it. `find` runs again on each call, so the target follows a list
// that changes.
std::function<bool()> CentreBanner(std::function<engine::Node*()> find) {
  // Held by a shared pointer so that the value lasts from call to call and copies of the function
  // share it. Starting at -10 lets even frame 0 pass the gap test below, as 0 - (-10) is 10.
  auto lastTap = std::make_shared<int64_t>(-10);
  return [find = std::move(find), lastTap] {
    engine::Node* wanted = find();
    auto* settled = Settled();
    if (!wanted || !settled) return false;
    if (settled->GetNode() == wanted) return true;
    // A tap reaches the list on the next frame: no second one before it has moved.
    const int64_t frame = engine::Time::frameCount();
    // After a tap on frame 100, frames 101 and 102 are passed over and 103 is the first that may
    // tap again.
    if (frame - *lastTap < 3 || core::GameManager::ActionLocked()) return false;
    // Home() and its view need no null check here: a settled banner was found earlier in this same
    // call, which takes both.
    const auto items = Home()->QuestBannerView->Items();
    const int selected = Home()->QuestBannerView->SelectedItem();
    int index = 0;
    while (index < static_cast<int>(items.size()) && items[index]->GetNode() != wanted) ++index;
    if (index == static_cast<int>(items.size())) return false;
    // Walks from the wanted banner back towards the selected one and taps the first that can be
    // reached, which makes the longest possible move. With 5 wanted, 2 selected, and 5 and 4 out
    // of reach, 3 is tapped and a later call goes on from there. If none can be reached, the last
    // tap stays as it was and the next call tries again.
    for (int i = index; i != selected; i += index < selected ? 1 : -1) {
      if (!engine::ui::WhyUnreachable(items[i]->GetNode()).empty()) continue;
      *lastTap = frame;
      Road::TapCentre(items[i]->GetNode());
      break;
    }
    // A tap is not an arrival: true comes only from a later call that finds the wanted banner
    // settled.
    return false;
  };
}

// Needs the home screen free for taps and leaves the start question open and unanswered, so the
// caller decides how to go on.
void road::ToStageStart(Road::Leg& leg) {
  const std::string dialogs = "Home/Home/Dialogs/";
  // A settled stage alone cannot tell the root from the chapter, since the root's banner passes
  // that test too; so the second wait also asks for a CurrentStageId other than 0. The prints use
  // Home() unchecked because the wait before them has found it.
  leg.Until("the root level settled", [] { return SettledStage() != 0; })
      .Print("root", [] { return "stage " + std::to_string(SettledStage()); })
      .TapNode("the chapter", [] { return Settled() ? Settled()->GetNode() : nullptr; })
      .Until("the chapter's stages", [] { return Home() && Home()->CurrentStageId != 0 && SettledStage() != 0; })
      .Print("chapter", [] { return "stage " + std::to_string(Home()->CurrentStageId); })
      .Until("the battle stage settled", CentreBanner(BattleBanner))
      .TapNode("the battle stage", BattleBanner)
      .Until("the stage dialog", [] { return Home() && Open(Home()->StageDialog); })
      .Print("stage", [] { return std::to_string(Home()->SelectedStageId); })
      .Tap(dialogs + "StageDialog/Buttons/Button2")
      .Until("the start question", [] { return Home() && Open(Home()->StageStartDialog); });
}

void AddHomeLeg() {
  // One path serves to see the window come, to close it and to see it go. The lambdas copy the
  // string, as they must not refer to a local of this function when they run later.
  const std::string information = "Game/GameScene/InformationLayer/LoginInformation/Contents";
  auto leg = Road::AddLeg("home");
  leg.Screen("Home")
      .Print("header", Header)
      .Until("the login information", [information] { return Road::Find(information) != nullptr; })
      .Print("login information", [] { return "shown, bonus already received " + std::string(BonusReceived() ? "true" : "false"); })
      .Tap(information + "/CloseButton")
      .Until("the login information closed", [information] { return Road::Find(information) == nullptr; });
  // The map steps come after the wait for the window to be gone, so their taps are not made while
  // it is still up.
  road::ToStageStart(leg);
  // The stage's content is not downloaded yet on this road.
  leg.Answer("ダウンロード").Tap("Home/Home/Dialogs/StageStartDialog/Buttons/Button1");
}

}  // namespace kavro::app
