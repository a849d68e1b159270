// The slot's motion: the hop, the float and the shake of its holder, and route movements.
#include <cmath>
#include <numeric>

#include "engine/task/task.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "scenes/story/presentation/bustshot_controller.h"
#include "scenes/story/presentation/stage_effects.h"

namespace adv {
namespace {

using Transition = common::Transition;

// The holder's state at rest, captured once so that every cycle swings around it.
std::shared_ptr<Transition::Control> RestOf(TransitionController* holder, engine::Vector2 size) {
  // Both callers run ResetParent first, so the position read here is the resting one and the scale
  // is 1, which makes the depth step 1.
  auto rest = std::make_shared<Transition::Control>();
  engine::Node* node = holder->transform();
  rest->position = node->LocalPosition();
  rest->z = static_cast<int>(node->LocalScale().z);
  rest->rotation = holder->Rotate().z;
  rest->alpha = holder->Alpha();
  rest->size = size;
  return rest;
}

}  // namespace

// Whatever still moves the slot or its holder is stopped first, so the hop starts from a settled
// place. When async, the hop is only stored for the show event and the story goes on at once;
// otherwise onNext waits until the hop has ended and the new order is applied.
core::Disposable BustshotController::JumpAsync(int x, int y, float duration, bool async, int order,
                                               Callback onNext) {
  StopEvent(true);
  StopFloat();
  StopQuake();
  std::shared_ptr<Control> route = Route(static_cast<float>(x), static_cast<float>(y), 0, 0, 1);
  Tween hop = Mapped(duration, Transition::EaseType::JUMP, 0, nullptr, route, true, false);
  if (async) {
    isAsync = true;
    // The tween is captured by value because the action runs after this call has returned.
    GetShowEventAction = [this, hop, order] {
      return engine::TaskFromResult(hop.Tap(nullptr, [this, order] {
        _order = order;
        Resort();
      }));
    };
    if (onNext) onNext();
    return lastEvent;
  }
  lastEvent = Run(hop.Tap(nullptr, [this, order, onNext] {
    _order = order;
    Resort();
    if (onNext) onNext();
  }));
  return lastEvent;
}

// Each cycle starts the next from its own completion, so the checks here end the chain once the
// float is stopped, the slot is disabled or the holder is gone. The same rest is handed on each
// time, which keeps the swing from drifting.
void BustshotController::FloatCycle(std::shared_ptr<Control> route, std::shared_ptr<Control> rest, float period) {
  TransitionController* holder = parent.Get();
  if (!holder || !isFloat || !IsActiveAndEnabled()) return;
  Tween cycle = Transition::To(Transition::Tween(this, period, Transition::EaseType::SIN, 0), holder, route,
                               GetAnchor(), true, false, rest);
  // Keeping the subscription in the holder's LastEvent lets ResetParent cut the cycle midway.
  holder->LastEvent = cycle.Subscribe([](const float&) {}, nullptr,
                                      [this, route, rest, period] { FloatCycle(route, rest, period); });
}

// The period is initSpeed / vector * duration * 5: 10, 10 and 1 s give 5 s, and a vec of {1, 0, 0}
// then swings by 10. A refused float returns before anything is stopped.
void BustshotController::Float(int initSpeed, int vector, engine::Vector3 vec, int, int, int, float duration) {
  const float period = static_cast<float>(initSpeed) / static_cast<float>(vector) * duration * 5;
  // Written as a negation so that NaN (0 / 0) is refused too; a vector of 0 with a positive speed
  // gives infinity, which isfinite catches.
  if (!(period > 0) || !std::isfinite(period)) {
    core::Debug::LogWarning("no float of period " + std::to_string(period) + " s is started");
    return;
  }
  const engine::Vector3 offset = vec * static_cast<float>(initSpeed);
  auto route = std::make_shared<Control>();
  route->position = {offset.x, offset.y, 0};
  route->z = static_cast<int>(offset.z);
  route->rotation = 0;
  route->alpha = 1;
  route->size = Size();
  // The order matters: the holder must be back at rest before RestOf reads it, and isFloat must be
  // set before the first cycle, which would otherwise return at once.
  StopEvent(true);
  ResetParent();
  isFloat = true;
  TransitionController* holder = parent.Get();
  if (!holder) return;
  FloatCycle(route, RestOf(holder, route->size), period);
}

void BustshotController::StopFloat() {
  ResetParent();
  isFloat = false;
}

// Unlike FloatCycle, a cycle that finds the shake over puts the holder back at rest itself.
void BustshotController::QuakeCycle(Control route, std::shared_ptr<Control> rest, bool random) {
  TransitionController* holder = parent.Get();
  if (!holder) return;
  if (!isQuake || !IsActiveAndEnabled()) {
    StopQuake();
    return;
  }
  // A fresh copy per cycle: a random cycle draws its offset from the table's, not the last draw.
  auto to = std::make_shared<Control>(route);
  Tween cycle = Transition::To(Transition::Tween(this, 0.02f, Transition::EaseType::SIN, 1), holder, to,
                               GetAnchor(), true, random, rest);
  holder->LastEvent = cycle.Subscribe([](const float&) {}, nullptr,
                                      [this, route, rest, random] { QuakeCycle(route, rest, random); });
}

// An endless shake repeats short cycles and calls onNext at once; a single one is one 0.2 s tween
// that calls it at the end. The float parameter is not used, so the length does not depend on the
// caller.
core::Disposable BustshotController::QuakeAsync(int level, int vector, float, bool isEndless, Callback onNext) {
  StopEvent(true);
  ResetParent();
  isQuake = false;
  const float l = static_cast<float>(level) * 0.5f;
  engine::Vector3 offset;
  bool random = false;
  switch (vector) {
    case 0: offset = {l, 0, 0}; break;
    case 1: offset = {-l, l, 0}; break;
    case 2: offset = {0, l, 0}; break;
    case 3: offset = {l, l, 0}; break;
    case 4: offset = {l, l, 0}; random = true; break;
    case 5: offset = {0, 0, l}; break;
    case 6: offset = {l, l, l}; random = true; break;
    case 7: offset = {0, l, 0}; break;
    default: break;
  }
  isQuake = true;
  // At level 10 the offset l is 5, so an endless horizontal shake swings by 5 * 4 = 20.
  const float k = isEndless ? 4.0f : 1.0f;
  Control route;
  route.position = {offset.x * k, offset.y * k, 0};
  // Depth is cut to whole steps before scaling: level 3 gives l = 1.5, hence 1 * 4 = 4 in depth,
  // while x would get 6.
  route.z = static_cast<int>(offset.z) * static_cast<int>(k);
  route.rotation = 0;
  route.alpha = 1;
  route.size = Size();
  TransitionController* holder = parent.Get();
  // Without a holder there is nothing to shake, but onNext still has to run or the story would
  // wait.
  if (!holder) {
    if (onNext) onNext();
    return core::Disposable();
  }
  auto rest = RestOf(holder, route.size);
  if (isEndless) {
    QuakeCycle(route, rest, random);
    if (onNext) onNext();
    return holder->LastEvent;
  }
  Tween shake = Transition::To(Transition::Tween(this, 0.2f, Transition::EaseType::QUAKE, 10), holder,
                               std::make_shared<Control>(route), GetAnchor(), true, random, rest);
  // The holder is back at rest and isQuake is cleared before the story continues, so onNext may
  // start another motion.
  holder->LastEvent = Run(shake.Tap(nullptr, [this, onNext] {
    StopQuake();
    if (onNext) onNext();
  }));
  return holder->LastEvent;
}

void BustshotController::StopQuake() {
  ResetParent();
  isQuake = false;
}

// Float and shake share the holder's LastEvent, so this ends whichever is running. A portrait's
// holder rests half its height below the origin (720 high gives y = -360), a sprite's at the
// origin.
void BustshotController::ResetParent() {
  TransitionController* holder = parent.Get();
  // The field is emptied before the disposal, so code triggered by it finds no event left to
  // dispose.
  if (holder) std::exchange(holder->LastEvent, core::Disposable()).Dispose();
  engine::Node* node = GetNode()->Parent();
  if (!node) return;
  node->SetLocalScale({1, 1, 1});
  if (!holder) return;
  if (const engine::RectTransform* rect = node->GetRectTransform()) {
    node->SetLocalPosition(isSprite ? engine::Vector3{0, 0, 0} : engine::Vector3{0, -rect->RectSize().y / 2, 0});
  }
}

// ---- route movements -------------------------------------------------------------------------

struct BustshotController::Movement {
  // Set both by cancelling and by a normal end; the coroutine checks it after each wait before it
  // touches the slot.
  bool cancelled = false;
  core::Disposable leg;
};

// Routes and durations are paired, and surplus entries of either list are dropped. A negative
// count repeats without end. onNext runs right after the start, not at the end of the movement.
void BustshotController::StartMovement(std::vector<Control> routes, std::vector<float> controlDurations, int count,
                                       Callback onNext) {
  const size_t legs = std::min(routes.size(), controlDurations.size());
  routes.resize(legs);
  controlDurations.resize(legs);
  const float length = std::accumulate(controlDurations.begin(), controlDurations.end(), 0.0f,
                                       [](float sum, float d) { return sum + std::max(d, 0.0f); });
  // Zero-second legs finish without waiting for a frame, so an endless loop of them would never
  // give control back.
  if (count < 0 && !(length > 0)) {
    core::Debug::LogWarning("an endless route movement of no length is not started");
    if (onNext) onNext();
    return;
  }
  StopEvent(true);
  // The route's depth ends no farther than the depth limit.
  int z = static_cast<int>(GetNode()->LocalScale().z);
  for (Control& route : routes) {
    // Depth is relative to the previous leg, so the clamped end is carried on: from 3, a step of
    // +5 clamped to 6 becomes +3, and the next leg starts at 6.
    const int end = ClampDepth(z + route.z);
    route.z = end - z;
    z = end;
  }
  // The end of one pass is saved before anything moves; a stopped movement returns there through
  // LoadState.
  SaveState(routes);
  isStopMovement = false;
  auto movement = std::make_shared<Movement>();
  _movement = movement;
  // This must be set before RunMovement is called: with zero-second legs the movement can finish
  // inside that call and clears movementEvent itself.
  movementEvent = core::Disposable([movement] {
    movement->cancelled = true;
    std::exchange(movement->leg, core::Disposable()).Dispose();
  });
  engine::Forget(RunMovement(std::move(routes), std::move(controlDurations), count, movement));
  if (onNext) onNext();
}

engine::Task<void> BustshotController::RunMovement(std::vector<Control> routes, std::vector<float> durations,
                                                   int count, std::shared_ptr<Movement> movement) {
  for (int pass = 0; (count < 0 || pass < count) && !routes.empty(); ++pass) {
    for (size_t i = 0; i < routes.size(); ++i) {
      if (movement->cancelled) co_return;
      engine::TaskCompletionSource<void> ended;
      auto route = std::make_shared<Control>(routes[i]);
      Tween leg = Mapped(durations[i], Transition::EaseType::LINEAR, 0, nullptr, route, false, false);
      movement->leg = Run(leg.Tap(nullptr, [ended]() mutable { ended.TrySetResult(); }));
      co_await ended.GetTask();
    }
    if (movement->cancelled) co_return;
    // A stop request is looked at only here, so the pass under way is always completed first.
    if (isStopMovement) {
      movement->cancelled = true;
      // Only the newest movement may clear the event; an older one would take away its successor's
      // means of cancelling.
      if (_movement == movement) movementEvent = core::Disposable();
      LoadState();
      co_return;
    }
  }
  if (movement->cancelled) co_return;
  movement->cancelled = true;
  if (_movement == movement) movementEvent = core::Disposable();
}

}  // namespace adv
