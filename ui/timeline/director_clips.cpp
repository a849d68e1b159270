/*
 * Creates the behaviours that let a clip loop, replace, destroy or reverse what a director plays.
 * A clip's CreatePlayable resolves the director and hands it to a new behaviour, whose callbacks
 * then do the work as the clip starts, advances and stops. Loop, self-destroy and reverse assets
 * also keep a shared pointer to their behaviour and release its director when they are destroyed.
 */
#include "ui/timeline/director_clips.h"

#include "engine/core/node.h"

namespace kavro::looptimeline {

void LoopTimelineBehaviour::Initialize(engine::timeline::Director* director, double clipStart) {
  // The two-argument Initialize hides the base one, so the call has to be qualified.
  DirectorBehaviour::Initialize(director);
  _clipStart = clipStart;
}

void LoopTimelineBehaviour::OnPause(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = _director.Get();
  // A pause inside the clip also arrives here; without the end check, pausing or jumping out would
  // rewind to the clip's start.
  if (!d || !engine::timeline::ReachedEnd(frame)) return;
  // Back by the clip's local time: to the clip's start.
  d->SetTime(_clipStart);
}

LoopTimeline::~LoopTimeline() {
  // The graph may share the behaviour and keep it beyond this asset. Once released it holds no
  // director, and OnPause returns at once.
  if (_loopTimelineBehaviour) _loopTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr LoopTimeline::CreatePlayable(engine::timeline::Director& graph, engine::Node*,
                                                                     engine::timeline::Clip& clip) {
  _loopTimelineBehaviour = std::make_shared<LoopTimelineBehaviour>();
  // Without a resolved reference the clip loops the very timeline it sits on. The start is copied,
  // so moving the clip later has no effect on this behaviour.
  _loopTimelineBehaviour->Initialize(
      timelineplayables::DirectorBehaviour::ReferencedOrOwner(director.Resolve(graph), graph), clip.start);
  return _loopTimelineBehaviour;
}

}  // namespace kavro::looptimeline

engine::timeline::PlayableBehaviourPtr TimelineReplacerClip::CreatePlayable(engine::timeline::Director& director,
                                                                            engine::Node*, engine::timeline::Clip&) {
  engine::Node* source = SourceObject(director);
  auto b = std::make_shared<Behaviour>(Template);
  // Without a source object or a director on it, the behaviour gets null and its callbacks do
  // nothing. Initialize overwrites the same settings in the copied template.
  b->Initialize(source ? source->GetComponent<engine::timeline::Director>() : nullptr, timelineAsset, Reverse,
                DefaultHide, postPlayback);
  return b;
}

namespace scenes::timeline {

void DestroySelfTimelineBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  if (!d || !d->GetNode()) return;
  // The script is looked up when the clip starts, not when the playable is created, so it may be
  // added to the node in between.
  if (auto* script = d->GetNode()->GetComponent<kavro::scenes::battle::DestroyObjectScript>()) script->Invoke();
}

DestroySelfTimeline::~DestroySelfTimeline() {
  if (_destroySelfTimelineBehaviour) _destroySelfTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr DestroySelfTimeline::CreatePlayable(engine::timeline::Director& graph,
                                                                           engine::Node*, engine::timeline::Clip&) {
  _destroySelfTimelineBehaviour = std::make_shared<DestroySelfTimelineBehaviour>();
  _destroySelfTimelineBehaviour->Initialize(
      kavro::timelineplayables::DirectorBehaviour::ReferencedOrOwner(director.Resolve(graph), graph));
  return _destroySelfTimelineBehaviour;
}

void ReverseTimelineBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  if (!d) return;
  // Starting from 0 again lets a clip that is entered a second time run from the end once more.
  _time = 0;
  d->SetTime(d->duration());
  // The end pose is evaluated before the node is activated, so the node does not appear in an
  // older pose.
  d->Evaluate();
  if (d->GetNode()) d->GetNode()->SetActive(true);
}

void ReverseTimelineBehaviour::PrepareFrame(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = _director.Get();
  if (!d) return;
  // Sums the frame deltas instead of using the clip's local time: a 1 s timeline stands at 0.75
  // after one frame of 0.25.
  _time += static_cast<float>(frame.deltaTime);
  d->SetTime(d->duration() - _time);
  d->Evaluate();
}

void ReverseTimelineBehaviour::OnPause(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  // There is no check for the clip's end, so a pause in the middle of the clip hides the node too.
  if (d && d->GetNode()) d->GetNode()->SetActive(false);
}

ReverseTimeline::~ReverseTimeline() {
  if (_reverseTimelineBehaviour) _reverseTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr ReverseTimeline::CreatePlayable(engine::timeline::Director& graph, engine::Node*,
                                                                       engine::timeline::Clip&) {
  _reverseTimelineBehaviour = std::make_shared<ReverseTimelineBehaviour>();
  // Unlike the loop and self-destroy clips, this one does not fall back to the graph's own
  // director; without a reference the behaviour does nothing.
  _reverseTimelineBehaviour->Initialize(director.Resolve(graph));
  return _reverseTimelineBehaviour;
}

}  // namespace scenes::timeline
