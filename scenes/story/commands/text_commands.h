// Commands that set how messages look and run: the scenario title, the window layout, the
// typewriter speeds and auto-mode waits, the default speaker name, English names, ruby
// readings, and showing or hiding the message window.
#pragma once

#include "scenes/story/command.h"
#include "scenes/story/story_presentation.h"

namespace adv::commands {

#define KAVRO_STORY_COMMAND(Name)                                                        \
  class Name : public ICommand {                                                         \
   public:                                                                               \
    void Call(const CommandPtr& command, std::function<void()> next, int skip) override; \
  };

KAVRO_STORY_COMMAND(Title)
KAVRO_STORY_COMMAND(SetMessageMode)
KAVRO_STORY_COMMAND(SetTextSpeed)
KAVRO_STORY_COMMAND(SetTextWaitTime)
KAVRO_STORY_COMMAND(SetTextCharWaitTime)
KAVRO_STORY_COMMAND(ShowCharacterName)
KAVRO_STORY_COMMAND(HideCharacterName)
KAVRO_STORY_COMMAND(UsingEnglishName)
KAVRO_STORY_COMMAND(EnableWindow)
KAVRO_STORY_COMMAND(DisableWindow)

class RegisterKanaTemporarily : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
  // The message controller the last reading went to.
  manager::IMessageController* messageController = nullptr;
};

// Entries "0" to "count - 1" as integers divided by `divisor`; a missing entry is 0.
std::vector<float> PositionalList(const ScriptCommand& command, int count, float divisor);

}  // namespace adv::commands
