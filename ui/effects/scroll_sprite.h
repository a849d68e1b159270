// An endless horizontal strip of sprites scrolled at a constant speed, wrapping around.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"

// Holds the settings of the strip, the loaded sprites and the tiles showing them.
// `LoadScrollSprite` fills both lists and `Update` then moves the node, taking the wrap length
// from the number of sprites. Layout settings are read while tiles are built, so changing one
// later needs a new load to move the tiles.
class ScrollSprite : public engine::CloneableComponent<ScrollSprite> {
 public:
  engine::Ref<engine::Node> BaseSprite;
  float Width = 45;
  // Parent units per second.
  float Speed = 2;
  float AssetScale = 1;
  // False scrolls towards negative x, true towards positive x.
  bool direction = false;
  bool IsFlipSide = false;

  // The distance from one sprite to the next; a mirrored copy doubles it.
  float _spriteMargin() const { return IsFlipSide ? Width * 2 : Width; }

  engine::Task<void> LoadScrollSprite(std::vector<std::string> address);
  static engine::Task<engine::media::SpritePtr> LoadSpriteAsset(std::string address);
  engine::ui::SpriteRenderer* InstantiateSpriteRenderer(const engine::media::SpritePtr& sprite,
                                                        engine::ui::SpriteRenderer* baseSpriteRenderer, float posX,
                                                        const std::string& objectName = {});
  void Update() override;
  void OnDestroy() override;

  const std::vector<engine::Ref<engine::ui::SpriteRenderer>>& SpriteRenderers() const { return _spriteRenderers; }
  const std::vector<engine::media::SpritePtr>& Sprites() const { return _sprites; }

 private:
  void ReleaseSprites();

  // Entry 0 is the template's renderer, the rest are clones.
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> _spriteRenderers;
  std::vector<engine::media::SpritePtr> _sprites;
 public:
  using RefFields = engine::RefFields<&ScrollSprite::BaseSprite, &ScrollSprite::_spriteRenderers>;
};
