// Hand-written members of master StageWave, Weather and Landform: the enemy slots, the wave's
// factors, its environment rows and the faction flags.
#include <algorithm>
#include <string_view>

#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

namespace {

using data::master_lookup::Table;

// True when the admiral of at least one slot carries the faction in its list. Empty slots and
// slots whose admiral id has no row are passed over, so a wave without enemies gives false.
bool HasFactionEnemy(const StageWave& wave, TagType faction) {
  for (const auto& slot : wave.Enemies()) {
    auto admiral = slot ? slot->Admiral() : nullptr;
    if (admiral && data::master_lookup::Contains(admiral->Faction(), faction)) return true;
  }
  return false;
}

}  // namespace

const std::vector<std::shared_ptr<StageWaveEnemy>>& StageWave::Enemies() const {
  // Built on the first call and kept, so a later change to one of the six enemy fields does not
  // show here. An empty slot stays in the list as null, which keeps index 0 for Enemy1 and index 5
  // for Enemy6; callers have to test each entry. The returned reference points into the kept list.
  if (!_enemies)
    _enemies = std::make_shared<const std::vector<std::shared_ptr<StageWaveEnemy>>>(
        std::vector<std::shared_ptr<StageWaveEnemy>>{Enemy1(), Enemy2(), Enemy3(), Enemy4(), Enemy5(), Enemy6()});
  return *_enemies;
}

// The wave's five factors in per mille, where 1000 leaves a value as it is. EnemyUnits hands them
// to StageWaveEnemy::GetStatus, which applies them as the last step of each stat.
StageWaveEnemy::StageMagnification StageWave::StageMagnification() const {
  StageWaveEnemy::StageMagnification m;
  m.Hp = Hp();
  m.Atk = Atk();
  m.Def = Def();
  m.Acc = Acc();
  m.Avd = Avd();
  return m;
}

std::shared_ptr<Weather> StageWave::Weather() const {
  // Only a row that was found is kept. While the table or the row is missing the field stays null
  // and the next call looks again; once set, the same row is returned even if the master data is
  // replaced.
  if (!_weather) {
    auto table = Table([](const All& a) { return a.Weathers(); });
    _weather = table ? (*table)[WeatherId()] : nullptr;
  }
  return _weather;
}

std::shared_ptr<Landform> StageWave::Landform() const {
  if (!_landform) {
    auto table = Table([](const All& a) { return a.Landforms(); });
    _landform = table ? (*table)[LandformId()] : nullptr;
  }
  return _landform;
}

std::shared_ptr<DayPart> StageWave::DayPart() const {
  // Unlike Weather and Landform, the wave keeps no copy of this row or of the sea level: both are
  // looked up on each call.
  return data::master_lookup::FirstInTable([](const All& a) { return a.DayParts(); }, DayPartId());
}

std::shared_ptr<SeaLevel> StageWave::SeaLevel() const {
  return data::master_lookup::FirstInTable([](const All& a) { return a.SeaLevels(); }, SeaLevelId());
}

bool StageWave::HasFactionAllEnemy() const { return HasFactionEnemy(*this, TagType::FactionAll); }
bool StageWave::HasFactionElectEnemy() const { return HasFactionEnemy(*this, TagType::FactionElect); }
bool StageWave::HasFactionEndEnemy() const { return HasFactionEnemy(*this, TagType::FactionEnd); }

Weather::WeatherType Weather::Type() const {
  static constexpr std::pair<std::string_view, WeatherType> kNames[] = {
      {"Default", WeatherType::Default}, {"Storm", WeatherType::Storm}, {"Tempest", WeatherType::Tempest},
      {"Fog", WeatherType::Fog},         {"Rain", WeatherType::Rain},   {"Cloudburst", WeatherType::Cloudburst},
      {"Night", WeatherType::Night}};
  // The comparison is exact and case-sensitive: "Storm" gives Storm, while "storm" or an empty
  // name falls through to None. Default is a kind of its own with its own name, not the fallback.
  for (const auto& [name, type] : kNames)
    if (EnglishName() == name) return type;
  return WeatherType::None;
}

Landform::LandformType Landform::Type() const {
  static constexpr std::pair<std::string_view, LandformType> kNames[] = {
      {"Default", LandformType::Default}, {"Island", LandformType::Island}, {"RockReef", LandformType::RockReef},
      {"Swirl", LandformType::Swirl},     {"Billow", LandformType::Billow}, {"Ford", LandformType::Ford}};
  for (const auto& [name, type] : kNames)
    if (EnglishName() == name) return type;
  return LandformType::None;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// Ties the computed members to their names as text, so renaming a C++ member leaves the registered
// name as it was. Enemies goes through a lambda because the method returns a reference; the lambda
// returns the list by value.
void RegisterStageWaveMembers() {
  using W = master::StageWave;
  r::Register<W>("kavro.api.types.master.StageWave")
      .Property("Enemies", [](const W& w) { return w.Enemies(); })
      .Property("Weather", &W::Weather)
      .Property("Landform", &W::Landform)
      .Property("DayPart", &W::DayPart)
      .Property("SeaLevel", &W::SeaLevel)
      .Property("HasFactionAllEnemy", &W::HasFactionAllEnemy)
      .Property("HasFactionElectEnemy", &W::HasFactionElectEnemy)
      .Property("HasFactionEndEnemy", &W::HasFactionEndEnemy)
      .Property("IsShortDistance", &W::IsShortDistance)
      .Property("IsMiddleDistance", &W::IsMiddleDistance)
      .Property("IsLongDistance", &W::IsLongDistance)
      .Property("IsSuperLongDistance", &W::IsSuperLongDistance);
  r::Register<master::Weather>("kavro.api.types.master.Weather").Property("Type", &master::Weather::Type);
  r::Register<master::Landform>("kavro.api.types.master.Landform").Property("Type", &master::Landform::Type);
}

}  // namespace kavro::data::member_registration
