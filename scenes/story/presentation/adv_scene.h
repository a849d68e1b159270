// The story screen "ADVScene": picks the script and label from the screen's parameters, tells
// the server when a story stage starts and ends, hands a story battle to the battle screen and
// takes it back, runs the prologue chain and routes the player when the story exits.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/recording_presentation.h"
#include "story/save_records.h"

namespace kavro::scenes::adv {

class OptionController;

class ADVScene : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "ADVScene";
  enum class BattleState { Start = 0, End = 1 };
  using StageStoryType = ::adv::manager::StageStoryType;
  using Stage = api::types::master::Stage;
  using Support = api::types::user::Support;
  using BattleStatus = api::types::user::BattleStatus;

  static ADVScene* Instance;

  engine::Ref<adv::OptionController> OptionController;
  // Template of the host's message boxes (the shell's own form when unset).
  engine::Ref<engine::Node> DialogPrefab;
  std::shared_ptr<Stage> _stage;
  bool _isStoryOnly = false;
  engine::Ref<engine::ui::Canvas> Canvas;
  engine::Ref<engine::ui::Button> SkipButton;
  engine::Ref<engine::ui::Button> ExitButton;
  // The prologue continuation box while it is open.
  core::ShellDialogPtr PrologueSkip;
  bool _isSkip = true;
  bool _isPrologue = false;
  std::shared_ptr<BattleStatus> _afterBattleStatus;
  engine::Ref<engine::Node> Dialogs;
  int DeckNo = 0;
  std::shared_ptr<Support> SupportUser;
  StageStoryType Type = StageStoryType::StoryOnly;
  BattleState State = BattleState::Start;

  // The scene's story engine and the stand-in of the presentation parts not built here.
  ::adv::manager::ADVManager* manager = nullptr;
  std::unique_ptr<::adv::manager::RecordingPresentation> stand_in =
      std::make_unique<::adv::manager::RecordingPresentation>();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;

  engine::Task<void> StoryQuestStart(int stageNo);
  engine::Task<void> StoryQuestEnd(int stageNo);
  engine::Task<void> BattleQuestStart();
  void BattleQuestEnd();
  engine::Task<void> OnExit();
  void StartNextStory();
  void BackHome();

  // The engine's error and dialog hooks.
  engine::Task<void> ShowError(std::string message, std::string errorText);
  engine::Task<void> ShowDialog(std::string message, std::string yesTitle, std::string noTitle,
                                std::function<void()> yes, std::function<void()> no, bool isMuteCloseSE);

  // Where the story's message boxes go: under `Dialogs`, copied from `prefab` (unset: `DialogPrefab`).
  core::MessageBoxOptions BoxOptions(engine::Node* prefab = nullptr) const;
  void DisableSkipButton();

 private:
  engine::Task<void> LoadStory(core::SceneState& state);
  void StageError();
  engine::Task<void> Route();
  engine::Task<void> LeaveStory();
  static engine::Task<void> MarkPrologueSeen();
  engine::Task<void> OpenPrologueSkip();
  engine::Task<void> HandOverToBattle();
  engine::Task<void> PrologueReadToTheEnd();
  engine::Task<void> PrologueBackHome();
  bool StoryStageNotCleared() const;
};

// Registers the "ADVScene" layout (replacing an earlier one).
void RegisterADVScene();

}  // namespace kavro::scenes::adv
