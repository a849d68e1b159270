// Hit tests of images by their pixels, and an invisible tap target.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace core::ui {

// The screen point in the rectangle's frame, measured from its lower-left corner; false when
// the ray from the point misses the rectangle's plane.
bool PointFromCorner(const engine::RectTransform& rect, engine::Vector2 screenPoint, void* eventCamera,
                     engine::Vector2& p);
// Where a point measured from the image's lower-left corner falls on its sprite's texture: a
// sliced image with borders keeps them at their size and stretches the middle.
engine::Vector2 TexturePoint(const engine::ui::Image& image, engine::Vector2 rectSize, engine::Vector2 p);

// Taps count only on opaque pixels of the image's sprite, read from a mask made when the
// sprite changes. Points outside the sprite's pixels count as hits.
class RaycastImage : public engine::CloneableComponent<RaycastImage>, public engine::ui::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) override;
  void OnDestroy() override;

 private:
  void BuildMask(const engine::media::SpritePtr& sprite);
  engine::Ref<engine::ui::Image> _image;
  engine::media::SpritePtr _sprite;
  std::vector<std::uint8_t> _mask;
 public:
  using RefFields = engine::RefFields<&RaycastImage::_image>;
};

// Taps count only where the sprite's texture pixel is not transparent; sliced images map
// their borders straight. An unreadable texture logs an error and removes the filter.
class RaycastMask : public engine::CloneableComponent<RaycastMask>, public engine::ui::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) override;
  void OnDestroy() override { _image.Reset(); }

 private:
  engine::Ref<engine::ui::Image> _image;
 public:
  using RefFields = engine::RefFields<&RaycastMask::_image>;
};

// An invisible tap target: a graphic with an empty mesh.
class GraphicCast : public engine::CloneableComponent<GraphicCast, engine::ui::Graphic> {
 protected:
  void OnPopulateMesh(engine::ui::MeshBuilder& builder) override;
};

}  // namespace core::ui
