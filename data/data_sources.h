// The one interface through which the hand-written members of the message classes reach the
// layers above them: the store's current master and player parts, the server clock, the
// reports, the content check, the preference store, the dialogs and calls of the server layer,
// the battle engine's skill texts and the deck rules. Every method has a default that works
// without the higher layer (nothing is there, nothing happens).
//
// The client installs its implementation once, at boot (api::DataManager::InstallDataSources).
// A test derives from ForwardingDataSources (or DataSources), overrides what it needs and
// installs it for its scope with ScopedDataSources; ScopedDataContext (data/data_context.h)
// gives fixed messages and a clock. The test environment restores the defaults after each test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

class DataSources {
 public:
  using VoiceList = std::vector<std::shared_ptr<api::types::user::Voice>>;

  virtual ~DataSources() = default;

  // --- The store's live parts; null while the store holds none.
  virtual std::shared_ptr<api::types::master::All> Master() { return nullptr; }
  virtual std::shared_ptr<api::types::user::All> User() { return nullptr; }
  // --- The estimated server time (UTC). Default: the first instant of year 1.
  virtual base::DateTime ServerTime();
  // --- Also receives the warnings and errors of the data layer (the game's analytics log
  // events); they always go to base::Log first.
  virtual void Report(base::Level level, std::string_view message) { (void)level, (void)message; }
  // --- Whether the content system can locate an audio clip at the address (nothing is loaded).
  virtual bool AudioClipExists(const std::string& address) { (void)address; return false; }
  // --- Starts the unexpected-error dialog with the code, without waiting for it.
  virtual void UnexpectedError(int32_t errorCode) { (void)errorCode; }
  // --- The preference store: the text under a key (none when absent), a write, a removal. The
  // last two throw when the device cannot store them, once the player has been told.
  virtual std::optional<std::string> GetPreference(const std::string& key) { (void)key; return std::nullopt; }
  virtual void SetPreference(const std::string& key, const std::string& value) { (void)key, (void)value; }
  virtual void DeletePreference(const std::string& key) { (void)key; }
  // --- One batch of ActionUnlockVoice calls, one per voice that `voices` gives when the batch
  // is built (again on a retry); true when the batch succeeded. Default: no server, false.
  virtual engine::Task<bool> UnlockVoices(std::function<VoiceList()> voices);
  // --- The battle engine's texts: the target text that a skill's effect kind writes, and the
  // text of its first parameter at a level and slot index; none when the kind has no class.
  virtual std::optional<std::string> SkillTargetText(const api::types::master::Skill& skill) {
    (void)skill;
    return std::nullopt;
  }
  virtual std::optional<std::string> SkillDisplayParamText(const api::types::master::Skill& skill, int32_t level,
                                                           int32_t index) {
    (void)skill, (void)level, (void)index;
    return std::nullopt;
  }
  // --- The player's deck rules: the combat power of the active deck.
  virtual int32_t ActiveDeckTotalValue() { return 0; }
  // --- The device's culture for culture-aware text order. Default: base::kDefaultCulture.
  virtual std::string Culture();
};

// Forwards every call to the sources installed when it was made: a test overrides what it
// changes and keeps the rest.
class ForwardingDataSources : public DataSources {
 public:
  ForwardingDataSources();

  std::shared_ptr<api::types::master::All> Master() override { return _next.Master(); }
  std::shared_ptr<api::types::user::All> User() override { return _next.User(); }
  base::DateTime ServerTime() override { return _next.ServerTime(); }
  void Report(base::Level level, std::string_view message) override { _next.Report(level, message); }
  bool AudioClipExists(const std::string& address) override { return _next.AudioClipExists(address); }
  void UnexpectedError(int32_t errorCode) override { _next.UnexpectedError(errorCode); }
  std::optional<std::string> GetPreference(const std::string& key) override { return _next.GetPreference(key); }
  void SetPreference(const std::string& key, const std::string& value) override { _next.SetPreference(key, value); }
  void DeletePreference(const std::string& key) override { _next.DeletePreference(key); }
  engine::Task<bool> UnlockVoices(std::function<VoiceList()> voices) override {
    return _next.UnlockVoices(std::move(voices));
  }
  std::optional<std::string> SkillTargetText(const api::types::master::Skill& skill) override {
    return _next.SkillTargetText(skill);
  }
  std::optional<std::string> SkillDisplayParamText(const api::types::master::Skill& skill, int32_t level,
                                                   int32_t index) override {
    return _next.SkillDisplayParamText(skill, level, index);
  }
  int32_t ActiveDeckTotalValue() override { return _next.ActiveDeckTotalValue(); }
  std::string Culture() override { return _next.Culture(); }

 private:
  DataSources& _next;
};

// The installed sources, or the defaults when none are installed. Main thread only.
DataSources& Sources();
// Installs `sources` (not owned; null restores the defaults) and returns what was installed.
DataSources* SetDataSources(DataSources* sources);

// Installs sources for a scope, then puts back what was installed before.
class ScopedDataSources {
 public:
  explicit ScopedDataSources(DataSources* sources) : _previous(SetDataSources(sources)) {}
  ~ScopedDataSources() { SetDataSources(_previous); }
  ScopedDataSources(const ScopedDataSources&) = delete;
  ScopedDataSources& operator=(const ScopedDataSources&) = delete;

 private:
  DataSources* _previous;
};

}  // namespace kavro::data
