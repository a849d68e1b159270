/*
 * Lets one effect on a unit scale the values of others. While an effect's value is worked out,
 * each magnifier that selects it adds its own value to a permill magnification. Values are cached,
 * so a magnifier clears those it selects when it arrives and when it is deleted. The environment
 * kind selects by a list of passive ids, taken from a master row or a saved battle, and its id
 * bounds must be renewed whenever that list changes.
 */
#include "battle/skill/effect/magnification_effect.h"

#include <algorithm>

#include "battle/battle_serializer.h"
#include "battle/battle_system.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

namespace {
// Longest id list accepted from a saved battle.
constexpr size_t kMaxIds = 256;
}  // namespace

void MagnificationEffect::ResetSelected(BattleUnit& unit) {
  // Plain locals, not a structured binding: the lambda below captures them (clang refuses that).
  const std::pair<int32_t, int32_t> ids = SelectedIds();
  const int32_t low = ids.first;
  const int32_t high = ids.second;
  auto reset = [&](BattleEffect* e) {
    // The range is only a quick filter; Selects decides. An empty range such as 0 … -1 rejects
    // every id.
    if (e->PassiveId < low || e->PassiveId > high) return;
    if (e->deleted || e == this || !Selects(*e)) return;
    e->ResetCalculatedValue();
  };
  // Without passive id 0 in the range, only the effects with a passive id can be selected.
  if (low > 0 || high < 0) {
    for (BattleEffect* e : unit.PassiveEffects()) reset(e);
    return;
  }
  for (const auto& e : unit.Effects()) reset(e.get());
}

bool MagnificationEffect::Initialize(BattleUnit& unit) {
  ResetSelected(unit);
  return true;
}

void MagnificationEffect::OnGetEffectValueMagnification(BattleUnit&, BattleEffect& effect, int32_t& magnification) {
  if (&effect == this || !Selects(effect)) return;
  // The limit applies after each magnifier, so order counts: from 1000, -2000 then +500 gives 500,
  // but +500 then -2000 gives 0.
  magnification = std::max(0, base::WrapAdd(magnification, Value()));
}

void MagnificationEffect::OnDelete() {
  // An effect that is bound to no unit has nothing to reset.
  if (BattleUnit* holder = Unit()) ResetSelected(*holder);
}

bool PassiveMagnificationEffect::Selects(const BattleEffect& effect) const { return effect.PassiveId == Value2(); }

EnvironmentMagnificationEffect::EnvironmentMagnificationEffect(BattleEnvironment environment, int32_t environmentId,
                                                               const IBattleMaster* master, ParamType type,
                                                               int32_t value, ParamType type2, int32_t value2)
    : MagnificationEffect(type, value, type2, value2), _environment(environment), _environmentId(environmentId),
      _master(master) {
  ReadIds(master);
}

EnvironmentMagnificationEffect::EnvironmentMagnificationEffect(const EnvironmentMagnificationEffect& other)
    : MagnificationEffect(other), _environment(other._environment), _environmentId(other._environmentId),
      _master(other._master) {
  // A copy prefers a fresh read from the master and takes over the other's list only when there is
  // none. The row is copied along with the pointer into it, so the list stays alive.
  if (const IBattleMaster* master = CopyMaster()) {
    ReadIds(master);
  } else {
    _row = other._row;
    _rowIds = other._rowIds;
    _ids = other._ids;
    _minId = other._minId;
    _maxId = other._maxId;
  }
}

void EnvironmentMagnificationEffect::BecomeCopy() {
  MagnificationEffect::BecomeCopy();
  // An effect kept in place reads its list again just as a constructed copy does, so both end up
  // alike.
  if (const IBattleMaster* master = CopyMaster()) ReadIds(master);
}

const IBattleMaster* EnvironmentMagnificationEffect::CopyMaster() const {
  return GetBattleSystem() ? &GetBattleSystem()->Master() : _master;
}

void EnvironmentMagnificationEffect::IndexIds() {
  const auto& ids = Ids();
  _minId = 0;
  // The maximum below the minimum makes the range test in Selects fail for every id.
  _maxId = -1;
  if (ids.empty()) return;
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
  _minId = *low;
  _maxId = *high;
}

void EnvironmentMagnificationEffect::ReadIds(const IBattleMaster* master) {
  _ids.clear();
  _row.reset();
  _rowIds = nullptr;
  if (master) {
    switch (_environment) {
      case BattleEnvironment::Weather:
        // The list's address is taken before the row moves into `_row`, which then keeps it alive.
        // An unknown id leaves the list empty.
        if (auto r = master->FindWeather(_environmentId)) _rowIds = &r->Passive(), _row = std::move(r);
        break;
      case BattleEnvironment::Landform:
        if (auto r = master->FindLandform(_environmentId)) _rowIds = &r->Passive(), _row = std::move(r);
        break;
      case BattleEnvironment::DayPart:
        if (auto r = master->FindDayPart(_environmentId)) _rowIds = &r->Passive(), _row = std::move(r);
        break;
      case BattleEnvironment::SeaLevel:
        if (auto r = master->FindSeaLevel(_environmentId)) _rowIds = &r->Passive(), _row = std::move(r);
        break;
    }
  }
  IndexIds();
}

bool EnvironmentMagnificationEffect::Selects(const BattleEffect& effect) const {
  const int32_t id = effect.PassiveId;
  if (id < _minId || id > _maxId) return false;
  const auto& ids = Ids();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void EnvironmentMagnificationEffect::WriteState(base::ByteWriter& w) const {
  const auto& ids = Ids();
  // The size must match what is written: two 4-byte numbers plus 4 per id, so three ids need
  // kParamsSize + 20. The environment itself is not stored, and ReadState uses the object's own.
  base::ByteSpan s = w.Open(kParamsSize + 8 + 4 * ids.size());
  WriteParams(s);
  s.I32(_environmentId);
  s.I32(static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) s.I32(id);
  w.Close(s);
}

bool EnvironmentMagnificationEffect::ReadState(base::ByteReader& r) {
  if (!BattleEffectWithParam::ReadState(r)) return false;
  size_t n = 0;
  if (!r.I32(_environmentId) || !r.Count(n, kMaxIds)) return false;
  bool known = false;
  switch (_environment) {
    case BattleEnvironment::Weather: known = IsKnown(static_cast<WeatherId>(_environmentId)); break;
    case BattleEnvironment::Landform: known = IsKnown(static_cast<LandformId>(_environmentId)); break;
    case BattleEnvironment::DayPart: known = IsKnown(static_cast<DayPartId>(_environmentId)); break;
    case BattleEnvironment::SeaLevel: known = IsKnown(static_cast<SeaLevelId>(_environmentId)); break;
  }
  if (!known) return r.Fail();
  // Loaded ids replace any master row, so the effect selects what was saved until a copy reads the
  // master again.
  _row.reset();
  _rowIds = nullptr;
  _ids.clear();
  for (size_t i = 0; i < n; ++i) {
    int32_t id = 0;
    if (!r.I32(id)) return false;
    _ids.push_back(id);
  }
  IndexIds();
  return true;
}

}  // namespace kavro::battle_system
