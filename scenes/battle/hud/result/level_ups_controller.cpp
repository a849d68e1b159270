/*
 * Runs the level-up page as a small state machine over the announcement slots. Initialized pairs
 * the rises with slots and trims LevelUps to the filled ones, so it has to finish before
 * StartLevelUps opens the first. From then on taps and the callbacks handed to the announcements
 * both land in Next, and _playCount says which slot is current. An opened page ends through
 * EndPage or OnSkip, and both hand control back to the owning result controller.
 */
#include "scenes/battle/hud/result/level_ups_controller.h"

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/result_sounds.h"

namespace kavro::scenes::battle::ui::battleresult::script::levelup {
namespace {

using State = LevelUpAdmiral::State;

// The zero-length Update follows Play at once so that the restarted state is evaluated without
// time passing.
void PlayFromStart(engine::media::Animator* animator, const std::string& state) {
  if (!animator) return;
  animator->Play(state, 0, 0);
  animator->Update(0);
}

}  // namespace

engine::Task<void> LevelUpsController::Initialized(std::shared_ptr<const LevelUpData> master,
                                                   std::vector<std::shared_ptr<LevelUpData>> admirals) {
  std::vector<engine::Ref<LevelUpAdmiral>> used;
  size_t counter = 0;
  std::vector<std::shared_ptr<const LevelUpData>> rises;
  if (master) rises.push_back(master);
  for (const auto& entry : admirals) rises.push_back(entry);
  for (const auto& rise : rises) {
    // A rise without lines uses up no slot: with the master, an empty admiral and a risen one, the
    // last gets slot 1.
    if (!rise || rise->Details.empty()) continue;
    if (counter >= LevelUps.size() || !LevelUps[counter]) {
      ::core::Debug::LogError("LevelUpsController: no slot for level-up " + std::to_string(counter) + "; left out");
      ++counter;
      continue;
    }
    LevelUpAdmiral* slot = LevelUps[counter].Get();
    co_await slot->Initialized(rise);
    used.emplace_back(slot);
    ++counter;
  }
  // Next and CheckNextAdmiral take the size of LevelUps as the number of announcements, so unused
  // slots must go.
  LevelUps = std::move(used);
}

void LevelUpsController::SetVisible(bool visible) {
  engine::ui::CanvasGroup* group = CanvasGroup.Get();
  if (!group) return;
  group->alpha = visible ? 1.0f : 0.0f;
  group->blocksRaycasts = visible;
  group->interactable = visible;
}

bool LevelUpsController::StartLevelUps() {
  _playCount = 0;
  IsFinish = false;
  GetNode()->SetActive(true);
  if (LevelUps.empty()) {
    _isSkip = true;
    if (auto* owner = BattleResultController.Get()) owner->Next();
    return false;
  }
  sounds::PlayBattleSe("BSE08_003", -1, 1);
  PlayFromStart(SkipAnimator.Get(), "Show");
  std::function<void()> next = engine::WhileAlive(this, &LevelUpsController::Next);
  engine::Forget(LevelUps.front()->OnNext(next, nullptr));
  SetVisible(true);
  return true;
}

void LevelUpsController::EndPage() {
  if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) group->interactable = false;
  PlayFromStart(SkipAnimator.Get(), "Hide");
  _isSkip = true;
  if (auto* owner = BattleResultController.Get()) owner->Next();
}

void LevelUpsController::Next() {
  const int count = static_cast<int>(LevelUps.size());
  if (_playCount < 0 || _playCount >= count) return;
  LevelUpAdmiral* current = LevelUps[static_cast<size_t>(_playCount)].Get();
  if (!current) return;
  std::function<void()> next = engine::WhileAlive(this, &LevelUpsController::Next);
  // With two announcements, _playCount 0 gives 0 + 1 < 2 and this branch; once it is 1, the
  // last-announcement code below runs.
  if (CheckNextAdmiral()) {
    sounds::PlayBattleSe("BSE08_003", -1, 1);
    switch (current->CurrentState) {
      case State::Hide:
        // The closed announcement is parked in Idle before the index moves on to the one that
        // opens.
        current->CurrentState = State::Idle;
        ++_playCount;
        if (LevelUpAdmiral* opening = LevelUps[static_cast<size_t>(_playCount)].Get()) {
          engine::Forget(opening->OnNext(next, nullptr));
        }
        return;
      case State::None:
      case State::Show: engine::Forget(current->OnNext(next, nullptr)); return;
      case State::Idle: return;
    }
    return;
  }
  switch (current->CurrentState) {
    case State::Show:
      if (current->IsFire) {
        OnSkip();
      } else {
        std::function<void()> end = engine::WhileAlive(this, &LevelUpsController::EndPage);
        engine::Forget(current->OnNext(next, end));
      }
      return;
    case State::Hide: OnSkip(); return;
    default: return;
  }
}

void LevelUpsController::OnSkip() {
  // The lambda only forwards to the member coroutine, so its own capture need not outlive the
  // call. OnDisable and OnDestroy stop the routine.
  engine::Routines::Body body = [this](engine::CancellationToken token) { return OnSkipAsync(token); };
  _routines.Start(body);
}

engine::Task<void> LevelUpsController::OnSkipAsync(engine::CancellationToken token) {
  sounds::PlayBattleSe("BSE08_005", -1, 1);
  _isSkip = true;
  if (!CheckNextAdmiral()) {
    if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) group->interactable = false;
  }
  PlayFromStart(SkipAnimator.Get(), "Hide");
  if (_playCount >= 0 && _playCount < static_cast<int>(LevelUps.size())) {
    if (LevelUpAdmiral* current = LevelUps[static_cast<size_t>(_playCount)].Get()) {
      // An announcement already in its Hide state is given 1 instead of 0, so its closing is not
      // run from the beginning again.
      const bool closing = current->Animator && current->Animator->GetCurrentAnimatorStateInfo(0).IsName("Hide");
      co_await current->StartAnimation("Hide", closing ? 1.0f : 0.0f);
      // A page stopped during the animation must not advance the owner afterwards.
      token.ThrowIfCancellationRequested();
    }
  }
  if (auto* owner = BattleResultController.Get()) owner->Next();
}

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
