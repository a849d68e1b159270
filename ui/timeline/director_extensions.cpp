#include "ui/timeline/director_extensions.h"

#include <algorithm>

#include "engine/core/rect_transform.h"
#include "ui/timeline/program_context.h"

namespace programmable_timeline::core::extensions {

using engine::timeline::Director;
using program::ProgrammableTrack;

std::shared_ptr<program::ProgramContext> PlayableDirectorExtensions::GetContext(const Director* director) {
  return ProgrammableTrack::GetContext(director);
}

void PlayableDirectorExtensions::Jump(Director* director, const std::string& label) {
  if (auto context = GetContext(director)) context->Jump(label);
}

program::VariableValue PlayableDirectorExtensions::Get(Director* director, const std::string& variable) {
  if (auto context = GetContext(director)) return context->Get(variable);
  if (auto* pre = ProgrammableTrack::PreVariables(director)) {
    if (const auto* v = pre->get(variable)) return *v;
  }
  return {};
}

void PlayableDirectorExtensions::Set(Director* director, const std::string& variable, program::VariableValue value) {
  if (!director) return;
  if (auto context = GetContext(director)) {
    context->Set(variable, std::move(value));
    return;
  }
  ProgrammableTrack::AddPreVariables(director).insert_or_assign(variable, std::move(value));
}

void PlayableDirectorExtensions::SetMute(Director* director, const std::string& target, bool muted) {
  if (!director || !director->asset()) return;
  auto found = attribute::TrackAttribute::FindGroup(*director->asset(), target);
  if (!found) return;
  for (engine::timeline::Track* t : *found) t->SetMuted(muted);
}

}  // namespace programmable_timeline::core::extensions

namespace {

using engine::timeline::Director;

// The referenced director, or the one on the graph's owner object.
Director* OrOwner(Director* referenced, Director& graph) { return referenced ? referenced : &graph; }

}  // namespace

