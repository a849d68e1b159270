// The stage tree of the home screen: the banner stages of the shown level, the map focus and
// the moves between levels.
#include <algorithm>

#include "api/data_manager.h"
#include "base/stable_sort.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "binding/data_binding.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/home/home_scene.h"
#include "shell/home/map.h"
#include "shell/home/quest_banner_view.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::home {

namespace master = api::types::master;

// The released rows of one master table over one set of the player's stage records. Both are
// replaced whole by a merge, so holding them tells when the list is stale.
struct HomeScene::Released {
  // Holding both pointers keeps the compared objects alive, so a new table cannot reuse an old
  // address and pass for the same one. A change made inside a table in place is not noticed.
  std::shared_ptr<const master::Stages> table;
  std::shared_ptr<const api::types::user::Stages> records;
  std::vector<StagePtr> rows;
  // When an id occurs twice the earlier row stays, because emplace does not overwrite.
  std::unordered_map<int32_t, StagePtr> firstById;
};

// The banner stages of one level of one released list.
struct HomeScene::Level {
  // This field and the next two are the cache key: Stages() rebuilds the list when one of them
  // differs.
  std::shared_ptr<const Released> released;
  int32_t currentStageId = 0;
  bool tutorialFinished = false;
  std::vector<StagePtr> stages;
};

// The reference holds until _released is next rebuilt or reset, so use it at once rather than
// across a callback. Without master data, user data or a stage table, the cache is dropped and the
// empty kNone is returned.
const HomeScene::Released& HomeScene::ReleasedStages() const {
  static const Released kNone;
  auto masterAll = api::DataManager::Master();
  auto user = api::DataManager::User();
  if (!masterAll || !user) {
    _released.reset();
    return kNone;
  }
  std::shared_ptr<const master::Stages> table = static_cast<const master::All&>(*masterAll).Stages();
  std::shared_ptr<const api::types::user::Stages> records = static_cast<const api::types::user::All&>(*user).Stage();
  if (!table) {
    _released.reset();
    return kNone;
  }
  if (!_released || _released->table != table || _released->records != records) {
    auto fresh = std::make_shared<Released>();
    fresh->table = table;
    fresh->records = records;
    fresh->rows = table->ReleaseStageList();
    for (const auto& row : fresh->rows)
      if (row) fresh->firstById.emplace(row->Id(), row);
    _released = std::move(fresh);
  }
  return *_released;
}

HomeScene::StagePtr HomeScene::FirstReleased(int32_t id) const {
  const Released& released = ReleasedStages();
  auto it = released.firstById.find(id);
  return it == released.firstById.end() ? nullptr : it->second;
}

// Goes through all rows even after finding the first root, because `count` must end as the number
// of roots. It is 0 when there are none.
HomeScene::StagePtr HomeScene::FirstRoot(int* count) const {
  StagePtr first;
  *count = 0;
  for (const auto& row : ReleasedStages().rows)
    if (row && row->ParentId() == 0) {
      if (!first) first = row;
      ++*count;
    }
  return first;
}

const std::vector<HomeScene::StagePtr>& HomeScene::Stages() const {
  static const std::vector<StagePtr> kEmpty;
  auto user = api::DataManager::User();
  const Released& released = ReleasedStages();
  // Must follow ReleasedStages(), which is what sets or clears _released.
  if (!user || !_released) return kEmpty;
  const bool finished = TutorialMain::IsFinished();
  if (_level && _level->released == _released && _level->currentStageId == CurrentStageId &&
      _level->tutorialFinished == finished)
    return _level->stages;
  auto level = std::make_shared<Level>();
  level->released = _released;
  level->currentStageId = CurrentStageId;
  level->tutorialFinished = finished;
  for (const auto& row : released.rows) {
    if (!row) continue;
    // Until the tutorial is finished the level is the tutorial stage alone, whatever its parent,
    // its active status or CurrentStageId.
    if (!finished) {
      if (row->Id() == kTutorialStage) level->stages.push_back(row);
    } else if (row->ParentId() == CurrentStageId && row->Active() == master::ActiveStatus::Publish) {
      level->stages.push_back(row);
    }
  }
  // Higher Order comes first and ties keep the table's order: 10, 30a, 30b becomes 30a, 30b, 10.
  if (finished) base::StableSortByDescending(level->stages, [](const StagePtr& s) { return s->Order(); });
  _level = std::move(level);
  return _level->stages;
}

// The two fillers in front shift each index by two, so ChangeQuest resets the list to 2 and
// MoveBack to i + 2; change them together. All four fillers are one shared object, and an empty
// level yields just those four.
std::vector<HomeScene::StagePtr> HomeScene::CurrentStageChildren() const {
  const auto& stages = Stages();
  auto filler = std::make_shared<master::Stage>();
  std::vector<StagePtr> out;
  out.reserve(stages.size() + 4);
  out.insert(out.end(), 2, filler);
  out.insert(out.end(), stages.begin(), stages.end());
  out.insert(out.end(), 2, filler);
  return out;
}

