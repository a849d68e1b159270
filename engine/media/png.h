#pragma once

#include <cstdint>
#include <span>

#include "engine/media/texture.h"

namespace engine::media {

// Decodes PNG data into a readable RGBA texture; null for data that is not a valid PNG or
// whose size exceeds 16384 pixels on a side.
Texture2DPtr DecodePng(std::span<const std::uint8_t> data);

}  // namespace engine::media
