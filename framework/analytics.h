// Facade of the analytics service: the gate, user id and screen, user properties sent on
// change, game events and log events.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/analytics_sink.h"

namespace core {

class Analytics {
 public:
  enum class ValueType { Long = 0, Double = 1, String = 2 };

  class Parameter {
   public:
    Parameter(std::string name, std::int64_t value);
    Parameter(std::string name, int value) : Parameter(std::move(name), static_cast<std::int64_t>(value)) {}
    Parameter(std::string name, double value);
    Parameter(std::string name, std::string value);
    Parameter(std::string name, const char* value) : Parameter(std::move(name), std::string(value)) {}

    const std::string& Name() const { return _name; }
    ValueType Type() const { return _valueType; }
    engine::platform::AnalyticsParameter ToServiceParameter() const;
    // name + "=" + value.
    std::string ToString() const;

   private:
    std::string _name;
    std::int64_t _long = 0;
    double _double = 0;
    std::string _string;
    ValueType _valueType;
  };

  static constexpr std::string_view kDevelopmentProject = "project-kavro-development";
  static constexpr std::string_view kProductionProject = "project-kavro-production";
  static constexpr int kMessagePieceLength = 100;
  static constexpr int kMaxMessagePieces = 5;

  // What the gate and the user properties read of the session; set by the server layer.
  struct Environment {
    std::function<std::string()> apiEnv;             // default "PROD"
    std::function<bool()> isLogin;                   // default false
    std::function<bool()> isDeveloperAccount;        // default false (also without user data)
  };
  static Environment& Env();

  static bool IsEnable();
  static void SetUserId(std::string_view userId);
  static void SetCurrentScreen(std::string_view name);
  static void SetUserProperty(const std::string& name, const std::string& value);

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
  static void LogEvent(std::string_view name, std::vector<Parameter> basicParameters,
                       const std::vector<Parameter>& otherParameters);
  static void LogEvent(std::string_view name, std::int64_t id, const std::vector<Parameter>& otherParameters);
  // Log event: crash log at once, then "code" and the message pieces, gated.
  static void LogEvent(std::string_view name, int code, const std::string& message);

  static void LogInfo(const std::string& message, int code);
  static void LogWarning(const std::string& message, int code);
  static void LogError(const std::string& message, int code);
  // Nothing for null.
  static void LogException(const std::exception* exception);
  static void LogExceptionMessage(const std::string& message);

  // "message[i]" pieces of 100 UTF-16 units, at most five.
  static std::vector<Parameter> MessagePieces(const std::string& message);

  static void Login();
  static void UserLevelUp(int level);
  static void TutorialBegin();
  static void TutorialComplete();
  static void Tutorial(std::string_view name, int no);
  static void UseRavEzede(const std::string& name, std::int64_t amount);
  static void GetRavEzede(std::int64_t amount, const std::string& from);
  static void StorySkip(std::int64_t stageId, std::int64_t line);

  // Forgets the recorded user properties and the environment hooks. For tests.
  static void Reset();
};

}  // namespace core