namespace kavro::looptimeline {

void LoopTimelineBehaviour::Initialize(engine::timeline::Director* director, double clipStart) {
  DirectorBehaviour::Initialize(director);
  _clipStart = clipStart;
}

void LoopTimelineBehaviour::OnPause(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = _director.Get();
  if (!d || !engine::timeline::ReachedEnd(frame)) return;
  // Back by the clip's local time: to the clip's start.
  d->SetTime(_clipStart);
}

LoopTimeline::~LoopTimeline() {
  if (_loopTimelineBehaviour) _loopTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr LoopTimeline::CreatePlayable(engine::timeline::Director& graph, engine::Node*,
                                                                     engine::timeline::Clip& clip) {
  _loopTimelineBehaviour = std::make_shared<LoopTimelineBehaviour>();
  _loopTimelineBehaviour->Initialize(OrOwner(director.Resolve(graph), graph), clip.start);
  return _loopTimelineBehaviour;
}

}  // namespace kavro::looptimeline

engine::timeline::PlayableBehaviourPtr ChangeRectTransformClip::CreatePlayable(engine::timeline::Director& director,
                                                                               engine::Node*, engine::timeline::Clip&) {
  auto b = std::make_shared<Behaviour>(Template);
  b->startLocation = engine::Ref<engine::Node>(startLocation.Resolve(director));
  b->endLocation = engine::Ref<engine::Node>(endLocation.Resolve(director));
  return b;
}

namespace {

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

engine::Vector2 Scaled(engine::Vector2 v, float w) { return {v.x * w, v.y * w}; }
engine::Vector2 Sum(engine::Vector2 a, engine::Vector2 b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

void ChangeRectTransformMixerBehaviour::ProcessFrame(const engine::timeline::MixerFrame& frame) {
  engine::RectTransform* bound = frame.binding ? frame.binding->GetRectTransform() : nullptr;
  if (!bound) return;
  engine::Vector2 position, size, anchorMin, anchorMax;
  bool movePosition = false, moveSize = false, moveAnchors = false;
  float total = 0;
  for (const engine::timeline::MixerInput& in : *frame.inputs) {
    auto* b = dynamic_cast<ChangeRectTransformClip::Behaviour*>(in.behaviour);
    if (!b) continue;
    engine::Node* end = b->endLocation.Get();
    engine::Node* startNode = b->startingPosition.Get();
    // A clip without a start location is skipped, as is one whose rectangles are gone.
    if (!end || !b->startLocation.IsAlive() || !startNode) continue;
    engine::RectTransform* to = end->GetRectTransform();
    engine::RectTransform* from = startNode->GetRectTransform();
    if (!to || !from) continue;
    float w = in.weight;
    float a = b->EvaluateCurrentCurve(in.duration > 0 ? static_cast<float>(in.localTime / in.duration) : 1.0f);
    if (b->changePosition) {
      position = Sum(position, Scaled(Lerp(from->AnchoredPosition(), to->AnchoredPosition(), a), w));
      movePosition = true;
    }
    if (b->changeSize) {
      size = Sum(size, Scaled(Lerp(from->SizeDelta(), to->SizeDelta(), a), w));
      moveSize = true;
    }
    total += w;
    if (b->changeAnchor) {
      anchorMin = Sum(anchorMin, Scaled(Lerp(from->AnchorMin(), to->AnchorMin(), a), w));
      anchorMax = Sum(anchorMax, Scaled(Lerp(from->AnchorMax(), to->AnchorMax(), a), w));
      moveAnchors = true;
    }
  }
  float rest = 1 - total;
  if (movePosition) bound->SetAnchoredPosition(Sum(position, Scaled(bound->AnchoredPosition(), rest)));
  if (moveSize) bound->SetSizeDelta(Sum(size, Scaled(bound->SizeDelta(), rest)));
  if (moveAnchors) {
    bound->SetAnchorMin(Sum(anchorMin, Scaled(bound->AnchorMin(), rest)));
    bound->SetAnchorMax(Sum(anchorMax, Scaled(bound->AnchorMax(), rest)));
  }
  m_FirstFrameHappened = true;
}

std::unique_ptr<engine::timeline::MixerBehaviour> ChangeRectTransformTrack::CreateMixer(engine::timeline::Director&,
                                                                                      engine::Node*) {
  return std::make_unique<ChangeRectTransformMixerBehaviour>();
}

engine::timeline::PlayableBehaviourPtr TimelineReplacerClip::CreatePlayable(engine::timeline::Director& director,
                                                                            engine::Node*, engine::timeline::Clip&) {
  engine::Node* source = SourceObject(director);
  auto b = std::make_shared<Behaviour>(Template);
  b->Initialize(source ? source->GetComponent<engine::timeline::Director>() : nullptr, timelineAsset, Reverse,
                DefaultHide, postPlayback);
  return b;
}

namespace scenes::timeline {

void DestroySelfTimelineBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  if (!d || !d->GetNode()) return;
  if (auto* script = d->GetNode()->GetComponent<kavro::scenes::battle::DestroyObjectScript>()) script->Invoke();
}

DestroySelfTimeline::~DestroySelfTimeline() {
  if (_destroySelfTimelineBehaviour) _destroySelfTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr DestroySelfTimeline::CreatePlayable(engine::timeline::Director& graph,
                                                                           engine::Node*, engine::timeline::Clip&) {
  _destroySelfTimelineBehaviour = std::make_shared<DestroySelfTimelineBehaviour>();
  _destroySelfTimelineBehaviour->Initialize(OrOwner(director.Resolve(graph), graph));
  return _destroySelfTimelineBehaviour;
}

void ReverseTimelineBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  if (!d) return;
  _time = 0;
  d->SetTime(d->duration());
  d->Evaluate();
  if (d->GetNode()) d->GetNode()->SetActive(true);
}

void ReverseTimelineBehaviour::PrepareFrame(const engine::timeline::FrameInfo& frame) {
  engine::timeline::Director* d = _director.Get();
  if (!d) return;
  _time += static_cast<float>(frame.deltaTime);
  d->SetTime(d->duration() - _time);
  d->Evaluate();
}

void ReverseTimelineBehaviour::OnPause(const engine::timeline::FrameInfo&) {
  engine::timeline::Director* d = _director.Get();
  if (d && d->GetNode()) d->GetNode()->SetActive(false);
}

ReverseTimeline::~ReverseTimeline() {
  if (_reverseTimelineBehaviour) _reverseTimelineBehaviour->Release();
}

engine::timeline::PlayableBehaviourPtr ReverseTimeline::CreatePlayable(engine::timeline::Director& graph, engine::Node*,
                                                                       engine::timeline::Clip&) {
  _reverseTimelineBehaviour = std::make_shared<ReverseTimelineBehaviour>();
  _reverseTimelineBehaviour->Initialize(director.Resolve(graph));
  return _reverseTimelineBehaviour;
}

}  // namespace scenes::timeline

void AnimatorInactiveBehaviour::OnStateEnter(engine::media::Animator& animator, const engine::media::AnimatorStateInfo&,
                                             int) {
  if (animator.GetNode()) animator.GetNode()->SetActive(false);
}
