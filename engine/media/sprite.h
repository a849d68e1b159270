// Sprites: a region of a texture, and atlases that hand out sprites by name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/rect.h"
#include "engine/media/texture.h"

namespace engine::media {

class Sprite : public Asset {
 public:
  // A sprite showing `region` of `texture` (pixels, origin bottom-left), unpacked.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect region, Vector2 pivot = {0.5f, 0.5f});

  AssetType Type() const override { return AssetType::Sprite; }

  TexturePtr texture;
  // The sprite's full rectangle.
  Rect rect;
  // The area actually stored in the texture, and its offset inside `rect`.
  Rect textureRect;
  Vector2 textureRectOffset;
  Vector2 pivot{0.5f, 0.5f};
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vector4 border;
};

using SpritePtr = std::shared_ptr<Sprite>;

class SpriteAtlas : public Asset {
 public:
  AssetType Type() const override { return AssetType::SpriteAtlas; }
  void Add(const std::string& name, const Sprite& sprite) {
    _sprites.erase(name);
    _sprites.emplace(name, sprite);
  }
  // A new sprite object per call, named `name`; null when the atlas has none.
  SpritePtr GetSprite(const std::string& name) const;
  int SpriteCount() const { return static_cast<int>(_sprites.size()); }

 private:
  std::map<std::string, Sprite, std::less<>> _sprites;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace engine::media
