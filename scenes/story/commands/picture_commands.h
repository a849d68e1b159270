// Portraits, sprites and the background: "bustshot"/"sprite" (show, move, change layers, hop,
// shake, erase), "bg", and the "@" dialect's sprite draws, fades, sheet animations, floating,
// route movements and scrolling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scenes/story/commands/text_commands.h"

namespace adv::commands {

class Bustshot : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;

  // The run mode of the portrait command being processed.
  static inline int skip = -1;

  // By EASE in upper case: "LINEAR", "IN", "OUT", anything else the sigmoid curve.
  static manager::EaseFunction EaseByName(std::string_view ease);
  // TEXTURETYPE: "FLIP"/"FLIPX" 1, "FLIPY" 2, "FLIPXY" 3, empty keeps `current`, else 0.
  static int FlipType(std::string_view textureType, int current);
  // ALIGN: the nine anchors by name, upper left for anything else.
  static manager::TextAnchor Anchor(std::string_view align);
};

KAVRO_STORY_COMMAND(BG)
KAVRO_STORY_COMMAND(DrawSprite)
KAVRO_STORY_COMMAND(FadeSprite)
KAVRO_STORY_COMMAND(AnimateSprite)
KAVRO_STORY_COMMAND(FloatBustshot)
KAVRO_STORY_COMMAND(StopBustshotFloating)
KAVRO_STORY_COMMAND(RegisterRouteInfo)
KAVRO_STORY_COMMAND(StartMovementOfBSByRouteInfo)
KAVRO_STORY_COMMAND(StopMovement)
KAVRO_STORY_COMMAND(ScrollSpriteContinuously)

// The story's sigmoid ease curve.
float TweenSigmoid(float v);

// The description beside a frame animation.
struct BMJson {
  int framerate = 0;
  int num = 0;
  int duration = 0;
  // None for text that is not a JSON object.
  static std::optional<BMJson> CreateFromJSON(std::string_view text);
};

}  // namespace adv::commands
