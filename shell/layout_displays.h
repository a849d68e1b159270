// What the layouts show: texts, pictures and gauges written by binders on the paths a screen
// publishes, and nodes shown while a condition holds. Every screen's values reach the tree
// through these, so that what a screen computes is what a player reads.
//
//   layout::BoundText("Price", dialog, {0, -40}, {400, 50}, "{Scene.Price} RavEzede");
//   layout::BoundPicture("Face", card, {0, 60}, {200, 200}, "Admiral/{*.AdmiralId}", "/Face");
//   layout::BoundGauge("Experience", card, {0, -100}, {300, 20}, "*.ExperienceRate");
//   layout::ShownWhen(badge, "*.IsNew");
//   layout::Caption(buyButton, "購入");
#pragma once

#include <string>

#include "binding/image_binder.h"
#include "binding/text_binders.h"
#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::layout {

// A text that takes no taps, written from `bound` (a binding template; "" leaves it to code).
engine::ui::Text* BoundText(const std::string& name, engine::Node* parent, engine::Vector2 position,
                            engine::Vector2 size, const std::string& bound, int fontSize = 28);

// A button's caption: a fixed text over the whole button, taking no taps.
engine::ui::Text* Caption(engine::Node* button, const std::string& caption, int fontSize = 28);

// A picture loaded from the address `path` + `name` (both binding templates), hidden while it
// shows nothing it loaded.
core::binder::ImageBinder* BoundPicture(const std::string& name, engine::Node* parent, engine::Vector2 position,
                                        engine::Vector2 size, const std::string& path, const std::string& assetName = "");

// A horizontal fill whose amount follows the number at the path `value` from `min` to `max`.
engine::ui::Image* BoundGauge(const std::string& name, engine::Node* parent, engine::Vector2 position,
                              engine::Vector2 size, const std::string& value, float min = 0, float max = 1);

// The node is active while the condition at the path `condition` holds (or, with `inverse`, while it
// does not).
core::binder::ActiveBinder* ShownWhen(engine::Node* node, const std::string& condition, bool inverse = false);

}  // namespace kavro::scenes::layout
