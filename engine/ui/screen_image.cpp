/*
 * Paints the headless screen in software. Draw picks the root overlay canvases, orders them and
 * passes each one's graphics to DrawGraphic, which finds the texture region, narrows the area by
 * the masks above and blends pixel by pixel. Later graphics cover earlier ones, so the order of
 * both loops decides what ends up on top. Read makes such a picture and copies a part of it by way
 * of the active render target.
 */
#include "engine/ui/screen_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/media/graphics.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"

namespace engine::ui {
namespace {

using media::Pixel;

struct Area {
  float left, bottom, right, top;
};

Area WorldArea(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Rounds to the nearest step and holds the result in 0 to 255: 255 tinted by 0.5 is 127.5, stored
// as 128, and a tint above 1 saturates.
uint8_t Tint(uint8_t value, float tint) {
  return static_cast<uint8_t>(std::clamp(std::lround(static_cast<float>(value) * tint), 0L, 255L));
}

// Source-over blend of `src` onto `dst`.
void Blend(Pixel& dst, Pixel src) {
  // Leaving here also keeps the joint alpha below above zero; two transparent pixels would divide
  // 0 by 0.
  if (src.a == 0) return;
  if (src.a == 255) {
    dst = src;
    return;
  }
  // Colours are weighted by alpha and divided by the joint alpha. White at alpha 128 over opaque
  // black has a = 1 and gives 128 per channel.
  const float sa = src.a / 255.0f, da = dst.a / 255.0f;
  const float a = sa + da * (1 - sa);
  auto mix = [&](uint8_t s, uint8_t d) {
    return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / a));
  };
  dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), static_cast<uint8_t>(std::lround(a * 255))};
}

void DrawGraphic(const Graphic& graphic, media::RenderTexture& screen) {
  const media::Texture* texture = nullptr;
  Rect region;
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    // An image without a sprite or texture keeps a null texture and is filled with its plain
    // colour.
    if (image->sprite && image->sprite->texture) {
      texture = image->sprite->texture.get();
      region = image->sprite->textureRect;
    }
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    if (raw->texture) {
      texture = raw->texture.get();
      const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
      region = {raw->uvRect.x * tw, raw->uvRect.y * th, raw->uvRect.width * tw, raw->uvRect.height * th};
    }
  } else {
    return;
  }
  const RectTransform* rect = graphic.rectTransform();
  if (!rect || (texture && !texture->IsReadable())) return;
  const Area area = WorldArea(*rect);
  // Only clip shrinks; area stays whole because u and v are measured across it, so a mask cuts the
  // picture instead of squeezing it.
  Area clip = area;
  // Starts at the parent, so a mask on the graphic's own node does not cut it.
  for (Node* node = graphic.GetNode()->Parent(); node; node = node->Parent()) {
    const RectMask2D* cut = node->GetComponent<RectMask2D>();
    if (!cut || !cut->Enabled() || !node->GetRectTransform()) continue;
    const Area mask = WorldArea(*node->GetRectTransform());
    clip = {std::max(clip.left, mask.left), std::max(clip.bottom, mask.bottom), std::min(clip.right, mask.right),
            std::min(clip.top, mask.top)};
  }
  const float width = area.right - area.left, height = area.top - area.bottom;
  if (width <= 0 || height <= 0) return;
  // Pixels whose centre lies inside the clipped area.
  const int x0 = std::max(0, static_cast<int>(std::ceil(clip.left - 0.5f)));
  // A clip from 10.2 to 12.6 covers pixels 10, 11 and 12, whose centres are 10.5, 11.5 and 12.5.
  // Masks that do not overlap leave an empty range, and nothing is drawn.
  const int x1 = std::min(screen.width(), static_cast<int>(std::ceil(clip.right - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(clip.bottom - 0.5f)));
  const int y1 = std::min(screen.height(), static_cast<int>(std::ceil(clip.top - 0.5f)));
  const Color c = graphic.color;
  for (int y = y0; y < y1; ++y) {
    const float v = (static_cast<float>(y) + 0.5f - area.bottom) / height;
    Pixel* row = screen.Pixels().data() + static_cast<size_t>(y) * screen.width();
    for (int x = x0; x < x1; ++x) {
      Pixel p{255, 255, 255, 255};
      if (texture) {
        const float u = (static_cast<float>(x) + 0.5f - area.left) / width;
        p = texture->GetPixel(static_cast<int>(region.x + u * region.width), static_cast<int>(region.y + v * region.height));
      }
      Blend(row[x], {Tint(p.r, c.r), Tint(p.g, c.g), Tint(p.b, c.b), Tint(p.a, c.a)});
    }
  }
}

}  // namespace

media::RenderTexturePtr ScreenImage::Draw() {
  auto screen = std::make_shared<media::RenderTexture>(Screen::width(), Screen::height());
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    // Nested canvases are left out here; their graphics are drawn with the root canvas below.
    if (canvas->RootCanvas() == canvas && canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
      canvases.push_back(canvas);
    }
  }
  // The sort is stable, so canvases of equal order keep the order they were listed in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
  const std::vector<Graphic*> graphics = Graphic::ActiveGraphics();
  for (Canvas* canvas : canvases) {
    for (Graphic* graphic : graphics) {
      Canvas* own = graphic->canvas();
      if (own && own->RootCanvas() == canvas) DrawGraphic(*graphic, *screen);
    }
  }
  return screen;
}

media::Texture2DPtr ScreenImage::Read(Rect rect) {
  auto image = std::make_shared<media::Texture2D>(static_cast<int>(rect.width), static_cast<int>(rect.height));
  media::RenderTexturePtr screen = Draw();
  // An empty screen leaves the picture transparent (a read without a target is opaque black).
  if (!screen->IsCreated()) return image;
  // Remembered so that the caller's render target is put back after the read.
  const media::RenderTexturePtr previous = media::Graphics::ActiveRenderTexture();
  media::Graphics::SetActiveRenderTexture(std::move(screen));
  image->ReadPixels(rect, 0, 0);
  media::Graphics::SetActiveRenderTexture(previous);
  return image;
}

}  // namespace engine::ui
