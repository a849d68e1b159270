// The gear artwork behind the shop's menu: fourteen parts turned about the view axis, half of
// them one way and half the other, set to an angle or turning towards one.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"

namespace kavro::scenes::shop::shop {

class Gear : public engine::CloneableComponent<Gear> {
 public:
  Gear();
  Gear(const Gear&);
  ~Gear() override;
  engine::Ref<engine::Node> Gear1, Gear1Shadow, Gear2, Gear3, Gear3Shadow, LargeGear1, LargeGear1Shadow, LargeGear2,
      LargeGear2Shadow, SmallGear1, SmallGear1Shadow, SmallGear2, SmallGear2Shadow, SmallGear3;
  engine::Ref<engine::media::Animator> Animator;
  float Angle = 0;
  float ToAngle = 0;
  float Speed = 90;  // degrees per second
  bool IsMoving = false;

  // Plays the opening state "GearIn".
  void Initialize();
  void Rotate(float angle, float speed);
  void SetAngle(float angle, bool isStop);

  void Start() override;
  void Update() override;

  using RefFields =
      engine::RefFields<&Gear::Gear1, &Gear::Gear1Shadow, &Gear::Gear2, &Gear::Gear3, &Gear::Gear3Shadow,
                        &Gear::LargeGear1, &Gear::LargeGear1Shadow, &Gear::LargeGear2, &Gear::LargeGear2Shadow,
                        &Gear::SmallGear1, &Gear::SmallGear1Shadow, &Gear::SmallGear2, &Gear::SmallGear2Shadow,
                        &Gear::SmallGear3, &Gear::Animator>;
};

}  // namespace kavro::scenes::shop::shop
