// What the shell, the title and the home map show, against their golden files: the title and its
// agreement, the day's login information and its notice list, the home map with its docks, the
// stage dialog with its drops and first-clear reward, and the home map's named dialogs.
#include <regex>

#include "app/screen_content_test_support.h"
#include "engine/platform/paths.h"
#include "engine/ui/event_system.h"
#include "kavro/types/master.msg.h"
#include "shell/home/home_scene.h"
#include "shell/home/quest_banner_view.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app::content {
namespace {

using scenes::home::HomeScene;

HomeScene* Home() { return road::ScreenOf<HomeScene>(HomeScene::kSceneName); }

bool Settled(const engine::Ref<::kavro::controls::dialogbox::DialogBox>& dialog) {
  return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
}
bool Closed(const engine::Ref<::kavro::controls::dialogbox::DialogBox>& dialog) {
  return dialog && !dialog->IsOpen() && !dialog->IsPlayingAnimation;
}

// The banner of stage `id` on the shown level, or null while the list moves.
engine::Node* StageBanner(int32_t id) {
  HomeScene* home = Home();
  auto* view = home ? home->QuestBannerView.Get() : nullptr;
  if (!view || view->IsSliding() || view->SelectedItem() < 0) return nullptr;
  for (auto* item : view->Items()) {
    auto stage = item->Stage();
    if (stage && stage->Id() == id) return item->GetNode();
  }
  return nullptr;
}

// The title on a device not registered yet: its start opens the agreement, whose backdrop
// closes it again.
void AddTitleCaptures() {
  const std::string title = "Title/TitleScene/";
  auto leg = Road::AddLeg("the title");
  leg.Screen("Title").Until("the title after its splash", [title] { return Road::Find(title + "UI/StartButton") != nullptr; },
                            Road::kNodeBound);
  Capture(leg, "Title", "Title");
  leg.Send(title + "UI/StartButton")
      .Until("the agreement", [title] { return Road::Find(title + "TermsDialog/Window") != nullptr; });
  Capture(leg, "TitleTerms", "Title");
  leg.Do("a tap on the agreement's backdrop, beside its window",
         [] {
           engine::ui::EventSystem::Press({20, 20});
           engine::ui::EventSystem::Release({20, 20});
         })
      .Until("the agreement closed", [title] { return Road::Find(title + "TermsDialog") == nullptr; });
}

// Opens the home map's dialog `field` as its check would, captures it and closes it by its
// close button.
void CaptureDialog(Road::Leg& leg, const std::string& name, engine::Ref<::kavro::controls::dialogbox::DialogBox> HomeScene::*field,
                   const std::string& close) {
  leg.Do("open " + name, [field] { (Home()->*field)->Open(); })
      .Until(name + " open", [field] { return Home() && Settled(Home()->*field); });
  Capture(leg, name, "Home");
  leg.Tap("Home/Home/Dialogs/" + close)
      .Until(name + " closed", [field] { return Home() && Closed(Home()->*field); });
}

void BuildShellRoad() {
  AddTitleCaptures();
  AddTitleLeg();
  const std::string information = "Game/GameScene/InformationLayer/LoginInformation/Contents";
  auto leg = Road::AddLeg("Home");
  road::ToHome(leg);
  leg.Until("the login information", [information] { return Road::Find(information) != nullptr; });
  Capture(leg, "LoginInformation", "Game");
  leg.Tap(information + "/InfoButton")
      .Until("the notice list", [information] {
        return Road::Find(information + "/InformationDialog/Window/NormalInformationList/Row") != nullptr;
      });
  Capture(leg, "LoginInformationList", "Game");
  leg.Tap(information + "/InformationDialog/Window/CloseButton")
      .Tap(information + "/CloseButton")
      .Until("the login information closed", [information] { return Road::Find(information) == nullptr; })
      .Until("Home settled", [] { return !core::GameManager::IsLoading() && !core::GameManager::ActionLocked(); });
  Capture(leg, "Home", std::vector<std::string>{"Game", "Home"});
  // A tap on the dock list expands the next dock.
  leg.Tap("Home/Home/Docks");
  Capture(leg, "HomeNextDock", "Home");
  // A tap on the status panels shows the next one.
  leg.Tap("Home/Home/StatusPanels");
  Capture(leg, "HomeNextStatusPanel", "Home");
  // The chapter's losable stage: its dialog lists its drops and its first-clear reward.
  leg.TapNode("the chapter", [] { return SettledBanner() ? SettledBanner()->GetNode() : nullptr; })
      .Until("the chapter's stages", [] { return Home() && Home()->CurrentStageId != 0 && SettledBanner(); })
      .Until("stage 104 settled", CentreBanner([] { return StageBanner(104); }))
      .TapNode("stage 104", [] { return StageBanner(104); })
      .Until("the stage dialog", [] { return Home() && Settled(Home()->StageDialog); });
  Capture(leg, "HomeStageDialog", "Home");
  leg.Tap("Home/Home/Dialogs/StageDialog/Close")
      .Until("the stage dialog closed", [] { return Home() && Closed(Home()->StageDialog); });
  CaptureDialog(leg, "HomeApDialog", &HomeScene::ApDialog, "ApDialog/Close");
  CaptureDialog(leg, "HomeAdditionCountDialog", &HomeScene::AdditionCountDialog, "AdditionCountDialog/Close");
  CaptureDialog(leg, "HomeDoNotSortie", &HomeScene::DoNotSortie, "DoNotSortie/Close");
  CaptureDialog(leg, "HomeStoryOnlyDialog", &HomeScene::StoryOnlyDialogBox, "StoryOnlyDialog/Close");
}

TEST_F(ScreenContentTest, ShellAndHome) {
  // Two docks building for years yet, beside the road's player.
  const std::string fixtures = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/tests/fixtures/";
  server->User({{"records", engine::platform::ReadText(fixtures + "shell_user.textproto").value_or("")}});
  // The docks' times and progress follow the clock.
  const std::vector<kavro::testing::GoldenMask> masks = {
      {std::regex("((Progress|DockDisplay/Time): text )\"[^\"]*\""), "$1<by the clock>"}};
  PlayAndCheck(BuildShellRoad,
               {"Title", "TitleTerms", "LoginInformation", "LoginInformationList", "Home", "HomeNextDock", "HomeNextStatusPanel",
                "HomeStageDialog", "HomeApDialog", "HomeAdditionCountDialog", "HomeDoNotSortie", "HomeStoryOnlyDialog"},
               masks);
}

}  // namespace
}  // namespace kavro::app::content
