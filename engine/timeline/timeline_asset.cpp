/*
 * Works out clip weights and flattens the track tree into its leaf tracks, from which the
 * timeline's length is taken. The default playable and mixer made here have empty callbacks, so a
 * plain track plays without effect.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>

namespace engine::timeline {

PlayableBehaviourPtr ClipAsset::CreatePlayable(Director&, Node*, Clip&) {
  return std::make_shared<PlayableBehaviour>();
}

float Clip::Weight(double time) const {
  if (!Contains(time)) return 0;
  double w = 1;
  // With blendIn 0.5 on [1, 3), time 1.25 gives 0.25 / 0.5 = 0.5. The > 0 test also keeps the
  // division from dividing by zero.
  if (blendIn > 0 && time - start < blendIn) w = (time - start) / blendIn;
  if (blendOut > 0 && end - time < blendOut) w = std::min(w, (end - time) / blendOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

Clip& Track::AddClip(double start, double end, std::shared_ptr<ClipAsset> asset) {
  _clips.push_back(std::make_shared<Clip>(start, end, std::move(asset)));
  // Each clip has its own allocation, so this reference survives later growth of the vector.
  return *_clips.back();
}

std::unique_ptr<MixerBehaviour> Track::CreateMixer(Director&, Node*) {
  return std::make_unique<MixerBehaviour>();
}

namespace {

void CollectLeaves(const std::vector<TrackPtr>& tracks, std::vector<Track*>& out) {
  for (const TrackPtr& t : tracks) {
    if (t->IsGroup()) {
      CollectLeaves(static_cast<const GroupTrack&>(*t).Children(), out);
    } else {
      out.push_back(t.get());
    }
  }
}

}  // namespace

std::vector<Track*> TimelineAsset::LeafTracks() const {
  std::vector<Track*> out;
  CollectLeaves(_roots, out);
  return out;
}

double TimelineAsset::Duration() const {
  double d = 0;
  for (Track* t : LeafTracks()) {
    for (const ClipPtr& c : t->Clips()) d = std::max(d, c->end);
  }
  return d;
}

}  // namespace engine::timeline
