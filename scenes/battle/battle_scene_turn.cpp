// The battle screen's turn: the driver the attack command starts, the player's and the enemy's
// strategy steps, the fire and hit steps of both fleets and the defeat checks that move the
// timeline to its labels.
#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "shell/tutorial_main.h"
#include "ui/timeline/director_extensions.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

using core::MonoBehaviourExtensions;
using core::binding::DataBinding;
using programmable_timeline::core::extensions::PlayableDirectorExtensions;

namespace {

// Every shot of the fleet's views has played its hit.
bool HitsEnded(const FleetController* fleet) {
  // A view without shots counts as ended, so a fleet that fired nothing gives true at once. The
  // result means something only after Attack has filled the lists, which is why OnTurn asks after
  // the fire step.
  for (const UnitController* view : fleet->UnitControllers) {
    for (const auto& shot : view->Attacks) {
      if (!shot->isEndHitAnimation) return false;
    }
  }
  return true;
}

// One story shown at the start of a given wave and turn. The step is the tutorial progress set by
// the story's exit callback, and charge fills the fleet's skills before the story opens.
struct TutorialStory {
  int32_t wave;
  int32_t turn;
  const char* script;
  int32_t step;
  bool charge;
};
// Each pair of wave and turn appears once, so at most one row fits. In wave 1, turn 2, for
// example, the skills are charged, tutorial12 is shown and its exit sets step 120.
constexpr TutorialStory kTutorialStories[] = {
    {1, 1, "tutorial11", 110, false},
    {1, 2, "tutorial12", 120, true},
    {2, 1, "tutorial13", 130, false},
    {3, 1, "tutorial14", 140, false},
};

}  // namespace

// The callback is one static shared by all scenes and empty until someone sets it, in which case
// Note does nothing.
std::function<void(const std::string&)>& BattleScene::Trace() {
  static std::function<void(const std::string&)> trace;
  return trace;
}

void BattleScene::Note(const std::string& what) {
  if (auto& trace = Trace()) trace(what);
}

bool BattleScene::IsPv() const { return Stage && Stage->Type() == api::types::master::StageType::Pv; }

// Only answers whether the battle can go on, and is false without a battle. The turn itself is
// advanced in OnTurnEnd and in the defeat checks.
bool BattleScene::NextTurn() const { return BattleSystem && !BattleSystem->IsGameOver(); }

void BattleScene::Pause() {
  Note("pause");
  if (auto* director = PlayableDirector()) director->Pause();
}

void BattleScene::Resume() {
  Note("resume");
  auto* director = PlayableDirector();
  if (!director) return;
  // Enabling comes first, so a director that was switched off runs again too.
  director->SetEnabled(true);
  director->Resume();
}

