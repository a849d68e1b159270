// The game's logger: plain messages go to the console, warnings, errors and exceptions to the
// analytics facade (its crash log always, its log events behind the gate).
//
// Game code from framework/ up logs through it, never through base::Log directly: base::Log
// (base/log.h) is the console of the layers below the game, of the client's runner (app/) and
// of the developer tools (debug/tools/).
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/format.h"

namespace core {

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogFormat(std::string_view format, std::initializer_list<base::FormatArg> args);
  // To analytics with code 0, not to the console.
  static void LogError(std::string_view message);
  static void LogWarning(std::string_view message);
  // The formatted forms go to the console.
  static void LogErrorFormat(std::string_view format, std::initializer_list<base::FormatArg> args);
  static void LogWarningFormat(std::string_view format, std::initializer_list<base::FormatArg> args);
  static void LogException(const std::exception& exception);
  static void LogException(std::exception_ptr exception);
  // Assertions do nothing.
  template <class... Args>
  static void Assert(Args&&...) {}
  template <class... Args>
  static void LogAssertion(Args&&...) {}
};

}  // namespace core
