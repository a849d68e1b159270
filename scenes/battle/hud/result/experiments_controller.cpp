/*
 * Runs the experience page as a chain of phases: the panels open, the experience gauges run, the
 * panels turn to the bond gauges, those run, and the page leaves. StartCoroutineProcess records
 * the state and starts its routine. Opening and turning lead on by themselves, while a gauge phase
 * waits for a tap. Taps come in through OnNext and count only while _isTap is set. A tap during a
 * phase stops its routine and runs a skip to the phase's end; once the gauges are done, it moves
 * on instead.
 */
#include "scenes/battle/hud/result/experiments_controller.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/result_sounds.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

using State = ExperimentsController::ExperimentControllerState;
using engine::media::Animator;

constexpr int kStepMs = 100;   // between the panels' animations, and after a skip
constexpr int kGaugeMs = 50;   // between the starts of the gauges

// Plays `state` on layer 0 from `time`, taking effect at once.
void PlayAt(Animator* animator, const std::string& state, float time) {
  if (!animator) return;
  animator->Play(state, 0, time);
  // A zero-length update makes the animator enter the state now. Otherwise it could still report
  // its former state, and a wait on the new name would end too early.
  animator->Update(0);
}

void Add(std::vector<Animator*>& list, Animator* animator) {
  if (animator) list.push_back(animator);
}

}  // namespace

