/*
 * Glides the chart by counted frames, not by time: SetPosition stores the target and the way to
 * go, and Update adds a twentieth of it per frame, then writes the exact target on the frame after
 * the last step.
 */
#include "shell/home/map.h"

namespace kavro::scenes::home::home::map {

void Map::SetPosition(engine::Vector2 position, float scale, float rotation) {
  const bool changed = position.x != _position.x || position.y != _position.y || scale != _scale.x;
  _scale = {scale, scale, 1};
  _position = {position.x, position.y, _position.z};
  _rotation = rotation;
  engine::Node* chart = GetNode();
  const engine::Vector3 at = MovePosition ? MovePosition->LocalPosition() : engine::Vector3{};
  // Measured from where the parts stand now, so a call in mid-glide starts again from there. From
  // zoom 1 to 4.5 a step adds 0.175.
  _deltaPosition = _position - at;
  _deltaScale = _scale - chart->LocalScale();
  _deltaRotation = _rotation - chart->LocalEulerAngles().x;
  _index = 0;
  _isMove = true;
  if (changed && PositionIndicator) PositionIndicator->SetBool("In", false);
}

void Map::Update() {
  if (!_isMove) return;
  engine::Node* chart = GetNode();
  engine::Vector3 euler = chart->LocalEulerAngles();
  if (_index < kSteps) {
    if (MovePosition) MovePosition->SetLocalPosition(MovePosition->LocalPosition() + _deltaPosition / kSteps);
    chart->SetLocalScale(chart->LocalScale() + _deltaScale / kSteps);
    euler.x += _deltaRotation / kSteps;
    chart->SetLocalEulerAngles(euler);
    ++_index;
    return;
  }
  // Twenty float additions may miss the target slightly; assigning it removes the difference.
  if (MovePosition) MovePosition->SetLocalPosition(_position);
  chart->SetLocalScale(_scale);
  euler.x = _rotation;
  chart->SetLocalEulerAngles(euler);
  if (PositionIndicator) PositionIndicator->SetBool("In", true);
  _isMove = false;
}

}  // namespace kavro::scenes::home::home::map
