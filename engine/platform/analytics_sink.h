// The analytics service with its crash reporter: records what the game reports, in memory and,
// when a file is set, as JSON lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

struct AnalyticsRecord {
  enum class Kind { UserId, Screen, UserProperty, Event, CrashLog, CrashException };
  Kind kind;
  std::string name;   // event, property or screen name; the user id; the crash-log text
  std::string value;  // property value; screen class
  std::vector<AnalyticsParameter> parameters;
};

class AnalyticsSink {
 public:
  // The service's standard names.
  static constexpr std::string_view kEventLogin = "login";
  static constexpr std::string_view kEventLevelUp = "level_up";
  static constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
  static constexpr std::string_view kEventTutorialComplete = "tutorial_complete";
  static constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr std::string_view kEventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr std::string_view kParameterCharacter = "character";
  static constexpr std::string_view kParameterLevel = "level";
  static constexpr std::string_view kParameterItemName = "item_name";
  static constexpr std::string_view kParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr std::string_view kParameterValue = "value";

  // The configured id of the app's project on the service ("" until set).
  static std::string ProjectId();
  static void SetProjectId(std::string projectId);
  // "Available" when the service can run.
  static std::string CheckDependencies();

  static void SetUserId(std::string_view userId);
  static void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
  static void SetUserProperty(std::string_view name, std::string_view value);
  static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
  static void CrashLog(std::string_view message);
  static void CrashException(std::string_view message);

  // Appends every record to `file` as one JSON object per line; an empty path stops it.
  static void SetOutputFile(std::filesystem::path file);

  static std::vector<AnalyticsRecord> Records();
  // Events only, in order.
  static std::vector<AnalyticsRecord> Events();
  static void Clear();
  // Clears records, project id and output file.
  static void Reset();
};

}  // namespace engine::platform
