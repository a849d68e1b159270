#include "data/data_context.h"
#include "base/reset_registry.h"

#include <utility>

namespace kavro::data {
namespace {

DataSources& State() {
  static DataSources sources;
  return sources;
}

}  // namespace

void DataContext::Install(DataSources sources) { State() = std::move(sources); }

const DataSources& DataContext::Sources() { return State(); }

std::shared_ptr<api::types::master::All> DataContext::Master() {
  return State().master ? State().master() : nullptr;
}

std::shared_ptr<api::types::user::All> DataContext::User() {
  return State().user ? State().user() : nullptr;
}

base::DateTime DataContext::ServerTime() {
  return State().serverTime ? State().serverTime() : base::DateTime().WithKind(base::DateTimeKind::kUtc);
}

base::DateTime DataContext::JapanServerTime() { return ServerTime() + base::kJapanUtcOffset; }

std::string DataContext::Culture() {
  return State().culture ? State().culture() : std::string(base::kDefaultCulture);
}

bool DataContext::AudioClipExists(const std::string& address) {
  return State().audioClipExists && State().audioClipExists(address);
}

std::optional<std::string> DataContext::SkillTargetText(const api::types::master::Skill& skill) {
  return State().skillTargetText ? State().skillTargetText(skill) : std::nullopt;
}

std::optional<std::string> DataContext::SkillDisplayParamText(const api::types::master::Skill& skill, int32_t level,
                                                              int32_t index) {
  return State().skillDisplayParamText ? State().skillDisplayParamText(skill, level, index) : std::nullopt;
}

int32_t DataContext::ActiveDeckTotalValue() {
  return State().activeDeckTotalValue ? State().activeDeckTotalValue() : 0;
}

void DataContext::LogWarning(std::string_view message) {
  base::LogWarning(message);
  if (State().report) State().report(base::Level::kWarning, message);
}

void DataContext::LogError(std::string_view message) {
  base::LogError(message);
  if (State().report) State().report(base::Level::kError, message);
}

void DataContext::StartUnexpectedError(int32_t errorCode) {
  if (State().unexpectedError) State().unexpectedError(errorCode);
}

std::optional<std::string> DataContext::GetPreference(const std::string& key) {
  return State().preferenceGet ? State().preferenceGet(key) : std::nullopt;
}

void DataContext::SetPreference(const std::string& key, const std::string& value) {
  if (State().preferenceSet) State().preferenceSet(key, value);
}

void DataContext::DeletePreference(const std::string& key) {
  if (State().preferenceDelete) State().preferenceDelete(key);
}

void DataContext::Reset() { State() = DataSources(); }

ScopedDataContext::ScopedDataContext(std::shared_ptr<api::types::master::All> master,
                                     std::shared_ptr<api::types::user::All> user, base::DateTime now)
    : _previous(DataContext::Sources()),
      _master(std::make_shared<std::shared_ptr<api::types::master::All>>(std::move(master))),
      _user(std::make_shared<std::shared_ptr<api::types::user::All>>(std::move(user))),
      _now(std::make_shared<base::DateTime>(now.WithKind(base::DateTimeKind::kUtc))) {
  // The hooks of the layers above stay as they were.
  DataSources sources = _previous;
  sources.master = [m = _master] { return *m; };
  sources.user = [u = _user] { return *u; };
  sources.serverTime = [t = _now] { return *t; };
  DataContext::Install(std::move(sources));
}

void ScopedDataContext::SetAudioClipExists(std::function<bool(const std::string&)> exists) {
  DataSources sources = DataContext::Sources();
  sources.audioClipExists = std::move(exists);
  DataContext::Install(std::move(sources));
}

void ScopedDataContext::SetCulture(std::string culture) {
  DataSources sources = DataContext::Sources();
  sources.culture = [c = std::move(culture)] { return c; };
  DataContext::Install(std::move(sources));
}

ScopedDataContext::~ScopedDataContext() { DataContext::Install(std::move(_previous)); }

}  // namespace kavro::data

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Data, "DataContext", [] { ::kavro::data::DataContext::Reset(); });
}  // namespace
