/*
 * Turns a set of gear parts in step, one group by the angle and the other by its negative. Rotate
 * records a target and a speed; while the gear is moving, Update steps the angle towards that
 * target and has SetAngle apply it to the parts.
 */
#include "screens/gacha_shop/gear.h"

#include "engine/loop/time.h"

namespace kavro::scenes::shop::shop {

namespace {

void Turn(const engine::Ref<engine::Node>& part, float degrees) {
  if (engine::Node* node = part.Get()) node->SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

void Gear::Initialize() {
  if (auto* animator = Animator.Get()) animator->Play("GearIn");
}

void Gear::Rotate(float angle, float speed) {
  ToAngle = angle;
  Speed = speed;
  IsMoving = true;
}

// With isStop the target is overwritten too, which ends a running Rotate; without it Update
// carries on from the new angle.
void Gear::SetAngle(float angle, bool isStop) {
  for (const auto* part : {&Gear1, &Gear1Shadow, &LargeGear2, &LargeGear2Shadow, &SmallGear2, &SmallGear2Shadow})
    Turn(*part, -angle);
  for (const auto* part : {&Gear2, &Gear3, &Gear3Shadow, &LargeGear1, &LargeGear1Shadow, &SmallGear1,
                           &SmallGear1Shadow, &SmallGear3})
    Turn(*part, angle);
  Angle = angle;
  if (isStop) {
    ToAngle = angle;
    IsMoving = false;
  }
}

void Gear::Start() { SetAngle(0, true); }

void Gear::Update() {
  if (!IsMoving) return;
  const float step = Speed * engine::Time::deltaTime();
  if (Angle < ToAngle) {
    Angle += step;
    if (Angle >= ToAngle) {
      Angle = ToAngle;
      IsMoving = false;
    }
  } else {
    // Equal angles land here as well: the step overshoots and the clamp below stops the gear at
    // once.
    Angle -= step;
    if (Angle <= ToAngle) {
      Angle = ToAngle;
      IsMoving = false;
    }
  }
  SetAngle(Angle, false);
}

Gear::Gear() = default;
Gear::Gear(const Gear&) = default;
Gear::~Gear() = default;

}  // namespace kavro::scenes::shop::shop