// 0 stands for the root level, which has no row of its own; for the selection below, -1 stands for
// none.
HomeScene::StagePtr HomeScene::CurrentStage() const { return CurrentStageId == 0 ? nullptr : FirstReleased(CurrentStageId); }

HomeScene::StagePtr HomeScene::SelectedStage() const { return SelectedStageId == -1 ? nullptr : FirstReleased(SelectedStageId); }

// Writes the id to the scene state as well, under the same StageID key that a link to home
// carries.
void HomeScene::SelectStage(const StagePtr& stage) {
  if (!stage) return;
  SelectedStageId = stage->Id();
  if (auto state = core::GameManager::CurrentState()) state->Data->Set("StageID", SelectedStageId);
}

void HomeScene::SetMap(const StagePtr& stage) {
  if (!stage) return;
  // MapId counts from 1 and MapList from 0. An id outside the list is logged, and the sprite and
  // position stay as they were.
  CurrentMapId = stage->MapId() - 1;
  home::map::Map* map = Map.Get();
  if (CurrentMapId < 0 || !map || CurrentMapId >= static_cast<int32_t>(map->MapList.size())) {
    core::Debug::LogError("マップIDが存在しません");
    return;
  }
  if (map->SpriteRenderer) map->SpriteRenderer->sprite = map->MapList[CurrentMapId];
  const int32_t k = stage->LabelIndex();
  // Label index 0 gives scale 1.5 and rotation 15, index 2 gives 4.5 and 45, and index 3, with the
  // other factors, 7 and 56.
  CurrentScale = static_cast<float>(k < 3 ? 6 : 7) * static_cast<float>(k + 1) * 0.25f;
  CurrentRotation = static_cast<float>((k < 3 ? 15 : 14) * (k + 1));
  map->SetPosition({static_cast<float>(stage->MapX()), static_cast<float>(stage->MapY())}, CurrentScale, CurrentRotation);
}

void HomeScene::SetBackButton(bool open) {
  if (BackButton) BackButton->SetBool("Open", open);
}

void HomeScene::ChangeQuest(const StagePtr& stage) {
  if (!stage) return;
  // The map moves at once, but CurrentStageId changes only in the TransitionOut callback, so the
  // banners keep the old level until then.
  SetMap(stage->FirstChild());
  auto* view = QuestBannerView.Get();
  if (!view) return;
  view->SetAnimator(false);
  view->SetSelectedItem(-1);
  const int32_t groupId = stage->Id();
  view->TransitionOut(engine::WhileAlive(this, [groupId](HomeScene* self) {
    self->CurrentStageId = groupId;
    core::binding::DataBinding::Notify("Scene.CurrentStageChildren");
    auto* list = self->QuestBannerView.Get();
    if (!list) return;
    engine::Forget(list->Reset(2, true));
    list->TransitionIn(engine::WhileAlive(list, [](home::questbanner::QuestBannerView* l) { l->SetAnimator(true); }));
  }));
}

void HomeScene::MoveBack() {
  // Null at the root level or when the id is not released; there is then nothing to go back from.
  StagePtr current = CurrentStage();
  if (!current) return;
  SetMap(current);
  SetBackButton(false);
  auto* view = QuestBannerView.Get();
  if (!view) return;
  view->SetAnimator(false);
  view->SetSelectedItem(-1);
  view->TransitionOut(engine::WhileAlive(this, [](HomeScene* self) {
    StagePtr left = self->CurrentStage();
    // Taken before CurrentStageId moves up, so the banner just left can be found among its
    // siblings and the list placed on it: index 3 leads to Reset(5).
    const int32_t leftId = left ? left->Id() : self->CurrentStageId;
    self->CurrentStageId = left ? left->ParentId() : 0;
    core::binding::DataBinding::Notify("Scene.CurrentStageChildren");
    const auto& stages = self->Stages();
    int i = -1;
    for (int n = 0; n < static_cast<int>(stages.size()); ++n)
      if (stages[n] && stages[n]->Id() == leftId) {
        i = n;
        break;
      }
    auto* list = self->QuestBannerView.Get();
    if (list) engine::Forget(list->Reset(i + 2, true));
    StagePtr parent = self->CurrentStage();
    // A parent that is not released falls back to the root, so the children are notified again for
    // the final level. `stages` refers to the cached list, which the next Stages() call may
    // replace, so do not use it from here on.
    self->CurrentStageId = parent ? parent->Id() : 0;
    if (parent) self->SetBackButton(true);
    core::binding::DataBinding::Notify("Scene.CurrentStageChildren", true);
    if (!list) return;
    list->TransitionIn(engine::WhileAlive(list, [](home::questbanner::QuestBannerView* l) { l->SetAnimator(true); }));
  }));
}

}  // namespace kavro::scenes::home
