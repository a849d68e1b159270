// Rendering load tests on an image: a random colour at start and a random local position
// within a 1920 x 1080 screen around the parent's centre, once (MoveOnceTest) or every frame
// (MoveTest). They draw on the presentation random, so a seeded run repeats.
#pragma once

#include "engine/core/component.h"

namespace kavro::sandbox::orwen::performance {

// Red, green and blue each uniform in 0 to 1, alpha 1, on the node's image (when it has one).
void RandomColor(engine::Component& self);
// x uniform in -960 to 960, y in -540 to 540, z 0.
void RandomPosition(engine::Component& self);

class MoveOnceTest : public engine::CloneableComponent<MoveOnceTest> {
 public:
  void Start() override;
};

class MoveTest : public engine::CloneableComponent<MoveTest> {
 public:
  void Start() override;
  void Update() override;
};

}  // namespace kavro::sandbox::orwen::performance
