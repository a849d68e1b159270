// The advisor's speech window of a screen's layout: a tap target named "MessageWindow" whose tap
// shows the next line, with the line's text in its child "Text", and, when the shape gives a
// face, the advisor's picture "Admiral" beside it, which shows the face each line names.
#pragma once

#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::layout {

// The advisor's picture in the screen: where it stands, and the face ('+'-joined layers, body
// first) it shows before the first line and between lines; each line shows its own face.
struct AdvisorFace {
  engine::Vector2 position;
  engine::Vector2 size;
  std::string face;
};

struct AdvisorWindowShape {
  engine::Vector2 position;
  engine::Vector2 size;
  // With a balloon the window opens and closes through the animator states "TextOpen" and
  // "TextClose" that its "Open" flag drives; without one a line shows and goes at once.
  bool balloon = false;
  // The text's rectangle in the window: the whole window unless given.
  engine::Vector2 textPosition{0, 0};
  std::optional<engine::Vector2> textSize{};
  // Without a face the window has no picture.
  std::optional<AdvisorFace> face{};
};

controls::messagewindow::MessageWindow* AdvisorWindow(engine::Node* root, const AdvisorWindowShape& shape);

}  // namespace kavro::scenes::layout
