/*
 * Drives animations from the engine clock in two ways. Tween is a coroutine that feeds eased
 * progress to a callback until time runs out or the callback declines. AnimationManager instead is
 * polled through Frame: each Control plays its clips one after another on a target, and all
 * controls share the start time set by Play.
 */
#include "framework/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "framework/mono_behaviour_extensions.h"

namespace core::animation {
namespace {
constexpr float kPi = 3.1415927f;
}

float Animation::EaseType::Linear(float value) { return value; }
float Animation::EaseType::Sigmoid(float value) { return (1 - std::cos(kPi * value)) * 0.5f; }
float Animation::EaseType::Decelerate(float value) { return std::sin(kPi * value * 0.5f); }
float Animation::EaseType::Accelerate(float value) { return 1 - std::cos(kPi * value * 0.5f); }

engine::Task<void> Animation::Tween(engine::Component* component, std::function<bool(float)> exec, float duration,
                                    std::function<float(float)> easeType) {
  const float start = engine::Time::time();
  // A named condition: g++ 12 frees a lambda temporary of an awaited call twice.
  std::function<bool()> isContinue = [=] {
    const float elapsed = engine::Time::time() - start;
    // The order of arguments matters: for a zero duration 0/0 is NaN, and std::min then returns
    // its first argument, 1, so the tween ends after one full step.
    float p = std::min(1.0f, elapsed / duration);
    if (easeType) p = easeType(p);
    const bool goOn = exec ? exec(p) : false;
    return goOn && elapsed < duration;
  };
  co_await MonoBehaviourExtensions::WaitWhile(component, std::move(isContinue));
}

AnimationManager::Control::Control(engine::Node* target, std::vector<Clip> clips)
    : _target(target), _clips(std::move(clips)) {
  ResetTransform();
}

void AnimationManager::Control::ResetTransform() {
  engine::Node* t = _target.Get();
  if (!t) return;
  Position = t->LocalPosition();
  Rotation = t->LocalEulerAngles();
  Scale = t->LocalScale();
}

// Walks the clips, taking off each finished duration: with clips of 1 and 2 seconds, time 1.5 is
// 0.5 into the second, progress 0.25.
bool AnimationManager::Control::Frame(float time) {
  if (time < 0) return true;
  const Clip* previous = nullptr;
  for (int i = 0; i < static_cast<int>(_clips.size()); ++i) {
    const Clip& clip = _clips[i];
    if (time < clip.Duration) {
      if (previous && i != _currentAnimationNo) {
        // The previous clip is brought to its end first, so the pose then captured is the one the
        // next clip starts from.
        if (previous->Animation) previous->Animation(_target.Get(), *this, 1);
        ResetTransform();
        _currentAnimationNo = i;
      }
      if (clip.Animation) clip.Animation(_target.Get(), *this, std::clamp(time / clip.Duration, 0.0f, 1.0f));
      return true;
    }
    time -= clip.Duration;
    previous = &clip;
  }
  return false;
}

void AnimationManager::Initialize() {
  _startTime = 0;
  _clips.clear();
}

void AnimationManager::Add(engine::Node* target, std::vector<Clip> clips) { _clips.emplace_back(target, std::move(clips)); }

void AnimationManager::Play() {
  _startTime = engine::Time::time();
  for (auto& c : _clips) c.Play();
}

bool AnimationManager::Frame(float time) {
  const float elapsed = time - _startTime;
  bool playing = false;
  // Frame stands left of || so that every control advances even when one is already playing.
  for (auto& c : _clips) playing = c.Frame(elapsed) || playing;
  return playing;
}

}  // namespace core::animation
