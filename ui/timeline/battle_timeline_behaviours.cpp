/*
 * Supplies the runtime behaviour behind three battle timeline pieces: destroying an object,
 * choosing a tween's curve and start, and driving a second director. The tween behaviour moves
 * nothing itself; the mixer of its track reads its start node and curve value. The replacer is set
 * up once through Initialize, then takes the driven director over in OnPlay, places its time in
 * PrepareFrame and settles the node's active state in OnPause.
 */
#include "ui/timeline/battle_timeline_behaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/debug.h"

namespace kavro::scenes::battle {

// The action runs before the target is read, so it can still change what is destroyed. A target
// that is already gone counts as none, and then the component's own node goes.
void DestroyObjectScript::Invoke() {
  if (NextAction) NextAction();
  engine::Node* target = DestoryTarget.Get();
  engine::Object::Destroy(target ? static_cast<engine::Object*>(target) : GetNode());
}

}  // namespace kavro::scenes::battle

namespace kavro::scenes::battle::scripts::timeline::changerecttransform {

namespace {

// The engine's approximate float equality.
bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude: 0.9999995 passes for 1. Next to 0 it
  // shrinks with the other value, so 1e-7 does not pass for 0. The tiny floor is what lets 0 equal
  // 0 under the strict comparison.
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

float ChangeRectTransformBehaviour::EvaluateCurrentCurve(float time) const {
  switch (changeType) {
    case ChangeType::Linear: return m_LinearCurve.Evaluate(time);
    case ChangeType::Deceleration: return m_DecelerationCurve.Evaluate(time);
    case ChangeType::Harmonic: return m_HarmonicCurve.Evaluate(time);
    case ChangeType::Custom: {
      const auto& keys = customCurve.keys();
      // Only the first and last keys are tested, so the keys between may take other values. The
      // check for an empty list must come first, since front() and back() need a key.
      bool normalised = !keys.empty() && Approximately(keys.front().time, 0) && Approximately(keys.front().value, 0) &&
                        Approximately(keys.back().time, 1) && Approximately(keys.back().value, 1);
      if (!normalised) {
        ::core::Debug::LogError("Custom Curve is not normalised.  Curve must start at 0,0 and end at 1,1.");
        // A result of 0 holds the tween at its start rectangle. The error is logged again on each
        // evaluation, not once per clip.
        return 0;
      }
      return customCurve.Evaluate(time);
    }
  }
  // Reached only when changeType holds a number outside the four named values.
  return 0;
}

void ChangeRectTransformBehaviour::PrepareFrame(const engine::timeline::FrameInfo&) {
  // The mixer reads startingPosition, so this has to run before the mixer's frame. When the start
  // location is gone, the last startingPosition is kept.
  if (startLocation.IsAlive()) startingPosition = startLocation;
}

}  // namespace kavro::scenes::battle::scripts::timeline::changerecttransform

namespace kavro::scenes::battle::scripts::timeline::timelinereplacer {

void TimelineReplacerBehaviour::Initialize(engine::timeline::Director* playableDirector,
                                           engine::timeline::TimelineAssetPtr timelineAsset, bool reverse,
                                           bool defaultHide, engine::timeline::PostPlaybackState postPlaybackState) {
  PlayableDirector = engine::Ref<engine::timeline::Director>(playableDirector);
  TimelineAsset = std::move(timelineAsset);
  Reverse = reverse;
  DefaultHide = defaultHide;
  PostPlaybackState = postPlaybackState;
  // Hides the driven node at set-up, before the clip starts; OnPlay then records that hidden state
  // as the one to revert to.
  if (defaultHide && playableDirector && playableDirector->GetNode()) playableDirector->GetNode()->SetActive(false);
}

void TimelineReplacerBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = PlayableDirector.Get();
  if (!d) return;
  // The asset goes in before duration() is read, so that the end time is that of the replacement.
  if (TimelineAsset) d->SetAsset(TimelineAsset);
  d->SetTime(d->duration());
  d->Evaluate();
  engine::Node* node = d->GetNode();
  if (!node) return;
  // Must be read before the node is activated below, or the state to revert to would always be
  // active.
  _activeRevert = node->ActiveSelf();
  node->SetActive(true);
}

void TimelineReplacerBehaviour::PrepareFrame(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = PlayableDirector.Get();
  if (!d) return;
  // For a 2 s timeline at local time 0.25, Reverse gives 1.75, otherwise 0.25.
  d->SetTime(Reverse ? d->duration() - frame.localTime : frame.localTime);
  d->Evaluate();
  if (TimelineAsset) d->SetAsset(TimelineAsset);
}

void TimelineReplacerBehaviour::OnPause(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = PlayableDirector.Get();
  // A pause before the clip's end, as when the playhead jumps away, skips the post-playback
  // setting and leaves the node as it is.
  if (!d || !d->GetNode() || !engine::timeline::ReachedEnd(frame)) return;
  engine::timeline::ApplyPostPlayback(*d->GetNode(), PostPlaybackState, _activeRevert);
}

}  // namespace kavro::scenes::battle::scripts::timeline::timelinereplacer
