// Error reports of the story scripts. The story manager installs its own handler; until then
// reports go to the log as errors.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace adv {

// Receives the text of a failure and the display code of the line it concerns.
using ScriptErrorHandler = std::function<void(std::string_view message, std::string_view code)>;

// Reports one script error through the installed handler.
void InvokeScriptError(std::string_view message, std::string_view code);

// Replaces the handler and returns the previous one; an empty function restores logging.
ScriptErrorHandler SetScriptErrorHandler(ScriptErrorHandler handler);

// Installs a handler for its lifetime and restores the previous one afterwards.
class ScopedScriptErrorHandler {
 public:
  explicit ScopedScriptErrorHandler(ScriptErrorHandler handler)
      : _previous(SetScriptErrorHandler(std::move(handler))) {}
  ~ScopedScriptErrorHandler() { SetScriptErrorHandler(std::move(_previous)); }
  ScopedScriptErrorHandler(const ScopedScriptErrorHandler&) = delete;
  ScopedScriptErrorHandler& operator=(const ScopedScriptErrorHandler&) = delete;

 private:
  ScriptErrorHandler _previous;
};

}  // namespace adv
