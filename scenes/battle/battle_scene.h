// The battle screen "Battle": builds or restores one stage's battle, keeps its resume record,
// sets up its waves, and reports its end to the server before leaving. The turns are driven by
// the timeline asset its director plays, which calls the public operations by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_host.h"
#include "battle/battle_parameter.h"
#include "battle/battle_system.h"
#include "battle/master_battle_data.h"
#include "engine/task/task.h"
#include "framework/action_gate.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "scenes/battle/battle_transition.h"
#include "story/save_records.h"

namespace engine::media {
class Animator;
}
namespace engine::timeline {
class Director;
}
namespace engine {
class Node;
}
namespace engine::ui {
class Camera;
class Image;
class Slider;
}
namespace kavro::controls::transitionanimator {
class TransitionAnimation;
}
namespace kavro::controls::videoimage {
class VideoClipImage;
}
namespace kavro::controls::spriteeffect {
class SpriteEffect;
}

namespace kavro::controls::battleui {
class Strategy;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}
namespace engine::ui {
class CanvasGroup;
}

namespace kavro::scenes::battle {

namespace ui {
using ::kavro::controls::battleui::Strategy;
}

namespace battlecamera {
class CameraQuake;
}
namespace damagepopup {
class DamagePopup;
}
class AdvCutinWindow;
namespace fields {
class FieldsController;
}
using fields::FieldsController;
namespace unit {
class FleetController;
class UnitController;
}  // namespace unit
using unit::FleetController;
using unit::UnitController;

namespace ui {
namespace strategy::commandbutton::script {
class CommandButtons;
}
namespace continue_ {
class ContinueController;
}
namespace distance::script {
class DistanceScript;
}
namespace skilleffect {
class SkillEffectController;
}
using continue_::ContinueController;
using distance::script::DistanceScript;
using skilleffect::SkillEffectController;
using strategy::commandbutton::script::CommandButtons;
namespace battleresult {
class AdmiralsBattleResult;
class BattleResultController;
class MasterBattleResult;
}  // namespace battleresult
}  // namespace ui

class BattleScene : public core::SceneBehaviour, public battle_system::IBattleHost {
 public:
  enum class CameraPosition : int32_t { Player = 0, Enemy = 1 };
  using TransitionType = BattleTransition::TransitionType;
  using StageStoryType = ::adv::manager::StageStoryType;
  using BattleData = ::adv::manager::BattleData;
  using MasterStage = api::types::master::Stage;
  using MasterStageWave = api::types::master::StageWave;
  using Support = api::types::user::Support;
  using BattleStatus = api::types::user::BattleStatus;

  static constexpr const char* kSceneName = "Battle";
  static constexpr const char* kRecordName = "LastBattle";
  static constexpr int32_t kDefaultStage = 77;

  // The living battle scene, from the start of its initialisation to its release.
  static BattleScene* Instance;

  BattleScene();
  ~BattleScene() override;

  // Layout parts (set by the layout builder).
  FieldsController* FieldController = nullptr;
  FleetController* PlayerFleetController = nullptr;
  FleetController* EnemyFleetController = nullptr;
  ui::Strategy* Strategy = nullptr;
  ui::DistanceScript* DistanceScript = nullptr;
  ui::ContinueController* ContinueController = nullptr;
  ui::battleresult::BattleResultController* BattleResultController = nullptr;
  controls::videoimage::VideoClipImage* BattleEffect = nullptr;
  controls::spriteeffect::SpriteEffect* SpriteEffect = nullptr;
  BattleTransition* BattleTransitionEffect = nullptr;
  ui::CommandButtons* CommandButtons = nullptr;
  ui::SkillEffectController* SkillEffectController = nullptr;
  engine::Node* Fleets = nullptr;
  controls::transitionanimator::TransitionAnimation* FadeEffect = nullptr;
  controls::transitionanimator::TransitionAnimation* FieldFadeEffect = nullptr;
  damagepopup::DamagePopup* DamagePopup = nullptr;
  engine::ui::Camera* Camera = nullptr;
  scenes::battle::AdvCutinWindow* AdvCutinWindow = nullptr;
  engine::media::Animator* AdvCutinAnimator = nullptr;
  engine::ui::Image* PlayerAdmiralImage = nullptr;
  engine::ui::Image* EnemyAdmiralImage = nullptr;
  engine::ui::Slider* BgmSlider = nullptr;
  engine::ui::Slider* SESlider = nullptr;
  engine::ui::Slider* VoiceSlider = nullptr;
  // The HUD's groups (the field's and the controls'), its dialog parent and template, the
  // battle menu.
  engine::ui::CanvasGroup* Game = nullptr;
  engine::ui::CanvasGroup* Ui = nullptr;
  engine::Node* Dialogs = nullptr;
  engine::Node* DialogPrefab = nullptr;
  controls::dialogbox::DialogBox* MenuDialog = nullptr;

