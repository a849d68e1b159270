// Renderers of world objects and what orders and masks them. A renderer draws with a list of
// shared materials; asking for its own material copies the shared one once, so that changes
// reach this renderer only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"

namespace engine::ui {

class Renderer : public Component {
 public:
  int sortingOrder = 0;

  // The first shared material; null when there is none.
  engine::media::MaterialPtr sharedMaterial() const;
  // Replaces the first shared material (the list grows to one entry when empty).
  void SetSharedMaterial(engine::media::MaterialPtr material);
  const std::vector<engine::media::MaterialPtr>& sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<engine::media::MaterialPtr> materials);

  // This renderer's own copy of its first material, made on the first call; null without one.
  engine::media::MaterialPtr material();
  // Own copies of every material, made on first use.
  std::vector<engine::media::MaterialPtr> materials();

 private:
  engine::media::MaterialPtr OwnAt(size_t index);

  std::vector<engine::media::MaterialPtr> _materials;
  std::vector<bool> _own;
};

class MeshRenderer : public CloneableComponent<MeshRenderer, Renderer> {};

// Draws its node's subtree as one block at its sorting order.
class SortingGroup : public CloneableComponent<SortingGroup> {
 public:
  int sortingOrder = 0;
};

// Shows the sprite renderers it masks only inside its sprite's outline.
class SpriteMask : public CloneableComponent<SpriteMask> {
 public:
  engine::media::SpritePtr sprite;
};

// A light shining along its node's forward direction.
class Light : public CloneableComponent<Light> {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
};

}  // namespace engine::ui
