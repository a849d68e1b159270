/*
 * Passes events, screen names and user properties to the platform's analytics sink, and log
 * messages to its crash log as well. The LogEvent overloads build parameter lists and end in the
 * two that check whether sending is allowed, so the named events further down need no check of
 * their own. Sending takes a logged-in user and an enabled project. Crash log entries are written
 * before that check and do not depend on it.
 */
#include "framework/analytics.h"

#include <map>

#include "base/format.h"
#include "base/text.h"
#include "base/reset_registry.h"
#include "data/user/user_properties.h"
#include "framework/framework_services.h"

namespace core {
namespace {

using engine::platform::AnalyticsSink;

struct AnalyticsState {
  // Last value given for each property name; SetUserProperty compares against it.
  std::map<std::string, std::string> userProperties;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
AnalyticsState& S() {
  static AnalyticsState state;
  return state;
}

// Events, screens and user properties need both conditions; SetUserId asks for IsEnable alone and
// so also works before login.
bool Sendable() { return Services().IsLogin() && Analytics::IsEnable(); }

}  // namespace

// Each constructor fills one value field and records which in _valueType; the conversions below
// read that field and no other.
Analytics::Parameter::Parameter(std::string name, std::int64_t value)
    : _name(std::move(name)), _long(value), _valueType(ValueType::Long) {}
Analytics::Parameter::Parameter(std::string name, double value)
    : _name(std::move(name)), _double(value), _valueType(ValueType::Double) {}
Analytics::Parameter::Parameter(std::string name, std::string value)
    : _name(std::move(name)), _string(std::move(value)), _valueType(ValueType::String) {}

engine::platform::AnalyticsParameter Analytics::Parameter::ToServiceParameter() const {
  switch (_valueType) {
    case ValueType::Long: return {_name, _long};
    case ValueType::Double: return {_name, _double};
    case ValueType::String: return {_name, _string};
  }
  // Reached only if _valueType holds none of the listed values; the parameter then goes out as
  // integer zero.
  return {_name, std::int64_t{0}};
}

std::string Analytics::Parameter::ToString() const {
  switch (_valueType) {
    case ValueType::Long: return _name + "=" + base::ToString(_long);
    case ValueType::Double: return _name + "=" + base::ToString(_double);
    case ValueType::String: return _name + "=" + _string;
  }
  return _name + "=";
}

void Analytics::UpdateUserProperties() {
  for (const auto& [name, value] : kavro::data::UserProperties(Services().ApiEnv())) SetUserProperty(name, value);
}

// The development project is enabled whatever the API environment or account. The production
// project also needs the "PROD" environment and an account that is not a developer's, which keeps
// developer play out of its figures. Any other project id, an empty one included, is off.
bool Analytics::IsEnable() {
  std::string project = AnalyticsSink::ProjectId();
  if (project == kDevelopmentProject) return true;
  if (project != kProductionProject || Services().ApiEnv() != "PROD") return false;
  return !Services().IsDeveloperAccount();
}

void Analytics::SetUserId(std::string_view userId) {
  if (!IsEnable()) return;
  AnalyticsSink::SetUserId(userId);
}

void Analytics::SetCurrentScreen(std::string_view name) {
  if (!Sendable()) return;
  AnalyticsSink::SetCurrentScreen(name, name);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  auto& props = S().userProperties;
  auto it = props.find(name);
  if (it != props.end() && it->second == value) return;
  props[name] = value;
  if (Sendable()) AnalyticsSink::SetUserProperty(name, value);
}

void Analytics::LogEvent(std::string_view name) {
  if (!Sendable()) return;
  AnalyticsSink::LogEvent(name);
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  // Checked before converting, so a refused event costs no copies of its parameters.
  if (!Sendable()) return;
  std::vector<engine::platform::AnalyticsParameter> converted;
  converted.reserve(parameters.size());
  for (const auto& p : parameters) converted.push_back(p.ToServiceParameter());
  AnalyticsSink::LogEvent(name, std::move(converted));
}

// Takes the basic list by value because it is extended in place; basic parameters come first in
// the event, the others after them.
void Analytics::LogEvent(std::string_view name, std::vector<Parameter> basicParameters,
                         const std::vector<Parameter>& otherParameters) {
  basicParameters.insert(basicParameters.end(), otherParameters.begin(), otherParameters.end());
  LogEvent(name, basicParameters);
}

void Analytics::LogEvent(std::string_view name, std::int64_t id, const std::vector<Parameter>& otherParameters) {
  LogEvent(name, std::vector<Parameter>{Parameter("id", id)}, otherParameters);
}

// Cuts a long message into numbered parameters, "message[0]", "message[1]" and so on. With a piece
// length of 100, for example, 250 units would give pieces of 100, 100 and 50 if the piece limit
// allows three. An empty message gives no pieces, and text beyond the last allowed piece is left
// out.
std::vector<Analytics::Parameter> Analytics::MessagePieces(const std::string& message) {
  std::vector<Parameter> pieces;
  // Length and offsets are both in UTF-16 units, not bytes; mixing the two would misplace the cuts
  // in non-ASCII text.
  size_t length = base::Utf16Length(message);
  for (size_t i = 0; i < size_t{kMaxMessagePieces} && i * kMessagePieceLength < length; ++i) {
    pieces.emplace_back("message[" + std::to_string(i) + "]",
                        base::Utf16Substring(message, i * kMessagePieceLength, kMessagePieceLength));
  }
  return pieces;
}

void Analytics::LogEvent(std::string_view name, int code, const std::string& message) {
  // Written before the sending check inside LogEvent, so the message reaches the crash log even
  // when the event is refused.
  AnalyticsSink::CrashLog(message);
  std::vector<Parameter> parameters{Parameter("code", code)};
  for (auto& p : MessagePieces(message)) parameters.push_back(std::move(p));
  LogEvent(name, parameters);
}

// These three differ only in the event name; the code overload they call takes the code before the
// message.
void Analytics::LogInfo(const std::string& message, int code) { LogEvent("log_info", code, message); }
void Analytics::LogWarning(const std::string& message, int code) { LogEvent("log_warning", code, message); }
void Analytics::LogError(const std::string& message, int code) { LogEvent("log_error", code, message); }

void Analytics::LogException(const std::exception* exception) {
  // A null exception is ignored: neither a crash entry nor an event results.
  if (!exception) return;
  LogExceptionMessage(exception->what());
}

void Analytics::LogExceptionMessage(const std::string& message) {
  // Recorded as an exception, not as a log line, and the event that follows carries message pieces
  // without a code.
  AnalyticsSink::CrashException(message);
  LogEvent("log_exception", MessagePieces(message));
}

void Analytics::Login() { LogEvent(AnalyticsSink::kEventLogin); }

void Analytics::UserLevelUp(int level) {
  LogEvent(AnalyticsSink::kEventLevelUp, {Parameter(std::string(AnalyticsSink::kParameterCharacter), "User"),
                                          Parameter(std::string(AnalyticsSink::kParameterLevel), level)});
  // The level is also kept as a user property, as text, besides being a number in the event.
  SetUserProperty("level", std::to_string(level));
}

void Analytics::TutorialBegin() { LogEvent(AnalyticsSink::kEventTutorialBegin); }
void Analytics::TutorialComplete() { LogEvent(AnalyticsSink::kEventTutorialComplete); }

void Analytics::Tutorial(std::string_view name, int no) {
  // The name is lowered to keep event names uniform: "Start" with 2 gives "tutorial_start_2".
  LogEvent("tutorial_" + base::ToLowerInvariant(name) + "_" + std::to_string(no));
}

// Spending and earning both use the currency name "PRISM", which must stay the same in the two for
// them to count as one currency.
void Analytics::UseRavEzede(const std::string& name, std::int64_t amount) {
  LogEvent(AnalyticsSink::kEventSpendVirtualCurrency,
           {Parameter(std::string(AnalyticsSink::kParameterItemName), name),
            Parameter(std::string(AnalyticsSink::kParameterVirtualCurrencyName), "PRISM"),
            Parameter(std::string(AnalyticsSink::kParameterValue), amount)});
}

void Analytics::GetRavEzede(std::int64_t amount, const std::string& from) {
  LogEvent(AnalyticsSink::kEventEarnVirtualCurrency,
           {Parameter(std::string(AnalyticsSink::kParameterVirtualCurrencyName), "PRISM"),
            Parameter(std::string(AnalyticsSink::kParameterValue), amount), Parameter("from", from)});
}

void Analytics::StorySkip(std::int64_t stageId, std::int64_t line) {
  LogEvent("story_skip", {Parameter("id", stageId), Parameter("line", line)});
}

void Analytics::Reset() {
  // With the stored values gone, the next SetUserProperty for any name counts as a change.
  S().userProperties.clear();
}

}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
// The variable exists for the side effect of its initialiser, which registers the reset during
// static initialisation; the lambda itself runs later.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Framework, "Analytics", [] { ::core::Analytics::Reset(); });
}  // namespace
