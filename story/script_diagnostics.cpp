/*
 * Keeps one handler for the whole program and logs the message, followed by any code, when none is
 * installed.
 */
#include "story/script_diagnostics.h"

#include <string>

#include "base/log.h"

namespace adv {
namespace {

// Built on first use, so reports made during static initialisation find it ready.
ScriptErrorHandler& Handler() {
  static ScriptErrorHandler handler;
  return handler;
}

}  // namespace

void InvokeScriptError(std::string_view message, std::string_view code) {
  if (const auto& handler = Handler()) {
    handler(message, code);
    return;
  }
  std::string text(message);
  if (!code.empty()) {
    text += "\n";
    text += code;
  }
  base::LogError(text);
}

ScriptErrorHandler SetScriptErrorHandler(ScriptErrorHandler handler) {
  ScriptErrorHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

}  // namespace adv
