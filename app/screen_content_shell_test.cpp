// What the shell, the title and the home map show, against their golden files: the title, its
// agreement and transfer in both states of their buttons, the title's debug options and the
// performance overlay, the loading screen, the day's login information, its notice list and a notice, the
// home map with its docks, the stage dialog with its drops, first-clear reward and waves, the
// advisor's line, the picker after a drag, the weekly quest pages, the home map's named dialogs,
// the side panel, the header over a screen below Home, the first-clear reward and the debug
// overlay's grant panels.
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "api/data_manager.h"
#include "app/screen_content_test_support.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/platform/paths.h"
#include "engine/task/task.h"
#include "engine/timeline/director.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_audit.h"
#include "framework/scene_data.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/first_reward_effect/first_reward_effect_scene.h"
#include "shell/game_scene.h"
#include "shell/home/home_scene.h"
#include "shell/home/quest_banner_view.h"
#include "shell/loading.h"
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

// The title on a device not registered yet: its start opens the agreement, whose agree buttons
// stay dim until their texts are read to the end, and whose backdrop closes it again; its
// transfer button stays dim until both fields are filled.
void AddTitleCaptures() {
  const std::string title = "Title/TitleScene/";
  const std::string w = title + "TermsDialog/Window/";
  auto leg = Road::AddLeg("the title");
  leg.Screen("Title").Until("the title after its splash", [title] { return Road::Find(title + "UI/StartButton") != nullptr; },
                            Road::kNodeBound);
  Capture(leg, "Title", "Title");
  leg.Send(title + "UI/StartButton").Until("the agreement", [title] { return Road::Find(title + "TermsDialog/Window") != nullptr; });
  Capture(leg, "TitleTerms", "Title");
  leg.Scroll(w + "TermsOfService/ScrollBar", 0);
  Capture(leg, "TitleTermsRead", "Title");
  leg.Tap(w + "TermsButtonFrame/AgreeButton").Until("the privacy row", [w] { return Road::Find(w + "PrivacyButtons") != nullptr; });
  Capture(leg, "TitleTermsAgreed", "Title");
  leg.Scroll(w + "Privacy/ScrollBar", 0);
  Capture(leg, "TitlePrivacyRead", "Title");
  leg.Tap(w + "PrivacyButtons/PrivacyButtonFrame/AgreeButton")
      .Until("the privacy agreed", [w] { return Road::Find(w + "PrivacyButtons/PrivacyConfirmButtonFrame") != nullptr; });
  Capture(leg, "TitlePrivacyAgreed", "Title");
  leg.Do("a tap on the agreement's backdrop, beside its window",
         [] {
           engine::ui::EventSystem::Press({20, 20});
           engine::ui::EventSystem::Release({20, 20});
         })
      .Until("the agreement closed", [title] { return Road::Find(title + "TermsDialog") == nullptr; });
  const std::string inherit = title + "InheritDialog/Window/";
  leg.Tap(title + "UI/InheritMenuButton").Until("the transfer dialog", [title] { return SettledAt(title + "InheritDialog"); });
  Capture(leg, "TitleInherit", "Title");
  leg.Type(inherit + "BackupId", "backup-1").Type(inherit + "BackupPassword", "secret");
  Capture(leg, "TitleInheritFilled", "Title");
  leg.Tap(inherit + "CloseButton").Until("the transfer dialog closed", [title] { return Road::Find(title + "InheritDialog") == nullptr; });
}

