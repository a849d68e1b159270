/*
 * Turns input on the deck's slot cards into calls on the enclosing FormationScene, and keeps a
 * connector line stretched to the selected card. A click on a card's face passes from UnitCardItem
 * to its UnitCard, which hands the slot and its unit to the scene; a reorder reaches the scene's
 * UnitInit through ChangeIndex. Scene, alias group and selector are looked up on first use and
 * kept in refs that OnDestroy drops. Work that waits runs as forgotten tasks, so the input
 * handlers do not wait for it.
 */
#include "screens/formation/unit_card.h"

#include <algorithm>
#include <cmath>

#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/registry.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "screens/formation/formation_scene.h"

namespace kavro::scenes::formation::formation {

namespace unitcard {

FormationScene* UnitCard::Scene() {
  if (!_formationScene) _formationScene = GetComponentInParent<FormationScene>(true);
  return _formationScene.Get();
}

// Without an alias group the result is 0, which a caller cannot tell from the first slot.
int UnitCard::Index() {
  if (!_aliasGroup) _aliasGroup = GetComponent<core::binding::AliasGroup>();
  return _aliasGroup ? _aliasGroup->Index : 0;
}

// Null without a scene or deck, or when the slot lies outside 0 to 5; an index of 6 is refused
// before it can reach the six units.
std::shared_ptr<api::types::user::Unit> UnitCard::GetUnit() {
  FormationScene* scene = Scene();
  const int slot = Index();
  if (!scene || !scene->Deck || slot < 0 || slot >= 6) return nullptr;
  return scene->Deck->Units()[static_cast<size_t>(slot)];
}

void UnitCard::OnChangeIndex(int oldIndex, int newIndex) {
  DragDropItem::OnChangeIndex(oldIndex, newIndex);
  engine::Forget(ChangeIndex(newIndex));
}

engine::Task<void> UnitCard::ChangeIndex(int newIndex) {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", 3, 1);
  // Looked up after the wait for the sound, so the scene is checked at the moment it is used. The
  // sorted deck is then published before UnitInit starts.
  FormationScene* scene = Scene();
  if (!scene) co_return;
  core::binding::DataBinding::Set("SortedDeck", scene->SortedDeck(), false);
  scene->IsDecision = false;
  co_await scene->UnitInit(newIndex);
}

void UnitCard::UnitSelect() {
  if (FormationScene* scene = Scene()) scene->OpenStatusWindow(GetUnit(), Index());
}

void UnitCard::Select() {
  if (!UnitCardItem) return;
  engine::Forget(UnitCardItem->Select(true));
  UnitCardItem->SetActive(true);
}

void UnitCard::UnitDetail() { engine::Forget(UnitDetailAsync()); }

engine::Task<void> UnitCard::UnitDetailAsync() {
  // Held until the coroutine ends, including the wait for the next screen. SupportChangeAsync
  // takes the same gate, so one card does not open both screens at once.
  auto lock = _gate.Take();
  if (!lock) co_return;
  FormationScene* scene = Scene();
  // Stored ahead of the unit checks, so the slot is recorded even when it is empty and no detail
  // opens.
  if (scene && scene->OwnBag()) scene->OwnBag()->Set("Index", GetIndex());
  auto unit = GetUnit();
  if (!scene || !unit || !unit->Admiral || !unit->Battleark) co_return;
  const auto& names = core::GameManager::AvailableBuildSceneNames();
  if (std::find(names.begin(), names.end(), "FormationUnit") == names.end()) {
    core::Debug::LogWarning("Formation: the screen \"FormationUnit\" is not in the build; the unit detail stays closed");
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("Deck", scene->Deck);
  data->Set("AdmiralId", unit->Admiral->Id());
  data->Set("BattlearkId", unit->Battleark->Id());
  co_await core::GameManager::NextScene("FormationUnit", data, core::GameManager::LoadingType::Fast);
}

void UnitCard::SupportChange() { engine::Forget(SupportChangeAsync()); }

engine::Task<void> UnitCard::SupportChangeAsync() {
  auto lock = _gate.Take();
  if (!lock) co_return;
  FormationScene* scene = Scene();
  if (!scene) co_return;
  auto data = std::make_shared<core::SceneData>();
  // Wrapped as std::string because typed reads of the bag match the exact type held; a const char*
  // would count as absent.
  data->Set("SupportChange", std::string("SupportChange"));
  data->Set("Stage", scene->StageNo);
  data->Set("Type", scene->Type);
  co_await core::GameManager::NextScene("FormationSupport", data, core::GameManager::LoadingType::Fast);
}

void UnitCard::OnDestroy() {
  _formationScene.Reset();
  _aliasGroup.Reset();
  DragDropItem::OnDestroy();
}

int UnitCardItem::Index() {
  if (_index) return *_index;
  if (!_unitCard) _unitCard = GetComponentInParent<UnitCard>(true);
  if (!_unitCard) return 0;
  // Only the index of a found card is kept; the 0 returned without one is not, so a later call
  // looks again.
  _index = _unitCard->Index();
  return *_index;
}

void UnitCardItem::OnPointerClick() { engine::Forget(Click()); }

engine::Task<void> UnitCardItem::Click() {
  // The click that follows a long tap is used up here: the flag is cleared and nothing is
  // selected, and the next click works normally.
  if (IsLongTap) {
    IsLongTap = false;
    co_return;
  }
  if (!_unitCard) _unitCard = GetComponentInParent<UnitCard>(true);
  if (_unitCard) _unitCard->UnitSelect();
  // UnitSelect runs scene code first, so the item is checked again before the base class handles
  // the click.
  if (!IsDestroyed()) SelectItem::OnPointerClick();
}

void UnitCardItem::OnDestroy() {
  _unitCard.Reset();
  SelectItem::OnDestroy();
}

}  // namespace unitcard

void UnitStatsLine::LateUpdate() {
  if (!_formationScene) _formationScene = GetComponentInParent<FormationScene>(true);
  if (!_unitCardSelector && _formationScene) _unitCardSelector = _formationScene->UnitCardSelector;
  auto* selector = _unitCardSelector.Get();
  // With nothing selected the line keeps the size and angle of its last update.
  if (!selector || selector->SelectedIds.empty()) return;
  auto* item = selector->FindSelectItem(selector->SelectedIds.front());
  auto* card = item ? item->GetComponentInParent<unitcard::UnitCard>(true) : nullptr;
  if (!card) return;
  auto* cardRect = card->GetNode()->GetRectTransform();
  auto* rect = GetNode()->GetRectTransform();
  if (!cardRect || !rect) return;
  const engine::Vector2 size = cardRect->RectSize();
  const engine::Vector3 at = card->GetNode()->LocalPosition();
  // The card's position is taken as its centre: a card of 80 by 120 at (100, 50) has its top left
  // corner at (60, 110).
  const float w = size.x / 2, h = size.y / 2;
  engine::Vector2 corner;
  switch (FollowCorner) {
    case Corner::TopLeft: corner = {at.x - w, at.y + h}; break;
    case Corner::TopRight: corner = {at.x + w, at.y + h}; break;
    case Corner::BottomLeft: corner = {at.x - w, at.y - h}; break;
    case Corner::BottomRight: corner = {at.x + w, at.y - h}; break;
    // Center has no case of its own and ends here too, leaving the line unchanged.
    default:
      core::Debug::LogError("UnitStatsLine: the corner " + std::to_string(static_cast<int>(FollowCorner)) +
                            " is out of range");
      return;
  }
  const engine::Vector3 own = GetNode()->LocalPosition();
  const float dx = corner.x - own.x, dy = corner.y - own.y;
  // Only the height changes, to the distance from the line's own position: dx 30 and dy 40 give
  // 50.
  rect->SetSizeDelta({rect->SizeDelta().x, std::sqrt(dx * dx + dy * dy)});
  // Radians become degrees, less 90 because the line's length runs along its y axis: a corner
  // straight above gives 90 - 90 = 0, no turn.
  GetNode()->SetLocalEulerAngles({0, 0, std::atan2(dy, dx) * 57.29578f - 90});
  GetNode()->SetAsLastSibling();
}

void UnitStatsLine::OnDestroy() {
  _formationScene.Reset();
  _unitCardSelector.Reset();
}

}  // namespace kavro::scenes::formation::formation
