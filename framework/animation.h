// Frame-driven tweens with four easing functions, and a sequencer of timed clips that animate
// several transforms from a time the caller supplies.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"

namespace core::animation {

class Animation {
 public:
  struct EaseType {
    static float Linear(float value);
    static float Sigmoid(float value);
    static float Decelerate(float value);
    static float Accelerate(float value);
  };

  // Calls `exec` with the eased progress now and at the end of every frame until it answers
  // false or `duration` seconds of game time have passed (the last call gets the eased 1).
  // Completes at once when the component's object is inactive.
  static engine::Task<void> Tween(engine::Component* component, std::function<bool(float)> exec, float duration,
                                  std::function<float(float)> easeType = nullptr);
};

class AnimationManager {
 public:
  class Control;

  struct Clip {
    Clip(std::function<void(engine::Node*, Control&, float)> animation, float duration)
        : Animation(std::move(animation)), Duration(duration) {}
    std::function<void(engine::Node*, Control&, float)> Animation;
    float Duration;
  };

  class Control {
   public:
    Control(engine::Node* target, std::vector<Clip> clips);
    // Captures the target's local position, Euler angles and scale.
    void ResetTransform();
    void Play() { ResetTransform(); }
    // True while the chain has not reached its end at `time` seconds since its start.
    bool Frame(float time);

    engine::Vector3 Position;
    engine::Vector3 Rotation;
    engine::Vector3 Scale;

   private:
    engine::Ref<engine::Node> _target;
    std::vector<Clip> _clips;
    int _currentAnimationNo = 0;
  };

  void Initialize();
  void Add(engine::Node* target, std::vector<Clip> clips);
  void Play();
  // True while some target still plays; `time` is game time.
  bool Frame(float time);

 private:
  float _startTime = 0;
  std::vector<Control> _clips;
};

}  // namespace core::animation
