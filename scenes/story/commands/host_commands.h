// Pacing, input and host hand-off commands, and the story's sound tunables.
#pragma once

#include "scenes/story/commands/text_commands.h"

namespace adv::commands {

KAVRO_STORY_COMMAND(AutoClickWait)
KAVRO_STORY_COMMAND(CancelSkipping)
KAVRO_STORY_COMMAND(EnableInput)
KAVRO_STORY_COMMAND(DisableInput)
KAVRO_STORY_COMMAND(EnableMouseCursor)
KAVRO_STORY_COMMAND(DisableMouseCursor)
KAVRO_STORY_COMMAND(InitializeSelectedItem)
KAVRO_STORY_COMMAND(PreloadBitmap)
KAVRO_STORY_COMMAND(ChangeFieldCamera)
KAVRO_STORY_COMMAND(SkipDialog)
KAVRO_STORY_COMMAND(SetBGMVolume)
KAVRO_STORY_COMMAND(SetVoiceVolume)
KAVRO_STORY_COMMAND(SetVoiceAfterWaitTime)
KAVRO_STORY_COMMAND(SetVoiceLinkRatio)

}  // namespace adv::commands
