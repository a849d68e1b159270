#include "engine/media/texture.h"

#include <algorithm>

namespace engine::media {

Texture::Texture(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

Pixel Texture::GetPixel(int x, int y) const {
  if (!IsReadable()) throw UnreadableTextureError("texture '" + Name() + "' is not readable");
  x = std::clamp(x, 0, _width - 1);
  y = std::clamp(y, 0, _height - 1);
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture::SetPixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
  _pixels[static_cast<std::size_t>(y) * _width + x] = p;
}

void Texture2D::Fill(Pixel p) { std::fill(Pixels().begin(), Pixels().end(), p); }

bool TypeMatches(AssetType wanted, AssetType actual) {
  return wanted == AssetType::Any || wanted == actual;
}

}  // namespace engine::media
