#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/media/texture.h"

namespace engine::media {

// Decodes PNG data into a readable RGBA texture; null for data that is not a valid PNG or
// whose size exceeds 16384 pixels on a side.
Texture2DPtr DecodePng(std::span<const std::uint8_t> data);
// Encodes a texture's pixels as RGBA PNG data; empty for an empty or released texture.
std::vector<std::uint8_t> EncodePng(const Texture& texture);

}  // namespace engine::media
