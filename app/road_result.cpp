// The results leg: after the win, the result pages are tapped through one frame at a time, with
// a line for each panel's gains and levels, each level-up announcement's lines and the booty,
// until the battle leaves for Home.
#include <memory>
#include <string>

#include "app/road.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "framework/game_manager.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/result/battle_result_controller.h"

namespace kavro::app {
namespace {

using scenes::battle::BattleScene;
namespace result = scenes::battle::ui::battleresult;

void Say(const std::string& text) { base::LogInfo("kavro-client: result: " + text); }

std::string Gain(const result::ExperimentData& gauge) {
  float gain = 0;
  for (const auto& s : gauge.ExperimentMeters) gain += s.EndValue() - s.InitValue();
  return gauge.StrBeforeLevelText + std::to_string(gauge.StartLevel) + " -> " + gauge.StrBeforeLevelText +
         std::to_string(gauge.EndLevel) + " (+" + base::ToString(gain) + ")";
}

void SayGains(const result::BattleResultController& screen) {
  if (const auto& master = screen.MasterResult(); master && master->ExpData && master->ExpData->NormalExperiment) {
    Say("player level " + Gain(*master->ExpData->NormalExperiment));
  }
  if (const auto& admirals = screen.AdmiralsResult()) {
    for (const auto& panel : admirals->ExpList) {
      if (!panel || !panel->NormalExperiment) continue;
      std::string line = panel->CharacterName + (panel->IsFlagShip ? " (flagship)" : "") + " " +
                         Gain(*panel->NormalExperiment);
      if (panel->BondsExperiment) line += ", " + Gain(*panel->BondsExperiment);
      Say(line);
    }
  }
}

std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->text : std::string(); }

// The lines of the block an announcement shows.
std::string AnnouncementLines(const result::script::levelup::LevelUpAdmiral& announcement) {
  std::string out;
  for (const auto& block : announcement.LevelUpDetails) {
    if (!block || !block->GetNode()->ActiveSelf()) continue;
    for (const auto& line : block->LevelUpDetails) {
      if (!line) continue;
      if (!out.empty()) out += ", ";
      out += TextOf(line->UpdateName) + " " + TextOf(line->BeforeText) + " -> " + TextOf(line->AfterText);
    }
    if (!TextOf(block->DetailText).empty()) out += " / " + TextOf(block->DetailText);
  }
  return out;
}

std::string BootyLines(const result::script::booty::BootyController& booty) {
  std::string out;
  // What the page shows: each amount by its name, each drop row by its name and count.
  for (auto* text : booty.GetNode()->GetComponentsInChildren<engine::ui::Text>(false)) {
    const std::string& name = text->GetNode()->Name();
    if (name == "Name" || name == "Count") {
      out += (name == "Name" && !out.empty() ? ", " : " ") + text->text;
      continue;
    }
    if (name == "Value") {
      out += " " + text->text;
      continue;
    }
    if (!out.empty()) out += ", ";
    out += text->text;
  }
  return out;
}

// Taps the pages on, one tap whenever the screen waits for one, and logs what they show.
class ResultPlayer {
 public:
  // Frames between two taps while a page plays.
  static constexpr int kTapEvery = 30;
  static constexpr int64_t kBound = 20000;

  // True once the battle has left for Home.
  bool Step() {
    auto state = core::GameManager::CurrentState();
    if (state && state->Name() == "Home" && !core::GameManager::IsLoading()) return true;
    BattleScene* scene = BattleScene::Instance;
    if (!scene || !scene->BattleResultController) return false;
    result::BattleResultController& screen = *scene->BattleResultController;
    if (!screen.Shown() || core::GameManager::IsLoading()) return false;
    if (!_gainsSaid) {
      _gainsSaid = true;
      SayGains(screen);
    }
    bool tap = ++_frames % kTapEvery == 0;
    // A stranger who lent the support is offered as a friend: the road declines, by its button.
    if (engine::Node* offer = screen.FriendRequest.Get(); offer && offer->ActiveInHierarchy()) {
      engine::Node* close = offer->Find("Window/CloseButton");
      if (tap && close && !_declined) {
        _declined = true;
        Say("friend request declined");
        Road::TapCentre(close);
      }
      return false;
    }
    switch (screen.CurrentPage()) {
      case result::PageType::LevelUp: {
        auto* page = screen.LevelUpsController.Get();
        if (!page || page->LevelUps.empty()) break;
        const int index = page->PlayCount();
        auto* current = page->LevelUps[static_cast<size_t>(index)].Get();
        // Each announcement is read out once it has opened, and tapped away.
        tap = current && current->CheckAnimationEnd("Show") && index >= _announced;
        if (tap) {
          _announced = index + 1;
          Say("level-up " + AnnouncementLines(*current));
        }
        break;
      }
      case result::PageType::Booty: {
        auto* booty = screen.BootyController.Get();
        tap = booty && result::script::booty::BootyController::CheckAnimationEnd(
                           booty->GetComponent<engine::media::Animator>(), "Show");
        if (tap && !_bootySaid) {
          _bootySaid = true;
          Say("booty " + BootyLines(*booty));
        }
        break;
      }
      default: break;
    }
    if (tap && screen.TouchScreenAnimator) Road::TapCentre(screen.TouchScreenAnimator->GetNode());
    return false;
  }

 private:
  int64_t _frames = 0;
  int _announced = 0;
  bool _gainsSaid = false;
  bool _bootySaid = false;
  bool _declined = false;
};

}  // namespace

void AddResultLeg() {
  auto player = std::make_shared<ResultPlayer>();
  Road::AddLeg("result")
      .Until("the result pages to Home", [player] { return player->Step(); }, ResultPlayer::kBound)
      .Screen("Home");
}

}  // namespace kavro::app
