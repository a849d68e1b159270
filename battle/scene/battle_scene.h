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

#include "battle/engine/battle_host.h"
#include "battle/engine/battle_parameter.h"
#include "battle/engine/battle_system.h"
#include "battle/engine/master_battle_data.h"
#include "engine/task/task.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "story/engine/save_records.h"

namespace engine::media {
class Animator;
}
namespace engine::timeline {
class Director;
}
namespace engine::ui {
class Slider;
}
namespace kavro::controls::videoimage {
class VideoClipImage;
}
namespace kavro::controls::spriteeffect {
class SpriteEffect;
}

namespace kavro::scenes::battle {

class BattleTransition;
namespace fields {
class FieldsController;
}
using fields::FieldsController;
class FleetController;

namespace ui {
class ContinueController;
class DistanceScript;
class Strategy;
namespace battleresult {
class AdmiralsBattleResult;
class BattleResultController;
class MasterBattleResult;
}  // namespace battleresult
}  // namespace ui

class BattleScene : public core::SceneBehaviour, public battle_system::IBattleHost {
 public:
  enum class CameraPosition : int32_t { Player = 0, Enemy = 1 };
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
  engine::ui::Slider* BgmSlider = nullptr;
  engine::ui::Slider* SESlider = nullptr;
  engine::ui::Slider* VoiceSlider = nullptr;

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
  bool ActionLocked() const { return _actionLocked; }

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

  // In-battle sound settings.
  void SetSliderValue(engine::ui::Slider* slider);
  void UpdateValue();
  void SaveAllSettings();

  // Writes the in-memory record, with the battle state when there is one, as "LastBattle".
  void SaveRecord() override;

  // IBattleHost.
  bool IsTutorialStage() const override;
  bool IsInvincible() const override;
  bool BattleLogEnabled() const override { return false; }
  void AddBattleLog(std::string_view text) override;
  void LogWarning(std::string_view text) override;
  void Notify(std::string_view path) override;
  void AppendWaveTurn(int32_t turn) override;
  void ClearContinue() override;
  void HideMaxHp(bool isPlayer) override;

  // The seed of a new battle; tests replace it.
  static std::function<int32_t()>& SeedSource();
  // Registers the operations the timeline asset calls by name.
  static void RegisterReflection();

 private:
  battle_system::BattleServices Services();
  std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> PlayerUnits(int32_t& flagship, int32_t& supportship);
  engine::Task<bool> LoadBattle(core::SceneState& state);
  engine::Task<void> LeaveToHome();
  engine::Task<void> PlayStageBgm(int32_t bgm, float changeTime, bool fadeOutWhenNone);
  void AnalyticsBattleEnd(bool isWin);
  // The win's report: the batch and what follows (from the record's FinishBattle on).
  engine::Task<void> ReportWin();
  void OnChangeCameraTiming() {}
  // The field for the engine's current environment.
  engine::Task<void> SetUpField();
  // The stamina-full notice after an answer: removed and scheduled again while the stamina is
  // below its maximum; `always` removes it at full stamina too.
  static void RescheduleApFullNotice(bool always);

  battle_system::MasterBattleData _master;
  engine::timeline::Director* _playableDirector = nullptr;
  bool _actionLocked = false;
};

}  // namespace kavro::scenes::battle
