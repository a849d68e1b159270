/*
 * Runs the story's timed wait, tap pause and tutorial overlay, each of which moves the script on
 * by calling the `next` it was given. A wait shares one state between its timer and its tap
 * subscription, and whichever comes first finishes it. The overlay runs as a detached coroutine
 * that cancels skipping, waits for the mask to be shown and only then continues.
 */
#include "scenes/story/commands/timing_commands.h"

#include <cmath>

#include "base/text.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/observable_extension.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/message_command.h"

namespace adv::commands {
namespace {

using extensions::ObservableExtension;

engine::Task<void> Timeout(std::shared_ptr<CommandWait> state, float seconds) {
  co_await engine::Delay(static_cast<int64_t>(std::lround(seconds * 1000.0f)));
  state->Finish();
}

// `command` is a reference, so it is read only before the first co_await; whatever is needed later
// must be copied into locals.
engine::Task<void> ShowMask(manager::ADVManager* manager, const CommandPtr& command, std::function<void()> next) {
  const std::string file = command->Get<std::string>("FILE", "");
  const int x = command->Get<int32_t>("X", 0);
  const int y = command->Get<int32_t>("Y", 0);
  const int width = command->Get<int32_t>("WIDTH", 1920 - x);
  const int height = command->Get<int32_t>("HEIGHT", 1080 - y);
  const bool hide = base::ToUpperInvariant(command->Get<std::string>("HIDE", "AUTO")) == "AUTO";
  auto cancelInput = [manager] {
    if (manager->clickObserver) manager->clickObserver->KillTouchEvent();
    if (manager->Skip >= 1) manager->Skip = -1;
  };
  cancelInput();
  if (base::ToLowerInvariant(command->subAction) == "hide") {
    manager->TutorialMaskHide();
  } else if (!file.empty()) {
    co_await manager->TutorialMaskShow(file, hide);
  } else {
    const MaskRect r = TutorialMaskRect(x, y, width, height);
    co_await manager->TutorialMaskShow(r.x, r.y, r.width, r.height, hide);
  }
  if (auto* message = manager->CurrentMessageController()) message->ResetText();
  // Repeated because skipping can start again while the mask is being shown, and the next command
  // would then run under it.
  cancelInput();
  next();
}

}  // namespace

MaskRect TutorialMaskRect(int x, int y, int width, int height) {
  // With y 50 and height 200, h is 133 and the new y is 720 - 33 - 133 = 554; the height comes off
  // because the result names the bottom edge.
  const int h = 2 * height / 3;
  return MaskRect{2 * x / 3, 720 + (2 * y / -3) - h, 2 * width / 3, h};
}

void Wait::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  float seconds = 0;
  // While skipping, TIME is ignored: a skip of 6 gives about 0.1 seconds. If loading has not
  // ended, seconds stays 0 and the wait finishes at once.
  if (skip < 0) {
    seconds = static_cast<float>(command->Get<int32_t>("TIME", 0)) / 1000.0f;
  } else if (Manager->IsLoadEnd()) {
    seconds = static_cast<float>(skip) * 0.016666f;
  }
  const bool tapsCount = command->Get<std::string>("CLICK", "") != "FALSE";
  if (seconds < 0 && !tapsCount) {
    // Nothing could ever end this wait.
    ReportAndContinue(Manager, "wait with a negative TIME cannot end without taps", command->code, std::move(next));
    return;
  }
  auto state = std::make_shared<CommandWait>();
  state->finish = std::move(next);
  if (tapsCount && Manager->clickObserver) {
    state->taps = ObservableExtension::SubscribeWithoutException<int64_t>(Manager->clickObserver->Observe(),
                                                                          [state](const int64_t&) { state->Finish(); });
  }
  if (state->done) return;
  if (seconds == 0) {
    state->Finish();
  } else if (seconds > 0) {
    // After a tap this timer still runs out and calls Finish again, so Finish must continue the
    // story just once.
    engine::Forget(Timeout(state, seconds));
  }
}

void Pause::Call(const CommandPtr&, std::function<void()> next, int skip) {
  // Only a skip of exactly 0 passes straight through; a positive one still waits for the tap.
  if (skip == 0 || !Manager->clickObserver) {
    next();
    return;
  }
  Manager->clickObserver->Clickevent = ObservableExtension::SubscribeWithoutException<int64_t>(
      Manager->clickObserver->Observe(1), [next = std::move(next)](const int64_t&) { next(); });
}

void SetTutorialMask::Call(const CommandPtr& command, std::function<void()> next, int) {
  engine::Forget(ShowMask(Manager, command, std::move(next)));
}

}  // namespace adv::commands
