// Music, sound effects, streamed sound effects, voices and movies of a story. Every sound
// carries the tag "ADV", by which the story stops its sounds.
#pragma once

#include <optional>
#include <string>

#include "scenes/story/commands/text_commands.h"

namespace adv::commands {

class Bgm : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;

  // "minutes-seconds-milliseconds" (the first such run in the text) in seconds; none for a
  // text without one, -1 for no text.
  static std::optional<float> ConvertTimeStringToSeconds(const std::optional<std::string>& text);
  // The reverse, without leading zeros.
  static std::string ConvertSecondsToTimeString(float seconds);
};

KAVRO_STORY_COMMAND(SE)
KAVRO_STORY_COMMAND(StreamSE)
KAVRO_STORY_COMMAND(Voice)
KAVRO_STORY_COMMAND(PlanToPlayVoice)
KAVRO_STORY_COMMAND(SuspendBGM)
KAVRO_STORY_COMMAND(Movie)

// The movie player's settings for a MODE: taps that stop it (0 for none) and fast-forward;
// none for a MODE outside 0 to 4.
struct MoviePlay {
  int canSkipTapCount = 0;
  bool fastForward = false;
  friend bool operator==(const MoviePlay&, const MoviePlay&) = default;
};
std::optional<MoviePlay> MovieMode(int mode, bool alreadySeen);

}  // namespace adv::commands