  // State.
  bool isBattleEnd = false;
  bool ExistAfterADV = false;
  bool Auto = false;
  bool Attack = false;
  bool BattleStartFlag = false;
  int32_t DeckNo = 0;
  int32_t StageNo = 0;
  std::shared_ptr<const MasterStage> Stage;
  std::shared_ptr<const MasterStageWave> Wave;
  std::vector<std::shared_ptr<const MasterStageWave>> Waves;
  std::shared_ptr<battle_system::BattleSystem> BattleSystem;
  StageStoryType StoryType = StageStoryType::StoryBattle;
  std::shared_ptr<Support> SupportUser;
  CameraPosition CurrentCameraPosition = CameraPosition::Player;
  std::shared_ptr<BattleData> BattleSave;
  std::shared_ptr<api::types::RpcResult> _afterBattle;
  std::shared_ptr<BattleStatus> afterBattleStatus;
  int32_t ContinueCount = 0;
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  bool IsActionFree() const { return _gate.IsFree(); }
  // When set, the wave-start change to the enemy side is skipped.
  bool alreadyWaveStartChangeField = false;
  bool IsPv() const;
  bool CanUseAutoMode() const { return false; }

  // The timeline director, found once on the scene's object.
  engine::timeline::Director* PlayableDirector();

  // Lifecycle.
  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;
  void OnDestroy() override;
  engine::Task<void> LoadSaveBattle(core::SceneState& state);

  // The resume record: a new one written as "LastBattle" (replacing any older one).
  static std::shared_ptr<BattleData> SaveBeforeBattle(StageStoryType type, const std::shared_ptr<Support>& support,
                                                      int32_t stageNo, int32_t deckNo, bool finishBeforeBattleADV,
                                                      bool existAfterADV, bool removeADVSave);
  // Tells the server the stage starts; the merged store, or null when the request failed.
  static engine::Task<std::shared_ptr<api::types::RpcResult>> RequestBattleStart(
      std::shared_ptr<const api::types::master::Stage> stage, std::shared_ptr<Support> support);
  // Sends the paid continue with "Battle_Continue" = "1" in one batch; null when it failed.
  static engine::Task<std::shared_ptr<api::types::RpcResult>> SendContinue(int32_t stageNo);

  // Waves.
  engine::Task<bool> NextWave();
  // The environments a wave may be fought in, in draw order; `endingDayPart` stands for the
  // day part "Continue" (none before the first wave, when the wave's own day part does).
  static std::vector<battle_system::BattleParameter> EnvironmentCandidates(
      const MasterStageWave& wave, std::optional<battle_system::DayPartId> endingDayPart);
  void OnInitialize();
  engine::Task<void> OnWaveStart();
  engine::Task<void> OnWaveEnd();

  // End of the battle.
  void OnBattleEnd() { isBattleEnd = true; }
  engine::Task<void> OnResultWin();
  engine::Task<void> BattleEndWinAction();
  engine::Task<void> OnResultLose();
  engine::Task<void> BattleEndLoseAction();
  engine::Task<void> Continue();
  engine::Task<void> BackHome(std::shared_ptr<BattleStatus> battleStatus, bool isNextStage);

  // The turn driver: the attack command's turn, with the director paused; nothing waits for it.
  engine::Task<void> BattleStart();
  // Plays the last director on `director`'s object and its children, then runs the turn driver.
  void OnClickBattleStart(engine::timeline::Director* director);
  engine::Task<void> OnTurn();
  // True while the battle is not over.
  bool NextTurn() const;
  void Pause();
  // Enables the director component, then resumes it.
  void Resume();
  // Auto battle is not available: both change nothing.
  void SetAuto(bool) {}
  void ToggleAuto() {}

  // Strategy steps.
  engine::Task<void> OnPlayerStrategy();
  engine::Task<void> OnEnemyStrategy();
  engine::Task<void> OnAttackPrepared();
  engine::Task<void> OnSkill();
  engine::Task<void> SetSkillEffect(int32_t admiralId, std::shared_ptr<battle_system::BattleSkillInfo> skill,
                                    bool momentarilyStart);
  engine::Task<void> SetSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> skill, bool momentarilyStart);
  engine::Task<void> StartSkillEffect() override;
  void OnTurnEnd();
  void SetDistance();
  void SwapOrder();
  engine::Task<void> OnClickChangeOrder();
  void OnClickStatus(bool isStatusDisplay, bool force);

  // Fire, hits and defeat.
  engine::Task<void> OnPlayerFire();
  engine::Task<void> OnEnemyFire();
  engine::Task<void> OnEnemyHit();
  engine::Task<void> OnPlayerHit();
  engine::Task<void> OnEnemyDeadFromLastAttack();
  engine::Task<void> OnPlayerDeadFromLastAttack();
  bool CheckEnemyDead();
  bool CheckPlayerDead();
  // Tells the bindings a fleet's hit points changed: its display text, hit points and defeat,
  // in that order.
  static void NotifyHitPoints(bool enemy);

