/*
 * Decides whether a pointer hits a graphic by the alpha of the pixel under it. Both filters first
 * turn the screen point into an offset from the rectangle's lower left corner. RaycastImage looks
 * that offset up in a cached mask, one unit per sprite pixel, while RaycastMask maps it into the
 * texture, borders included, and reads the pixel on each query. GraphicCast is separate and leaves
 * its mesh empty.
 */
#include "ui/widgets/raycast_filters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"

namespace core::ui {

bool PointFromCorner(const engine::RectTransform& rect, engine::Vector2 screenPoint, void* eventCamera,
                     engine::Vector2& p) {
  engine::Vector2 local;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera, local)) {
    return false;
  }
  // Local points are measured from the pivot. In a 200 by 100 rectangle with a centred pivot,
  // local (0, 0) becomes (100, 50).
  p = local + engine::Vector2::Scale(rect.Pivot(), rect.RectSize());
  return true;
}

// The caller must have checked that the sprite exists, and a rectangle side of zero would divide
// by zero.
engine::Vector2 TexturePoint(const engine::ui::Image& image, engine::Vector2 rectSize, engine::Vector2 p) {
  const engine::media::Sprite& sprite = *image.sprite;
  const engine::Rect t = sprite.textureRect;
  if (image.type == engine::ui::Image::Type::Sliced && image.hasBorder()) {
    const engine::Vector4 b = sprite.border;  // left, bottom, right, top
    // Borders keep their size and only the middle stretches. With borders of 10, a texture of 50
    // starting at 0 and a rectangle of 200, x = 5 stays 5, x = 195 becomes 45, and x = 100 becomes
    // 10 + 90 / 180 * 30 = 25.
    auto axis = [](float x, float lo, float hi, float tStart, float tSize, float rSize) {
      if (x < lo) return tStart + x;
      if (x > rSize - hi) return tStart + tSize - (rSize - x);
      return lo + tStart + (x - lo) / (rSize - lo - hi) * (tSize - lo - hi);
    };
    return {axis(p.x, b.x, b.z, t.x, t.width, rectSize.x), axis(p.y, b.y, b.w, t.y, t.height, rectSize.y)};
  }
  return {t.x + t.width * p.x / rectSize.x, t.y + t.height * p.y / rectSize.y};
}

void RaycastImage::BuildMask(const engine::media::SpritePtr& sprite) {
  _mask.clear();
  // Stored before the conversion, so a sprite that fails to convert is not tried again on each
  // query; its mask stays empty and queries miss.
  _sprite = sprite;
  if (!sprite) return;
  auto rendered = kavro::addressable::AddressablesUtil::ConvertSpriteToTexture(sprite);
  if (!rendered) return;
  const auto& pixels = rendered->Pixels();
  _mask.reserve(pixels.size());
  for (const auto& px : pixels) _mask.push_back(px.a > 0 ? 1 : 0);
}

bool RaycastImage::IsRaycastLocationValid(engine::Vector2 screenPoint, void*) {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = _image.Get();
  if (!image) return false;
  // The mask is rebuilt only when the image shows a different sprite.
  if (_sprite != image->sprite) BuildMask(image->sprite);
  engine::RectTransform* rect = GetNode() ? GetNode()->GetRectTransform() : nullptr;
  if (!_sprite || _mask.empty() || !rect) return false;
  engine::Vector2 p;
  if (!PointFromCorner(*rect, screenPoint, nullptr, p)) return false;
  const int width = static_cast<int>(std::trunc(_sprite->rect.width));
  const int height = static_cast<int>(std::trunc(_sprite->rect.height));
  const float tx = std::trunc(p.x), ty = std::trunc(p.y);
  // Outside the sprite's pixels is a hit, never a read past the mask.
  if (tx < 0 || ty < 0 || tx >= static_cast<float>(width) || ty >= static_cast<float>(height)) return true;
  // The mask is stored row by row: at width 64, pixel (3, 2) is entry 2 * 64 + 3 = 131.
  const std::size_t pos = static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * static_cast<std::size_t>(width);
  if (pos >= _mask.size()) return true;
  return _mask[pos] == 1;
}

void RaycastImage::OnDestroy() {
  _image.Reset();
  _sprite.reset();
  _mask.clear();
}

bool RaycastMask::IsRaycastLocationValid(engine::Vector2 screenPoint, void*) {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = _image.Get();
  engine::RectTransform* rect = GetNode() ? GetNode()->GetRectTransform() : nullptr;
  if (!image || !rect || !image->sprite || !image->sprite->texture) return false;
  engine::Vector2 p;
  if (!PointFromCorner(*rect, screenPoint, nullptr, p)) return false;
  const engine::Vector2 at = TexturePoint(*image, rect->RectSize(), p);
  try {
    const auto pixel =
        image->sprite->texture->GetPixel(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
    return pixel.a > 0;
  } catch (const engine::media::UnreadableTextureError& e) {
    core::Debug::LogError(e.what());
    // An unreadable texture ends this filter: it logs, asks for its own destruction and reports a
    // miss.
    engine::Object::Destroy(this);
    return false;
  }
}

void GraphicCast::OnPopulateMesh(engine::ui::MeshBuilder& builder) {
  Graphic::OnPopulateMesh(builder);
  // Must follow the base call, as it discards the geometry added there.
  builder.Clear();
}

}  // namespace core::ui
