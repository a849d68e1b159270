/*
 * Moves a playhead over a timeline asset and, at each evaluation, tells clip behaviours to start,
 * prepare or pause before the track's mixer processes the weighted inputs. The graph of mixers and
 * behaviours is built on demand and dropped on a stop or a change of asset, after its playing
 * clips were told to pause. Callbacks may re-enter the director, so a count of running evaluations
 * puts off destroying the graph until the outermost one returns.
 */
#include "engine/timeline/director.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/loop/time.h"

namespace engine::timeline {

// A copy starts idle: the play flag, the graph and the stopped handlers keep their defaults,
// because the graph's mixers and behaviours were made for the original.
Director::Director(const Director& other)
    : CloneableComponent<Director>(other),
      _asset(other._asset),
      _time(other._time),
      _wrap(other._wrap),
      _bindings(other._bindings),
      _references(other._references) {}

void Director::SetAsset(TimelineAssetPtr asset) {
  if (asset == _asset) return;
  // The play flag is left alone, so a playing director goes on with the new asset from the same
  // time, and its next Advance builds the graph.
  if (_playing) PauseClips(0);
  DropGraph();
  _asset = std::move(asset);
}

void Director::Play() {
  if (!_asset) return;
  EnsureGraph();
  _playing = true;
}

void Director::Play(TimelineAssetPtr asset) {
  SetAsset(std::move(asset));
  _time = 0;
  Play();
}

void Director::Pause() {
  if (!_playing) return;
  _playing = false;
  PauseClips(0);
}

void Director::Resume() { Play(); }

void Director::Stop() {
  // Read before both flags are cleared, so a second Stop raises no event.
  bool active = _playing || _graphBuilt;
  if (_playing) PauseClips(0);
  _playing = false;
  _time = 0;
  DropGraph();
  if (!active) return;
  // Handlers may add or remove handlers while this runs, hence the copy. The id check skips one
  // that an earlier handler removed, and one added now waits for the next stop.
  std::vector<Handler> handlers = _stopped;
  for (Handler& h : handlers) {
    bool stillThere = std::any_of(_stopped.begin(), _stopped.end(), [&](const Handler& s) { return s.id == h.id; });
    if (stillThere) h.fn(*this);
  }
}

void Director::Evaluate() {
  if (!_asset) return;
  EnsureGraph();
  Run(0, false);
}

void Director::RebuildGraph() {
  // New clip states begin as not playing, so a playing director sends OnPlay again to each active
  // clip on its next played frame.
  if (_playing) PauseClips(0);
  DropGraph();
  EnsureGraph();
}

Node* Director::GetBinding(const Track* track) const {
  auto it = _bindings.find(track);
  return it == _bindings.end() ? nullptr : it->second.Get();
}

void Director::SetBinding(const Track* track, Node* node) {
  if (node) {
    _bindings[track] = Ref<Node>(node);
  } else {
    _bindings.erase(track);
  }
}

Object* Director::GetReferenceValue(const std::string& name) const {
  auto it = _references.find(name);
  return it == _references.end() ? nullptr : it->second.Get();
}

void Director::SetReferenceValue(const std::string& name, Object* value) { _references[name] = Ref<Object>(value); }

int Director::AddStoppedHandler(std::function<void(Director&)> handler) {
  int id = _nextHandler++;
  _stopped.push_back({id, std::move(handler)});
  return id;
}

void Director::RemoveStoppedHandler(int id) {
  std::erase_if(_stopped, [id](const Handler& h) { return h.id == id; });
}

MixerBehaviour* Director::GetMixer(const Track* track) const {
  for (const TrackState& ts : _graph) {
    if (ts.track == track) return ts.mixer.get();
  }
  return nullptr;
}

PlayableBehaviour* Director::GetBehaviour(const Clip* clip) const {
  for (const TrackState& ts : _graph) {
    for (const ClipState& cs : ts.clips) {
      if (cs.clip == clip) return cs.behaviour.get();
    }
  }
  return nullptr;
}

void Director::Advance(double dt) {
  if (!_playing || !_asset) return;
  EnsureGraph();
  _time += dt;
  double d = duration();
  if (_time >= d) {
    switch (_wrap) {
      case WrapMode::Hold:
        _time = d;
        break;
      case WrapMode::Loop:
        // With a duration of 3, a time of 3.25 wraps to 0.25. The zero case is split off because
        // fmod by 0 gives NaN.
        _time = d > 0 ? std::fmod(_time, d) : 0;
        break;
      case WrapMode::None:
        // Stop has paused the clips and dropped the graph, so there is nothing left to run.
        Stop();
        return;
    }
  }
  Run(dt, true);
}

void Director::Update() { Advance(Time::deltaTime()); }

// Unlike Stop, this discards the stopped handlers without calling them.
void Director::OnDestroy() {
  if (_playing) PauseClips(0);
  _playing = false;
  DropGraph();
  _stopped.clear();
}

void Director::EnsureGraph() {
  // A graph dropped during a running evaluation is built again once that evaluation returns.
  if (_graphBuilt || !_asset || _dropPending) return;
  // Set before the build, so a mixer or playable factory that calls back into the director cannot
  // start a second build.
  _graphBuilt = true;
  // Keep the asset alive while its tracks make their mixers and playables.
  TimelineAssetPtr asset = _asset;
  for (Track* track : asset->LeafTracks()) {
    TrackState ts;
    ts.track = track;
    ts.mixer = track->CreateMixer(*this, GetBinding(track));
    // The plain mixer here and the plain behaviour below stand in for null, so Run and PauseClips
    // can call both unchecked.
    if (!ts.mixer) ts.mixer = std::make_unique<MixerBehaviour>();
    for (const ClipPtr& clip : track->Clips()) {
      ClipState cs;
      cs.clip = clip.get();
      if (clip->asset) cs.behaviour = clip->asset->CreatePlayable(*this, GetNode(), *clip);
      if (!cs.behaviour) cs.behaviour = std::make_shared<PlayableBehaviour>();
      ts.clips.push_back(std::move(cs));
    }
    ts.inputs.resize(ts.clips.size());
    _graph.push_back(std::move(ts));
  }
}

void Director::DropGraph() {
  if (_running > 0) {
    // Mixers or behaviours of the running evaluation stay alive until it returns.
    _dropPending = true;
    _graphBuilt = false;
    return;
  }
  _graph.clear();
  _graphBuilt = false;
  _dropPending = false;
}

void Director::PauseClips(double dt) {
  // Counted as a run, because an OnPause that drops the graph would otherwise destroy the vectors
  // being walked.
  ++_running;
  for (TrackState& ts : _graph) {
    for (ClipState& cs : ts.clips) {
      if (!cs.playing) continue;
      // Cleared before the callback, so a behaviour that calls Stop from OnPause does not get told
      // twice.
      cs.playing = false;
      cs.behaviour->OnPause({dt, 0, cs.lastLocal, cs.clip->Duration()});
    }
  }
  --_running;
  if (_running == 0 && _dropPending) DropGraph();
}

void Director::Run(double dt, bool played) {
  ++_running;
  // The graph's size is fixed while it runs: a drop or rebuild from inside waits (see DropGraph).
  for (std::size_t t = 0; t < _graph.size() && !_dropPending; ++t) {
    TrackState& ts = _graph[t];
    bool muted = ts.track->Muted();
    for (std::size_t i = 0; i < ts.clips.size(); ++i) {
      ClipState& cs = ts.clips[i];
      const Clip& clip = *cs.clip;
      double duration = clip.Duration();
      // For a clip from 2 to 3, times 1.5, 2.25 and 5 give 0, 0.25 and 1. The inner max keeps the
      // upper bound from falling below the lower one, which clamp does not allow.
      double local = std::clamp(_time - clip.start, 0.0, std::max(duration, 0.0));
      const bool active = !muted && clip.Contains(_time);
      // Outside the clip, or muted, the weight is 0: only the clips inside are asked.
      const float weight = active ? clip.Weight(_time) : 0.0f;
      // Tested again for each clip, since a callback of an earlier one may have paused or stopped
      // the director.
      if (played && _playing && !_dropPending) {
        if (active && !cs.playing) {
          cs.playing = true;
          cs.behaviour->OnPlay({dt, weight, local, duration});
        } else if (!active && cs.playing) {
          cs.playing = false;
          // Passes the last prepared time, not `local`: after a jump past the clip, `local` is
          // clamped to the full duration and would look like a normal end.
          cs.behaviour->OnPause({dt, weight, cs.lastLocal, duration});
        }
        // The flag is tested again because OnPlay may have paused the director, which clears it.
        if (active && cs.playing) {
          cs.lastLocal = local;
          cs.behaviour->PrepareFrame({dt, weight, local, duration});
        }
      }
      ts.inputs[i] = {weight, local, duration, cs.behaviour.get()};
    }
    if (_dropPending) break;
    // The binding is looked up on each run, so SetBinding takes effect without a rebuild.
    ts.mixer->ProcessFrame({this, GetBinding(ts.track), dt, &ts.inputs});
  }
  --_running;
  // If a behaviour calls Stop during a run, the nested pause brings the count from 2 back to 1 and
  // leaves the graph; the drop happens here at 0.
  if (_running == 0 && _dropPending) DropGraph();
}

Director::Director() = default;
Director::~Director() = default;

}  // namespace engine::timeline
