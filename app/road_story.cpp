// The story leg: from "Home" the road opens the chapter's story stage, asks to read it, accepts
// the download of the story's content, taps the story through to its end (printing its
// backgrounds and its movie, which a tap ends, answering its choice with the first option),
// prints its backlog, taps through the first-clear rewards and is back "Home".
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/road.h"
#include "app/road_screens.h"
#include "base/log.h"
#include "engine/core/node.h"
#include "engine/ui/event_system.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/backlog_controller.h"
#include "scenes/story/presentation/backlog_item_controller.h"
#include "scenes/story/presentation/backlog_scroll_controller.h"
#include "scenes/story/presentation/bustshot_manager.h"
#include "scenes/story/presentation/choices.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/presentation/video_controller.h"
#include "scenes/story/presentation/window_manager.h"
#include "shell/first_reward_effect/first_reward_effect_scene.h"
#include "shell/home/home_scene.h"
#include "shell/home/quest_banner_view.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using ::adv::manager::ADVManager;
using scenes::home::HomeScene;

// Frames between two taps: a tap finishes a line's reveal, the next one moves on.
constexpr int64_t kTapEvery = 12;

// The first banner of the shown level whose stage is a story stage.
engine::Node* StoryBanner() {
  HomeScene* home = HomeOnRoad();
  auto* view = home ? home->QuestBannerView.Get() : nullptr;
  if (!view || view->IsSliding() || view->SelectedItem() < 0) return nullptr;
  for (auto* item : view->Items()) {
    auto stage = item->Stage();
    if (stage && stage->Type() == api::types::master::StageType::Story) return item->GetNode();
  }
  return nullptr;
}

std::string CurrentName() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Name() : "";
}

// The backlog's entries as the story made them, kept across its two parts.
std::vector<::adv::manager::LogItemPtr>& Backlog() {
  static std::vector<::adv::manager::LogItemPtr> entries;
  return entries;
}

void KeepBacklog() {
  ADVManager* story = ADVManager::Instance();
  if (!story) return;
  auto& kept = Backlog();
  for (const auto& item : story->Log) {
    if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
  }
}

// Prints each picture a story slot comes to show: its layers and composite size.
void PrintPortraits() {
  static std::vector<std::string> printed;
  ADVManager* story = ADVManager::Instance();
  auto* slots = story ? dynamic_cast<::adv::BustshotManager*>(story->presentation.bustshots) : nullptr;
  if (!slots) return;
  for (size_t i = 0; i < slots->_bustshots.size(); ++i) {
    const ::adv::BustshotController* slot = slots->_bustshots[i].Get();
    if (!slot || !slot->IsActive() || !slot->Texture) continue;
    std::string layers;
    for (const auto& name : slot->Textures) {
      if (name) layers += (layers.empty() ? "" : "+") + *name;
    }
    const std::string line = "portrait " + std::to_string(i) + " shown: " + layers + " " +
                             std::to_string(slot->Texture->width()) + "x" + std::to_string(slot->Texture->height());
    if (std::find(printed.begin(), printed.end(), line) != printed.end()) continue;
    printed.push_back(line);
    base::LogInfo("kavro-client: story: " + line);
  }
}

// Prints the movie the story plays, once it plays and once it has ended.
void PrintMovie() {
  static std::string playing;
  static std::int64_t lastFrame = -1, frames = 0;
  ADVManager* story = ADVManager::Instance();
  auto* movie = story ? dynamic_cast<::adv::VideoController*>(story->presentation.video) : nullptr;
  engine::media::VideoPlayer* player = movie ? movie->player.Get() : nullptr;
  if (movie && movie->isPlaying && player && player->clip) {
    if (playing.empty()) {
      playing = player->clip->Name();
      frames = player->frameCount();
      base::LogInfo("kavro-client: story: movie " + playing + " " + std::to_string(player->width()) + "x" +
                    std::to_string(player->height()) + ", " + std::to_string(frames) + " frames");
    }
    lastFrame = std::max(lastFrame, player->frame());
    return;
  }
  if (playing.empty()) return;
  base::LogInfo("kavro-client: story: movie " + playing + (lastFrame + 1 < frames ? " ended by a tap" : " ended"));
  playing.clear();
  lastFrame = -1;
}

