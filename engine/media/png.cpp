/*
 * Converts between PNG data and RGBA textures with libpng's simplified API. PNG stores the top row
 * first while textures keep the bottom row first, so both directions pass a negative stride.
 * Failures give a null texture or an empty vector.
 */
#include "engine/media/png.h"

#include <png.h>

#include <cstring>

namespace engine::media {

Texture2DPtr DecodePng(std::span<const std::uint8_t> data) {
  if (data.empty()) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    png_image_free(&image);
    return nullptr;
  }
  constexpr png_uint_32 kMaxSide = 16384;
  // Checked before the pixels are allocated, which caps the buffer at 16384 * 16384 * 4 bytes, 1
  // GiB.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  // Makes libpng convert other colour types to four bytes per pixel, matching Pixel.
  image.format = PNG_FORMAT_RGBA;
  auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height));
  static_assert(sizeof(Pixel) == 4);
  // A negative stride stores the first (top) row last, so row 0 is the bottom row.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, texture->Pixels().data(), stride, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return texture;
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) {
  if (texture.Pixels().empty() || texture.width() == 0 || texture.height() == 0) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = PNG_FORMAT_RGBA;
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t size = 0;
  // With a null buffer the call only reports the size needed; the second call writes the data.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, texture.Pixels().data(), stride, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.Pixels().data(), stride, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace engine::media
