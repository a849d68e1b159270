/*
 * Turns taps and long taps on a box card into actions of the box that holds it. A tap is routed by
 * the box's mode and capacity: it flips a lock, opens the detail scene, toggles a selection or
 * answers a single pick. Both gestures start detached coroutines, so Click looks the box up again
 * after a sound has played. The preview toggle edits the box's lists of unpicked cards, and the
 * box then chooses from them what the selector disables.
 */
#include <algorithm>

#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "screens/formation/box_scenes.h"

namespace kavro::scenes::formation::box {

namespace {

bool Has(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

engine::Task<void> Se(const char* address) { return core::SoundManager::PlaySystemSE(address, -1, 1); }

}  // namespace

void BoxItem::Awake() {
  SelectItem::Awake();
  _box = GetComponentInParent<UnitBoxScene>(true);
}

void BoxItem::OnDestroy() {
  _box.Reset();
  SelectItem::OnDestroy();
}

void BoxItem::OnPointerClick() { engine::Forget(Click()); }

engine::Task<void> BoxItem::Click() {
  // A set flag swallows this one click and is cleared, so the next click counts again.
  if (IsLongTap) {
    IsLongTap = false;
    co_return;
  }
  UnitBoxScene* box = Box();
  if (!box || !box->Selector) co_return;
  const int64_t id = GetId();
  if (box->Mode() == UnitBoxScene::TapMode::Lock) {
    if (!IsSelectable) co_return;
    co_await Se("SE/main_SE002.wav");
    if (!Box() || !Box()->FlipLock(id)) co_return;
    if (auto* group = GetComponentInParent<core::binding::AliasGroup>(true)) core::binding::DataBinding::Notify(group->GetKey());
    co_return;
  }
  if (box->Selector->Count == 0) {
    if (box->IsMaterial(id)) co_return;
    co_await Se("SE/main_SE002.wav");
    if (!Box()) co_return;
    auto data = std::make_shared<core::SceneData>();
    data->Set(Box()->IdKey(), id);
    co_await core::GameManager::NextScene(Box()->DetailScene(), data, core::GameManager::LoadingType::Fast);
    co_return;
  }
  if (!box->IsTapSelect) {
    co_await Select(true);
    DisplayContent();
    co_return;
  }
  if (!IsSelectable) {
    co_await Se("SE/main_SE008.wav");
    co_return;
  }
  co_await Se("SE/main_SE003.wav");
  if (!Box()) co_return;
  // Set before BackScene, whose answer prefers a nonzero TapId to the selection.
  Box()->TapId = id;
  Box()->BackScene();
}

void BoxItem::OnLongTap() { engine::Forget(LongTap()); }

engine::Task<void> BoxItem::LongTap() {
  auto busy = _gate.Take();
  if (!busy) co_return;
  UnitBoxScene* box = Box();
  const int64_t id = GetId();
  if (!box || box->IsMaterial(id)) co_return;
  auto data = std::make_shared<core::SceneData>();
  data->Set(box->IdKey(), id);
  if (box->Request() && box->Request()->Exist("FormationDeckCost"))
    data->Set("FormationDeckCost", box->Request()->GetString("FormationDeckCost", ""));
  // Copied before the sound, so that nothing is read from the box after the wait.
  const std::string scene = box->DetailScene();
  co_await Se("SE/main_SE002.wav");
  co_await core::GameManager::NextScene(scene, data, core::GameManager::LoadingType::Fast);
}

void BoxItem::DisplayContent() {
  UnitBoxScene* box = Box();
  if (!box || !box->Selector || box->Mode() == UnitBoxScene::TapMode::Lock || !box->IsPreview) return;
  const int64_t id = GetId();
  if (Has(box->Selector->DisableIds, id)) return;
  // DisableIds holds the listed cards that are not picked, so finding the id there means this tap
  // has just picked it. With {5, 7}, picking 5 leaves {7}, and dropping it again gives {7, 5}.
  const bool selected = Has(box->DisableIds, id);
  if (selected) {
    std::erase(box->DisableIds, id);
  } else {
    box->DisableIds.push_back(id);
  }
  Toggled(id, selected);
  box->DisplayContentUpdate();
}

AdmiralPtr AdmiralItem::GetAdmiral() {
  auto* box = dynamic_cast<AdmiralBoxScene*>(Box());
  return box ? box->Listed(GetId()) : nullptr;
}

void AdmiralItem::Toggled(int64_t id, bool selected) {
  auto* box = dynamic_cast<AdmiralBoxScene*>(Box());
  if (!box) return;
  auto& group = box->DisableDifferentSameGroupIds;
  // A dropped card returns to the list unless it shares the base's admiral, since those cards may
  // stay enabled at the level cap.
  if (selected) {
    std::erase(group, id);
  } else if (!Has(group, id) && !Has(box->SameAdmiralIds, id)) {
    group.push_back(id);
  }
}

BattlearkPtr BattlearkItem::GetBattleark() {
  auto* box = dynamic_cast<BattlearkBoxScene*>(Box());
  return box ? box->Listed(GetId()) : nullptr;
}

}  // namespace kavro::scenes::formation::box
