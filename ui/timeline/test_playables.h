// Playables of the effect timelines' test clips: a clip that plays nothing, and a track whose
// mixer visits its inputs and changes nothing.
#pragma once

#include <memory>

#include "engine/timeline/director.h"

namespace kavro::testplayable {

class TestPlayableBehaviour : public engine::timeline::PlayableBehaviour {};

class TestPlayable : public engine::timeline::ClipAsset {
 public:
  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director&, engine::Node*,
                                                        engine::timeline::Clip&) override {
    return std::make_shared<TestPlayableBehaviour>();
  }
};

}  // namespace kavro::testplayable

class LoopTestBehaviour : public engine::timeline::PlayableBehaviour {};

// Visits its inputs and changes nothing.
class LoopTestMixerBehaviour : public engine::timeline::MixerBehaviour {
 public:
  int visited = 0;
  void ProcessFrame(const engine::timeline::MixerFrame& frame) override;
};

class LoopTestClip : public engine::timeline::ClipAsset {
 public:
  LoopTestBehaviour Template;
  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director&, engine::Node*,
                                                        engine::timeline::Clip&) override {
    return std::make_shared<LoopTestBehaviour>(Template);
  }
};

class LoopTestTrack : public engine::timeline::Track {
 public:
  using Track::Track;
  std::unique_ptr<engine::timeline::MixerBehaviour> CreateMixer(engine::timeline::Director&, engine::Node*) override {
    return std::make_unique<LoopTestMixerBehaviour>();
  }
};
