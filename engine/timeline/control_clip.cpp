/*
 * Switches a source node on while a clip plays and passes the clip's start, local time and stop to
 * the node's own time controls. OnPlay records the node's earlier activity, and OnPause hands it
 * to the post-playback step only if the clip reached its end.
 */
#include "engine/timeline/control_clip.h"

#include <vector>

namespace engine::timeline {

template <class F>
void ControlPlayableBehaviour::ForEachTimeControl(F f) {
  // Collected before any call, so a control that adds or removes components cannot disturb the
  // index loop.
  std::vector<Ref<Component>> controls;
  if (Node* source = _source.Get()) {
    for (int i = 0; i < source->ComponentCount(); ++i) {
      Component* c = source->GetComponentAt(i);
      if (dynamic_cast<TimeControl*>(c)) controls.emplace_back(c);
    }
  }
  // A control may destroy another: each is looked up again before it is told.
  for (const Ref<Component>& c : controls) {
    if (auto* control = dynamic_cast<TimeControl*>(c.Get())) f(*control);
  }
}

void ControlPlayableBehaviour::OnPlay(const FrameInfo&) {
  Node* source = _source.Get();
  if (!source) return;
  // Must be read before the activation below, or Revert would always restore an active node.
  _wasActive = source->ActiveSelf();
  source->SetActive(true);
  ForEachTimeControl([](TimeControl& c) { c.OnControlTimeStart(); });
}

void ControlPlayableBehaviour::PrepareFrame(const FrameInfo& frame) {
  ForEachTimeControl([&frame](TimeControl& c) { c.SetTime(frame.localTime); });
}

void ControlPlayableBehaviour::OnPause(const FrameInfo& frame) {
  ForEachTimeControl([](TimeControl& c) { c.OnControlTimeStop(); });
  // Looked up only after the controls were told, since one of them may have destroyed the node.
  // For a clip of duration 1 last prepared at 0.75, a step of 0.25 counts as the end, while a
  // pause with step 0 does not.
  Node* source = _source.Get();
  if (!source || !ReachedEnd(frame)) return;
  ApplyPostPlayback(*source, _post, _wasActive);
}

void ApplyPostPlayback(Node& node, PostPlaybackState state, bool wasActive) {
  switch (state) {
    case PostPlaybackState::Active:
      node.SetActive(true);
      break;
    case PostPlaybackState::Inactive:
      node.SetActive(false);
      break;
    case PostPlaybackState::Revert:
      node.SetActive(wasActive);
      break;
  }
}

PlayableBehaviourPtr ControlClipAsset::CreatePlayable(Director& director, Node*, Clip&) {
  return std::make_shared<ControlPlayableBehaviour>(SourceObject(director), postPlayback);
}

}  // namespace engine::timeline
