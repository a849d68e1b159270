// A write to the device's storage that failed under a screen: the screen goes on with what it
// holds, the failure is logged with its file and cause, and the player is told that the storage
// is full or cannot be written, once while the message is up (an action's many writes show one
// message).
#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace core {

class StorageFailure {
 public:
  static constexpr std::string_view kText =
      "端末のストレージに空きがないか、書き込みができません。\n空き容量を確保してから、もう一度お試しください。";
  static constexpr std::string_view kCloseButton = "閉じる";

  // Runs the writes of `what` (a name for the log: the preference key, or "User settings"). A
  // failure of the device's storage is logged as "Not stored on the device: <what>: <file and
  // cause>" and told (Tell); false then, and the caller goes on. Other failures pass.
  static bool Write(std::string_view what, const std::function<void()>& writes);
  // Logs and tells as Write does, for a failure caught elsewhere.
  static void Report(std::string_view what, const std::exception& failure);
  // The player's message, unless it is up already. Nothing shows without a shell.
  static void Tell();
  // `failure` is the device's storage failing (engine::platform::StorageError).
  static bool Is(const std::exception_ptr& failure);

  static void Reset();
};

}  // namespace core
