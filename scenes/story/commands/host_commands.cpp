/*
 * Carries out commands that need no wait of their own: most store a tunable on the story manager
 * or switch input and cursor, then call `next` in the same call. The stored values take effect
 * later, for example when a message starts its auto-mode wait. Two commands pass the line and
 * `next` to the host instead, so the host decides when the story goes on.
 */
#include "scenes/story/commands/host_commands.h"

#include "engine/platform/device_services.h"
#include "framework/adv_start_fields.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"

namespace adv::commands {
namespace {

// Reads whole milliseconds and returns seconds: 1500 gives 1.5, and a missing key gives 0.
float Milliseconds(const ScriptCommand& command, const std::string& key) {
  return static_cast<float>(command.Get<int32_t>(key, 0)) / 1000.0f;
}

void SetInput(manager::ADVManager* manager, bool enabled) {
  if (manager->clickObserver) manager->clickObserver->SetEnabled(enabled);
}

// Hands the line to the host's external-command handler; completes at once without one.
void HandToHost(const CommandPtr& command, std::function<void()> next) {
  auto& handler = core::AdvStartFields::Get().OnExternalCommand;
  if (handler) {
    // `next` moves into the handler, which then has to call it; the script stays on this line
    // until it does.
    handler(*command, std::move(next));
  } else {
    next();
  }
}

}  // namespace

void AutoClickWait::Call(const CommandPtr& command, std::function<void()> next, int) {
  // Message::Call takes this value and resets it to -1, so it holds for one message. A missing
  // time stores 0, which still counts as an armed wait.
  Manager->AutoClickWait = Milliseconds(*command, "Time");
  next();
}

void CancelSkipping::Call(const CommandPtr&, std::function<void()> next, int skip) {
  // A skip of 0 is left alone because messages treat it as a restore that runs without waiting;
  // other values become -1, normal play.
  if (skip != 0) Manager->Skip = -1;
  next();
}

void EnableInput::Call(const CommandPtr&, std::function<void()> next, int) {
  SetInput(Manager, true);
  next();
}

void DisableInput::Call(const CommandPtr&, std::function<void()> next, int) {
  SetInput(Manager, false);
  next();
}

void EnableMouseCursor::Call(const CommandPtr&, std::function<void()> next, int) {
  engine::platform::Cursor::SetVisible(true);
  next();
}

void DisableMouseCursor::Call(const CommandPtr&, std::function<void()> next, int) {
  engine::platform::Cursor::SetVisible(false);
  next();
}

void InitializeSelectedItem::Call(const CommandPtr&, std::function<void()> next, int) { next(); }

void PreloadBitmap::Call(const CommandPtr&, std::function<void()> next, int) { next(); }

void ChangeFieldCamera::Call(const CommandPtr& command, std::function<void()> next, int) {
  HandToHost(command, std::move(next));
}

void SkipDialog::Call(const CommandPtr& command, std::function<void()> next, int) {
  HandToHost(command, std::move(next));
}

void SetBGMVolume::Call(const CommandPtr& command, std::function<void()> next, int) {
  Manager->BGMVolumes = PositionalList(*command, 6, 100.0f);
  next();
}

void SetVoiceVolume::Call(const CommandPtr& command, std::function<void()> next, int) {
  Manager->VoiceVolumes = PositionalList(*command, 6, 100.0f);
  next();
}

void SetVoiceAfterWaitTime::Call(const CommandPtr& command, std::function<void()> next, int) {
  Manager->WaitTimeAffterVoice = Milliseconds(*command, "Time");
  next();
}

void SetVoiceLinkRatio::Call(const CommandPtr& command, std::function<void()> next, int) {
  // Here the argument is a plain ratio, so it is not divided by 1000.
  Manager->VoiceLinkRatio = command->Get<float>("Time", 0.7f);
  next();
}

}  // namespace adv::commands
