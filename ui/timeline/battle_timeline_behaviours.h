// Small behaviours of the battle scene's timelines: a component that destroys its object for a
// timeline clip, the data of a rectangle-tween clip and of a clip that drives another director.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "engine/media/animation_curve.h"
#include "engine/timeline/control_clip.h"
#include "engine/timeline/director.h"

namespace kavro::scenes::battle {

class DestroyObjectScript : public engine::CloneableComponent<DestroyObjectScript> {
 public:
  engine::Ref<engine::Node> DestoryTarget;
  std::function<void()> NextAction;

  // Runs NextAction when set, then destroys DestoryTarget when it exists, else its own object.
  void Invoke();
  using RefFields = engine::RefFields<&DestroyObjectScript::DestoryTarget>;
};

}  // namespace kavro::scenes::battle

namespace kavro::scenes::battle::scripts::timeline::changerecttransform {

class ChangeRectTransformBehaviour : public engine::timeline::PlayableBehaviour {
 public:
  enum class ChangeType : int { Linear = 0, Deceleration = 1, Harmonic = 2, Custom = 3 };
  static constexpr float k_RightAngleInRads = 1.5707964f;

  engine::Ref<engine::Node> startLocation;
  engine::Ref<engine::Node> endLocation;
  engine::Ref<engine::Node> startingPosition;
  bool changePosition = true;
  bool changeSize = true;
  bool changeAnchor = true;
  ChangeType changeType = ChangeType::Linear;
  engine::media::AnimationCurve customCurve = engine::media::AnimationCurve::Linear(0, 0, 1, 1);

  // The value at `time` (0 to 1) of the curve the type chooses; a custom curve that does not
  // run from (0, 0) to (1, 1) logs an error and gives 0.
  float EvaluateCurrentCurve(float time) const;
  // Before each frame: the start location, when set, is where the motion starts.
  void PrepareFrame(const engine::timeline::FrameInfo& frame) override;

 private:
  engine::media::AnimationCurve m_LinearCurve = engine::media::AnimationCurve::Linear(0, 0, 1, 1);
  engine::media::AnimationCurve m_DecelerationCurve{
      {{0, 0, -k_RightAngleInRads, k_RightAngleInRads}, {1, 1, 0, 0}}};
  engine::media::AnimationCurve m_HarmonicCurve = engine::media::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace kavro::scenes::battle::scripts::timeline::changerecttransform

namespace kavro::scenes::battle::scripts::timeline::timelinereplacer {

// Plays a director's timeline in step with its clip: forwards, or from its end when Reverse.
class TimelineReplacerBehaviour : public engine::timeline::PlayableBehaviour {
 public:
  engine::timeline::TimelineAssetPtr TimelineAsset;
  engine::Ref<engine::timeline::Director> PlayableDirector;
  bool Reverse = false;
  bool DefaultHide = false;
  engine::timeline::PostPlaybackState PostPlaybackState = engine::timeline::PostPlaybackState::Revert;

  void Initialize(engine::timeline::Director* playableDirector, engine::timeline::TimelineAssetPtr timelineAsset,
                  bool reverse, bool defaultHide, engine::timeline::PostPlaybackState postPlaybackState);

  void OnPlay(const engine::timeline::FrameInfo& frame) override;
  void PrepareFrame(const engine::timeline::FrameInfo& frame) override;
  void OnPause(const engine::timeline::FrameInfo& frame) override;

 private:
  bool _activeRevert = false;
};

}  // namespace kavro::scenes::battle::scripts::timeline::timelinereplacer
