#include "engine/timeline/control_clip.h"

namespace engine::timeline {

void ControlPlayableBehaviour::OnPlay(const FrameInfo&) {
  Node* source = _source.Get();
  if (!source) return;
  _wasActive = source->ActiveSelf();
  source->SetActive(true);
}

void ControlPlayableBehaviour::OnPause(const FrameInfo& frame) {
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