engine::Task<void> BattleScene::BattleStart() {
  // Held through the whole turn; a failing step still lets later attack commands in.
  auto locked = _gate.Take();
  // A second attack command during a running turn finds the gate taken and is dropped, not queued.
  if (!locked) co_return;
  if (SkillEffectController && SkillEffectController->Effecting) co_return;
  if (!BattleSystem || BattleSystem->IsWithdraw) co_return;
  // A beaten fleet does not attack: after a loss only a paid continue lets commands in.
  if (_lost || (BattleSystem->PlayerFleet && BattleSystem->PlayerFleet->IsDead())) co_return;
  // Stays set until OnTurnEnd or the next manual OnPlayerStrategy. The latter matters when a
  // defeat ends the turn early and OnTurnEnd is skipped.
  Attack = true;
  PlayBattleSe("BSE06_005", -1, 1, 0);
  if (CurrentCameraPosition == CameraPosition::Enemy) {
    co_await ChangeFieldCamera(CameraPosition::Player, true, TransitionType::Default);
  }
  // While this is set, OnPlayerStrategy neither pauses the timeline nor unlocks the skills.
  // OnSkill clears it once the attack is under way, so the next strategy step waits for the player
  // again.
  BattleStartFlag = true;
  if (Strategy) {
    Strategy->ShowCommand(IsPv() ? 0 : 1);
    if (Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->LockSkills(true);
  }
  if (CommandButtons) CommandButtons->ChangeStatus(false);
  co_await OnTurn();
  NextTurn();
  // OnTurn leaves early when a fleet is beaten, with the timeline still paused by the fire step.
  // This call is what lets it run on from the label the defeat check jumped to.
  Resume();
  if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->SkillDisplay();
}

void BattleScene::OnClickBattleStart(engine::timeline::Director* director) {
  if (director) {
    // The object's own directors first, then its children's in hierarchy order.
    auto found = director->GetNode()->GetComponentsInChildren<engine::timeline::Director>(true);
    // The last entry is the deepest-listed child director, or the object's own one when it has no
    // children with a director.
    if (!found.empty()) found.back()->Play();
  }
  // The click handler does not wait for the turn. Unwanted presses still play the button's
  // animation, and BattleStart itself turns them away.
  engine::Forget(BattleStart());
}

// The player's side fires completely before the enemy plans and answers. Damage is applied in the
// hit steps, which DispatchHit starts, so each defeat check has to wait until the shots' hits have
// played. A beaten enemy never fires back, and either defeat skips OnTurnEnd because the checks
// advance the turn themselves.
engine::Task<void> BattleScene::OnTurn() {
  co_await OnAttackPrepared();
  co_await OnPlayerFire();
  // With no unit able to attack there are no hits to wait for, and the defeat check is skipped as
  // well.
  if (PlayerFleetController->GetAttackableCount() > 0) {
    co_await MonoBehaviourExtensions::WaitWhile(this, [this] { return !HitsEnded(PlayerFleetController); });
    const bool beaten = CheckEnemyDead();
    if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->ShowUpdate();
    if (beaten) co_return;
  }
  co_await OnEnemyStrategy();
  co_await OnEnemyFire();
  if (EnemyFleetController->GetAttackableCount() > 0) {
    co_await MonoBehaviourExtensions::WaitWhile(this, [this] { return !HitsEnded(EnemyFleetController); });
    if (CheckPlayerDead()) co_return;
  }
  OnTurnEnd();
  if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->ShowUpdate();
  Resume();
}

engine::Task<void> BattleScene::OnPlayerStrategy() {
  if (Strategy) Strategy->ShowUpdate();
  if (DistanceScript) DistanceScript->HideMeter();
  // Auto play holds the timeline only while AutoStrategy runs, then moves on. The manual path
  // below leaves it paused until the attack command resumes it, and it alone shows the tutorial
  // stories.
  if (Auto) {
    Pause();
    co_await BattleSystem->AutoStrategy();
    Resume();
    co_return;
  }
  DataBinding::Notify("BattleSystem");
  if (Strategy) Strategy->ShowCommand(2);
  if (BattleStartFlag) {
    BattleStartFlag = false;
  } else {
    Pause();
    if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->LockSkills(false);
  }
  Attack = false;
  if (TutorialMain::Get() <= TutorialMain::kLast && BattleSystem) {
    for (const TutorialStory& row : kTutorialStories) {
      if (row.wave != BattleSystem->Wave || row.turn != BattleSystem->Turn) continue;
      if (row.charge) {
        for (const auto& unit : BattleSystem->PlayerFleet->Units) {
          // Only the first two skill slots are charged. Empty slots are skipped, but the list must
          // have at least two entries.
          for (int i = 0; i < 2; ++i) {
            if (unit->Skills[static_cast<size_t>(i)]) unit->Skills[static_cast<size_t>(i)]->Charge(1000);
          }
        }
        // The display was refreshed before the charge, so it has to be refreshed again to show it.
        if (Strategy) Strategy->ShowUpdate();
      }
      // The callback outlives this loop step, so it carries its own copy of the number. Progress
      // is set by that callback, not before the story opens.
      const int32_t step = row.step;
      std::function<engine::Task<void>()> exit = [step]() -> engine::Task<void> { return TutorialMain::Set(step); };
      co_await core::GameManager::LoadADVScene(row.script, "", std::nullopt, exit, nullptr, false, nullptr);
      break;
    }
  }
  PlayBattleSe("BSE06_001", -1, 1, 0);
}

engine::Task<void> BattleScene::OnEnemyStrategy() { co_await BattleSystem->EnemyStrategy(); }

engine::Task<void> BattleScene::OnAttackPrepared() {
  bool attackable = false;
  for (UnitController* view : PlayerFleetController->UnitControllers) {
    // One attackable unit is enough for the flagship's attack line; the out-of-range scene plays
    // only when none can fire.
    if (view->BattleUnit && view->BattleUnit->IsAttackable()) attackable = true;
  }
  if (!attackable) {
    co_await PlayOutOfRange();
  } else {
    PlayPlayerFlagShipUnitVoice("AttackStart", 0);
  }
  if (DistanceScript) DistanceScript->ShowMeter();
  co_await OnSkill();
}

engine::Task<void> BattleScene::OnSkill() {
  BattleStartFlag = false;
  if (SkillEffectController) co_await SkillEffectController->StartAttackSkillEffect();
}

engine::Task<void> BattleScene::SetSkillEffect(int32_t admiralId, std::shared_ptr<battle_system::BattleSkillInfo> skill,
                                               bool momentarilyStart) {
  co_await SetSkillEffect(std::move(skill), momentarilyStart);
  // Set after the creation has finished, so the id goes with the effect just made. The overload
  // without an admiral leaves the previous id alone.
  if (SkillEffectController) SkillEffectController->AdmiralId = admiralId;
}

engine::Task<void> BattleScene::SetSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> skill,
                                               bool momentarilyStart) {
  if (SkillEffectController) co_await SkillEffectController->CreateSkillEffect(std::move(skill), momentarilyStart);
}