// The debug overlay over the title, loaded as a start in another scene loads it: its button
// opens the title's debug options, and its toggle shows the performance overlay. It is unloaded
// again, so that it covers nothing on the road after.
void AddTitleOverlayCaptures() {
  const std::string overlay = "KavroDebug/KavroDebug/";
  auto leg = Road::AddLeg("the debug overlay over the title");
  leg.Do("load the debug overlay", [] { engine::Forget(engine::SceneManager::LoadSceneTask("KavroDebug")); })
      .Tap(overlay + "DebugButton")
      .Until("the title's debug options", [overlay] { return SettledAt(overlay + "TitleDebug/DebugDialog"); });
  Capture(leg, "TitleDebugOption", "KavroDebug");
  leg.Tap(overlay + "TitleDebug/DebugDialog/Window/CloseButton")
      .Until("the debug options closed", [overlay] { return Road::Find(overlay + "TitleDebug/DebugDialog") == nullptr; })
      .Tap(overlay + "ProfilingToggle")
      .Until("the performance overlay", [overlay] { return Road::Find(overlay + "Profiling") != nullptr; });
  Capture(leg, "PerformanceOverlay", "KavroDebug");
  leg.Tap(overlay + "ProfilingToggle")
      .Until("the performance overlay hidden", [overlay] { return Road::Find(overlay + "Profiling") == nullptr; })
      .Do("unload the debug overlay", [] { engine::Forget(engine::SceneManager::UnloadSceneTask("KavroDebug")); })
      .Until("the debug overlay unloaded", [] { return !engine::SceneManager::IsSceneLoaded("KavroDebug"); });
}

// The loading screen while the login's answer is held: its tip, its bar and its percent.
void CaptureLoading(Road::Leg& leg) {
  leg.Until("the loading screen shown", [] {
    auto* shell = scenes::game::GameScene::Instance;
    auto* loading = shell ? shell->Loading.Get() : nullptr;
    auto* animator = loading ? loading->GetComponent<engine::media::Animator>() : nullptr;
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Loading");
  });
  Capture(leg, "Loading", "Game");
  // The held answer may take longer than a step's usual bound of frames.
  leg.Until("the login answered", [] { return api::DataManager::IsConnected(); }, 100000);
}

// The first-clear reward of stage 101 as the battle's return step opens it after its first win,
// and a tap on it, which leads back home.
void AddFirstRewardCaptures() {
  using scenes::first_reward_effect::FirstRewardEffectScene;
  auto leg = Road::AddLeg("the first-clear reward");
  leg.Do("open the first-clear reward of stage 101",
         [] {
           auto status = std::make_shared<api::types::user::BattleStatus>();
           status->SetStageId(101);
           status->SetFirstReward(api::types::user::FirstRewardStatus::Clear);
           auto data = std::make_shared<core::SceneData>();
           data->Set("StageID", 101);
           data->Set("BattleStatus", status);
           engine::Forget(core::GameManager::ChangeScene(FirstRewardEffectScene::kSceneName, data,
                                                         core::GameManager::LoadingType::Fast));
         })
      .Screen(FirstRewardEffectScene::kSceneName)
      .Until("the reward's effect played", [] {
        auto* scene = road::ScreenOf<FirstRewardEffectScene>(FirstRewardEffectScene::kSceneName);
        auto* director = scene ? scene->PlayableDirector() : nullptr;
        return director && director->time() > 0 && !director->IsPlaying();
      });
  Capture(leg, "FirstRewardEffect", FirstRewardEffectScene::kSceneName);
  leg.Tap("FirstRewardEffect/FirstRewardEffectScene/TapScreenButton").Screen("Home");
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
    Capture(leg, "Debug" + name, "KavroDebug");
    leg.Tap(overlay + name + "/Window/CloseButton").Until(name + " closed", [overlay, name] {
      return Road::Find(overlay + name) == nullptr || !DialogAt(overlay + name)->IsOpen();
    });
  }
}