// The first shown choice button of the story, or null.
engine::Node* ShownChoice() {
  engine::Node* area = Road::Find("ADVScene/ADVScene/ADVManager/Choices");
  if (!area || !area->ActiveInHierarchy()) return nullptr;
  for (engine::Node* child : area->Children()) {
    if (child->ActiveSelf() && child->GetComponent<::adv::ChooseController>()) return child;
  }
  return nullptr;
}

// The story's line once it is all revealed, else empty.
std::string RevealedLine() {
  ADVManager* story = ADVManager::Instance();
  auto* window = story ? dynamic_cast<::adv::WindowManager*>(story->presentation.window) : nullptr;
  ::adv::MessageController* text = window ? window->messageController() : nullptr;
  if (!text || !text->IsFinish() || !text->uiText || !text->uiText->GetNode()->ActiveInHierarchy()) return "";
  return text->uiText->text;
}

std::function<bool()> LineRevealed(std::string part) {
  return [part] { return RevealedLine().find(part) != std::string::npos; };
}

// The content of the backlog's first row, or null.
::adv::BacklogItemComponentController* FirstBacklogRow() {
  ::adv::BacklogController* panel = ::adv::BacklogController::Instance();
  auto* list = panel && panel->IsShown() ? panel->BacklogView.Get() : nullptr;
  if (!list || list->itemList.empty() || !list->itemList.front()) return nullptr;
  auto* row = list->itemList.front()->GetNode()->GetComponent<::adv::BacklogItemController>();
  return row ? row->Content(row->ItemType) : nullptr;
}

// Taps the story every few frames, keeping its backlog and printing each background it shows,
// while it is up; answers a choice with its first option. Done once the story is gone, or once
// `stop` holds (then it taps no more).
std::function<bool()> TapStory(std::function<bool()> stop = {}) {
  auto frames = std::make_shared<int64_t>(0);
  auto shown = std::make_shared<std::string>();
  return [frames, shown, stop] {
    if (CurrentName() != "ADVScene" || core::GameManager::IsLoading()) return !stop && *frames > 0;
    KeepBacklog();
    PrintPortraits();
    PrintMovie();
    ADVManager* story = ADVManager::Instance();
    if (story && story->presentation.background) {
      const std::string name = story->presentation.background->CurrentImageName();
      if (!name.empty() && name != *shown) base::LogInfo("kavro-client: story: background " + name);
      *shown = name;
    }
    if (stop && stop()) return true;
    if (++*frames % kTapEvery == 0) {
      if (engine::Node* choice = ShownChoice()) {
        base::LogInfo("kavro-client: story: choice " + choice->GetComponent<::adv::ChooseController>()->uiText->text);
        Road::TapCentre(choice);
      } else if (engine::Node* node = Road::Find("ADVScene/ADVScene/ADVManager/ClickObserver")) {
        Road::TapCentre(node);
      }
    }
    return false;
  };
}

// Taps through the first-clear rewards, once on the last one: every tap during the fade-out
// would ask for Home again.
std::function<bool()> TapRewards() {
  auto frames = std::make_shared<int64_t>(0);
  auto last = std::make_shared<bool>(false);
  return [frames, last] {
    using scenes::first_reward_effect::FirstRewardEffectScene;
    if (CurrentName() != FirstRewardEffectScene::kSceneName) return *frames > 0;
    auto* rewards = road::ScreenOf<FirstRewardEffectScene>(FirstRewardEffectScene::kSceneName);
    if (!rewards || *last || core::GameManager::IsLoading() || ++*frames % kTapEvery != 0) return false;
    if (engine::Node* button = Road::Find("FirstRewardEffect/FirstRewardEffectScene/TapScreenButton")) {
      *last = rewards->Index + 1 >= rewards->FirstRewardCount();
      Road::TapCentre(button);
    }
    return false;
  };
}

