/*
 * Splits a rectangle tween into a clip asset that creates behaviours, a mixer that applies them
 * and a track that supplies the mixer. The mixer keeps no clip data of its own: it reads curves,
 * flags and nodes from the behaviours on each frame.
 */
#pragma once

#include <memory>

#include "engine/timeline/director.h"
#include "ui/timeline/battle_timeline_behaviours.h"

// The UI-rectangle tween: clips move the bound rectangle toward their end locations, blended by
// their weights.
class ChangeRectTransformClip : public engine::timeline::ClipAsset {
 public:
  using Behaviour = kavro::scenes::battle::scripts::timeline::changerecttransform::ChangeRectTransformBehaviour;
  // Holds the settings that each new playable copies: the curve choice and the flags for position,
  // size and anchors.
  Behaviour Template;
  // Resolved through the director when a playable is created; the result replaces the field of the
  // same name in the copy.
  engine::timeline::ExposedReference<engine::Node> startLocation;
  engine::timeline::ExposedReference<engine::Node> endLocation;

  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& director, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;
};

class ChangeRectTransformMixerBehaviour : public engine::timeline::MixerBehaviour {
 public:
  bool m_FirstFrameHappened = false;
  void ProcessFrame(const engine::timeline::MixerFrame& frame) override;
};

class ChangeRectTransformTrack : public engine::timeline::Track {
 public:
  using Track::Track;
  // Each call makes a new mixer, which the caller owns.
  std::unique_ptr<engine::timeline::MixerBehaviour> CreateMixer(engine::timeline::Director& director,
                                                                engine::Node* binding) override;
};
