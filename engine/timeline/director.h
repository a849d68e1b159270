// The director: plays one timeline asset on a node. Its time is a double in seconds; while
// playing it advances once per frame, in the director's Update (the frame's Update phase, by
// component execution order), by the frame's scaled delta. Each advance and each explicit
// Evaluate runs every track's mixer, in track build order, with the clips' weights, local times
// and durations; played frames also tell the clip behaviours play, pause and prepare-frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/timeline/timeline_asset.h"

namespace engine::timeline {

// What a playing director does on reaching the end of its asset.
enum class WrapMode {
  Hold,  // stays at the end, still playing
  Loop,  // goes on from the start (the time wraps around the duration)
  None,  // stops (time back to 0) and raises the stopped event
};

class Director : public CloneableComponent<Director> {
 public:
  Director();
  Director(const Director& other);
  ~Director() override;

  const TimelineAssetPtr& asset() const { return _asset; }
  // Sets the asset to play; drops a built graph (the next Play or Evaluate builds it anew).
  void SetAsset(TimelineAssetPtr asset);

  double time() const { return _time; }
  // Moves the playhead; nothing runs until the next frame or Evaluate.
  void SetTime(double time) { _time = time; }
  double duration() const { return _asset ? _asset->Duration() : 0; }
  WrapMode wrapMode() const { return _wrap; }
  void SetWrapMode(WrapMode mode) { _wrap = mode; }

  bool IsPlaying() const { return _playing; }
  // Builds the graph when needed and plays from the current time.
  void Play();
  // Plays another asset from time 0.
  void Play(TimelineAssetPtr asset);
  // Stops advancing; playing clips are told pause. The graph and time stay.
  void Pause();
  // Plays on from the current time (a director that is not paused just plays).
  void Resume();
  // Stops: playing clips are told pause, the graph is dropped, time goes back to 0 and the
  // stopped event runs. Nothing when neither playing nor paused with a graph.
  void Stop();
  // Runs the mixers at the current time, playing or not (builds the graph when needed). Clip
  // behaviours get no notifications from it.
  void Evaluate();
  // Builds the graph anew: for each track depth first in asset order, its mixer, then its
  // clips' playables in clip order.
  void RebuildGraph();
  bool HasGraph() const { return _graphBuilt; }

  // The node bound to a track on this director, or null.
  Node* GetBinding(const Track* track) const;
  void SetBinding(const Track* track, Node* node);
  // Scene objects named by assets, resolved per director.
  Object* GetReferenceValue(const std::string& name) const;
  void SetReferenceValue(const std::string& name, Object* value);
  void ClearReferenceValue(const std::string& name) { _references.erase(name); }

  // The stopped event: handlers run in the order added; a handler may remove itself.
  int AddStoppedHandler(std::function<void(Director&)> handler);
  void RemoveStoppedHandler(int id);

  // The mixer and clip behaviours of the built graph (tests and clip code).
  MixerBehaviour* GetMixer(const Track* track) const;
  PlayableBehaviour* GetBehaviour(const Clip* clip) const;

  // Advances a playing director by `dt` seconds (what Update does with the frame's delta).
  void Advance(double dt);

  void Update() override;
  UpdatePass GetUpdatePass() const override { return UpdatePass::Director; }
  void OnDestroy() override;

 private:
  struct ClipState {
    Clip* clip = nullptr;
    PlayableBehaviourPtr behaviour;
    bool playing = false;
    double lastLocal = 0;
  };
  struct TrackState {
    Track* track = nullptr;
    std::unique_ptr<MixerBehaviour> mixer;
    std::vector<ClipState> clips;
    std::vector<MixerInput> inputs;
  };

  void EnsureGraph();
  void DropGraph();
  // One evaluation at `_time`; `played` sends the clip notifications.
  void Run(double dt, bool played);
  void PauseClips(double dt);

  TimelineAssetPtr _asset;
  double _time = 0;
  WrapMode _wrap = WrapMode::Hold;
  bool _playing = false;
  bool _graphBuilt = false;
  int _running = 0;
  bool _dropPending = false;
  std::vector<TrackState> _graph;
  std::map<const Track*, Ref<Node>> _bindings;
  std::map<std::string, Ref<Object>> _references;
  struct Handler {
    int id;
    std::function<void(Director&)> fn;
  };
  std::vector<Handler> _stopped;
  int _nextHandler = 1;
};

}  // namespace engine::timeline
