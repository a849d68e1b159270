// Eased progress streams driven by frame updates, and the movement, depth scaling, rotation
// and fading of story pictures along them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "framework/observable.h"

namespace adv::common {

class Transition {
 public:
  enum class EaseType : int {
    LINEAR = 0,
    ACCELERATE = 1,
    DECELERATION = 2,
    SIN = 3,
    TRIANGLE = 4,
    QUAKE = 5,
    JUMP = 6,
    SIGMOID = 7,
    CUSTOM = 8,
  };

  // A picture's state, or a change of it.
  class Control {
   public:
    engine::Vector3 position;
    int z = 0;
    float rotation = 0;
    float alpha = 1;
    engine::Vector2 size{1, 1};

    Control Clone() const { return *this; }
    std::string ToString() const;
  };

  class ITransitionController {
   public:
    virtual ~ITransitionController() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // The picture's node; it carries a layout rectangle with a pivot.
    virtual engine::Node* transform() const = 0;
    virtual engine::Vector3 Rotate() const = 0;
    virtual void SetRotate(engine::Vector3 degrees) = 0;
  };

  static float Ease(float time, float duration, EaseType type, int param = 0,
                    const std::function<float(float)>& func = nullptr);

  // Eased progress over `duration` seconds of game time, one value per frame update while
  // `component` is active and enabled; the first value is 0. A duration <= 0 emits 1 once.
  static core::Observable<float> Tween(engine::Component* component, float duration, EaseType easeType,
                                       int param = 0, std::function<float(float)> func = nullptr);

  static engine::Vector3 ApplyToScale(const Control& original, const Control& to, float ease);
  static engine::Vector3 ApplyToPosition(const Control& original, const Control& to, engine::Vector2 pivot,
                                         engine::Vector2 anchor, float ease);
  static engine::Vector3 ApplyToRotation(const Control& original, const Control& to, float ease);
  static void ApplyTo(ITransitionController& target, const Control& original, const Control& to,
                      engine::Vector2 anchor, float ease);

  // Drives `controller` along the stream; at its end applies ease 0 (`backto`) or 1. `to` is
  // shared with the caller: with `random` its offset is redrawn once per run.
  static core::Observable<float> To(core::Observable<float> observable, ITransitionController* controller,
                                    std::shared_ptr<Control> to, engine::Vector2 anchor, bool backto = false,
                                    bool random = false, std::shared_ptr<Control> original = nullptr);

  // Fades graphics in or out along the stream. A graphic is anything with a `color` whose `a`
  // is the alpha and an Enabled/SetEnabled pair; disabled ones are never touched.
  template <class G>
  static core::Observable<float> Show(core::Observable<float> observable, std::vector<G*> graphics);
  template <class G>
  static core::Observable<float> Hide(core::Observable<float> observable, std::vector<G*> graphics);
  template <class G>
  static core::Observable<float> Show(core::Observable<float> observable, G* graphic) {
    return Show(std::move(observable), std::vector<G*>{graphic});
  }
  template <class G>
  static core::Observable<float> Hide(core::Observable<float> observable, G* graphic) {
    return Hide(std::move(observable), std::vector<G*>{graphic});
  }

  // The random source of `To`: a value in [-range, range]. Replaceable for tests.
  static std::function<float(float range)>& RandomRange();
};

template <class G>
core::Observable<float> Transition::Show(core::Observable<float> observable, std::vector<G*> graphics) {
  for (G* g : graphics) {
    if (g && g->Enabled()) g->color.a = 0;
  }
  auto set = [graphics](float a) {
    for (G* g : graphics) {
      if (g && g->Enabled()) g->color.a = a;
    }
  };
  return observable.Tap(set, [set] { set(1); });
}

template <class G>
core::Observable<float> Transition::Hide(core::Observable<float> observable, std::vector<G*> graphics) {
  return observable.Tap(
      [graphics](float e) {
        for (G* g : graphics) {
          if (g && g->Enabled()) g->color.a = 1 - e;
        }
      },
      [graphics] {
        for (G* g : graphics) {
          if (g && g->Enabled()) {
            g->SetEnabled(false);
            g->color.a = 0;
          }
        }
      });
}

}  // namespace adv::common
