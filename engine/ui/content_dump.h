// What a screen shows, as text: every element under a root that a player would see (active,
// not under a hidden or fully transparent group, not scrolled out of its mask, not wholly
// outside the screen), in tree order,
// one line each with its path and what it shows: a text's content, a picture's name (or that it
// has none), a world sprite's name, a world surface's texture, that a picture is drawn mirrored,
// a gauge's fill, a slider's value and range, a toggle's state, a field's text.
// Tests read it; the client prints nothing of it.
//
//   for (const std::string& line : engine::ui::DumpContent(*root)) std::cout << line << "\n";
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine::ui {

// One line an element, rows that share a name told apart by their place ("Row[1]"): "Root/child/...: text \"...\"", "...: picture icon_1001",
// "...: picture (none), fill 0.5", "...: slider 0.8 [0, 1]", "...: toggle on".
std::vector<std::string> DumpContent(const Node& root);

// The dump of every active root of the loaded scenes whose name is `scene` (and of the
// persistent scene when `scene` is empty), joined into one text.
std::string DumpScene(const std::string& scene);

// True when a player would see the node: it is active, no group or mask above hides it and it
// does not lie wholly outside the screen.
bool ShownToPlayer(const Node& node);

}  // namespace engine::ui