  // Cameras, transition, quake and fades.
  engine::Task<void> ChangeFieldCamera(CameraPosition position, bool isWait, TransitionType transitionType);
  engine::Task<void> SwitchFieldCamera(TransitionType transitionType);
  void ChangeEnemyFieldCameraFromWaveStart();
  void ChangePlayerFieldCameraFromWaveStart();
  void SetFieldCamera(CameraPosition cameraPosition);
  void OnChangeCameraTiming();
  void QuakeCamera();
  engine::Task<void> FadeIn();
  engine::Task<void> FadeOut();
  engine::Task<void> FadeInOut();

  // Announcements, sounds and voices.
  engine::Task<void> PlayBattleStart();
  engine::Task<void> PlayBattleTurn();
  engine::Task<void> PlayBattleClear();
  engine::Task<void> PlayBattleFailed();
  engine::Task<void> PlayMissionFailed();
  engine::Task<void> PlayMissionComplete();
  engine::Task<void> PlayBossAlert();
  engine::Task<void> PlayOutOfRange();
  void PlayBattleSe(const std::string& seType, int32_t seNum, int32_t repeat, int32_t delay);
  void PlayUnitVoice(int32_t admiralId, const std::vector<std::string>& voiceList, int32_t seNum,
                     int32_t voiceNumber);
  void PlayPlayerFlagShipUnitVoice(const std::string& voiceType, int32_t seNum);
  // The flagship's story cut-in ("Player" or "Enemy") on a first turn; holds the director
  // until OnTapAdv.
  void OnAdvCutin(const std::string& cutInType);
  void OnADVBustshotRemove(const std::string& cutInType);
  void OnTapAdv();
  void PlayEnemyFlagShipUnitVoice(const std::string& voiceType, int32_t seNum);

  // What the scene did, for tests and the developer log: sounds ("se:" + name), clips
  // ("clip:" + name), voices ("voice:" + address), director holds ("pause", "resume"), camera
  // moves ("camera:" + side + "/" + kind), label jumps ("jump:" + label) and hit point
  // notifications ("notify:" + path). Null: no trace.
  static std::function<void(const std::string&)>& Trace();

  // In-battle sound settings.
  void SetSliderValue(engine::ui::Slider* slider);
  void UpdateValue();
  void SaveAllSettings();

  // Writes the in-memory record, with the battle state when there is one, as "LastBattle".
  void SaveRecord() override;

  // IBattleHost.
  bool IsTutorialStage() const override;
  bool IsInvincible() const override;
  bool BattleLogEnabled() const override;
  void AddBattleLog(std::string_view text) override;
  void LogWarning(std::string_view text) override;
  void Notify(std::string_view path) override;
  void AppendWaveTurn(int32_t turn) override;
  void ClearContinue() override;
  void HideMaxHp(bool isPlayer) override;
  engine::Task<void> SwapOrder(battle_system::BattleFleet& fleet) override;
  engine::Task<void> SetSkillEffect(std::optional<int32_t> admiralId, std::shared_ptr<battle_system::BattleSkillInfo> info,
                                    bool momentarilyStart) override;
  void SetEffecting(bool effecting) override;

  // The seed of a new battle; tests replace it.
  static std::function<int32_t()>& SeedSource();
  // Registers the operations the timeline asset calls by name.
  static void RegisterReflection();

 private:
  battle_system::BattleServices Services();
  std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> PlayerUnits(int32_t& flagship, int32_t& supportship);
  engine::Task<bool> LoadBattle(core::SceneState& state);
  engine::Task<void> LeaveToHome();
  // What the music does when the master table has no row for the piece.
  enum class WithoutRow { Keep, Stop, FadeOut };
  engine::Task<void> PlayStageBgm(int32_t bgm, float changeTime, WithoutRow withoutRow);
  void AnalyticsBattleEnd(bool isWin);
  // The win's report: the batch and what follows (from the record's FinishBattle on).
  engine::Task<void> ReportWin();
  static void Note(const std::string& what);
  // The hit step of the side now shown, when a fleet is firing.
  engine::Task<void> DispatchHit();
  engine::Task<void> ChangeEnemyFieldCameraAtWaveStart();
  engine::Task<void> ChangePlayerFieldCameraAtWaveStart();
  // Plays a clip of the announcement player and waits until it has started.
  engine::Task<void> PlayClip(std::string clip, bool autoHide, bool straight);
  battlecamera::CameraQuake* Quake();
  engine::Task<void> ShowCutin(bool isPlayer);
  // The field for the engine's current environment.
  engine::Task<void> SetUpField();
  // The stamina-full notice after an answer: removed and scheduled again while the stamina is
  // below its maximum; `always` removes it at full stamina too.
  static void RescheduleApFullNotice(bool always);

  battle_system::MasterBattleData _master;
  engine::timeline::Director* _playableDirector = nullptr;
  // The battle is lost and no continue was paid: the turn driver takes no command.
  bool _lost = false;
  core::ActionGate _gate;
  bool _playerAttacking = false;
  bool _enemyAttacking = false;
  battlecamera::CameraQuake* _cameraQuake = nullptr;
};

}  // namespace kavro::scenes::battle
