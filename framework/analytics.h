// Facade of the analytics service: the gate, user id and screen, user properties sent on
// change, game events and log events.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/analytics_sink.h"

namespace kavro::api::types {
class Reward;
namespace master {
class Admiral;
class Battleark;
class GachaDetail;
class Item;
class Mission;
class Shipbuilding;
class Stage;
}  // namespace master
namespace user {
class Admiral;
class Battleark;
class Present;
class TarotDrawStatus;
}  // namespace user
}  // namespace kavro::api::types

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

  // The gate reads the session through the framework's services (ApiEnv, IsLogin,
  // IsDeveloperAccount); the game events read the store through the data layer's context.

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

  // Sends every user property that changed.
  static void UpdateUserProperties();

  using UserAdmiral = kavro::api::types::user::Admiral;
  using UserBattleark = kavro::api::types::user::Battleark;
  using MasterStage = kavro::api::types::master::Stage;
  using MasterItem = kavro::api::types::master::Item;
  using IdList = std::vector<std::int64_t>;

  // Unit events: "name", "id" (master id), "user_id", "level", then their own parameters.
  static void LogEvent(std::string_view name, const UserAdmiral& unit, const std::vector<Parameter>& other);
  static void LogEvent(std::string_view name, const UserBattleark& unit, const std::vector<Parameter>& other);
  // Stage events: "name", "id", "parent_id" of the master stage first.
  static void LogEvent(std::string_view name, const MasterStage& stage, const std::vector<Parameter>& other);

  static void GetAdmiral(const UserAdmiral& unit, const std::string& from);
  static void AdmiralLevelUp(const UserAdmiral& unit);
  static void AdmiralBondsUp(const UserAdmiral& unit);
  static void AdmiralEvolutionLevelUp(const UserAdmiral& unit);
  static void AdmiralSkill1(const UserAdmiral& unit);
  static void AdmiralSkill2(const UserAdmiral& unit);
  static void AdmiralDismiss(const UserAdmiral& unit);
  static void GetBattleark(const UserBattleark& unit, const std::string& from);
  static void BattlearkLevelUp(const UserBattleark& unit);
  static void BattlearkEvolutionLevelUp(const UserBattleark& unit);
  static void BattlearkDismantle(const UserBattleark& unit);

  static void BattleStart(const MasterStage& stage);
  static void BattleWin(const MasterStage& stage, const IdList& admirals, const IdList& battlearks,
                        const IdList& admiralsLevel, const IdList& battlearksLevel, int flagshipIndex,
                        int supportIndex, const IdList& turns, int continueCount);
  static void BattleLose(const MasterStage& stage, const IdList& admirals, const IdList& battlearks,
                         const IdList& admiralsLevel, const IdList& battlearksLevel, int flagshipIndex,
                         int supportIndex, const IdList& turns, int continueCount);
  static void BattleWave(const MasterStage& stage, int wave, int turn);
  static void BattleContinue(const MasterStage& stage, int wave, int turn);
  static void StoryStart(const MasterStage& stage);
  static void StoryEnd(const MasterStage& stage);

  static void TutorialGacha(const kavro::api::types::master::GachaDetail& gacha);
  static void Gacha(const kavro::api::types::master::GachaDetail& gacha, const MasterItem& item, std::int64_t amount);
  static void UseItem(const std::string& name, const MasterItem& item, std::int64_t amount);
  static void Shipbuilding(const kavro::api::types::master::Shipbuilding& shipbuilding, int shipNo);
  static void Mission(const kavro::api::types::master::Mission& mission);
  static void Tarot(const kavro::api::types::user::TarotDrawStatus& status);
  static void GetItem(const MasterItem& item, std::int64_t amount, const std::string& from);
  static void GetItem(std::int32_t itemId, std::int64_t amount, const std::string& from);
  static void GetPresent(const kavro::api::types::user::Present& present);
  static void GetRewards(const std::vector<std::shared_ptr<kavro::api::types::Reward>>& rewards,
                         const std::string& from);
  // An admiral or battleark reward names the master row: it is matched to the player's unit
  // of that master id (the newest such unit).
  static void GetReward(const kavro::api::types::Reward& reward, const std::string& from);

  // Forgets the recorded user properties. For tests.
  static void Reset();
};

}  // namespace core
