// The battle leg: the sortie's battle is started by the server, its waves are set up, the
// first wave is drawn and the resume record is on disk; then the battle is played by taps, the
// cut-in's when it shows and the attack button's at each strategy step, with a line per turn
// and each wave's label, until the win's results are handed to the result pages.
#include <filesystem>
#include <memory>

#include "api/data_manager.h"
#include "app/road.h"
#include "base/log.h"
#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "battle/skill/battle_skill.h"
#include "engine/core/node.h"
#include "engine/platform/paths.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/hud/strategy_skill_button.h"

namespace kavro::app {
namespace {

using scenes::battle::BattleScene;

// The battle scene once its load has set up the first wave.
BattleScene* Loaded() {
  BattleScene* scene = BattleScene::Instance;
  return scene && scene->BattleSystem && scene->Wave && scene->BattleSystem->Wave >= 1 ? scene : nullptr;
}

std::string StartSummary() {
  auto user = api::DataManager::User();
  auto profile = user ? user->Profile() : nullptr;
  if (!profile) return "(no profile)";
  return "now stage " + std::to_string(profile->NowStageId()) + ", stamina " + std::to_string(profile->Stamina()) +
         "/" + std::to_string(profile->MaxStamina());
}

std::string WavesSummary() {
  BattleScene* scene = Loaded();
  std::string s = std::to_string(scene->Waves.size()) + ":";
  for (const auto& wave : scene->Waves) s += " " + std::to_string(wave->Id());
  return s;
}

std::string FirstWaveSummary() {
  BattleScene* scene = Loaded();
  const auto& battle = *scene->BattleSystem;
  return "wave " + std::to_string(battle.Wave) + " (" + std::to_string(scene->Wave->Id()) + "), " +
         std::to_string(battle.PlayerFleet ? battle.PlayerFleet->Units.size() : 0) + " against " +
         std::to_string(battle.EnemyFleet ? battle.EnemyFleet->Units.size() : 0) + ", environment " +
         battle.DisplayEnvironmentName();
}

std::filesystem::path RecordFile() {
  return engine::platform::Paths::PersistentDataPath() / "SaveData" / (std::string(BattleScene::kRecordName) + ".sav");
}

std::string RecordSummary() {
  auto record = adv::manager::SaveManager::LoadBattleData(BattleScene::kRecordName);
  if (!record) return "(unreadable)";
  std::error_code error;
  const auto size = std::filesystem::file_size(RecordFile(), error);
  return std::to_string(error ? 0 : size) + " bytes: stage " + std::to_string(record->StageNo) + ", deck " +
         std::to_string(record->DeckNo) + ", story type " + std::to_string(static_cast<int>(record->StoryType)) +
         ", battle state " + (record->battleSystem ? std::to_string(record->battleSystem->size()) + " bytes" : "none");
}

std::string Fleets(const BattleScene& scene) {
  const auto& battle = *scene.BattleSystem;
  auto hp = [](const std::shared_ptr<battle_system::BattleFleet>& fleet) {
    return fleet ? std::to_string(fleet->Hp) + "/" + std::to_string(fleet->MaxHp) : std::string("-");
  };
  return "wave " + std::to_string(battle.Wave) + ", turn " + std::to_string(battle.Turn) + ": player " +
         hp(battle.PlayerFleet) + ", enemy " + hp(battle.EnemyFleet);
}

void Say(const std::string& text) { base::LogInfo("kavro-client: battle: " + text); }

bool Shown(engine::ui::Button* button) { return button && button->GetNode()->ActiveInHierarchy(); }

// Plays the battle one frame at a time through the HUD: taps the story cut-in when it shows; at
// each strategy step taps a ready skill and confirms it, taps through its skill cut-ins, then
// taps the attack button; logs the skills, cut-ins, effects, meter labels and commands, each turn
// as it ends, and fails the road when the battle stands still too long.
class BattlePlayer {
 public:
  // Frames the battle may go without its director's time moving or a tap.
  static constexpr int64_t kStillBound = 3000;
  // Frames the whole battle may take.
  static constexpr int64_t kBattleBound = 200000;

