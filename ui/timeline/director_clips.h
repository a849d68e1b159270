// Clips that drive another director: loop it, play it with another asset, destroy its object,
// play it backwards.
#pragma once

#include <memory>

#include "engine/timeline/control_clip.h"
#include "engine/timeline/director.h"
#include "ui/timeline/battle_timeline_behaviours.h"
#include "ui/timeline/director_behaviour.h"

namespace kavro::looptimeline {

// Sets the director back to its clip's start when the clip is left at its end.
class LoopTimelineBehaviour : public timelineplayables::DirectorBehaviour {
 public:
  void Initialize(engine::timeline::Director* director, double clipStart);
  void OnPause(const engine::timeline::FrameInfo& frame) override;

 private:
  double _clipStart = 0;
};

class LoopTimeline : public engine::timeline::ClipAsset {
 public:
  engine::timeline::ExposedReference<engine::timeline::Director> director;
  std::shared_ptr<LoopTimelineBehaviour> _loopTimelineBehaviour;

  ~LoopTimeline() override;
  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& graph, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;
};

class LoopTimelineTrack : public engine::timeline::Track {
 public:
  using Track::Track;
};

}  // namespace kavro::looptimeline

// A control clip whose behaviour plays the source object's director with a given asset.
class TimelineReplacerClip : public engine::timeline::ControlClipAsset {
 public:
  using Behaviour = kavro::scenes::battle::scripts::timeline::timelinereplacer::TimelineReplacerBehaviour;
  Behaviour Template;
  engine::timeline::TimelineAssetPtr timelineAsset;
  bool Reverse = false;
  bool DefaultHide = false;

  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& director, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;
};

namespace scenes::timeline {

// Invokes the DestroyObjectScript on its director's object when its clip starts.
class DestroySelfTimelineBehaviour : public kavro::timelineplayables::DirectorBehaviour {
 public:
  void OnPlay(const engine::timeline::FrameInfo& frame) override;
};

class DestroySelfTimeline : public engine::timeline::ClipAsset {
 public:
  engine::timeline::ExposedReference<engine::timeline::Director> director;
  std::shared_ptr<DestroySelfTimelineBehaviour> _destroySelfTimelineBehaviour;

  ~DestroySelfTimeline() override;
  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& graph, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;
};

// Plays another director's timeline backwards at its clip's pace, shown only during the clip.
class ReverseTimelineBehaviour : public kavro::timelineplayables::DirectorBehaviour {
 public:
  void OnPlay(const engine::timeline::FrameInfo& frame) override;
  void PrepareFrame(const engine::timeline::FrameInfo& frame) override;
  void OnPause(const engine::timeline::FrameInfo& frame) override;

 private:
  float _time = 0;
};

class ReverseTimeline : public engine::timeline::ClipAsset {
 public:
  engine::timeline::ExposedReference<engine::timeline::Director> director;
  std::shared_ptr<ReverseTimelineBehaviour> _reverseTimelineBehaviour;

  ~ReverseTimeline() override;
  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& graph, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;
};

}  // namespace scenes::timeline