std::string Arrival() {
  auto state = core::GameManager::CurrentState();
  if (!state || !state->Data) return "(none)";
  auto status = state->Data->Get<std::shared_ptr<api::types::user::BattleStatus>>("BattleStatus");
  return "StageID " + std::to_string(state->Data->GetInt("StageID")) + ", first reward " +
         (status && status->FirstReward() == api::types::user::FirstRewardStatus::Clear ? "clear" : "none");
}

}  // namespace

// The story's states, each opened by pointer and handed to `stop`; the story is left where
// the tapping goes on.
void StopAtStoryStates(Road::Leg& leg, const std::function<void(Road::Leg&, const std::string&)>& stop) {
  const std::string root = "ADVScene/ADVScene/";
  leg.Until("the line with a reading", TapStory(LineRevealed("了解。針路そのまま。")));
  stop(leg, "StoryLine");
  leg.Tap(root + "Menu/MenuButton");
  stop(leg, "StoryMenu");
  // The menu's options item folds the menu and opens the options over the story.
  leg.Tap(root + "Menu/Items/Option")
      .Until("the options open", [root] { return Road::Find(root + "Options") && !Road::Find(root + "Menu/Items"); });
  stop(leg, "StoryOptions");
  leg.Tap(root + "Options/Close").Until("the options closed", [root] { return !Road::Find(root + "Options"); });
  leg.Until("the choice", TapStory([] { return ShownChoice() != nullptr; }));
  stop(leg, "StoryChoice");
  auto pressed = std::make_shared<engine::Vector2>();
  leg.Do("press the first choice",
         [pressed] {
           auto corners = ShownChoice()->GetRectTransform()->GetWorldCorners();
           *pressed = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
           engine::ui::EventSystem::Press(*pressed);
         });
  stop(leg, "StoryChoiceHighlighted");
  leg.Do("release it over the choice", [pressed] { engine::ui::EventSystem::Release(*pressed); })
      .Until("the line after the choice", TapStory(LineRevealed("北へ向かう。")))
      .Tap(root + "Menu/MenuButton")
      .Tap(root + "Menu/Items/Log");
  stop(leg, "StoryBacklog");
  leg.TapNode("the first row's jump",
              [] {
                auto* row = FirstBacklogRow();
                return row ? row->GetNode()->Find("Message/Jump") : nullptr;
              });
  stop(leg, "StoryDialog");
  leg.Tap(root + "ADVDialog/Window/NoButton")
      .Until("the question closed", [root] { return !Road::Find(root + "ADVDialog"); })
      .Tap(root + "BackLog/Close")
      .Until("the backlog closed", [root] { return !Road::Find(root + "BackLog"); });
}

void AddStoryLeg(std::function<void(Road::Leg&, const std::string&)> stop) {
  Backlog().clear();
  const std::string dialogs = "Home/Home/Dialogs/";
  Road::Leg leg = Road::AddLeg("story");
  road::ToHome(leg);
  leg.Until("the map settled", [] { return SettledBanner() != nullptr; })
      .Do("open the chapter when the map shows its levels",
          [] {
            if (!StoryBanner()) Road::TapCentre(SettledBanner()->GetNode());
          })
      .Until("the story stage settled", CentreBanner(StoryBanner))
      .TapNode("the story stage", StoryBanner)
      .Until("the story question", [] {
        HomeScene* home = HomeOnRoad();
        auto* box = home ? home->StoryOnlyDialogBox.Get() : nullptr;
        return box && box->IsOpen() && !box->IsPlayingAnimation;
      })
      .Print("stage", [] { return std::to_string(HomeOnRoad()->SelectedStageId); })
      // The story's content is not on the device yet.
      .Answer("ダウンロード")
      .Send(dialogs + "StoryOnlyDialog/Buttons/Button0")
      .Screen("ADVScene");
  if (stop) StopAtStoryStates(leg, stop);
  leg.Until("the story's end", TapStory())
      .Do("print the backlog",
          [] {
            for (const auto& item : Backlog()) {
              base::LogInfo("kavro-client: story: backlog " + item->CharaName + ": " + item->Text);
            }
          })
      .Screen("FirstRewardEffect")
      .Print("first reward", Arrival)
      .Until("home after the rewards", TapRewards())
      .Screen("Home")
      .Print("home", Arrival);
}

}  // namespace kavro::app
