/*
 * Sends messages to one of two places: plain errors, warnings and exceptions go through Analytics,
 * while Log and the format variants write to the base log directly.
 */
#include "framework/debug.h"

#include "base/log.h"
#include "framework/analytics.h"

namespace core {

void Debug::Log(std::string_view message) { base::LogInfo(message); }

void Debug::LogFormat(std::string_view format, std::initializer_list<base::FormatArg> args) {
  base::LogInfo(base::FormatComposite(format, args));
}

void Debug::LogError(std::string_view message) { Analytics::LogError(std::string(message), 0); }

void Debug::LogWarning(std::string_view message) { Analytics::LogWarning(std::string(message), 0); }

void Debug::LogErrorFormat(std::string_view format, std::initializer_list<base::FormatArg> args) {
  base::LogError(base::FormatComposite(format, args));
}

void Debug::LogWarningFormat(std::string_view format, std::initializer_list<base::FormatArg> args) {
  base::LogWarning(base::FormatComposite(format, args));
}

void Debug::LogException(const std::exception& exception) { Analytics::LogException(&exception); }

void Debug::LogException(std::exception_ptr exception) {
  // Rethrowing a null pointer is undefined behaviour, so it is ignored here.
  if (!exception) return;
  try {
    // An exception_ptr gives no direct access to its exception; rethrowing lets the handlers sort
    // it by type.
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    Analytics::LogException(&e);
  } catch (...) {
    // Reached for a thrown value not derived from std::exception, such as an int, which has no
    // what() text.
    Analytics::LogExceptionMessage("unknown exception");
  }
}

}  // namespace core
