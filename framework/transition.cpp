/*
 * Computes eased progress over time and applies it to a picture's scale, position, rotation and
 * alpha. Tween turns frame updates into a stream of Ease values, and To wraps such a stream so
 * that each value goes through ApplyTo before it reaches the subscriber. The final state comes
 * from To's completion step, since the stream may end before its last value reaches 1.
 */
#include "framework/transition.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include "base/format.h"
#include "base/round.h"
#include "engine/core/rect_transform.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "story/script_parser.h"

namespace adv::common {
namespace {
constexpr float kPi = 3.1415927f;
constexpr float kScreenWidth = 1280;
constexpr float kScreenHeight = 720;
}  // namespace

// Doubled braces print as single ones, as in "::Control = { x:40, y:0, z:0, r:0, a:1 }"; the size
// is left out.
std::string Transition::Control::ToString() const {
  return base::FormatComposite("::Control = {{ x:{0}, y:{1}, z:{2}, r:{3}, a:{4} }}",
                               {position.x, position.y, z, rotation, alpha});
}

// Time is not clamped: LINEAR at time 3 of duration 2 gives 1.5. SIN, JUMP and, with a whole
// param, QUAKE come back to about 0 at t = 1, while TRIANGLE runs from -1 up to 1 at the middle
// and back to -1.
float Transition::Ease(float time, float duration, EaseType type, int param, const std::function<float(float)>& func) {
  const float t = time / duration;
  switch (type) {
    case EaseType::LINEAR:
      return t;
    case EaseType::ACCELERATE:
      return 1 - std::cos(kPi * t / 2);
    case EaseType::DECELERATION:
      return std::sin(kPi * t / 2);
    case EaseType::SIN:
      return std::sin(2 * kPi * t);
    case EaseType::TRIANGLE:
      return 4 * (t <= 0.5f ? t : 1 - t) - 1;
    case EaseType::QUAKE:
      // The swing shrinks as t grows: with param 2, t = 0.25 gives 0.75 * 10 * sin(pi / 2) = 7.5.
      return (1 - t) * 10 * std::sin(kPi * static_cast<float>(param) * t);
    case EaseType::JUMP:
      return std::sin(kPi * t);
    case EaseType::SIGMOID:
      return (1 - std::cos(kPi * t)) / 2;
    case EaseType::CUSTOM:
      return func ? func(t) : t;
  }
  return t;
}

core::Observable<float> Transition::Tween(engine::Component* component, float duration, EaseType easeType, int param,
                                          std::function<float(float)> func) {
  // Written as a negated >= so that NaN also takes this exit, along with zero and negative
  // durations; Ease then never divides by them.
  if (!(duration >= std::numeric_limits<float>::denorm_min())) return core::Observable<float>::Return(1);
  engine::Ref<engine::Component> ref(component);
  return core::Observable<float>([=](const core::Observable<float>::Emitter& emitter) {
    // The clock starts at the first update, not at subscription, so the first elapsed time is 0.
    // Each subscription has its own start.
    auto start = std::make_shared<std::optional<float>>();
    auto handle = std::make_shared<engine::SubscriptionHandle>();
    *handle = engine::MainLoop::Subscribe(engine::Phase::Update, 0, [=] {
      engine::Component* c = ref.Get();
      // A lost, inactive or disabled component completes the stream rather than failing it, so To
      // still applies its end state.
      if (!c || !c->IsActiveAndEnabled()) {
        emitter->Completed();
        return;
      }
      const float now = engine::Time::time();
      if (!*start) *start = now;
      const float elapsed = now - **start;
      // At exactly the duration a value is still emitted; past it the stream ends without one.
      if (elapsed > duration) {
        emitter->Completed();
        return;
      }
      emitter->Next(Ease(elapsed, duration, easeType, param, func));
    });
    return core::Disposable([handle] { engine::MainLoop::Unsubscribe(*handle); });
  });
}

engine::Vector3 Transition::ApplyToScale(const Control& original, const Control& to, float ease) {
  const float step = static_cast<float>(to.z) * ease;
  // The scale comes from a whole depth, while the third component keeps the unrounded one: z 0
  // with a change of 3 at ease 0.5 scales for depth 2 and carries 1.5.
  const int z = original.z + static_cast<int>(base::RoundHalfToEven(step));
  const float s = ScriptParser::ConvertZtoScale(static_cast<float>(z));
  return {s, s, static_cast<float>(original.z) + step};
}

engine::Vector3 Transition::ApplyToPosition(const Control& original, const Control& to, engine::Vector2 pivot,
                                            engine::Vector2 anchor, float ease) {
  const float step = static_cast<float>(to.z) * ease;
  const int z = original.z + static_cast<int>(base::RoundHalfToEven(step));
  const float s = ScriptParser::ConvertZtoScale(static_cast<float>(z));
  const float s0 = ScriptParser::ConvertZtoScale(static_cast<float>(original.z));
  // ax is the anchor's offset from the screen centre, px the picture centre's offset from its
  // pivot: anchor 0.2 gives 384, and pivot 0 with width 200 gives 100.
  const float ax = (0.5f - anchor.x) * kScreenWidth;
  const float ay = (0.5f - anchor.y) * kScreenHeight;
  const float px = (0.5f - pivot.x) * original.size.x;
  const float py = (0.5f - pivot.y) * original.size.y;
  // The picture centre's distance from the anchor is divided by the old scale, moved, then
  // multiplied by the new one. At ease 0 both scales agree and all but the original position
  // cancels out.
  const float x = ax + s * (to.position.x * ease + (s0 * px + original.position.x - ax) / s0) - s * px;
  const float y = ay + s * (to.position.y * ease + (s0 * py + original.position.y - ay) / s0) - s * py;
  return {x, y, 0};
}

engine::Vector3 Transition::ApplyToRotation(const Control& original, const Control& to, float ease) {
  return {0, 0, original.rotation + to.rotation * ease};
}

void Transition::ApplyTo(ITransitionController& target, const Control& original, const Control& to,
                         engine::Vector2 anchor, float ease) {
  engine::Node* node = target.transform();
  if (node) {
    node->SetLocalScale(ApplyToScale(original, to, ease));
    const auto* rect = node->GetRectTransform();
    const engine::Vector2 pivot = rect ? rect->Pivot() : engine::Vector2{0.5f, 0.5f};
    node->SetLocalPosition(ApplyToPosition(original, to, pivot, anchor, ease));
  }
  target.SetRotate(ApplyToRotation(original, to, ease));
  // Alpha in `to` is a target to blend towards, whereas its position, depth and rotation are added
  // to the original.
  target.SetAlpha((1 - ease) * original.alpha + ease * to.alpha);
}

core::Observable<float> Transition::To(core::Observable<float> observable, ITransitionController* controller,
                                       std::shared_ptr<Control> to, engine::Vector2 anchor, bool backto, bool random,
                                       std::shared_ptr<Control> original) {
  if (!controller || !to) return observable;
  // The start state is read when To is called, not when the stream is subscribed to.
  if (!original) {
    original = std::make_shared<Control>();
    if (engine::Node* node = controller->transform()) {
      original->position = node->LocalPosition();
      original->z = static_cast<int>(node->LocalScale().z);
    }
    original->rotation = controller->Rotate().z;
    original->alpha = controller->Alpha();
    original->size = to->size;
  }
  // Copied because a random run overwrites to->position; a second subscription then draws from the
  // full range again.
  const engine::Vector3 offset = to->position;
  return core::Observable<float>([=](const core::Observable<float>::Emitter& emitter) {
    auto first = std::make_shared<bool>(true);
    auto driven = observable.Tap(
        [=](float e) {
          if (*first && random) {
            to->position.x = RandomRange()(offset.x);
            to->position.y = RandomRange()(offset.y);
          }
          *first = false;
          ApplyTo(*controller, *original, *to, anchor, e);
        },
        [=] { ApplyTo(*controller, *original, *to, anchor, backto ? 0.0f : 1.0f); });
    return driven.Subscribe([emitter](float e) { emitter->Next(e); },
                            [emitter](std::exception_ptr error) { emitter->Error(error); },
                            [emitter] { emitter->Completed(); });
  });
}

std::function<float(float)>& Transition::RandomRange() {
  static std::function<float(float)> random = [](float range) {
    // The fixed seed gives the same sequence of draws in each run of the program.
    static std::mt19937 engine(12345);
    const float r = std::abs(range);
    std::uniform_real_distribution<float> d(-r, r);
    return r == 0 ? 0.0f : d(engine);
  };
  return random;
}

}  // namespace adv::common