engine::Task<void> BattleScene::SetSkillEffect(std::optional<int32_t> admiralId,
                                               std::shared_ptr<battle_system::BattleSkillInfo> info,
                                               bool momentarilyStart) {
  if (admiralId) return SetSkillEffect(*admiralId, std::move(info), momentarilyStart);
  return SetSkillEffect(std::move(info), momentarilyStart);
}

engine::Task<void> BattleScene::StartSkillEffect() {
  if (SkillEffectController) co_await SkillEffectController->StartSkillEffect();
}

void BattleScene::SetEffecting(bool effecting) {
  if (SkillEffectController) SkillEffectController->Effecting = effecting;
}

engine::Task<void> BattleScene::SwapOrder(battle_system::BattleFleet& fleet) {
  // The side is decided by address, not by content. Without a BattleSystem the enemy's view is
  // picked, and the next check still refuses it unless it shows this very fleet.
  FleetController* view = &fleet == (BattleSystem ? BattleSystem->PlayerFleet.get() : nullptr) ? PlayerFleetController
                                                                                                : EnemyFleetController;
  if (view && view->BattleFleet.get() == &fleet) {
    co_await view->SwapOrder();
    co_return;
  }
  // A fleet that no view shows is swapped in the data alone.
  fleet.SwapOrder();
}

void BattleScene::OnTurnEnd() {
  Attack = false;
  if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->TurnEnd();
  if (BattleSystem) BattleSystem->PlayerNextTurn();
  // Notified after PlayerNextTurn, so bound displays read the new turn and the units' new state.
  for (const char* path : {"BattleSystem.Turn", "BattleSystem.PlayerFleet.Units", "BattleSystem.EnemyFleet.Units"}) {
    DataBinding::Notify(path);
  }
}

void BattleScene::SetDistance() {
  if (!DistanceScript) return;
  DistanceScript->NextDistance();
  // Not awaited, so the director call below does not wait for this task to finish.
  engine::Forget(DistanceScript->SetDistance());
  DistanceScript->MoveDistancePlayableDirector();
}

// Swaps the fleet's data directly, whereas OnClickChangeOrder goes through the fleet's view and
// waits for it.
void BattleScene::SwapOrder() {
  PlayBattleSe("BSE06_008", -1, 1, 0);
  if (BattleSystem && BattleSystem->PlayerFleet) BattleSystem->PlayerFleet->SwapOrder();
}

engine::Task<void> BattleScene::OnClickChangeOrder() {
  PlayBattleSe("BSE06_008", -1, 1, 0);
  if (PlayerFleetController) co_await PlayerFleetController->SwapOrder();
}

void BattleScene::OnClickStatus(bool isStatusDisplay, bool force) {
  if (Strategy) Strategy->StatusDisplay(isStatusDisplay, force);
}

engine::Task<void> BattleScene::OnPlayerFire() {
  // Tells DispatchHit that the coming hits belong to the player's fire, so the enemy's side has to
  // take them.
  _playerAttacking = true;
  // The timeline stands still through the fire step; OnTurn or BattleStart sets it going again.
  Pause();
  if (PlayerFleetController->GetAttackableCount() > 0) {
    co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 300);
    co_await PlayerFleetController->Attack();
  } else {
    co_await PlayerFleetController->LastAttackStart(true);
  }
}

engine::Task<void> BattleScene::OnEnemyFire() {
  // With no attackers this returns before _enemyAttacking is set and before the pause, so no hit
  // step is expected for the enemy's fire.
  if (EnemyFleetController->GetAttackableCount() < 1) {
    co_await EnemyFleetController->LastAttackStart(true);
    co_return;
  }
  PlayBattleSe("BSE06_005", -1, 1, 0);
  _enemyAttacking = true;
  Pause();
  co_await EnemyFleetController->Attack();
}

// Routes a hit to the fleet being shot at: the player's fire leads to OnEnemyHit, the enemy's to
// OnPlayerHit. The hit step clears the flag, so calls arriving after that do nothing, and a call
// outside any attack is ignored.
engine::Task<void> BattleScene::DispatchHit() {
  if (_playerAttacking) {
    co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
    co_await OnEnemyHit();
  } else if (_enemyAttacking) {
    co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 70);
    co_await OnPlayerHit();
  }
}

void BattleScene::NotifyHitPoints(bool enemy) {
  // For the enemy the notified paths are BattleSystem.EnemyFleet.HpDisplay, then Hp, then IsDead.
  const std::string root = enemy ? "BattleSystem.EnemyFleet." : "BattleSystem.PlayerFleet.";
  for (const char* name : {"HpDisplay", "Hp", "IsDead"}) {
    Note("notify:" + root + name);
    DataBinding::Notify(root + name);
  }
}

