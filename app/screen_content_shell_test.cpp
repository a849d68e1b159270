// What the shell, the title and the home map show, against their golden files: the title and its
// agreement, the day's login information and its notice list, the home map with its docks, the
// stage dialog with its drops, first-clear reward and waves, the advisor's line, the picker after a
// drag, the weekly quest pages, the home map's named dialogs and the debug overlay's grant panels.
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "app/screen_content_test_support.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/task/task.h"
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

engine::Vector2 CentreOf(engine::Node* node) {
  auto corners = node->GetRectTransform()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// A finger pressed on the node at `path`, moved by `by` over four frames and lifted: true once
// lifted.
std::function<bool()> DragBy(const std::string& path, engine::Vector2 by) {
  auto frame = std::make_shared<int>(0);
  auto from = std::make_shared<engine::Vector2>();
  return [=] {
    if (*frame == 0) {
      engine::Node* node = Road::Find(path);
      if (!node) return false;
      *from = CentreOf(node);
      engine::ui::EventSystem::Press(*from);
    } else if (*frame <= 4) {
      engine::ui::EventSystem::Move(*from + by * (static_cast<float>(*frame) / 4));
    } else {
      engine::ui::EventSystem::Release(*from + by);
      return true;
    }
    ++*frame;
    return false;
  };
}

using ::kavro::controls::dialogbox::DialogBox;

DialogBox* DialogAt(const std::string& path) {
  engine::Node* node = Road::Find(path);
  return node ? node->GetComponent<DialogBox>() : nullptr;
}
bool SettledAt(const std::string& path) {
  DialogBox* dialog = DialogAt(path);
  return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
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

// The debug overlay, loaded beside the screens as a start in another scene loads it; its common
// dialog opens from its button over Home, and each grant panel from the common dialog lists the
// rows it grants.
void AddDebugGrantCaptures() {
  const std::string overlay = "KavroDebug/KavroDebug/";
  auto leg = Road::AddLeg("the debug overlay");
  leg.Do("load the debug overlay", [] { engine::Forget(engine::SceneManager::LoadSceneTask("KavroDebug")); })
      .Tap(overlay + "DebugButton")
      .Until("the common dialog", [overlay] { return SettledAt(overlay + "CommonDevelop"); });
  for (const char* panel : {"AdmiralAddition", "BattlearkAddition", "ItemAddition"}) {
    const std::string name = panel;
    leg.Tap(overlay + "CommonDevelop/Window/" + name).Until(name + " open", [overlay, name] { return SettledAt(overlay + name); });
    // The panels list rows under their title and say nothing more.
    Capture(leg, "Debug" + name, "KavroDebug", {"Window/Description"});
    leg.Tap(overlay + name + "/Window/CloseButton").Until(name + " closed", [overlay, name] {
      return Road::Find(overlay + name) == nullptr || !DialogAt(overlay + name)->IsOpen();
    });
  }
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
  // A tap on the advisor's window opens the favourite admiral's first line, which closes by itself.
  const std::string line = "Home/Home/MessageTextWindow/Message";
  leg.Tap("Home/Home/MessageTextWindow").Until("the advisor's line", [line] { return Road::Find(line) != nullptr; });
  Capture(leg, "HomeAdvisorLine", "Home");
  leg.Until("the advisor's line closed", [line] { return Road::Find(line) == nullptr; });
  // A drag down the picker: it settles on the centre of the slot it was let go nearest to.
  leg.Until("a drag down the picker", DragBy("Home/Home/Picker", {0, -130}));
  Capture(leg, "HomePickerDragged", "Home");
  // The weekly quest pop-up: its first page, and the second by its button.
  const std::string weekly = "Home/Home/Dialogs/WeeklyQuest";
  leg.Tap("Home/Home/WeeklyQuestButton").Until("the weekly quest pop-up", [weekly] { return SettledAt(weekly); });
  Capture(leg, "HomeWeeklyQuest", "Home");
  leg.Tap(weekly + "/NextPage").Until("its second page", [weekly] { return Road::Find(weekly + "/Window/Pages/Page2") != nullptr; });
  Capture(leg, "HomeWeeklyQuestNextPage", "Home");
  leg.Tap(weekly + "/Close").Until("the weekly quest pop-up closed", [weekly] { return Road::Find(weekly) == nullptr || !DialogAt(weekly)->IsOpen(); });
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
  AddDebugGrantCaptures();
}

TEST_F(ScreenContentTest, ShellAndHome) {
  // Two docks building for years yet, beside the road's player.
  const std::string fixtures = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/tests/fixtures/";
  server->User({{"records", engine::platform::ReadText(fixtures + "shell_user.textproto").value_or("")}});
  // A developer's account, for whom the debug overlay opens its common dialog.
  server->User({{"debug_status", 1}});
  // The docks' times and progress, and the overlay's server time, follow the clock.
  const std::vector<kavro::testing::GoldenMask> masks = {
      {std::regex("((Progress|DockDisplay/Time|ServerTime\\[0\\]): text )\"[^\"]*\""), "$1<by the clock>"}};
  PlayAndCheck(BuildShellRoad,
               {"Title", "TitleTerms", "LoginInformation", "LoginInformationList", "Home", "HomeNextDock", "HomeNextStatusPanel",
                "HomeAdvisorLine", "HomePickerDragged", "HomeWeeklyQuest", "HomeWeeklyQuestNextPage", "HomeStageDialog", "HomeApDialog", "HomeAdditionCountDialog", "HomeDoNotSortie", "HomeStoryOnlyDialog", "DebugAdmiralAddition", "DebugBattlearkAddition", "DebugItemAddition"},
               masks);
}

}  // namespace
}  // namespace kavro::app::content
