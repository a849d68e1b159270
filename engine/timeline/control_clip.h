// Scene references stored in assets and resolved per director, and the control clip: a clip
// that drives a scene object (its source object) while it plays, and the components of that
// object that follow the clip's time.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"

namespace engine::timeline {

// A reference to a scene object kept in an asset by name; each director resolves the name
// through its own reference table.
template <class T>
struct ExposedReference {
  std::string exposedName;

  // The bound object as a T (a node's component of type T when T is a component type and the
  // reference names a node), or null.
  T* Resolve(const Director& director) const {
    if (exposedName.empty()) return nullptr;
    Object* o = director.GetReferenceValue(exposedName);
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (auto* node = dynamic_cast<Node*>(o)) return node->GetComponent<T>();
    }
    return nullptr;
  }
};

// What a control clip does with its source object when it stops at its end.
enum class PostPlaybackState {
  Active = 0,    // leaves it active
  Inactive = 1,  // deactivates it
  Revert = 2,    // restores the activity it had when the clip began
};

// Applies a post-playback setting to `node`; `wasActive` is its activity when the clip began.
void ApplyPostPlayback(Node& node, PostPlaybackState state, bool wasActive);

// Activates its source object while the clip plays and applies the post-playback setting when
// it stops at its end (a clip left before its end leaves the object as it is); tells the
// object's own time controls, in component order.
class ControlPlayableBehaviour : public PlayableBehaviour {
 public:
  ControlPlayableBehaviour(Node* source, PostPlaybackState post) : _source(source), _post(post) {}
  void OnPlay(const FrameInfo& frame) override;
  void OnPause(const FrameInfo& frame) override;
  void PrepareFrame(const FrameInfo& frame) override;

 private:
  template <class F>
  void ForEachTimeControl(F f);

  Ref<Node> _source;
  PostPlaybackState _post;
  bool _wasActive = false;
};

// A component of a control clip's source object that follows the clip: told when the clip
// starts, the clip's local time before each of its frames, and when it stops.
class TimeControl {
 public:
  virtual ~TimeControl() = default;
  virtual void OnControlTimeStart() {}
  virtual void OnControlTimeStop() {}
  virtual void SetTime(double time) { (void)time; }
};

// A clip asset with a source object and a post-playback setting. Subclasses replace the
// behaviour by overriding CreatePlayable (the source object resolves through SourceObject).
class ControlClipAsset : public ClipAsset {
 public:
  ExposedReference<Node> sourceGameObject;
  PostPlaybackState postPlayback = PostPlaybackState::Revert;

  Node* SourceObject(const Director& director) const { return sourceGameObject.Resolve(director); }
  PlayableBehaviourPtr CreatePlayable(Director& director, Node* owner, Clip& clip) override;
};

// True when a clip stopped at its end rather than being left early: its duration is at most
// its local time plus the frame's time step.
inline bool ReachedEnd(const FrameInfo& frame) { return frame.duration <= frame.localTime + frame.deltaTime; }

}  // namespace engine::timeline
