// Timeline assets: root tracks in order, group tracks (folders of tracks), tracks with a name,
// a mute flag and ordered clips. A clip spans [start, end) in seconds with optional blend-in and
// blend-out that give its weight. Assets are plain data built in code and shared by handle; the
// mute flag lives here, so it holds for every director that plays the asset.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace engine::timeline {

class Director;

// What a clip behaviour hears about one frame.
struct FrameInfo {
  double deltaTime = 0;  // seconds the playhead moved this frame
  float weight = 0;
  // The clip's local time, clamped to [0, duration]; on a pause because the playhead left the
  // clip, the local time of the clip's last played frame.
  double localTime = 0;
  double duration = 0;
};

// The behaviour of one clip's playable. Told when its clip starts playing, when it stops (also
// when the playhead leaves the clip or the director pauses or stops) and before each played
// frame inside the clip.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnPlay(const FrameInfo&) {}
  virtual void OnPause(const FrameInfo&) {}
  virtual void PrepareFrame(const FrameInfo&) {}
};

using PlayableBehaviourPtr = std::shared_ptr<PlayableBehaviour>;

// One mixer input: a clip of the track, as of the current evaluation.
struct MixerInput {
  float weight = 0;        // 0 outside the clip
  double localTime = 0;    // seconds since the clip's start, clamped to [0, duration]
  double duration = 0;     // the clip's end minus its start
  PlayableBehaviour* behaviour = nullptr;
};

struct MixerFrame {
  Director* director = nullptr;
  Node* binding = nullptr;  // the track's binding on this director, or null
  double deltaTime = 0;
  const std::vector<MixerInput>* inputs = nullptr;
};

// A track's per-director mixer, run on every played frame and on every Evaluate.
class MixerBehaviour {
 public:
  virtual ~MixerBehaviour() = default;
  virtual void ProcessFrame(const MixerFrame&) {}
};

class Clip;

// The asset behind a clip: makes the clip's playable behaviour when a director builds its graph.
class ClipAsset {
 public:
  virtual ~ClipAsset() = default;
  // `owner` is the director's node. The default is an empty behaviour.
  virtual PlayableBehaviourPtr CreatePlayable(Director& director, Node* owner, Clip& clip);
};

class Clip {
 public:
  Clip(double start, double end, std::shared_ptr<ClipAsset> asset = nullptr)
      : start(start), end(end), asset(std::move(asset)) {}

  double start;
  double end;
  std::shared_ptr<ClipAsset> asset;
  std::string caption;
  double blendIn = 0;
  double blendOut = 0;

  double Duration() const { return end - start; }
  bool Contains(double time) const { return time >= start && time < end; }
  // 1 inside the clip, ramping linearly from 0 over the blend-in and down to 0 over the
  // blend-out; 0 outside it.
  float Weight(double time) const;
};

using ClipPtr = std::shared_ptr<Clip>;

class Track {
 public:
  explicit Track(std::string name = {}) : _name(std::move(name)) {}
  virtual ~Track() = default;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  bool Muted() const { return _muted; }
  void SetMuted(bool muted) { _muted = muted; }

  virtual bool IsGroup() const { return false; }

  // Clips in track order (the order they were added).
  const std::vector<ClipPtr>& Clips() const { return _clips; }
  Clip& AddClip(double start, double end, std::shared_ptr<ClipAsset> asset = nullptr);

  // Makes this track's mixer for a director; called before its clips' playables are made.
  // The default mixer does nothing.
  virtual std::unique_ptr<MixerBehaviour> CreateMixer(Director& director, Node* binding);

 private:
  std::string _name;
  bool _muted = false;
  std::vector<ClipPtr> _clips;
};

using TrackPtr = std::shared_ptr<Track>;

class GroupTrack : public Track {
 public:
  using Track::Track;
  bool IsGroup() const override { return true; }
  const std::vector<TrackPtr>& Children() const { return _children; }
  template <class T = Track, class... Args>
  T& AddTrack(Args&&... args) {
    auto track = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *track;
    _children.push_back(std::move(track));
    return ref;
  }

 private:
  std::vector<TrackPtr> _children;
};

class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name = {}) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  const std::vector<TrackPtr>& RootTracks() const { return _roots; }
  template <class T = Track, class... Args>
  T& AddTrack(Args&&... args) {
    auto track = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *track;
    _roots.push_back(std::move(track));
    return ref;
  }

  // Every track that is not a group, depth first in child order.
  std::vector<Track*> LeafTracks() const;
  // The latest clip end of all tracks (0 when there is none).
  double Duration() const;

 private:
  std::string _name;
  std::vector<TrackPtr> _roots;
};

using TimelineAssetPtr = std::shared_ptr<TimelineAsset>;

}  // namespace engine::timeline
