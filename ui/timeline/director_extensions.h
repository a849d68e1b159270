// The screens' interface to a director's program (jumps, variables, mute by group path), and
// the small clip and track kinds of the effect and battle timelines.
#pragma once

#include <memory>
#include <string>

#include "engine/media/animator.h"
#include "engine/timeline/control_clip.h"
#include "engine/timeline/director.h"
#include "ui/timeline/battle_timeline_behaviours.h"
#include "ui/timeline/programmable_track.h"

namespace programmable_timeline::core::extensions {

struct PlayableDirectorExtensions {
  static std::shared_ptr<program::ProgramContext> GetContext(const engine::timeline::Director* director);
  // Without a context: nothing.
  static void Jump(engine::timeline::Director* director, const std::string& label);
  // Without a context: the value waiting for the director's first build, else none.
  static program::VariableValue Get(engine::timeline::Director* director, const std::string& variable);
  // Without a context: kept until the director's first programmable track builds.
  static void Set(engine::timeline::Director* director, const std::string& variable, program::VariableValue value);
  // Sets the mute flag of every track the group path finds in the director's asset.
  static void SetMute(engine::timeline::Director* director, const std::string& target, bool muted);
};

}  // namespace programmable_timeline::core::extensions

namespace kavro::timelineplayables {

// A clip behaviour that holds a director from its playable's creation until its clip asset
// goes (the asset calls Release).
class DirectorBehaviour : public engine::timeline::PlayableBehaviour {
 public:
  void Initialize(engine::timeline::Director* director) { _director = engine::Ref<engine::timeline::Director>(director); }
  void Release() { _director.Reset(); }
  engine::timeline::Director* Director() const { return _director.Get(); }

 protected:
  engine::Ref<engine::timeline::Director> _director;
};

}  // namespace kavro::timelineplayables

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

// The UI-rectangle tween: clips move the bound rectangle toward their end locations, blended by
// their weights.
class ChangeRectTransformClip : public engine::timeline::ClipAsset {
 public:
  using Behaviour = kavro::scenes::battle::scripts::timeline::changerecttransform::ChangeRectTransformBehaviour;
  Behaviour Template;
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
  std::unique_ptr<engine::timeline::MixerBehaviour> CreateMixer(engine::timeline::Director& director,
                                                                engine::Node* binding) override;
};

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

// Deactivates the animator's object when its state is entered.
class AnimatorInactiveBehaviour : public engine::media::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::media::Animator& animator, const engine::media::AnimatorStateInfo& info,
                    int layer) override;
};
