// The support pick before a battle: the server's support candidates (or the stage's NPCs) in
// four lists, all and by the faction of the support admiral, a detail panel of the chosen one
// and the way on to the formation screen, or back to it when it asked for a change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "data/user/unit.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "story/save_records.h"

namespace kavro::scenes::formation::support {

class FormationSupportScene : public ScreenSkeleton {
 public:
  using Support = api::types::user::Support;
  using SupportPtr = std::shared_ptr<Support>;
  using StageStoryType = ::adv::manager::StageStoryType;

  static constexpr const char* kSceneName = "FormationSupport";

  FormationSupportScene();

  // --- layout
  engine::Ref<engine::media::Animator> FormationSupportAnimator;
  engine::Ref<core::selector::Selector> ListSelector;
  engine::Ref<engine::ui::ScrollRect> AllScrollRect;
  engine::Ref<engine::ui::ScrollRect> FactionAllScrollRect;
  engine::Ref<engine::ui::ScrollRect> FactionElectScrollRect;
  engine::Ref<engine::ui::ScrollRect> FactionEndScrollRect;
  std::vector<engine::Ref<core::repeater::SortableRepeater>> SortableRepeaters;

  // --- state
  StageStoryType Type = StageStoryType::StoryBattle;
  int32_t DeckNo = 0;
  int32_t StageNo = 16;
  std::shared_ptr<api::types::master::Stage> Stage;
  std::vector<SupportPtr> AllSupports;
  std::vector<SupportPtr> FactionAllSupports;
  std::vector<SupportPtr> FactionElectSupports;
  std::vector<SupportPtr> FactionEndSupports;
  std::shared_ptr<api::types::user::Unit> SelectedSupport;
  SupportPtr SelectedSupportUser;
  bool IsNpc = false;
  int32_t OrderBy = 0;
  int32_t OrderDirection = 0;
  // Negative: the support records take no filter (their filter test refuses every key).
  int32_t FilterBy = -1;
  std::vector<int64_t> AheadIds;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  void Start() override;
  engine::Task<void> UnloadAsync() override;
  engine::Task<bool> PrepareChangeScene(core::ChangeSceneType type, std::string address) override;

  void Select(SupportPtr supportUser, bool immediately);
  void AdmiralDetailTap();
  void BattlearkDetailTap();
  void SupportDecision();
  void Back();
  void AllListScrollTop();
  void FactionAllListScrollTop();
  void FactionElectListScrollTop();
  void FactionEndListScrollTop();
  engine::Task<void> Release();
  engine::Task<void> UserSupportListCreate();
  void NpcSupportListCreate(const std::vector<int32_t>& npcIds);
  bool IsDecision() const { return _isDecision; }

  static void RegisterReflection();

 private:
  engine::Task<void> Load(core::SceneState& state);
  engine::Task<void> DetailTap(const char* scene);
  engine::Task<void> Decide();
  void Tab(int id, const char* trigger, engine::ui::ScrollRect* list);
  void Trigger(const char* name);

  std::shared_ptr<core::SceneData> _own;
  std::shared_ptr<api::types::user::Deck> _deck;
  bool _isDecision = false;
  bool _isDetail = false;
  int64_t _lastSelectedSupportKey = 0;
  std::string _lastSelectedSupportUserName;

 public:
  using RefFields = engine::RefFields<&FormationSupportScene::FormationSupportAnimator, &FormationSupportScene::ListSelector,
                                      &FormationSupportScene::AllScrollRect, &FormationSupportScene::FactionAllScrollRect,
                                      &FormationSupportScene::FactionElectScrollRect,
                                      &FormationSupportScene::FactionEndScrollRect, &FormationSupportScene::SortableRepeaters>;
};

namespace prefab {

// One list entry; its bound data is one support record.
class ListItem : public engine::CloneableComponent<ListItem, core::repeater::RepeatItem> {
 public:
  void Select();
  // The bound record, or null.
  FormationSupportScene::SupportPtr Record();
  void OnDestroy() override;

 private:
  engine::Task<void> SelectAsync();
  engine::Ref<FormationSupportScene> _scene;

 public:
  using RefFields = engine::RefFields<&ListItem::_scene>;
};

}  // namespace prefab

}  // namespace kavro::scenes::formation::support
