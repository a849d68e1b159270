// What the hand-written members of the message classes read from the layers above them: the
// store's current master and player parts and the server clock. The server layer installs the
// sources at boot; tests install small messages and a fixed clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "base/culture_compare.h"
#include "base/date_time.h"
#include "base/log.h"
#include "messages/call_invoker.h"  // engine::Task

namespace kavro::api::types::master {
class All;
class Skill;
}
namespace kavro::api::types::user {
class All;
class Voice;
}

namespace kavro::data {

struct DataSources {
  // The store's live parts; null while the store holds none.
  std::function<std::shared_ptr<api::types::master::All>()> master;
  std::function<std::shared_ptr<api::types::user::All>()> user;
  // The estimated server time (UTC).
  std::function<base::DateTime()> serverTime;
  // Also receives the warnings and errors of the data layer (the game's analytics log events);
  // they always go to base::Log first.
  std::function<void(base::Level, std::string_view)> report;
  // Whether the content system can locate an audio clip at the address (nothing is loaded).
  std::function<bool(const std::string& address)> audioClipExists;
  // Starts the unexpected-error dialog with the code, without waiting for it.
  std::function<void(int32_t errorCode)> unexpectedError;
  // The preference store: the text under a key (none when absent), a write, a removal. The
  // last two throw when the device cannot store them, once the player has been told.
  std::function<std::optional<std::string>(const std::string& key)> preferenceGet;
  std::function<void(const std::string& key, const std::string& value)> preferenceSet;
  std::function<void(const std::string& key)> preferenceDelete;
  // One batch of ActionUnlockVoice calls, one per voice that `voices` gives when the batch is
  // built (again on a retry); true when the batch succeeded.
  using VoiceList = std::vector<std::shared_ptr<api::types::user::Voice>>;
  std::function<engine::Task<bool>(std::function<VoiceList()> voices)> unlockVoices;
  // Filled by the battle engine: the target text that a skill's effect kind writes, and the text
  // of its first parameter at a level and slot index; none when the kind has no class.
  std::function<std::optional<std::string>(const api::types::master::Skill&)> skillTargetText;
  std::function<std::optional<std::string>(const api::types::master::Skill&, int32_t level, int32_t index)>
      skillDisplayParamText;
  // Filled by the player's deck rules: the combat power of the active deck.
  std::function<int32_t()> activeDeckTotalValue;
  // The device's culture for culture-aware text order (a device fact).
  std::function<std::string()> culture;
};

// Static facade; main thread only. Unset sources answer null and the first instant of year 1.
class DataContext {
 public:
  static void Install(DataSources sources);
  static const DataSources& Sources();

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

  // Back to no sources. For tests.
  static void Reset();
};

// Installs fixed messages and a settable clock for the scope of a test, then restores the
// sources that were there before.
class ScopedDataContext {
 public:
  explicit ScopedDataContext(std::shared_ptr<api::types::master::All> master = nullptr,
                             std::shared_ptr<api::types::user::All> user = nullptr,
                             base::DateTime now = base::DateTime());
  ~ScopedDataContext();
  ScopedDataContext(const ScopedDataContext&) = delete;
  ScopedDataContext& operator=(const ScopedDataContext&) = delete;

  void SetMaster(std::shared_ptr<api::types::master::All> master) { *_master = std::move(master); }
  void SetUser(std::shared_ptr<api::types::user::All> user) { *_user = std::move(user); }
  void SetNow(base::DateTime now) { *_now = now.WithKind(base::DateTimeKind::kUtc); }
  // The content check for the scope (kept from the sources before it until set).
  void SetAudioClipExists(std::function<bool(const std::string&)> exists);
  // The device culture for the scope.
  void SetCulture(std::string culture);

 private:
  DataSources _previous;
  std::shared_ptr<std::shared_ptr<api::types::master::All>> _master;
  std::shared_ptr<std::shared_ptr<api::types::user::All>> _user;
  std::shared_ptr<base::DateTime> _now;
};

}  // namespace kavro::data
