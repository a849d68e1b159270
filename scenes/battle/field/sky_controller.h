// One sky look of the battle field: its scrolling strips, filled with the pictures of the
// look's folder, and turned with the side in view.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "ui/effects/scroll_sprite.h"

namespace kavro::scenes::battle::fields {

// One sky part as authored; nothing reads it.
struct SkyPartParameter {
  std::string fileName;
  float Width;
  float ScrollSpeed;
};

class SkyController : public engine::CloneableComponent<SkyController> {
 public:
  // Address prefix of the look's pictures; file names are appended directly.
  std::string SkyPath;
  // Layer 0 comes in two pieces ("0a.png", "0b.png") instead of "00.png".
  bool Exist0bSprite = false;
  engine::Ref<ScrollSprite> C0_a;
  engine::Ref<ScrollSprite> C0_b;
  engine::Ref<ScrollSprite> C1;
  engine::Ref<ScrollSprite> C2;
  engine::Ref<ScrollSprite> C3;
  engine::Ref<ScrollSprite> C4;
  engine::Ref<ScrollSprite> C5;
  engine::Ref<ScrollSprite> C6;
  engine::Ref<ScrollSprite> C7;

  // Loads every present strip, one after the other; a failing load ends it with its error.
  engine::Task<void> Initialize();
  // The strips scroll towards negative x on the player's side, positive x on the enemy's.
  void SetDirection(bool isPlayer);

  using RefFields = engine::RefFields<&SkyController::C0_a, &SkyController::C0_b, &SkyController::C1,
                                      &SkyController::C2, &SkyController::C3, &SkyController::C4,
                                      &SkyController::C5, &SkyController::C6, &SkyController::C7>;
};

}  // namespace kavro::scenes::battle::fields
