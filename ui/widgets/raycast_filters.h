// Hit tests of images by their pixels, and an invisible tap target.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace core::ui {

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
