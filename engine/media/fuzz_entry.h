// Body of the PNG fuzz target, shared with the test that replays saved inputs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/media/png.h"

namespace engine::media::fuzz {

// Data decodes to a texture or to nothing; a decoded texture encodes and decodes to itself.
inline void RunPngDecode(std::span<const std::uint8_t> data) {
  auto texture = DecodePng(data);
  if (!texture) return;
  if (texture->width() <= 0 || texture->height() <= 0 ||
      texture->Pixels().size() != static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()))
    std::abort();
  const auto encoded = EncodePng(*texture);
  auto again = DecodePng(encoded);
  if (!again || again->width() != texture->width() || again->Pixels() != texture->Pixels()) std::abort();
}

}  // namespace engine::media::fuzz
