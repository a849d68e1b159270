// The sea chart behind the stage list: glides, zooms and tilts to a stage's place in twenty
// equal frame steps, then shows the position marker.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::home::home::map {

class Map : public engine::CloneableComponent<Map> {
 public:
  static constexpr int kSteps = 20;

  engine::Ref<engine::Node> MovePosition;
  engine::Ref<engine::media::Animator> PositionIndicator;
  // One chart picture per map id, at index map id - 1.
  std::vector<engine::media::SpritePtr> MapList;
  engine::Ref<engine::ui::SpriteRenderer> SpriteRenderer;

  // Starts a glide to the position, the zoom (scale, scale, 1) and the tilt about x in degrees.
  void SetPosition(engine::Vector2 position, float scale, float rotation);
  bool IsMove() const { return _isMove; }
  int StepIndex() const { return _index; }

  void Update() override;

 private:
  engine::Vector3 _position;
  engine::Vector3 _scale{1, 1, 1};
  float _rotation = 0;
  engine::Vector3 _deltaPosition;
  engine::Vector3 _deltaScale;
  float _deltaRotation = 0;
  int _index = 0;
  bool _isMove = false;
 public:
  using RefFields = engine::RefFields<&Map::MovePosition, &Map::PositionIndicator, &Map::SpriteRenderer>;
};

}  // namespace kavro::scenes::home::home::map
