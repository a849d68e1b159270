/*
 * Runs the stage's portrait and sprite slots as a group. GetBustshots joins both lists, portraits
 * first, and the group operations build on it. Slots flagged isAsync hold a stored show action
 * until Execute prepares them together, activates them and calls next after the last tween ends.
 * Scene clears the stage, and the moving queries tell whether a slot is still busy.
 */
#include "scenes/story/presentation/bustshot_manager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/task/when_all.h"
#include "framework/debug.h"

namespace adv {
namespace {

BustshotController* SlotAt(const std::vector<engine::Ref<BustshotController>>& slots, int index, const char* kind) {
  // The negative check comes first because the cast would turn -1 into a huge index. A slot in
  // range can still be null, so callers must test the result.
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
    core::Debug::LogWarning(std::string("there is no ") + kind + " slot " + std::to_string(index));
    return nullptr;
  }
  return slots[static_cast<size_t>(index)].Get();
}

}  // namespace

BustshotController* BustshotManager::GetBustshot(int index) { return SlotAt(_bustshots, index, "portrait"); }

BustshotController* BustshotManager::GetSprite(int index) {
  BustshotController* slot = SlotAt(_sprites, index, "sprite");
  if (slot) slot->isSprite = true;
  return slot;
}

std::vector<BustshotController*> BustshotManager::GetBustshots() const {
  std::vector<BustshotController*> all;
  for (const auto* list : {&_bustshots, &_sprites}) {
    for (const auto& slot : *list) {
      if (slot) all.push_back(slot.Get());
    }
  }
  return all;
}

void BustshotManager::Sort() {
  std::vector<BustshotController*> slots;
  for (BustshotController* slot : GetBustshots()) {
    if (slot->Enabled()) slots.push_back(slot);
  }
  // Stable, so slots of equal order keep the list order, portraits before sprites.
  std::stable_sort(slots.begin(), slots.end(),
                   [](const BustshotController* a, const BustshotController* b) { return a->order() < b->order(); });
  for (BustshotController* slot : slots) {
    // Moving each holder to the end in ascending order leaves the highest order last among its
    // siblings.
    if (engine::Node* holder = slot->GetNode()->Parent()) holder->SetAsLastSibling();
  }
}

engine::Task<void> BustshotManager::Execute(manager::Callback next) {
  std::vector<BustshotController*> slots;
  std::vector<engine::Task<BustshotController::Tween>> prepared;
  for (BustshotController* slot : GetBustshots()) {
    if (!slot->isAsync) continue;
    // Cleared even when no action is stored, so the flag does not carry over to the next Execute.
    slot->isAsync = false;
    if (!slot->GetShowEventAction) continue;
    slots.push_back(slot);
    // Taken out of the slot before it is called, so it cannot run twice.
    BustshotController::ShowEventAction action = std::exchange(slot->GetShowEventAction, nullptr);
    prepared.push_back(action());
  }
  if (prepared.empty()) {
    // With nothing to wait for, no tween would ever call next.
    if (next) next();
    co_return;
  }
  std::vector<BustshotController::Tween> tweens = co_await engine::WhenAll(std::move(prepared));
  for (BustshotController* slot : slots) slot->GetNode()->SetActive(true);
  // Shared by all the callbacks: with three tweens, the third to end brings it to 0 and calls
  // next.
  auto left = std::make_shared<size_t>(tweens.size());
  for (const auto& tween : tweens) {
    // Not kept as the slots' last events: a tap does not finish them.
    BustshotController::Run(tween.Tap(nullptr, [left, next] {
      if (--*left == 0 && next) next();
    }));
  }
}

engine::Task<void> BustshotManager::Scene(float duration) {
  for (BustshotController* slot : GetBustshots()) {
    // A slot waiting for Execute is hidden at once and made active again; the others are erased
    // over the duration where they stand.
    if (slot->isAsync) {
      slot->Hide(false);
      co_await slot->Active(true);
    } else {
      slot->EraseAt(slot->PosX(), slot->PosY(), duration, 0, false, slot->order(), nullptr);
    }
    slot->StopFloat();
  }
}

bool BustshotManager::MovingByLastEvent() const {
  for (BustshotController* slot : GetBustshots()) {
    if (slot->IsActiveAndEnabled() && slot->MovingByLastEvent()) return true;
  }
  return false;
}

void BustshotManager::LastEventSkip() {
  if (!MovingByLastEvent()) return;
  for (const auto& slot : _bustshots) {
    if (slot && slot->IsActiveAndEnabled()) slot->LastEventSkip();
  }
}

bool BustshotManager::AreBustShotsMovingByMovementEvent() const {
  for (BustshotController* slot : GetBustshots()) {
    if (slot->MovingByMovementEvent()) return true;
  }
  return false;
}

}  // namespace adv
