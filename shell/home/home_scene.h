// The home screen: the stage-selection map with its quest banners, header, advisor window and
// docks; the arrival at home, the stage tree and the sortie.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/action_gate.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/types.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "story/save_records.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::home {

namespace home::map {
class Map;
}
namespace home::messagetextwindow {
class MessageTextWindow;
}
namespace home::questbanner {
class QuestBannerView;
}

class HomeScene : public core::SceneBehaviour {
 public:
  // How a stage is played; the story and battle screens and the resume record share it.
  using StageStoryType = ::adv::manager::StageStoryType;
  using StagePtr = std::shared_ptr<api::types::master::Stage>;
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  using ProbabilityItemPtr = std::shared_ptr<api::types::master::ProbabilityItem>;
  using RewardPtr = std::shared_ptr<api::types::Reward>;

  static constexpr const char* kSceneName = "Home";
  // The one stage shown before the main tutorial ends.
  static constexpr int32_t kTutorialStage = 142;

  HomeScene() = default;
  HomeScene(const HomeScene& other) = default;

  // --- layout
  engine::Ref<DialogBox> StageDialog;
  engine::Ref<DialogBox> StoryOnlyDialogBox;
  engine::Ref<DialogBox> TrainingQuestDialog;
  engine::Ref<engine::Node> TraningDialogItemList;
  engine::Ref<engine::Node> TraningDialogItemSmallList;
  engine::Ref<engine::Node> TraningDialogFirstItemList;
  engine::Ref<DialogBox> GuerrillaBattleDialog;
  engine::Ref<engine::Node> GuerrillaDialogItemList;
  engine::Ref<engine::Node> GuerrillaDialogItemSmallList;
  engine::Ref<DialogBox> ApDialog;
  engine::Ref<DialogBox> DoNotSortie;
  engine::Ref<DialogBox> AdditionCountDialog;
  engine::Ref<engine::Node> Dialogs;
  engine::Ref<engine::media::Animator> BackButton;
  engine::Ref<home::map::Map> Map;

  // --- docks
  std::shared_ptr<api::types::user::ShipbuildingProgress> DockDisplay;
  std::string DockProgressTimeDisplay = "00:00";
  bool IsNoDock = false;

  engine::Ref<home::questbanner::QuestBannerView> QuestBannerView;
  engine::Ref<home::messagetextwindow::MessageTextWindow> MessageTextWindow;

  // --- stage tree
  int32_t SelectedStageId = -1;
  int32_t CurrentStageId = 0;
  int32_t CurrentMapId = 0;
  float CurrentScale = 0;
  float CurrentRotation = 0;

  // --- dialog lists
  std::vector<ProbabilityItemPtr> StageProbabilityItems;
  std::vector<RewardPtr> StageFirstItems;
  std::vector<ProbabilityItemPtr> SmallProbabilityItems;
  std::vector<ProbabilityItemPtr> ProbabilityItems;
  std::vector<RewardPtr> FirstItems;
  engine::Ref<DialogBox> StageStartDialog;
  engine::Ref<engine::ui::Text> StageStartDialogDescription;
  engine::Ref<engine::ui::Text> StageStartDialogApText;
  bool IsGuerrillaBattleDisplay = false;

  // --- the shown level of the stage tree
  // The banner stages of the shown level (kept while the master, the player's stage records,
  // the level and the tutorial state stay the same).
  const std::vector<StagePtr>& Stages() const;
  // Two filler rows, the stages, two filler rows: a new list on every read.
  std::vector<StagePtr> CurrentStageChildren() const;
  StagePtr CurrentStage() const;
  StagePtr SelectedStage() const;
  bool IsRoot() const { return CurrentStage() == nullptr; }

  void SelectStage(const StagePtr& stage);
  void SetMap(const StagePtr& stage);
  void ChangeQuest(const StagePtr& stage);
  void MoveBack();

  // --- lifecycle
  engine::Task<void> InitializeAsync() override;
  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> MoveScene(std::string sceneName);
  engine::Task<void> AdmiralLoungeSceneChange();
  engine::Task<void> ShowLoginInformation();
  void SetDockStatus();
  void CreateMessageText();
  void ReleaseMessageText();
  void Update() override;
  void OnDestroy() override;

  // --- sortie
  void OpenStageDialog();
  void OpenTrainingQuestDialog();
  void SortieNumberLimitError();
  void StartStoryOnly();
  void StartStoryBattle();
  void StartBattleOnly();
  void MoveBattle();
  void MoveTraningBattle();
  void MoveGuerrillaBattle();
  void GuerrillaBattleDialogOpen();
  void GuerrillaBattleDialogClose();
  void CloseStageDialog();
  void CloseStoryOnlyDialogBox();
  void CloseTrainingQuestDialog();
  engine::Task<void> ApRecover();
  engine::Task<void> StageCountAdd();

  StageStoryType SelectedStageType() const { return _selectedStageType; }
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  const std::shared_ptr<core::ShellDialog>& LastMessageBox() const { return _messageBox; }

  // Registers the members the layouts bind under "Scene".
  static void RegisterReflection();


 private:
  struct Released;
  struct Level;
  const Released& ReleasedStages() const;
  StagePtr FirstReleased(int32_t id) const;
  // The first released stage of the root level, and how many the root level has.
  StagePtr FirstRoot(int* count) const;

  engine::Task<void> CreateMessageTextAsync();
  engine::Task<void> Arrive();
  void AskResume(const StagePtr& stage);
  engine::Task<void> Resume(StagePtr stage);
  engine::Task<void> Retreat();
  engine::Task<void> RunTutorialStory(std::string script, int32_t nextStep, bool complete);
  void SetBackButton(bool open);

  bool HoldingCheck();
  bool SortieCountCheck(const api::types::master::Stage& stage);
  bool ApCapCheck(const api::types::master::Stage& stage);
  void ApLimitError();
  void TrainingBattleConfirm(StageStoryType type);
  void GuerrillaBattleConfirm(StageStoryType type);
  void FillDropList(const api::types::master::Stage& stage, bool notifyAll);
  void OpenStartDialog(const std::string& question, const std::string& apText);
  std::string ApText(const api::types::master::Stage& stage) const;
  std::shared_ptr<core::ShellDialog> Message(const std::string& text, std::function<void()> onClose = nullptr,
                                             bool closeButtonToo = false);
  bool CloseDialog(DialogBox* dialog);

  StageStoryType _selectedStageType = StageStoryType::StoryOnly;
  int32_t _guerrillaBattleStageId = 0;
  core::ActionGate _gate;
  bool _dockDisplayComplete = false;
  std::shared_ptr<core::ShellDialog> _messageBox;
  mutable std::shared_ptr<Released> _released;
  mutable std::shared_ptr<Level> _level;
};

}  // namespace kavro::scenes::home