void BuildShellRoad() {
  AddTitleCaptures();
  AddTitleOverlayCaptures();
  AddTitleLeg(CaptureLoading);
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
  // A notice opened from the list, with its previous and next buttons, and the list again.
  const std::string notice = information + "/InformationDialog/Window/DescriptionInformation";
  leg.Tap(information + "/InformationDialog/Window/NormalInformationList/Row")
      .Until("the notice's page", [notice] { return Road::Find(notice) != nullptr; });
  Capture(leg, "LoginInformationNotice", "Game");
  leg.Tap(notice + "/BackToList").Until("the notice list again", [notice] { return Road::Find(notice) == nullptr; });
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
  // The side panel from its left tab, with its home and close buttons, and closed again.
  const std::string panel = "Game/GameScene/Screen/Command";
  leg.Tap("Game/GameScene/Screen/CommandOpenLeft").Until("the side panel open", [panel] {
    engine::Node* node = Road::Find(panel);
    return node && !engine::ui::WhollyOffScreen(*node);
  });
  Capture(leg, "HomeCommand", "Game");
  leg.Tap(panel + "/CloseButton").Until("the side panel closed", [panel] {
    engine::Node* node = Road::Find(panel);
    return !node || engine::ui::WhollyOffScreen(*node);
  });
  // The header over a screen below Home, with its back button, which leads back.
  road::FromHome(leg, "Mission");
  Capture(leg, "MenuHeader", "Game");
  road::BackHome(leg);
  AddFirstRewardCaptures();
  AddDebugGrantCaptures();
}

// A regular expression matching `text` literally.
std::string Literal(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// The loading screen's tip is drawn at random: each pair of title and description of one tip
// reads as a tip, any other text stays as it is and fails.
std::vector<kavro::testing::GoldenMask> TipMasks() {
  std::vector<kavro::testing::GoldenMask> masks;
  auto quoted = [](std::string text) {
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "\\n");
    return "\"" + text + "\"";
  };
  for (const auto& tip : scenes::game::Loading::TipContents()) {
    masks.emplace_back(std::regex("(Tips/Title: text )" + Literal(quoted(tip.title)) + "\n(.*Tips/Description: text )" +
                                  Literal(quoted(tip.description))),
                       "$1<a tip's title>\n$2<the same tip's description>");
  }
  return masks;
}

TEST_F(ScreenContentTest, ShellAndHome) {
  // Two docks building for years yet, beside the road's player.
  const std::string fixtures = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/tests/fixtures/";
  server->User({{"records", engine::platform::ReadText(fixtures + "shell_user.textproto").value_or("")}});
  // A developer's account, for whom the debug overlay opens its common dialog.
  server->User({{"debug_status", 1}});
  // The title's login (the session after the one the device's registration opens) is answered
  // five seconds late, while the loading screen is captured.
  server->Fault({{"kind", "delay"}, {"path", "/kavro.api.LoginApi/CreateSession"}, {"skip", 1}, {"count", 5000}});
  // The docks' times and progress, and the overlay's server time, follow the clock; the
  // performance overlay reads the real clock and the process's memory.
  std::vector<kavro::testing::GoldenMask> masks = {
      {std::regex("((Progress|DockDisplay/Time|ServerTime\\[0\\]): text )\"[^\"]*\""), "$1<by the clock>"},
      {std::regex(R"re((FrameRate: text )"FPS: [0-9]+ \([0-9.]+ms\)\\nMem: [0-9.]+MB")re"),
       R"re($1"FPS: <frames> (<ms>ms)\nMem: <size>MB")re"}};
  for (auto& mask : TipMasks()) masks.push_back(std::move(mask));
  PlayAndCheck(BuildShellRoad,
               {"Title", "TitleTerms", "TitleTermsRead", "TitleTermsAgreed", "TitlePrivacyRead", "TitlePrivacyAgreed",
                "TitleInherit", "TitleInheritFilled", "TitleDebugOption", "PerformanceOverlay", "Loading",
                "LoginInformation", "LoginInformationList", "LoginInformationNotice", "Home", "HomeNextDock", "HomeNextStatusPanel",
                "HomeAdvisorLine", "HomePickerDragged", "HomeWeeklyQuest", "HomeWeeklyQuestNextPage", "HomeStageDialog",
                "HomeApDialog", "HomeAdditionCountDialog", "HomeDoNotSortie", "HomeStoryOnlyDialog", "HomeCommand",
                "MenuHeader", "FirstRewardEffect",
                "DebugAdmiralAddition", "DebugBattlearkAddition", "DebugItemAddition"},
               masks);
}

}  // namespace
}  // namespace kavro::app::content
