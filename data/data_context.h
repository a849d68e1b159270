// The static facade over the data sources (data/data_sources.h) that the hand-written members of
// the message classes read: the store's current master and player parts, the server clock, the
// reports and the other services of the layers above. The server layer installs the sources at
// boot; tests install small messages and a fixed clock (ScopedDataContext).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/culture_compare.h"
#include "base/date_time.h"
#include "data/data_sources.h"

namespace kavro::data {

// Static facade; main thread only. Unset sources answer null and the first instant of year 1.
class DataContext {
 public:
  static std::shared_ptr<api::types::master::All> Master();
  static std::shared_ptr<api::types::user::All> User();
  // Server time in UTC.
  static base::DateTime ServerTime();
  // ServerTime() plus exactly 9 hours; the kind stays UTC, its fields read as Japan time.
  static base::DateTime JapanServerTime();

  // The device's culture; base::kDefaultCulture ("ja-JP") while none is installed.
  static std::string Culture();
  // False while no content check is installed.
  static bool AudioClipExists(const std::string& address);
  // None while the battle engine has not installed its texts.
  static std::optional<std::string> SkillTargetText(const api::types::master::Skill& skill);
  static std::optional<std::string> SkillDisplayParamText(const api::types::master::Skill& skill, int32_t level,
                                                          int32_t index);
  // 0 while the deck rules have not installed it.
  static int32_t ActiveDeckTotalValue();
  // A warning or error of the hand-written members: to base::Log, then to the report source.
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // The unexpected-error dialog, started and not awaited; nothing while none is installed.
  static void StartUnexpectedError(int32_t errorCode);
  // The preference store; absent and ignored while none is installed.
  static std::optional<std::string> GetPreference(const std::string& key);
  static void SetPreference(const std::string& key, const std::string& value);
  static void DeletePreference(const std::string& key);
};

// Installs fixed messages and a settable clock for the scope of a test, then restores the
// sources that were there before; everything else goes to those.
class ScopedDataContext : public ForwardingDataSources {
 public:
  explicit ScopedDataContext(std::shared_ptr<api::types::master::All> master = nullptr,
                             std::shared_ptr<api::types::user::All> user = nullptr,
                             base::DateTime now = base::DateTime());
  ~ScopedDataContext() override;
  ScopedDataContext(const ScopedDataContext&) = delete;
  ScopedDataContext& operator=(const ScopedDataContext&) = delete;

  void SetMaster(std::shared_ptr<api::types::master::All> master) { _master = std::move(master); }
  void SetUser(std::shared_ptr<api::types::user::All> user) { _user = std::move(user); }
  void SetNow(base::DateTime now) { _now = now.WithKind(base::DateTimeKind::kUtc); }
  // The content check for the scope (the sources' before it until set; none: nothing exists).
  void SetAudioClipExists(std::function<bool(const std::string&)> exists) { _audioClipExists = std::move(exists); }
  // The device culture for the scope.
  void SetCulture(std::string culture) { _culture = std::move(culture); }

  std::shared_ptr<api::types::master::All> Master() override { return _master; }
  std::shared_ptr<api::types::user::All> User() override { return _user; }
  base::DateTime ServerTime() override { return _now; }
  bool AudioClipExists(const std::string& address) override;
  std::string Culture() override;

 private:
  std::shared_ptr<api::types::master::All> _master;
  std::shared_ptr<api::types::user::All> _user;
  base::DateTime _now;
  std::optional<std::function<bool(const std::string&)>> _audioClipExists;
  std::optional<std::string> _culture;
  DataSources* _previous;
};

}  // namespace kavro::data
