/*
 * Carries out the story commands that set up text, names and the message window. Each handler
 * reads its arguments, turns milliseconds into seconds where needed, and stores the result in the
 * manager or hands it to the window or message controller. The story moves on only through next,
 * so every path either calls it or passes it on. The skip value is ignored throughout, so these
 * commands act alike in every run mode.
 */
#include "scenes/story/commands/text_commands.h"

#include "framework/debug.h"
#include "scenes/story/adv_manager.h"

namespace adv::commands {

// Reads the arguments stored under "0", "1" and so on; absent ones become 0. With 60 and 40, a
// count of 5 and a divisor of 1000 the result is 0.06, 0.04, 0, 0, 0. The count must not be
// negative.
std::vector<float> PositionalList(const ScriptCommand& command, int count, float divisor) {
  std::vector<float> values(count, 0.0f);
  for (int i = 0; i < count; ++i) values[i] = static_cast<float>(command.Get<int32_t>(std::to_string(i), 0)) / divisor;
  return values;
}

void Title::Call(const CommandPtr& command, std::function<void()> next, int) {
  // A new scenario replaces the old one whole, so a part left out becomes empty instead of keeping
  // its earlier text.
  auto scenario = std::make_shared<manager::Scenario>();
  scenario->Name = Manager->ScriptName;
  scenario->Title = command->Get("TITLE").value_or("");
  scenario->Subtitle = command->Get("SUBTITLE").value_or("");
  scenario->Route = command->Get("ROUTE").value_or("");
  Manager->CurrentScenario = std::move(scenario);
  next();
}

void SetMessageMode::Call(const CommandPtr& command, std::function<void()> next, int) {
  // The manager takes over next here, so it must not be called again in this handler.
  Manager->SetMessageMode(command->Get<int32_t>("MODE", 0), std::move(next));
}

void SetTextSpeed::Call(const CommandPtr& command, std::function<void()> next, int) {
  // The whole list is replaced: giving two speeds sets the other three to 0.
  Manager->SetTextSpeed = PositionalList(*command, 5, 1000.0f);
  next();
}

void SetTextWaitTime::Call(const CommandPtr& command, std::function<void()> next, int) {
  Manager->TextWaitTimeList = PositionalList(*command, 5, 1000.0f);
  next();
}

void SetTextCharWaitTime::Call(const CommandPtr& command, std::function<void()> next, int) {
  Manager->TextCharWaitTime = static_cast<float>(command->Get<int32_t>("Time", 0)) / 1000.0f;
  next();
}

void ShowCharacterName::Call(const CommandPtr&, std::function<void()> next, int) {
  Manager->IsHideDefaltCharacterName = false;
  next();
}

void HideCharacterName::Call(const CommandPtr&, std::function<void()> next, int) {
  Manager->IsHideDefaltCharacterName = true;
  next();
}

void UsingEnglishName::Call(const CommandPtr& command, std::function<void()> next, int) {
  // A name registered before gets the new spelling.
  Manager->EnglishNameDictionary[command->Get<std::string>("NAME", "")] =
      command->Get<std::string>("ENGLISHNAME", "");
  next();
}

void RegisterKanaTemporarily::Call(const CommandPtr& command, std::function<void()> next, int) {
  messageController = Manager->CurrentMessageController();
  // Without a current message controller the reading is dropped, but the story still goes on.
  if (messageController) {
    messageController->RegisterRubyPair(command->Get<std::string>("WORD", ""), command->Get<std::string>("KANA", ""),
                                        command->Get<int32_t>("INDEX", 0));
  }
  next();
}

void EnableWindow::Call(const CommandPtr& command, std::function<void()> next, int) {
  // An explicit SPEED of 0 means no delay, while leaving it out gives half a second; 100 gives 0.1
  // s.
  const float time =
      command->IsSet("SPEED") ? static_cast<float>(command->Get<int32_t>("SPEED", 0)) / 1000.0f : 0.5f;
  if (auto* window = Manager->presentation.window) {
    window->Show(std::move(next), time, true, true);
  } else {
    // Without a window nothing else would continue the story.
    next();
  }
}

void DisableWindow::Call(const CommandPtr& command, std::function<void()> next, int) {
  // Hiding defaults to 0.2 s, shorter than the 0.5 s for showing.
  const float time =
      command->IsSet("SPEED") ? static_cast<float>(command->Get<int32_t>("SPEED", 0)) / 1000.0f : 0.2f;
  if (auto* window = Manager->presentation.window) {
    window->Hide(std::move(next), false, time);
  } else {
    next();
  }
}

}  // namespace adv::commands
