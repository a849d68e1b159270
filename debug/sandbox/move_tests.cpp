/*
 * Both tests go through the same two free functions, which reach the node and its image through
 * the component passed in; the tests differ only in whether the position is drawn in Start or
 * again in each Update.
 */
#include "debug/sandbox/move_tests.h"

#include "engine/core/node.h"
#include "engine/platform/random.h"
#include "engine/ui/graphic.h"

namespace kavro::sandbox::orwen::performance {

using engine::platform::Random;

void RandomColor(engine::Component& self) {
  auto* image = self.GetNode()->GetComponent<engine::ui::Image>();
  // Leaves before the first draw, so a node without an image takes no numbers from the seeded
  // sequence.
  if (!image) return;
  const float r = Random::Range(0.0f, 1.0f);
  const float g = Random::Range(0.0f, 1.0f);
  const float b = Random::Range(0.0f, 1.0f);
  image->color = engine::Color{r, g, b, 1};
}

void RandomPosition(engine::Component& self) {
  const float x = Random::Range(-960.0f, 960.0f);
  const float y = Random::Range(-540.0f, 540.0f);
  self.GetNode()->SetLocalPosition({x, y, 0});
}

void MoveOnceTest::Start() {
  RandomColor(*this);
  RandomPosition(*this);
}

void MoveTest::Start() { RandomColor(*this); }

void MoveTest::Update() { RandomPosition(*this); }

}  // namespace kavro::sandbox::orwen::performance
