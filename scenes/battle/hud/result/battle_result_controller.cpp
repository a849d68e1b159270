/*
 * Walks the result screen through its pages, with the current page as the state that decides what
 * a call to Next does. Initialized stores the results and the closing action, fills the pages,
 * makes the screen visible and then calls Next once to open the first page. From there a tap
 * either goes to the running page or moves on to the following one, in one direction only. The
 * experience and booty pages receive a callback for their end, which leads to OpenLevelUps and
 * LastAction.
 */
#include "scenes/battle/hud/result/battle_result_controller.h"

#include <stdexcept>

#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::battle::ui::battleresult {
namespace {

// The zero-length update applies the state at once, so its first pose holds before the next frame.
// A null animator is skipped.
void PlayFromStart(engine::media::Animator* animator, const std::string& state) {
  if (!animator) return;
  animator->Play(state, 0, 0);
  animator->Update(0);
}

}  // namespace

engine::Task<void> BattleResultController::Initialized(std::shared_ptr<MasterBattleResult> masterResult,
                                                       std::shared_ptr<AdmiralsBattleResult> admiralsResult,
                                                       std::function<void()> act) {
  _masterResult = std::move(masterResult);
  _admiralsResult = std::move(admiralsResult);
  _action = std::move(act);
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  _currentPage = PageType::None;
  GetNode()->SetActive(true);
  _shown = true;
  // A null result becomes an empty one, so the pages below receive null data and empty lists and
  // nothing here dereferences null.
  auto master = _masterResult ? _masterResult : std::make_shared<MasterBattleResult>();
  auto admirals = _admiralsResult ? _admiralsResult : std::make_shared<AdmiralsBattleResult>();
  if (auto* page = ExperimentsDisplayController.Get()) co_await page->Initialized(master->ExpData, admirals->ExpList);
  if (auto* page = LevelUpsController.Get()) co_await page->Initialized(master->LvData, admirals->LevelUpList);
  if (auto* page = BootyController.Get()) page->Initialized();
  if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  Next();
}

void BattleResultController::OpenLevelUps() {
  // Forward only: a late second end of the experience page finds the page moved on.
  if (_currentPage != PageType::Experiment) return;
  _currentPage = PageType::LevelUp;
  if (auto* page = ExperimentsDisplayController.Get()) page->GetNode()->SetActive(false);
  if (auto* page = LevelUpsController.Get()) page->StartLevelUps();
}

void BattleResultController::Next() {
  switch (_currentPage) {
    case PageType::None:
      _currentPage = PageType::Experiment;
      if (auto* page = ExperimentsDisplayController.Get()) {
        page->GetNode()->SetActive(true);
        PlayFromStart(BackAnimator.Get(), "Show");
        PlayFromStart(TouchScreenAnimator.Get(), "Show");
        page->StartCoroutineProcess(script::ExperimentsController::ExperimentControllerState::Show);
      }
      return;
    case PageType::Experiment:
      // The page value stays at Experiment here and changes only when the callback runs, so
      // several taps can pass through this case.
      if (auto* page = ExperimentsDisplayController.Get()) {
        std::function<void()> open = engine::WhileAlive(this, &BattleResultController::OpenLevelUps);
        page->OnNext(open);
      }
      return;
    case PageType::LevelUp: {
      auto* page = LevelUpsController.Get();
      // Once IsSkip is true, or without a page, the same call falls through to the booty page.
      if (page && !page->IsSkip()) {
        page->OnNext();
        return;
      }
      _currentPage = PageType::Booty;
      if (page) page->GetNode()->SetActive(false);
      if (auto* booty = BootyController.Get()) booty->StartBooty();
      return;
    }
    case PageType::Booty:
      if (auto* booty = BootyController.Get()) {
        std::function<void()> last = engine::WhileAlive(this, &BattleResultController::LastAction);
        engine::Forget(booty->OnNext(last));
      }
      return;
  }
  throw std::out_of_range("PageType");
}

void BattleResultController::LastAction() {
  PlayFromStart(TouchScreenAnimator.Get(), "Hide");
  // The member is emptied before the call, so a repeated LastAction, even one made from inside the
  // action, finds nothing to run.
  auto action = std::move(_action);
  _action = nullptr;
  if (action) action();
}

// The name is taken by value because the coroutine may outlive the caller's string.
engine::Task<void> BattleResultController::StartAnimation(engine::media::Animator* animator,
                                                          std::string animationName, float startTime) {
  if (!animator) co_return;
  animator->Play(animationName, 0, startTime);
  co_await ::core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
}

}  // namespace kavro::scenes::battle::ui::battleresult
