// Named bands of the 1920 x 1080 screen, for what a layout places where no position is given:
// the shell's header bar over the top, the footer strip, and the body between them (whole, or
// its left or right half). Positions are from the screen root's centre.
//
//   engine::Node* list = layout::InBand("List", root, layout::Band::BodyLeft);
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {

enum class Band { Header, Body, BodyLeft, BodyRight, Footer };

struct BandRect {
  engine::Vector2 position;
  engine::Vector2 size;
};

// The header bar takes the top 100 pixels, the footer the bottom 120.
constexpr BandRect BandOf(Band band) {
  switch (band) {
    case Band::Header:
      return {{0, 490}, {1920, 100}};
    case Band::Body:
      return {{0, 10}, {1920, 860}};
    case Band::BodyLeft:
      return {{-480, 10}, {960, 860}};
    case Band::BodyRight:
      return {{480, 10}, {960, 860}};
    case Band::Footer:
      return {{0, -480}, {1920, 120}};
  }
  return {};
}

// A rectangle filling `band`, under the screen root `root`.
inline engine::Node* InBand(const std::string& name, engine::Node* root, Band band) {
  const BandRect r = BandOf(band);
  return Rect(name, root, r.position, r.size);
}

}  // namespace kavro::scenes::layout
