// The loss leg: from Home the chapter's losable stage in battle mode, through the support pick
// and the formation (the sortie leg) to its battle; the battle is played by taps, each loss is
// continued by the continue panel's button, and the same wave plays on to its end.
#include <memory>
#include <string>

#include "api/data_manager.h"
#include "app/road.h"
#include "app/road_screens.h"
#include "base/log.h"
#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "shell/home/home_scene.h"
#include "shell/home/quest_banner_view.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using scenes::battle::BattleScene;

// The stage the run's fixture makes losable.
constexpr int32_t kLosableStage = 104;

engine::Node* LosableBanner() {
  auto* home = HomeOnRoad();
  auto* view = home ? home->QuestBannerView.Get() : nullptr;
  if (!view || view->IsSliding() || view->SelectedItem() < 0) return nullptr;
  for (auto* item : view->Items()) {
    auto stage = item->Stage();
    if (stage && stage->Id() == kLosableStage) return item->GetNode();
  }
  return nullptr;
}

bool Open(const engine::Ref<::kavro::controls::dialogbox::DialogBox>& dialog) {
  return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
}

void Say(const std::string& text) { base::LogInfo("kavro-client: loss: " + text); }

std::string Fleets(const BattleScene& scene) {
  const auto& battle = *scene.BattleSystem;
  return "wave " + std::to_string(battle.Wave) + ", turn " + std::to_string(battle.Turn) + ": player " +
         std::to_string(battle.PlayerFleet->Hp) + "/" + std::to_string(battle.PlayerFleet->MaxHp) + ", enemy " +
         std::to_string(battle.EnemyFleet->Hp) + "/" + std::to_string(battle.EnemyFleet->MaxHp);
}

// Plays the battle by taps: the cut-ins, the attack at each strategy step, and the continue at
// each loss; the wave a continue resumes must be the wave that was lost.
class LossPlayer {
 public:
  // `continued`: the road has made the first continue itself.
  explicit LossPlayer(bool continued = false) : _continues(continued ? 1 : 0) {}
  static constexpr int64_t kStillBound = 3000;
  static constexpr int64_t kBound = 200000;
  // Continues the run's premium currency pays for, with room to spare.
  static constexpr int kMostContinues = 6;

  // True once the battle is won and its result pages show.
  bool Step() {
    BattleScene* scene = BattleScene::Instance;
    auto state = core::GameManager::CurrentState();
    if (!scene || !state || state->Name() != BattleScene::kSceneName || !scene->BattleSystem) {
      Road::Fail("loss: the battle screen left before the wave's end");
      return false;
    }
    if (scene->BattleResultController && scene->BattleResultController->Shown()) {
      if (_continues == 0) Road::Fail("loss: the battle was won without a loss");
      Say("the wave ended in a win after " + std::to_string(_continues) + " continues, " + Fleets(*scene));
      return true;
    }
    if (++_still > kStillBound) {
      Road::Fail("loss: the battle stood still for " + std::to_string(kStillBound) + " frames at " + Fleets(*scene));
      return false;
    }
    if (core::GameManager::ActionLocked() || core::GameManager::IsLoading()) return false;
    auto* panel = scene->ContinueController;
    auto* animator = panel ? panel->GetNode()->GetComponent<engine::media::Animator>() : nullptr;
    if (animator && animator->GetBool("Show")) {
      if (_offered) return false;
      if (++_shown < 30) return false;  // the panel's opening
      _offered = true;
      _shown = 0;
      _lostWave = scene->BattleSystem->Wave;
      Say("lost " + Fleets(*scene));
      if (_continues >= kMostContinues) {
        Road::Fail("loss: still lost after " + std::to_string(_continues) + " continues");
        return false;
      }
      Road::ExpectAnswer("はい");
      Road::ExpectAnswer("閉じる");
      Say("command continue");
      Road::TapCentre(panel->Content->GetNode()->Find("Continue"));
      _still = 0;
      return false;
    }
    if (_offered) {
      // The panel closed: the battle goes on in the wave that was lost.
      _offered = false;
      ++_continues;
      Say("continued " + Fleets(*scene));
      if (scene->BattleSystem->Wave != _lostWave) Road::Fail("loss: the continue left the lost wave");
    }
    if (scene->AdvCutinWindow && scene->AdvCutinWindow->TapButton &&
        scene->AdvCutinWindow->TapButton->GetNode()->ActiveInHierarchy()) {
      Road::TapCentre(scene->AdvCutinWindow->TapButton->GetNode());
      _still = 0;
      return false;
    }
    auto* director = scene->PlayableDirector();
    const bool atStrategy = scene->Strategy && scene->Strategy->CommandState() == 2 && director &&
                            !director->IsPlaying() && !scene->Busy() && !scene->Attack;
    if (atStrategy && scene->CommandButtons && scene->CommandButtons->BattleStartButton) {
      if (_turnsSaid++ > 0) Say("turn " + Fleets(*scene));
      Say("command attack");
      Road::TapCentre(scene->CommandButtons->BattleStartButton->GetNode());
      _still = 0;
    }
    if (director && director->time() != _lastTime) {
      _lastTime = director->time();
      _still = 0;
    }
    return false;
  }

 private:
  bool _offered = false;
  int _shown = 0;
  int _continues = 0;
  int _turnsSaid = 0;
  int32_t _lostWave = 0;
  int64_t _still = 0;
  double _lastTime = -1;
};

}  // namespace

void AddLossLeg() {
  const std::string dialogs = "Home/Home/Dialogs/";
  Road::Leg leg = Road::AddLeg("loss");
  road::ToHome(leg);
  leg.Until("the map settled", [] { return SettledBanner() != nullptr; })
      .Do("open the chapter when the map shows its levels",
          [] {
            if (!LosableBanner()) Road::TapCentre(SettledBanner()->GetNode());
          })
      .Until("the losable stage settled", CentreBanner(LosableBanner))
      .TapNode("the losable stage", LosableBanner)
      .Until("the stage dialog", [] { return HomeOnRoad() && Open(HomeOnRoad()->StageDialog); })
      .Print("stage", [] { return std::to_string(HomeOnRoad()->SelectedStageId); })
      .Tap(dialogs + "StageDialog/Buttons/Button2")
      .Until("the start question", [] { return HomeOnRoad() && Open(HomeOnRoad()->StageStartDialog); })
      .Tap(dialogs + "StageStartDialog/Buttons/Button1");
}

void AddLossBattleLeg() {
  auto player = std::make_shared<LossPlayer>();
  Road::AddLeg("loss battle")
      .Screen("Battle")
      .Until("the wave played to its end", [player] { return player->Step(); }, LossPlayer::kBound);
}

void AddContinuedBattleLeg() {
  auto player = std::make_shared<LossPlayer>(true);
  Road::AddLeg("continued battle")
      .Until("the wave played to its end", [player] { return player->Step(); }, LossPlayer::kBound);
}

}  // namespace kavro::app