  // True once the win's results are handed to the result pages.
  bool Step() {
    BattleScene* scene = BattleScene::Instance;
    auto state = core::GameManager::CurrentState();
    if (!scene || !state || state->Name() != BattleScene::kSceneName) {
      Road::Fail("battle: the battle screen left before the win");
      return false;
    }
    if (scene->BattleResultController && scene->BattleResultController->Shown()) {
      Say("won " + Fleets(*scene) + ", " + std::to_string(_turns) + " turns");
      return true;
    }
    if (_inTurn && !scene->Busy()) {
      _inTurn = false;
      Say("turn " + Fleets(*scene));
    }
    auto* director = scene->PlayableDirector();
    if (director && director->time() != _lastTime) {
      _lastTime = director->time();
      _still = 0;
    }
    auto* sequencer = scene->SkillEffectController;
    if (sequencer && sequencer->GetNode()->ActiveSelf()) {
      // Skill cut-ins show: log each.
      if (auto entry = sequencer->CurrentSkillEffect(); entry && entry.get() != _cutIn) {
        _cutIn = entry.get();
        Say("skill cut-in " + entry->SkillName);
      }
      _still = 0;
    } else if (!core::GameManager::ActionLocked() && !core::GameManager::IsLoading()) {
      if (scene->AdvCutinWindow && Shown(scene->AdvCutinWindow->TapButton)) {
        Say("cut-in " + scene->AdvCutinWindow->SpeakerName());
        Road::TapCentre(scene->AdvCutinWindow->TapButton->GetNode());
        _still = 0;
      } else if (!_inTurn && AtStrategy(*scene) && scene->CommandButtons &&
                 Shown(scene->CommandButtons->BattleStartButton)) {
        if (_skillTurn != _turns + 1) {
          _skillTurn = _turns + 1;
          if (auto* button = ReadySkill(*scene)) {
            Say("skill " + button->Skill->Name + " (" + button->SpText->text + " SP): confirmed");
            Road::ExpectAnswer("発動する");
            Road::TapCentre(button->GetNode());
            _still = 0;
            return false;
          }
        }
        if (sequencer && sequencer->Effecting) return false;
        if (scene->DistanceScript && !scene->DistanceScript->DistanceItemLabels.empty()) {
          Say("meter " + scene->DistanceScript->DistanceItemLabels.back()->text);
        }
        Say("command attack");
        Road::TapCentre(scene->CommandButtons->BattleStartButton->GetNode());
        _inTurn = true;
        ++_turns;
        _still = 0;
      }
    }
    if (++_still > kStillBound) {
      Road::Fail("battle: the battle stood still for " + std::to_string(kStillBound) + " frames at " + Fleets(*scene));
    }
    return false;
  }

 // The asset holds at the strategy step, the command shown and no turn running.
  static bool AtStrategy(BattleScene& scene) {
    auto* director = scene.PlayableDirector();
    return scene.Strategy && scene.Strategy->CommandState() == 2 && director && !director->IsPlaying() &&
           !scene.Busy() && !scene.Attack;
  }

  // The first skill of the player's panels that can act now.
  static controls::battleui::StrategySkillButton* ReadySkill(BattleScene& scene) {
    if (!scene.Strategy || !scene.Strategy->StrategyAdmiralsController) return nullptr;
    for (auto& admiral : scene.Strategy->StrategyAdmiralsController->Admiral) {
      if (!admiral) continue;
      for (auto* button : {admiral->LeftButton, admiral->RightButton}) {
        if (button && button->Skill && !button->IsSelected && button->Skill->IsActivatable() &&
            button->GetNode()->ActiveInHierarchy()) {
          return button;
        }
      }
    }
    return nullptr;
  }

 private:
  bool _inTurn = false;
  int _turns = 0;
  int _skillTurn = 0;
  const void* _cutIn = nullptr;
  int64_t _still = 0;
  double _lastTime = -1;
};

}  // namespace

bool BattleAtStrategy() {
  BattleScene* scene = BattleScene::Instance;
  return scene && !core::GameManager::ActionLocked() && BattlePlayer::AtStrategy(*scene) && scene->CommandButtons &&
         Shown(scene->CommandButtons->BattleStartButton);
}

engine::Node* BattleReadySkill() {
  BattleScene* scene = BattleScene::Instance;
  auto* button = scene ? BattlePlayer::ReadySkill(*scene) : nullptr;
  return button ? button->GetNode() : nullptr;
}

void AddBattleLeg() {
  auto player = std::make_shared<BattlePlayer>();
  Road::AddLeg("battle")
      .Screen("Battle")
      .Until("the first wave", [] { return Loaded() != nullptr; })
      .Print("start", StartSummary)
      .Print("waves", WavesSummary)
      .Print("first", FirstWaveSummary)
      .Until("the record on disk", [] { return adv::manager::SaveManager::ExistBattleData(BattleScene::kRecordName); })
      .Print("record", RecordSummary)
      .Do("trace the labels",
          [] {
            BattleScene::Trace() = [](const std::string& what) {
              if (what.rfind("jump:", 0) == 0) Say("label " + what.substr(5));
              if (what.rfind("effect:", 0) == 0) Say("skill effect " + what.substr(7));
            };
          })
      .Until("the win", [player] { return player->Step(); }, BattlePlayer::kBattleBound)
      .Do("stop tracing", [] { BattleScene::Trace() = nullptr; });
}

}  // namespace kavro::app