engine::Task<void> BattleScene::OnEnemyHit() {
  _playerAttacking = false;
  if (PlayerFleetController->GetAttackableCount() > 0) co_await EnemyFleetController->Defence();
  // Comes after Defence, so the bound displays read the hit points left by the damage.
  NotifyHitPoints(true);
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 350);
}

engine::Task<void> BattleScene::OnPlayerHit() {
  if (EnemyFleetController->GetAttackableCount() > 0) {
    _enemyAttacking = false;
    co_await PlayerFleetController->Defence();
  }
  NotifyHitPoints(false);
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 350);
}

engine::Task<void> BattleScene::OnEnemyDeadFromLastAttack() {
  static constexpr const char* kSounds[] = {"BSE04_001", "BSE04_002", "BSE04_003"};
  static constexpr const char* kClips[] = {"ExplosionA", "ExplosionB", "ExplosionC"};
  const int32_t effect = Wave ? Wave->EndEffect() : 0;
  // The value counts from one and the tables from zero: 2 plays BSE04_002 and ExplosionB. Any
  // value outside 1 to 3, or no wave, plays no explosion.
  if (effect >= 1 && effect <= 3) {
    PlayBattleSe(kSounds[effect - 1], -1, 1, 0);
    co_await PlayClip(kClips[effect - 1], true, false);
  }
  engine::Task<int> finish;
  // The wait is started before the half-second delay and awaited at the end, so the wreck appears
  // while the effect may still be running. Without a BattleEffect the task stays invalid and is
  // skipped.
  if (BattleEffect) finish = BattleEffect->WaitFinish();
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 500);
  if (BattleSystem->EnemyFleet->IsDead() && EnemyFleetController) EnemyFleetController->SetBreakdown(true);
  if (finish.IsValid()) co_await finish;
}

engine::Task<void> BattleScene::OnPlayerDeadFromLastAttack() {
  // Turned half round for the player's side. The last line of this method turns it back, or later
  // effects would stay reversed.
  if (BattleEffect) BattleEffect->GetNode()->SetLocalEulerAngles({0, 180, 0});
  PlayBattleSe("BSE04_003", -1, 1, 0);
  co_await PlayClip("ExplosionC", true, false);
  engine::Task<int> finish;
  if (BattleEffect) finish = BattleEffect->WaitFinish();
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 500);
  if (BattleSystem->PlayerFleet->IsDead() && PlayerFleetController) PlayerFleetController->SetBreakdown(true);
  if (finish.IsValid()) co_await finish;
  Note("bgm:M57");
  // Loaded only after the explosion has finished, so the new music does not start over it.
  auto clip = co_await core::SceneBehaviour::LoadBgmAudioClip("M57", true);
  core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  if (BattleEffect) BattleEffect->GetNode()->SetLocalEulerAngles({0, 0, 0});
}

bool BattleScene::CheckEnemyDead() {
  if (!BattleSystem->EnemyFleet->IsDead()) return false;
  // A defeat skips OnTurnEnd, so the turn is advanced here instead, before the notification below
  // shows it.
  BattleSystem->PlayerNextTurn();
  BattleSystem->OnCountTurn();
  DataBinding::Notify("BattleSystem");
  const char* label = "WaveEndLabel";
  // Wave counts from one. With two waves, wave 1 gives 1 >= 2, which is false, and goes to
  // WaveEndLabel; wave 2 is the last and goes to BattleEndLabel.
  if (static_cast<size_t>(BattleSystem->Wave) >= Waves.size()) {
    BattleSystem->PlayerFleet->OnEndWave();
    BattleSystem->EnemyFleet->OnEndWave();
    // The stored number is read after the turn was advanced above. It is added to the record in
    // memory; this method does not save it.
    if (BattleSave) BattleSave->Turn.push_back(BattleSystem->Turn);
    label = "BattleEndLabel";
  }
  Note(std::string("jump:") + label);
  PlayableDirectorExtensions::Jump(PlayableDirector(), label);
  return true;
}

bool BattleScene::CheckPlayerDead() {
  if (!BattleSystem->PlayerFleet->IsDead()) return false;
  BattleSystem->PlayerNextTurn();
  // The enemy has already fired when this check runs, so both sides' turns are advanced. Unlike an
  // enemy defeat, the label does not depend on the wave.
  BattleSystem->EnemyNextTurn();
  DataBinding::Notify("BattleSystem");
  Note("jump:BattleFailedLabel");
  PlayableDirectorExtensions::Jump(PlayableDirector(), "BattleFailedLabel");
  return true;
}

}  // namespace kavro::scenes::battle
