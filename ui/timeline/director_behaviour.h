#pragma once

#include "engine/core/object.h"
#include "engine/timeline/director.h"

namespace kavro::timelineplayables {

// A clip behaviour that holds a director from its playable's creation until its clip asset
// goes (the asset calls Release).
class DirectorBehaviour : public engine::timeline::PlayableBehaviour {
 public:
  void Initialize(engine::timeline::Director* director) { _director = engine::Ref<engine::timeline::Director>(director); }
  void Release() { _director.Reset(); }
  engine::timeline::Director* Director() const { return _director.Get(); }
  // The referenced director, or the one on the graph's owner object.
  static engine::timeline::Director* ReferencedOrOwner(engine::timeline::Director* referenced,
                                                        engine::timeline::Director& graph) {
    return referenced ? referenced : &graph;
  }

 protected:
  engine::Ref<engine::timeline::Director> _director;
};

}  // namespace kavro::timelineplayables
