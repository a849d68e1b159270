// Full-screen effects over a story scene: films, flashes, fades to black or white, shaking of
// the background, zooming onto a rectangle and captions; and "battle", which fades the story
// out and hands it to the host.
#pragma once

#include "scenes/story/commands/text_commands.h"

namespace adv::commands {

KAVRO_STORY_COMMAND(Film)
KAVRO_STORY_COMMAND(Flash)
KAVRO_STORY_COMMAND(Blackout)
KAVRO_STORY_COMMAND(WhiteoutBySA)
KAVRO_STORY_COMMAND(FadeFilm)
KAVRO_STORY_COMMAND(Quake)
KAVRO_STORY_COMMAND(QuakeEx)
KAVRO_STORY_COMMAND(Zoom)
KAVRO_STORY_COMMAND(Telop)
KAVRO_STORY_COMMAND(Battle)

// The film a TYPE chooses when "film" has no colour.
struct FilmChoice {
  engine::Color color;
  manager::FilmMode mode;
  friend bool operator==(const FilmChoice&, const FilmChoice&) = default;
};
FilmChoice FilmByType(int type);

// The zoom controller's target for a rectangle on the 1280 by 720 view: `rect` puts (x, y) at
// its top-left corner, otherwise (x, y) is its centre offset. A WIDTH given wins over HEIGHT;
// negative means absent.
struct ZoomTarget {
  float x, y, scale;
  friend bool operator==(const ZoomTarget&, const ZoomTarget&) = default;
};
ZoomTarget ZoomTo(float x, float y, float width, float height, bool rect);

}  // namespace adv::commands
