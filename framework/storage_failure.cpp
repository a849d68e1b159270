/*
 * Turns a failed write to the device's storage into a log line and one message box. Write runs the
 * caller's writes and hands a StorageError to Report, which logs it and calls Tell. The dialog
 * last opened is kept in a function-local static, which Tell checks before opening another and
 * Reset clears between tests.
 */
#include "framework/storage_failure.h"

#include <memory>
#include <string>

#include "base/reset_registry.h"
#include "engine/platform/storage_error.h"
#include "framework/debug.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"

namespace core {
namespace {

ShellDialogPtr& Shown() {
  static ShellDialogPtr shown;
  return shown;
}

}  // namespace

bool StorageFailure::Write(std::string_view what, const std::function<void()>& writes) {
  try {
    writes();
    return true;
  } catch (const engine::platform::StorageError& e) {
    Report(what, e);
  }
  return false;
}

void StorageFailure::Report(std::string_view what, const std::exception& failure) {
  Debug::LogError("Not stored on the device: " + std::string(what) + ": " + failure.what());
  Tell();
}

void StorageFailure::Tell() {
  if (Shown() && Shown()->IsOpen()) return;
  ButtonActionPtr close = MakeButton(kCloseButton);
  Shown() = OpenMessageBox(kText, {close}, {.closeButton = close, .layer = DialogLayer::Error});
}

// An exception_ptr shows its type only when rethrown, so it is thrown and caught here; the
// catch-all turns other types into false.
bool StorageFailure::Is(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const engine::platform::StorageError&) {
    return true;
  } catch (...) {
  }
  return false;
}

void StorageFailure::Reset() { Shown().reset(); }

}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Framework, "StorageFailure", [] { ::core::StorageFailure::Reset(); });
}  // namespace