Animator* ExperimentsController::Animator() {
  // Fetched on first use and kept.
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

bool ExperimentsController::CheckAnimationIsName(const engine::media::Animator* animator, const std::string& name) {
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(name);
}

bool ExperimentsController::CheckAnimationNormalizedTime(const engine::media::Animator* animator,
                                                         const std::string&) {
  // The name is ignored, so the answer concerns the current state whatever it is; AwaitAnimations
  // checks the name first.
  return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1;
}

bool ExperimentsController::AwaitAnimations(const std::vector<engine::media::Animator*>& list,
                                            const std::string& name) {
  for (const auto* a : list) {
    // An animator that has already left the named state counts as done, so it cannot hold up the
    // wait.
    if (CheckAnimationIsName(a, name) && !CheckAnimationNormalizedTime(a, name)) return true;
  }
  return false;
}

bool ExperimentsController::CheckAnimationNames(const std::vector<engine::media::Animator*>& list,
                                                const std::string& name) {
  for (const auto* a : list) {
    if (CheckAnimationIsName(a, name)) return true;
  }
  return false;
}

// Emptied slots are left out, so callers can use the pointers without a check.
std::vector<ExperimentUnit*> ExperimentsController::Units() const {
  std::vector<ExperimentUnit*> out;
  for (const auto& unit : Admirals) {
    if (unit) out.push_back(unit.Get());
  }
  return out;
}

std::vector<engine::media::Animator*> ExperimentsController::UnitAnimators() const {
  std::vector<engine::media::Animator*> out;
  // A panel has an animator only after its own Initialized; panels without one are skipped.
  for (ExperimentUnit* unit : Units()) Add(out, unit->Animator());
  return out;
}

engine::Task<void> ExperimentsController::Initialized(std::shared_ptr<const ExperimentsData> masterAdmiral,
                                                      std::vector<std::shared_ptr<ExperimentsData>> admirals) {
  // The flags of an earlier showing would otherwise let taps through or make the page count as
  // finished.
  _isBClick = _isTap = _isFinish = _nMoved = _isNClick = _bMoved = false;
  GetNode()->SetActive(true);
  _currentState = State::None;
  for (size_t i = 0; i < admirals.size(); ++i) {
    if (i >= Admirals.size()) {
      ::core::Debug::LogError("ExperimentsController: no panel for admiral " + std::to_string(i) + "; left out");
      continue;
    }
    if (admirals[i] && Admirals[i]) {
      // The panels are filled one after another, each waiting for the face of the one before.
      co_await Admirals[i]->Initialized(admirals[i]);
    } else {
      Admirals[i] = nullptr;
    }
  }
  // Slots beyond the given admirals are emptied, so the later phases pass over them.
  for (size_t i = admirals.size(); i < Admirals.size(); ++i) Admirals[i] = nullptr;
  if (masterAdmiral && MasterAdmiral) {
    co_await MasterAdmiral->Initialized(masterAdmiral);
  } else {
    MasterAdmiral = nullptr;
  }
}

engine::Routines::Handle ExperimentsController::Run(engine::Task<void> (ExperimentsController::*routine)(Token)) {
  engine::Routines::Body body = [this, routine](Token token) { return (this->*routine)(token); };
  return _routines.Start(body);
}

void ExperimentsController::StartCoroutineProcess(ExperimentControllerState ecs) {
  // Taps are closed at each change of phase, and the phase opens them again when it can be
  // skipped.
  _isTap = false;
  _currentState = ecs;
  switch (ecs) {
    case State::Show: _mainProcessCoroutine = Run(&ExperimentsController::Opening); return;
    case State::NormalMove: _mainProcessCoroutine = Run(&ExperimentsController::GaugePhase); return;
    case State::Bonds: _mainProcessCoroutine = Run(&ExperimentsController::TurnToBonds); return;
    case State::BondsMove: _mainProcessCoroutine = Run(&ExperimentsController::GaugePhase); return;
    case State::End: _mainProcessCoroutine = Run(&ExperimentsController::Leaving); return;
    // These states have no routine; entering one only records it.
    case State::Hide:
    case State::None:
    case State::Complete: return;
  }
  throw std::out_of_range("ecs");
}

void ExperimentsController::OnNext(const std::function<void()>& action) {
  // Once the page has begun to leave, the caller's action runs at once. Before that the action is
  // not called, and the tap goes to the current phase.
  if (_isFinish) {
    if (action) action();
    return;
  }
  ClickStateEvent();
}

void ExperimentsController::ClickStateEvent() {
  if (!_isTap || !sounds::BattlePresent()) return;
  sounds::PlayBattleSe("BSE08_006", 0, 1);
  switch (_currentState) {
    case State::Show:
      // The phase's routine has to stop before its skip starts, or both would go on to start the
      // next phase.
      engine::Routines::Stop(_mainProcessCoroutine);
      Run(&ExperimentsController::OpeningSkip);
      return;
    case State::NormalMove:
    case State::BondsMove: {
      bool& moved = _currentState == State::NormalMove ? _nMoved : _bMoved;
      // The first tap ends the gauges early and a second one goes on. If the gauges have finished
      // by themselves the flag is already set, so a single tap goes on.
      if (moved) {
        StartCoroutineProcess(_currentState == State::NormalMove ? State::Bonds : State::End);
        return;
      }
      // Set before the skip runs, so the first tap taken after it moves to the next phase.
      moved = true;
      engine::Routines::Stop(_mainProcessCoroutine);
      Run(&ExperimentsController::GaugePhaseSkip);
      return;
    }
    case State::Bonds:
      engine::Routines::Stop(_mainProcessCoroutine);
      Run(&ExperimentsController::TurnToBondsSkip);
      return;
    default: return;
  }
}

engine::Task<void> ExperimentsController::Opening(Token token) {
  sounds::PlayBattleSe("BSE08_001", -1, 1);
  std::vector<engine::media::Animator*> list;
  Add(list, Animator());
  for (auto* a : UnitAnimators()) list.push_back(a);
  if (MasterAdmiral) Add(list, MasterAdmiral->Animator());
  // Opened before the first panel plays, so the staggered start can be skipped as well.
  _isTap = true;
  PlayAt(Animator(), "Show", 0);
  for (ExperimentUnit* unit : Units()) {
    PlayAt(unit->Animator(), "Show", 0);
    co_await engine::Delay(kStepMs, token);
  }
  if (MasterAdmiral) {
    PlayAt(MasterAdmiral->Animator(), "Show", 0);
    co_await engine::Delay(kStepMs, token);
  }
  while (AwaitAnimations(list, "Show")) co_await engine::EndOfFrame(token);
  // Another phase may have taken over during the waits; this one must not start the gauges then.
  if (_currentState != State::Show) co_return;
  sounds::PlayFlagShipVoice("BattleWin", 0);
  StartCoroutineProcess(State::NormalMove);
}

// Taps are not taken while a skip runs.
engine::Task<void> ExperimentsController::OpeningSkip(Token token) {
  _isTap = false;
  // Starting at time 1 puts the animation at its end.
  PlayAt(Animator(), "Show", 1);
  for (ExperimentUnit* unit : Units()) {
    PlayAt(unit->Animator(), "Show", 1);
    co_await engine::NextFrame(token);
  }
  if (MasterAdmiral) PlayAt(MasterAdmiral->Animator(), "Show", 1);
  co_await engine::Delay(kStepMs, token);
  StartCoroutineProcess(State::NormalMove);
}

engine::Task<void> ExperimentsController::GaugePhase(Token token) {
  const bool bonds = BondsPhase();
  sounds::PlayBattleSe("BSE08_002", sounds::kGaugeChannel, -1);
  // The counter is shared with the callbacks because a gauge can finish after this routine has
  // been stopped and its locals are gone.
  auto finished = std::make_shared<int>(0);
  std::function<void()> done = [finished] { ++*finished; };
  std::vector<engine::Routines::Handle> started;
  auto start = [&](ExperimentUnit* unit) {
    unit->SelectMoveGauge(bonds ? AdmiralExperienceType::Bonds : AdmiralExperienceType::Normal);
    // A panel without the chosen gauge starts nothing and is not waited for.
    if (ExperimentDetail* detail = unit->CurrentDetail.Get()) started.push_back(detail->MoveSlideValueLoop(done));
  };
  for (ExperimentUnit* unit : Units()) {
    start(unit);
    co_await engine::Delay(kGaugeMs, token);
  }
  // The player takes part only in the experience phase.
  if (!bonds && MasterAdmiral) start(MasterAdmiral.Get());
  // Taps open only after every gauge has been started, so a skip finds all their handles in
  // _gaugeProcessCoroutines.
  _isTap = true;
  // Counted before the list is moved away. Gauges that finished during the staggered start are
  // already in `finished`, and with none started the wait ends at once.
  const int expected = static_cast<int>(started.size());
  _gaugeProcessCoroutines = std::move(started);
  (bonds ? _isBClick : _isNClick) = true;
  while (*finished < expected) co_await engine::NextFrame(token);
  (bonds ? _bMoved : _nMoved) = true;
  sounds::StopGaugeSe();
}

engine::Task<void> ExperimentsController::GaugePhaseSkip(Token token) {
  const bool bonds = BondsPhase();
  sounds::StopGaugeSe();
  _isTap = false;
  for (const auto& routine : _gaugeProcessCoroutines) {
    // A stopped run does not set its final state, so that is done separately below.
    engine::Routines::Stop(routine);
    co_await engine::NextFrame(token);
  }
  co_await engine::Delay(kStepMs, token);
  auto finish = [bonds](ExperimentUnit* unit) {
    ExperimentDetail* detail = unit->CurrentDetail.Get();
    // Falls back on the phase's own gauge when none is selected.
    if (!detail) detail = (bonds ? unit->BondsDetail : unit->NormalDetail).Get();
    if (detail) detail->StartEndSetGauge(nullptr);
  };
  for (ExperimentUnit* unit : Units()) finish(unit);
  if (!bonds && MasterAdmiral) finish(MasterAdmiral.Get());
  // The phase's moved flag was set by the tap that led here, so the next tap goes on.
  _isTap = true;
}

engine::Task<void> ExperimentsController::TurnToBonds(Token token) {
  const std::vector<engine::media::Animator*> list = UnitAnimators();
  _isTap = true;
  PlayAt(Animator(), "ChangeBonds", 0);
  for (ExperimentUnit* unit : Units()) {
    PlayAt(unit->Animator(), "ChangeBonds", 0);
    co_await engine::Delay(kStepMs, token);
  }
  co_await engine::Delay(kStepMs, token);
  co_await engine::NextFrame(token);
  while (AwaitAnimations(list, "ChangeBonds")) co_await engine::EndOfFrame(token);
  // Goes on only if no other phase has begun during the waits.
  if (_currentState == State::Bonds) StartCoroutineProcess(State::BondsMove);
}

engine::Task<void> ExperimentsController::TurnToBondsSkip(Token token) {
  _isTap = false;
  for (ExperimentUnit* unit : Units()) {
    PlayAt(unit->Animator(), "ChangeBonds", 1);
    co_await engine::NextFrame(token);
  }
  co_await engine::Delay(kStepMs, token);
  // Passes to the bond gauges itself, since the routine that would have done so was stopped by the
  // tap.
  StartCoroutineProcess(State::BondsMove);
}

engine::Task<void> ExperimentsController::Leaving(Token token) {
  // Leaving twice would call the owner's Next twice. The flag is set before the first wait, so a
  // second start ends here even while the first still runs.
  if (_isFinish) co_return;
  _isFinish = true;
  std::vector<engine::media::Animator*> list;
  Add(list, Animator());
  PlayAt(Animator(), "End", 0);
  for (ExperimentUnit* unit : Units()) {
    Add(list, unit->Animator());
    PlayAt(unit->Animator(), "End", 0);
    co_await engine::Delay(kStepMs, token);
  }
  if (MasterAdmiral) {
    Add(list, MasterAdmiral->Animator());
    PlayAt(MasterAdmiral->Animator(), "End", 0);
  }
  while (AwaitAnimations(list, "End")) co_await engine::EndOfFrame(token);
  // The owner is looked up only after the animations, and may be gone by then.
  if (auto* owner = BattleResultController.Get()) owner->Next();
}

}  // namespace kavro::scenes::battle::ui::battleresult::script
