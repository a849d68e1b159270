// Timed and tap waits, and the tutorial overlay that points the player at part of the screen.
#pragma once

#include "scenes/story/commands/text_commands.h"

namespace adv::commands {

KAVRO_STORY_COMMAND(Wait)
KAVRO_STORY_COMMAND(Pause)
KAVRO_STORY_COMMAND(SetTutorialMask)

// The overlay's rectangle (1280 by 720, bottom-left origin) for a script rectangle (1920 by
// 1080, top-left origin); divisions truncate toward zero.
struct MaskRect {
  int x, y, width, height;
  friend bool operator==(const MaskRect&, const MaskRect&) = default;
};
MaskRect TutorialMaskRect(int x, int y, int width, int height);

}  // namespace adv::commands
