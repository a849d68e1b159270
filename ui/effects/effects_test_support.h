// A UI scene on the frame loop with a content catalog, for the effect tests.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_test_support.h"
#include "framework/asset_test_support.h"

namespace kavro::testing {

class EffectsTest : public engine::ui::testing::UITest {
 protected:
  // A text graphic of `width` x 100 on the canvas.
  engine::ui::Text* MakeText(const std::string& text, float width = 1000) {
    auto* t = Box(canvasNode, "Text", {960, 540}, {width, 100})->AddComponent<engine::ui::Text>();
    t->text = text;
    return t;
  }
  // The mesh a rebuild makes now.
  static const engine::ui::Mesh& Rebuilt(engine::ui::Graphic& g) {
    g.Rebuild();
    return g.mesh;
  }
  static std::vector<engine::ui::UIVertex> StreamOf(engine::ui::Graphic& g) {
    g.Rebuild();
    engine::ui::MeshBuilder builder(g.mesh);
    std::vector<engine::ui::UIVertex> stream;
    builder.GetUIVertexStream(stream);
    return stream;
  }

  ContentFixture content;
};

}  // namespace kavro::testing
