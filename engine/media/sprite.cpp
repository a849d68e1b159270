/*
 * Creates sprites and hands out copies of atlas entries, so callers never hold the atlas's own
 * sprite.
 */
#include "engine/media/sprite.h"

namespace engine::media {

SpritePtr Sprite::Create(TexturePtr texture, Rect region, Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = region;
  sprite->textureRect = region;
  sprite->pivot = pivot;
  return sprite;
}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = _sprites.find(name);
  // A destroyed atlas answers null even for names it still holds.
  if (it == _sprites.end() || IsDestroyed()) return nullptr;
  auto copy = std::make_shared<Sprite>(it->second);
  copy->SetName(name);
  return copy;
}

}  // namespace engine::media
