/*
 * Passes each static call to whatever sources are installed at that moment, so callers hold no
 * reference that a later install could leave behind. ScopedDataContext installs itself as those
 * sources while it lives and answers some calls from its own members, forwarding the others to the
 * sources it found.
 */
#include "data/data_context.h"

#include <utility>

namespace kavro::data {

std::shared_ptr<api::types::master::All> DataContext::Master() { return Sources().Master(); }

std::shared_ptr<api::types::user::All> DataContext::User() { return Sources().User(); }

base::DateTime DataContext::ServerTime() { return Sources().ServerTime(); }

base::DateTime DataContext::JapanServerTime() { return ServerTime() + base::kJapanUtcOffset; }

std::string DataContext::Culture() { return Sources().Culture(); }

bool DataContext::AudioClipExists(const std::string& address) { return Sources().AudioClipExists(address); }

std::optional<std::string> DataContext::SkillTargetText(const api::types::master::Skill& skill) {
  return Sources().SkillTargetText(skill);
}

std::optional<std::string> DataContext::SkillDisplayParamText(const api::types::master::Skill& skill, int32_t level,
                                                              int32_t index) {
  return Sources().SkillDisplayParamText(skill, level, index);
}

int32_t DataContext::ActiveDeckTotalValue() { return Sources().ActiveDeckTotalValue(); }

void DataContext::LogWarning(std::string_view message) {
  base::LogWarning(message);
  Sources().Report(base::Level::kWarning, message);
}

void DataContext::LogError(std::string_view message) {
  base::LogError(message);
  Sources().Report(base::Level::kError, message);
}

void DataContext::StartUnexpectedError(int32_t errorCode) { Sources().UnexpectedError(errorCode); }

std::optional<std::string> DataContext::GetPreference(const std::string& key) { return Sources().GetPreference(key); }

void DataContext::SetPreference(const std::string& key, const std::string& value) {
  Sources().SetPreference(key, value);
}

void DataContext::DeletePreference(const std::string& key) { Sources().DeletePreference(key); }

// The base class constructor runs first and captures the current sources; installing `this`
// earlier would make forwarding call itself without end. `_previous` is declared last, so the
// other members are ready before the install.
ScopedDataContext::ScopedDataContext(std::shared_ptr<api::types::master::All> master,
                                     std::shared_ptr<api::types::user::All> user, base::DateTime now)
    : _master(std::move(master)),
      _user(std::move(user)),
      _now(now.WithKind(base::DateTimeKind::kUtc)),
      _previous(SetDataSources(this)) {}

// Nested contexts must end in reverse order, or an older pointer is put back over a newer one.
ScopedDataContext::~ScopedDataContext() { SetDataSources(_previous); }

bool ScopedDataContext::AudioClipExists(const std::string& address) {
  // Unset forwards; an empty function that was set answers false, and testing it first avoids the
  // exception that calling it would throw.
  if (!_audioClipExists) return ForwardingDataSources::AudioClipExists(address);
  return *_audioClipExists && (*_audioClipExists)(address);
}

std::string ScopedDataContext::Culture() { return _culture ? *_culture : ForwardingDataSources::Culture(); }

}  // namespace kavro::data
