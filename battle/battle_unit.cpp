/*
 * Keeps the effects on one unit and works out its status, repair and attacks from them. The set is
 * held in key order, and a list of active effects is built from it on demand; UpdateEffects drops
 * that list and moves the generation on, which makes answers derived from it stale. Hooks may add
 * or delete effects while a loop runs, so loops walk a held copy or a held list, and an effect is
 * first marked deleted and removed later. Attack gathers shots without landing them; applying the
 * damage is left to the caller.
 */
#include "battle/battle_unit.h"

#include <algorithm>

#include "base/int32.h"
#include "base/round.h"
#include "base/stable_sort.h"
#include "battle/battle_calc.h"
#include "battle/battle_system.h"
#include "battle/battle_unit_status_lookups.h"
#include "battle/skill/battle_skill_info.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

// The status is shared, not copied, so the scaled counts below are visible to its other holders
// too. Skills are built after the badge is read because the first one takes its extra over charge
// as a constructor argument.
BattleUnit::BattleUnit(BattleSystem* battleSystem, BattleFleet* fleet, std::shared_ptr<BattleUnitStatus> status,
                       int32_t position, bool isPlayer)
    : Index(position), IsPlayer(isPlayer), Position(position), Status(std::move(status)),
      _battleSystem(battleSystem), _fleet(fleet) {
  const int32_t level = Status->SpecialBadgeLevel;
  if (Status->SpecialBadgeId == SpecialBadge::Count) {
    // Level 2 gives a factor of 1.4, so a count of 1.5 becomes about 2.1. The factor is computed
    // as float and then widened, which fixes the last digits of the result.
    const float factor = 1.0f + 0.2f * static_cast<float>(level);
    for (double& count : Status->Count) {
      if (count > 0) count *= static_cast<double>(factor);
    }
  }
  const bool startCharge = Status->SpecialBadgeId == SpecialBadge::StartCharge;
  const int32_t overCharge1 =
      startCharge ? base::WrapAdd(Status->Skill1OverCharge, base::WrapMul(50, level)) : Status->Skill1OverCharge;
  Skills[0] = std::make_shared<BattleSkill>(battleSystem, this, Status->Skill1Id, Status->Skill1Level, overCharge1,
                                            Status->Skill1Charge, 0);
  Skills[1] = std::make_shared<BattleSkill>(battleSystem, this, Status->Skill2Id, Status->Skill2Level,
                                            Status->Skill2OverCharge, Status->Skill2Charge, 1);
  // At level 3 the first skill gets 150 more over charge, and both skills start with a charge of
  // 30.
  if (startCharge) {
    for (auto& skill : Skills) skill->Charge(base::WrapMul(10, level));
  }
}

// Both roles are compared with Position, not Index, so they belong to a place in the fleet. A unit
// without a fleet has neither.
bool BattleUnit::IsFlagship() const { return _fleet && _fleet->Flagship == Position; }
bool BattleUnit::IsSupportShip() const { return _fleet && _fleet->Supportship == Position; }

// Distance() is clamped to 0 … 2, which keeps these lookups inside the three ranges of the status.
int32_t BattleUnit::DistanceAtk() const { return Status->Atk[_battleSystem->Distance()]; }
int32_t BattleUnit::DistanceAcc() const { return Status->Acc[_battleSystem->Distance()]; }
int32_t BattleUnit::DistanceCount() const {
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0, which IsAttackable
  // takes as no shots.
  return base::SaturatingToInt32(base::RoundHalfToEven(Status->Count[_battleSystem->Distance()]));
}

// A large set's buffer is taken while held, so that a nested copy makes its own.
BattleUnit::HeldEffects::HeldEffects(BattleUnit& unit, size_t from)
    : _unit(unit), _size(unit._effects.size() - std::min(from, unit._effects.size())) {
  if (_size <= kInline) {
    _data = _inline.data();
  } else {
    _list = std::move(unit._heldBuffer);
    _list.resize(_size);
    _data = _list.data();
  }
  // Copies the tail of the set: with 10 effects and from = 3, it starts at place 3 and takes 7. A
  // from beyond the end gives an empty copy.
  const std::shared_ptr<BattleEffect>* in = unit._effects.data() + (unit._effects.size() - _size);
  BattleEffect** out = _data;
  const size_t n = _size;
  for (size_t i = 0; i < n; ++i) out[i] = in[i].get();
  // The copy holds raw pointers. While the count is above 0, effects that leave the set must go
  // through KeepWhileHeld or these pointers would dangle.
  ++unit._holds;
}

BattleUnit::HeldEffects::~HeldEffects() {
  // Holds nest, so the removed effects are let go when the outermost one ends, not earlier.
  if (--_unit._holds == 0) _unit._leftWhileHeld.clear();
  // Handed back as it is: the next copy overwrites it.
  if (_list.capacity() > _unit._heldBuffer.capacity()) _unit._heldBuffer = std::move(_list);
}

bool BattleUnit::IsAttackable() {
  // Attack and count are those of the current range. A unit without them can still attack through
  // an active attack skill.
  if (DistanceAtk() > 0 && DistanceCount() > 0) return true;
  for (BattleEffect* e : ActiveEffects()) {
    if (e->IsAttackSkill) return true;
  }
  return false;
}

void BattleUnit::SortEffects() {
  // The stable order of the keys read now; a set found in order stays as it is.
  const size_t n = _effects.size();
  _keys.resize(n);
  bool sorted = true;
  for (size_t i = 0; i < n; ++i) {
    _keys[i] = BattleEffectComparer::KeyOf(*_effects[i]);
    // A strict comparison: equal neighbours count as sorted and keep their places.
    if (sorted && i > 0 && BattleEffectComparer::CompareKeys(_keys[i], _keys[i - 1]) < 0) sorted = false;
  }
  if (!sorted) {
    // Keys with the place as the last tie-break are distinct: any sort gives the stable order.
    thread_local std::vector<uint32_t> order;
    thread_local std::vector<std::shared_ptr<BattleEffect>> moved;
    thread_local std::vector<BattleEffectComparer::Key> keys;
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    // Sorts places instead of the shared pointers. Keys 3, 1, 1 give the order 1, 2, 0, so the two
    // equal ones stay in sequence.
    std::sort(order.begin(), order.end(), [this](uint32_t x, uint32_t y) {
      const int r = BattleEffectComparer::CompareKeys(_keys[x], _keys[y]);
      return r != 0 ? r < 0 : x < y;
    });
    moved.clear();
    keys.clear();
    // Effects and keys move together, since place i of _keys must belong to place i of _effects.
    for (uint32_t i : order) {
      moved.push_back(std::move(_effects[i]));
      keys.push_back(_keys[i]);
    }
    for (size_t i = 0; i < n; ++i) _effects[i] = std::move(moved[i]);
    _keys.swap(keys);
    moved.clear();
    // A new order is a new set for the lists built from it.
    ++_setVersion;
  }
  // Needed for a set found in order as well, or the next StillSorted would compare with old
  // epochs.
  MarkSorted();
}

void BattleUnit::MarkSorted() {
  // Without a battle the epoch is 0, which StillSorted reads as not sorted; a battle's own epoch
  // starts at 1.
  _sortedEpoch = _battleSystem ? _battleSystem->OrderEpoch() : 0;
  if (_battleSystem) _sortedSideEpochs = {_battleSystem->SideOrderEpoch(true), _battleSystem->SideOrderEpoch(false)};
}

// Equal epochs settle it at once. Otherwise something moved, and the effects are checked for
// whether it concerns them.
inline bool BattleUnit::StillSorted() {
  if (!_battleSystem || _sortedEpoch == 0) return false;
  return _sortedEpoch == _battleSystem->OrderEpoch() || SortedAfterOtherSidesMoved();
}

// Position changes on one side matter just to effects whose holder or trigger is on that side.
// When none is affected, the new epochs are recorded so that the next test takes the short path.
bool BattleUnit::SortedAfterOtherSidesMoved() {
  // The sides whose positions the keys read: 1 the player's, 2 the enemy's.
  const uint32_t changed = (_sortedSideEpochs[0] != _battleSystem->SideOrderEpoch(true) ? 1u : 0u) |
                           (_sortedSideEpochs[1] != _battleSystem->SideOrderEpoch(false) ? 2u : 0u);
  for (const auto& e : _effects) {
    // An effect on a player unit reads 1, and 3 if an enemy triggered it. If the enemy side moved,
    // changed is 2: the first effect is untouched, the second forces a new sort.
    const uint32_t read = (2u - e->UnitIsPlayer()) | (e->HasTriggerUnit() ? 2u - e->TriggerUnitIsPlayer() : 0u);
    if (read & changed) return false;
  }
  MarkSorted();
  return true;
}

// Unit, battle and serial are set before KeyOf reads the effect. The new effect joins the set
// after StillSorted is asked, so that test covers the effects already there.
void BattleUnit::AddEffect(std::shared_ptr<BattleEffect> effect) {
  effect->SetUnit(this);
  _turnHooks |= effect->TurnHooks();
  if (effect->PassiveId != 0) _passiveEffects.push_back(effect.get());
  if (_battleSystem) effect->OnDeserializedMethod(_battleSystem);
  // Serial 0 stands for not numbered yet; an effect that brings a serial keeps it.
  if (effect->Serial() == 0 && _battleSystem) effect->SetSerial(_battleSystem->NextEffectSerial());
  if (StillSorted()) {
    // Still sorted by the kept keys: the place a full sort would give (the order is total).
    const auto key = BattleEffectComparer::KeyOf(*effect);
    // upper_bound places the effect behind any with an equal key, where a stable sort would leave
    // a newcomer.
    const auto at = std::upper_bound(_keys.begin(), _keys.end(), key,
                                     [](const BattleEffectComparer::Key& k, const BattleEffectComparer::Key& e) {
                                       return BattleEffectComparer::CompareKeys(k, e) < 0;
                                     });
    // Taken as a number before the insert, which may invalidate the iterator.
    const auto place = at - _keys.begin();
    _keys.insert(at, key);
    _effects.insert(_effects.begin() + place, std::move(effect));
  } else {
    _effects.push_back(std::move(effect));
    // The new effect has no key yet; SortEffects resizes _keys and reads them all again.
    SortEffects();
  }
  ++_setVersion;
  UpdateEffects();
}

// Initialize runs on the caller's object and may refuse, which gives null and leaves the set
// unchanged. What joins the set is a clone, so the returned pointer is the one to follow.
std::shared_ptr<BattleEffect> BattleUnit::ApplyEffect(BattleEffect& effect) {
  if (!effect.Initialize(*this)) return nullptr;
  return Keep(effect.Clone());
}

std::shared_ptr<BattleEffect> BattleUnit::ApplyDroppedEffect(std::shared_ptr<BattleEffect> effect) {
  // The reference is taken first because the pointer itself is moved into KeptForDropped.
  BattleEffect& e = *effect;
  if (!e.Initialize(*this)) return nullptr;
  return Keep(e.KeptForDropped(std::move(effect)));
}

std::shared_ptr<BattleEffect> BattleUnit::Keep(std::shared_ptr<BattleEffect> copy) {
  // A copy may carry the serial of its source. Setting 0 makes AddEffect give it one of its own.
  copy->SetSerial(0);
  AddEffect(copy);
  return copy;
}

// Records what the asked effects may have read, so that a later build can tell whether their
// answers still hold. If none was asked, the flags alone are enough.
BattleUnit::AskedState BattleUnit::AskedStateNow(bool askedAny, bool readsPools) const {
  AskedState state;
  state.askedAny = askedAny;
  state.readsPools = readsPools;
  if (!askedAny || !_battleSystem) return state;
  const BattleSystem& b = *_battleSystem;
  state.battle = &b;
  state.unitsEpoch = b.UnitsEpoch();
  state.positionsEpoch = b.PositionsEpoch();
  auto id = [](const auto& passive) { return passive ? passive->Id() : -1; };
  state.environmentIds = {id(b.Weather), id(b.Landform), id(b.SeaLevel), id(b.DayPart)};
  // The pools are recorded just for HP conditions; otherwise each hit would make the list look
  // stale. A missing fleet counts as -1.
  if (readsPools) state.pools = {b.PlayerFleet ? b.PlayerFleet->Hp : -1, b.EnemyFleet ? b.EnemyFleet->Hp : -1};
  return state;
}

bool BattleUnit::AskedStateStands() const {
  if (!_asked.askedAny) return true;
  // A null battle marks answers whose sources the snapshot can't describe, so they have to be
  // asked again.
  if (!_asked.battle || _asked.battle != _battleSystem) return false;
  const AskedState now = AskedStateNow(true, _asked.readsPools);
  return now.unitsEpoch == _asked.unitsEpoch && now.positionsEpoch == _asked.positionsEpoch &&
         now.environmentIds == _asked.environmentIds && now.pools == _asked.pools;
}

// The list is built once and stands until UpdateEffects drops it. There are three ways to get it,
// from cheap to dear: take the last list back unasked, find the same candidates after asking, or
// build a new one.
const std::vector<BattleEffect*>& BattleUnit::BuildActiveEffects() {
  if (!_activeEffects) {
    // The last candidates stand while the set, their deleted marks and what the asked effects
    // read do: the list built from them is taken again without asking anyone.
    if (_staleActive && _builtSetVersion == _setVersion && AskedStateStands() &&
        std::none_of(_lastCandidates.begin(), _lastCandidates.end(), [](const BattleEffect* e) { return e->deleted; })) {
      _activeEffects = std::move(_staleActive);
      // The hook mask belongs to the list and comes back with it.
      _activeHooks = _staleHooks;
      return *_activeEffects;
    }
    // The buffers are taken while in use, so that a nested build makes its own.
    std::vector<BattleEffect*> candidates = std::move(_candidateBuffer);
    // Room for every effect of the set as it stands now (a hold copies no more).
    const size_t n = _effects.size();
    candidates.resize(n);
    BattleEffect** out = candidates.data();
    // Up to the first effect that IsActive must be asked, nothing runs.
    size_t asked = 0;
    for (; asked < n; ++asked) {
      BattleEffect* e = _effects[asked].get();
      if (e->deleted) continue;
      // The first loop stops here and calls no IsActive, so a set of surely active effects needs
      // no hold.
      if (!e->SurelyActive()) break;
      *out++ = e;
    }
    // Whether every answer asked is the targeting's (BattleEffect's IsActive through the
    // battle's own rules, or a bind's, which adds the holder's status), and reads the pools.
    bool askedAny = false;
    bool targetingOnly = true;
    bool readsPools = false;
    if (asked < n) {
      // IsActive may consult other units; hold the set while it runs (effects that leave the set
      // meanwhile are kept alive, the earlier candidates too).
      HeldEffects effects(*this, asked);
      // Starts at the effect where the first loop stopped and writes on behind its candidates. An
      // earlier IsActive may have deleted a later effect, so the mark is read again.
      for (BattleEffect* e : effects) {
        if (e->deleted) continue;
        if (e->SurelyActive()) {
          *out++ = e;
          continue;
        }
        askedAny = true;
        if (targetingOnly &&
            (e->GetBattleSystem() != _battleSystem ||
             !(e->Has(BattleEffect::kPlainIsActive) || e->Kind() == static_cast<int32_t>(BattleEffectKind::Bind))))
          targetingOnly = false;
        // One HP condition is enough to make the whole list depend on the pools.
        readsPools = readsPools || e->ConditionType_ == ConditionType::HpUpper || e->ConditionType_ == ConditionType::HpLower;
        if (e->IsActive()) *out++ = e;
      }
    }
    candidates.resize(static_cast<size_t>(out - candidates.data()));
    if (askedAny && !(targetingOnly && _battleSystem && _battleSystem->PlainRules())) {
      // Some answer came from elsewhere than the plain targeting. The empty state with askedAny
      // set makes AskedStateStands fail, so the next build asks again.
      _asked = AskedState{};
      _asked.askedAny = true;
    } else {
      _asked = AskedStateNow(askedAny, readsPools);
    }
    // The same candidates of the same set give the same list.
    if (_staleActive && _builtSetVersion == _setVersion && candidates == _lastCandidates) {
      // The content is unchanged, so _listVersion stays and the prepare list built from it remains
      // valid.
      _activeEffects = std::move(_staleActive);
      _activeHooks = _staleHooks;
    } else {
      // Takes the spare buffer, then the stale one, and allocates when there is neither.
      std::unique_ptr<std::vector<BattleEffect*>> list = std::move(_spareActive);
      if (!list) list = std::move(_staleActive);
      if (!list) list = std::make_unique<std::vector<BattleEffect*>>();
      BattleSkillUtil::DeleteDuplicate(candidates, *list);
      _activeEffects = std::move(list);
      // Tells holders of lists derived from the old content to rebuild them.
      ++_listVersion;
      _activeHooks = kUnknownActiveHooks;
      _lastCandidates.assign(candidates.begin(), candidates.end());
      _builtSetVersion = _setVersion;
    }
    if (candidates.capacity() > _candidateBuffer.capacity()) _candidateBuffer = std::move(candidates);
  }
  return *_activeEffects;
}

// Gives up the last list but saves its buffer if no spare is kept. Version 0 keeps the next build
// from matching the old candidates.
void BattleUnit::DropStale() {
  if (_staleActive && !_spareActive) _spareActive = std::move(_staleActive);
  _staleActive.reset();
  _builtSetVersion = 0;
}

const std::vector<BattleEffect*>& BattleUnit::DisplayEffects() {
  if (!_displayEffects) {
    std::vector<BattleEffect*> list;
    for (BattleEffect* e : ActiveEffects()) {
      // Passive effects are left out, and so are those that ask for no icon.
      if (!e->isPassive && e->isShowIcon) list.push_back(e);
    }
    _displayEffects = std::move(list);
  }
  return *_displayEffects;
}

const std::array<BattleStatus, 4>& BattleUnit::BuffStatus() {
  if (!_buffStatus) {
    // Places 0 to 2 are the three ranges and place 3 is the range of the moment. At distance 1,
    // places 1 and 3 are worked out alike.
    _buffStatus = std::array<BattleStatus, 4>{GetStatus(nullptr, 0), GetStatus(nullptr, 1), GetStatus(nullptr, 2),
                                              GetStatus(nullptr, _battleSystem->Distance())};
  }
  return *_buffStatus;
}

// Starts from the base status and lets each active status hook change it in list order. Without a
// distance it takes the current one. Inside an attack scope the last answer is kept, and it serves
// other targets too if no hook read the target.
BattleStatus BattleUnit::GetStatus(BattleUnit* target, std::optional<int32_t> distance) {
  const int32_t range = distance ? *distance : _battleSystem->Distance();
  const uint64_t stamp = _battleSystem ? _battleSystem->AttackStamp() : 0;
  const StatusAnswer& kept = _statusAnswer;
  // Stamp, generation and range must all match; the target counts just when a hook read it. Stamp
  // 0 means no scope, where nothing is kept.
  if (stamp != 0 && kept.stamp == stamp && kept.generation == _activeGeneration && kept.range == range &&
      (!kept.readsTarget || kept.target == target))
    return kept.status;
  // Remembered before the hooks run, so that a change made by one of them shows afterwards.
  const uint64_t generation = _activeGeneration;
  BattleStatus status(*Status, range);
  bool readsTarget = false;
  {
    auto active = ActiveList();
    for (BattleEffect* e : *active) {
      if (!e->Has(BattleEffect::kStatusHook)) continue;
      e->OnStatus(*this, target, range, status);
      readsTarget = readsTarget || e->StatusReadsTarget();
    }
  }
  // Kept only when no hook changed the effects or the battle meanwhile.
  if (stamp != 0 && generation == _activeGeneration && stamp == _battleSystem->AttackStamp())
    _statusAnswer = StatusAnswer{stamp, generation, range, readsTarget, target, status};
  return status;
}

// Gives null for an id other than 0 and 1 and for a slot with SkillId 0. The display is notified
// in those cases as well.
std::shared_ptr<BattleSkillInfo> BattleUnit::Skill(int32_t id) {
  std::shared_ptr<BattleSkillInfo> info;
  if (id >= 0 && id < 2 && Skills[id] && Skills[id]->SkillId != 0) info = _battleSystem->Rules().ActivateSkill(*_battleSystem, *Skills[id]);
  IBattleHost& host = _battleSystem->Host();
  host.Notify("BattleSystem.EnemyFleet.HpDisplay");
  host.Notify("BattleSystem.EnemyFleet.Hp");
  host.Notify("BattleSystem.PlayerFleet.HpDisplay");
  host.Notify("BattleSystem.PlayerFleet.Hp");
  return info;
}

// The repair value starts from the status and is handed to each effect in the set, active or not.
// A hook that answers false ends its effect. A sum of -5 comes back as 0.
int32_t BattleUnit::Repair() {
  int32_t repair = GetStatus(nullptr, _battleSystem->Distance()).Rep;
  HeldEffects effects(*this);
  for (BattleEffect* e : effects) {
    if (e->deleted) continue;
    if (!e->OnRepair(*this, repair)) DeleteEffect(*e);
  }
  UpdateEffects();
  return repair < 0 ? 0 : repair;
}

// Works on the active effects alone, unlike Repair, and deletes none.
int32_t BattleUnit::SkillCharge() {
  int32_t charge = GetStatus(nullptr).Rep;
  auto active = ActiveList();
  for (BattleEffect* e : *active) {
    if (e->Has(BattleEffect::kSkillChargeHook)) e->OnSkillCharge(*this, charge);
  }
  return charge;
}

// Call after a change that can alter which effects are active or what they give. It frees no
// effect; it drops the kept lists and statuses, and the new generation voids kept sort orders.
void BattleUnit::UpdateEffects() {
  ++_activeGeneration;
  if (_activeEffects && _activePins > 0) {
    // A loop is still walking this list. Parking it keeps its memory until ReleaseRetired, and the
    // new build gets another buffer.
    _retiredActive.push_back(std::move(_activeEffects));
    DropStale();
  }
  // An unpinned list is kept for the next build.
  if (_activeEffects) {
    // The older stale list gives its buffer to the spare slot before the current list takes its
    // place.
    if (_staleActive && !_spareActive) _spareActive = std::move(_staleActive);
    _staleActive = std::move(_activeEffects);
    _staleHooks = _activeHooks;
  }
  _activeEffects.reset();
  _activeHooks = kUnknownActiveHooks;
  _displayEffects.reset();
  _buffStatus.reset();
}

void BattleUnit::ReleaseRetired() {
  // Reads back(), so at least one retired list must exist when there is no spare.
  if (!_spareActive) _spareActive = std::move(_retiredActive.back());
  _retiredActive.clear();
}

// Marks the effect and leaves it in the set, so the place numbers and pointers of a running loop
// stay valid. RemoveDeleted takes it out later.
void BattleUnit::DeleteEffect(BattleEffect& effect) {
  effect.Delete();
  UpdateEffects();
}

void BattleUnit::ReadPassiveEffects() {
  _passiveEffects.clear();
  for (const auto& e : _effects) {
    if (e->PassiveId != 0) _passiveEffects.push_back(e.get());
  }
}

void BattleUnit::ReadTurnHooks() {
  // Built anew from all effects, because a bit of a removed effect may also belong to one that
  // stays.
  _turnHooks = 0;
  for (const auto& e : _effects) _turnHooks |= e->TurnHooks();
}

// Packs the set in place. With A, B, C, D and B and D deleted, C moves to place 1 and the end is
// cut at 2; the keys make the same moves.
void BattleUnit::RemoveDeleted() {
  auto out = std::find_if(_effects.begin(), _effects.end(), [](const auto& e) { return e->deleted; });
  if (out != _effects.end()) {
    // Before the set lets the removed effects go.
    std::erase_if(_passiveEffects, [](const BattleEffect* e) { return e->deleted; });
    uint8_t removedTurnHooks = 0;
    // The keys go with their effects.
    auto keyOut = _keys.begin() + (out - _effects.begin());
    auto key = keyOut;
    for (auto it = out; it != _effects.end(); ++it, ++key) {
      if ((*it)->deleted) {
        // Before the slot is overwritten or erased, as the set may hold the last pointer to the
        // effect while a loop still uses it.
        KeepWhileHeld(*it);
        removedTurnHooks |= (*it)->TurnHooks();
      } else {
        *out++ = std::move(*it);
        *keyOut++ = *key;
      }
    }
    _effects.erase(out, _effects.end());
    _keys.erase(keyOut, _keys.end());
    ++_setVersion;
    if (removedTurnHooks != 0) ReadTurnHooks();
  }
  // Removing keeps a sorted set sorted; only changed keys need a new sort.
  if (!StillSorted()) SortEffects();
  UpdateEffects();
}

// Runs a hook over a copy of the set. Effects added by a hook wait for the next run, and those
// deleted by an earlier hook are skipped. An answer of false marks the effect deleted.
template <typename Hook>
void BattleUnit::RunLifecycle(Hook hook) {
  HeldEffects effects(*this);
  for (BattleEffect* e : effects) {
    if (e->deleted) continue;
    if (!hook(*e)) DeleteEffect(*e);
  }
}

// Effects that end here are marked but stay in the set until RemoveDeleted runs at a turn end or a
// count.
void BattleUnit::OnStartTurn() {
  // Without a class of its own the hook answers true and does nothing.
  if (_turnHooks & BattleEffect::kStartTurnHook) RunLifecycle([this](BattleEffect& e) { return e.OnStartTurn(*this); });
  UpdateEffects();
}

void BattleUnit::OnEndTurn() {
  if (_turnHooks & BattleEffect::kEndTurnHook) RunLifecycle([this](BattleEffect& e) { return e.OnEndTurn(*this); });
  // Runs even when no effect has the hook, to take out effects marked since the last removal.
  RemoveDeleted();
  if (Skills[0] && Skills[1]) {
    // Two skills are charged in one joint call; a unit with a slot missing charges the one it has
    // by itself.
    BattleSkill::TurnCharge(*Skills[0], *Skills[1]);
    return;
  }
  for (auto& skill : Skills) {
    if (skill) skill->TurnCharge();
  }
}

// BattleSystem counts twice in a round, once for each side's phase, so durations are in half
// turns.
void BattleUnit::CountTurn() {
  RunLifecycle([this](BattleEffect& e) { return e.CountTurn(*this); });
  RemoveDeleted();
}

void BattleUnit::OnStartWave() {
  RunLifecycle([this](BattleEffect& e) { return e.OnStartWave(*this); });
  UpdateEffects();
  // After the wave hooks, so effects the badges add now don't get this wave's OnStartWave.
  CreatePassives();
}

// Runs in each wave. The badge lists are cleared first so that they don't grow, and each passive
// is activated as soon as it is built.
void BattleUnit::CreatePassives() {
  IBattleRules& rules = _battleSystem->Rules();
  auto activate = [&](const std::shared_ptr<BattlePassive>& passive) { rules.ActivatePassive(*_battleSystem, *passive, this); };
  // Depends on the unit's position when the wave starts, not on who led before.
  if (Status->LeaderBadge != 0 && IsFlagship()) {
    LeaderBadge = std::make_shared<BattleBadge>(_battleSystem, this, Status->LeaderBadge, 1);
    activate(LeaderBadge);
  }
  PersonalBadges.clear();
  if (Status->PersonalBadges) {
    for (int32_t id : *Status->PersonalBadges) {
      PersonalBadges.push_back(std::make_shared<BattleBadge>(_battleSystem, this, id, 1));
      activate(PersonalBadges.back());
    }
  }
  NormalBadges.clear();
  // The qualified name reaches the free function, which the member NormalBadges would hide. A null
  // answer means no badges.
  if (const auto* badges = battle_system::NormalBadges(*Status, _battleSystem->Master())) {
    for (const auto& badge : *badges) {
      NormalBadges.push_back(std::make_shared<BattleBadge>(_battleSystem, this, badge.Id, badge.Level));
      activate(NormalBadges.back());
    }
  }
  if (Status->SituationCollectionId) {
    for (int32_t id : *Status->SituationCollectionId) {
      SituationColleciton = std::make_shared<BattleSituationCollection>(_battleSystem, this, id);
      activate(SituationColleciton);
    }
  }
}

void BattleUnit::OnEndWave() {
  // Repair comes before the wave hooks, so an effect that ends with this wave still takes part in
  // it.
  _fleet->Recover(Repair());
  RunLifecycle([this](BattleEffect& e) { return e.OnEndWave(*this); });
  UpdateEffects();
}

void BattleUnit::OnContinue() {
  // Continuing helps the player's side alone: 500 charge for each skill.
  if (!IsPlayer) return;
  for (auto& skill : Skills) {
    if (skill) skill->Charge(500);
  }
}

// Shots come in a fixed order. Against U and V these are skill shots on U and V, then the first
// half on U and V, then the second half. The order also decides how the random numbers are spent.
std::vector<BattleAttackInfo> BattleUnit::Attack() {
  BattleSystem::AttackScope scope(_battleSystem);
  std::vector<BattleAttackInfo> shots;
  BattleFleet* enemy = _fleet->EnemyFleet();
  if (!enemy) return shots;
  // The fleet can be replaced by nothing here, but hold its units while hooks run.
  auto defenders = enemy->Units;
  for (auto& u : defenders) AppendSkillAttack(*u, shots);
  // The tunables are read once for the whole attack.
  const BattleRates rates = _battleSystem->AttackRates();
  for (bool firstHalf : {true, false}) {
    for (auto& u : defenders) AppendAttack(*u, firstHalf, rates, shots);
  }
  // Asked once here, so no shot is turned into text while the log is off.
  if (_battleSystem->Host().BattleLogEnabled()) {
    for (const auto& shot : shots) _battleSystem->AddBattleLog(shot.ToString());
  }
  return shots;
}

std::vector<BattleAttackInfo> BattleUnit::SkillAttack(BattleUnit& defenderUnit) {
  std::vector<BattleAttackInfo> shots;
  AppendSkillAttack(defenderUnit, shots);
  return shots;
}

void BattleUnit::AppendSkillAttack(BattleUnit& defenderUnit, std::vector<BattleAttackInfo>& shots) {
  BattleSystem::AttackScope scope(_battleSystem);
  // Spares holding the list when no active effect has a skill attack.
  if (!ActiveListHas(BattleEffect::kSkillAttackHook)) return;
  auto active = ActiveList();
  for (BattleEffect* e : *active) {
    if (!e->Has(BattleEffect::kSkillAttackHook)) continue;
    auto part = e->OnSkillAttack(*this, defenderUnit);
    shots.insert(shots.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
}

bool BattleUnit::ActiveListHas(uint16_t hooks) {
  // Built before the mask is read, because a build replaces the mask together with the list.
  const auto& active = BuildActiveEffects();
  if (_activeHooks == kUnknownActiveHooks) {
    uint16_t found = 0;
    for (const BattleEffect* e : active) found |= e->Hooks();
    _activeHooks = found;
  }
  return (_activeHooks & hooks) != 0;
}

// Reads the rates on each call; a caller with many defenders passes its own.
std::vector<BattleAttackInfo> BattleUnit::Attack(BattleUnit& defenderUnit, bool isFirstHalf) {
  return Attack(defenderUnit, isFirstHalf, BattleRates::Read(_battleSystem->Master()));
}

std::vector<BattleAttackInfo> BattleUnit::Attack(BattleUnit& defenderUnit, bool isFirstHalf, const BattleRates& rates) {
  std::vector<BattleAttackInfo> shots;
  AppendAttack(defenderUnit, isFirstHalf, rates, shots);
  return shots;
}

// Appends one volley on one defender. Preparation happens once and settles reach, shot count and
// critical; hit, resistance and damage are worked out anew for each shot.
void BattleUnit::AppendAttack(BattleUnit& defenderUnit, bool isFirstHalf, const BattleRates& rates,
                              std::vector<BattleAttackInfo>& shots) {
  BattleSystem::AttackScope scope(_battleSystem);
  // Out of reach, and no hook that may allow the attack: only the preparation's draws show. Both
  // lists are still built here, where the full preparation builds them.
  if (!BattleCalcPrepare::Reaches(*this, defenderUnit, isFirstHalf) &&
      !ActiveListHas(BattleEffect::kPrepareAllowsAttack) && !defenderUnit.ActiveListHas(BattleEffect::kPrepareAllowsAttack)) {
    // Without these draws, every later random number of the battle would shift.
    BattleCalcPrepare::DrawUnreachable(*_battleSystem);
    return;
  }
  const int32_t range = _battleSystem->Distance();
  BattleStatus attackerStatus = GetStatus(&defenderUnit, range);
  BattleStatus defenderStatus = defenderUnit.GetStatus(this, range);
  BattleCalc calc(_battleSystem, this, &defenderUnit, attackerStatus, defenderStatus, rates);
  BattleCalcPrepare prepare(calc, isFirstHalf);
  // The hooks come first because they can change what the critical rate and the attackable test
  // read.
  RunPrepareHooks(defenderUnit, prepare);
  prepare.ApplyCriticalRate();
  if (!prepare.IsAttackable) return;
  const int32_t n = std::max(prepare.FireCount, 1);
  const int32_t minimumDamage = rates.MinimumDamage;
  // Requires both units to be owned by shared pointers. The shots keep them alive after the fleets
  // change.
  auto self = shared_from_this();
  auto defender = defenderUnit.shared_from_this();
  // Room for the volley, growing geometrically over an attack's defenders.
  if (const size_t want = shots.size() + static_cast<size_t>(std::min(n, 64)); want > shots.capacity())
    shots.reserve(std::max(want, 2 * shots.capacity()));
  DamageHookOrder local;
  // Null outside a scope, or when an outer volley on the same defender is using the slot. The
  // local order then takes over.
  DefenderHookOrder* kept = KeptHookOrder(defenderUnit);
  DamageHookOrder& order = kept ? kept->order : local;
  // Frees the slot on each way out, an exception included; otherwise it would stay busy and out of
  // use.
  struct Release {
    DefenderHookOrder* kept;
    ~Release() {
      if (kept) kept->busy = false;
    }
  } release{kept};
  if (kept) kept->busy = true;
  for (int32_t j = 0; j < n; ++j) {
    BattleAttackInfo info;
    info.Attacker = self;
    info.Defender = defender;
    info.Index = j;
    info.Count = n;
    info.Hit = true;
    // Spreads the volley over a second: 3 shots start at 0, 333 and 666. The product is taken in
    // 64 bits so that a large count can't overflow.
    info.delayMilliSecond = static_cast<int32_t>(int64_t{j} * 1000 / n);
    info.isFirstHalf = isFirstHalf;
    BattleCalcDamage damage(prepare);
    RunDamageHooks(defenderUnit, damage, order);
    if (!damage.IsHit) {
      info.Miss = true;
    } else {
      // The minimum counts for hits; a miss leaves Damage untouched. Critical comes from the
      // preparation and is the same for the whole volley.
      info.Damage = damage.Damage < minimumDamage ? minimumDamage : damage.Damage;
      info.Resist = damage.IsResist;
      info.Weak = damage.IsWeak;
      info.Critical = prepare.IsCritical;
    }
    shots.push_back(std::move(info));
  }
}

// The defender's hooks go first. The attacker's list is fetched after them, so it reflects what
// they changed.
void BattleUnit::RunPrepareHooks(BattleUnit& defenderUnit, BattleCalcPrepare& prepare) {
  auto defenderActive = defenderUnit.ActiveList();
  defenderUnit.RunOwnPrepareHooks(*defenderActive, prepare);
  auto attackerActive = ActiveList();
  RunOwnPrepareHooks(*attackerActive, prepare);
}

void BattleUnit::RunOwnPrepareHooks(const std::vector<BattleEffect*>& active, BattleCalcPrepare& prepare) {
  const uint64_t stamp = _battleSystem ? _battleSystem->AttackStamp() : 0;
  // A nested call must not refill _prepareActive while the outer one walks it, so it goes through
  // the full list.
  if (stamp == 0 || _prepareBusy) {
    for (BattleEffect* e : active) {
      if (e->Has(BattleEffect::kPrepareHook)) e->OnPrepare(*this, prepare);
    }
    return;
  }
  // Which effects have the hook depends on the list alone: kept while the current list's
  // content stands. Another list is walked as it is.
  const uint64_t version = ListVersionOf(active);
  // Version 0 means that the list passed in isn't the current one, so the kept selection doesn't
  // fit it.
  if (version == 0) {
    for (BattleEffect* e : active) {
      if (e->Has(BattleEffect::kPrepareHook)) e->OnPrepare(*this, prepare);
    }
    return;
  }
  if (_prepareVersion != version) {
    _prepareActive.clear();
    for (BattleEffect* e : active) {
      if (e->Has(BattleEffect::kPrepareHook)) _prepareActive.push_back(e);
    }
    _prepareVersion = version;
  }
  _prepareBusy = true;
  // Clears the flag even if a hook throws.
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{_prepareBusy};
  for (BattleEffect* e : _prepareActive) e->OnPrepare(*this, prepare);
}

// Finds or prepares the place where the merged hook order of one defender is kept for the current
// stamp. A slot from an older stamp is reused before a new one is added.
BattleUnit::DefenderHookOrder* BattleUnit::KeptHookOrder(const BattleUnit& defender) {
  const uint64_t stamp = _battleSystem ? _battleSystem->AttackStamp() : 0;
  if (stamp == 0) return nullptr;
  for (auto& kept : _hookOrders) {
    if (kept.defender == &defender && kept.stamp == stamp) return kept.busy ? nullptr : &kept;
  }
  DefenderHookOrder* slot = nullptr;
  for (auto& kept : _hookOrders) {
    if (!kept.busy && kept.stamp != stamp) {
      slot = &kept;
      break;
    }
  }
  // Outer volleys may hold pointers to their slots, so adding one must not move the others.
  if (!slot) slot = &_hookOrders.emplace_back();
  slot->defender = &defender;
  slot->stamp = stamp;
  // No real generation should equal this value, so the first shot has to merge.
  slot->order.attackerGeneration = slot->order.defenderGeneration = ~uint64_t{0};
  slot->order.merged.clear();
  return slot;
}

const std::vector<BattleUnit::KeyedEffect>& BattleUnit::SortedActive(uint64_t stamp) {
  // The stamp is part of the test because keys depend on positions, and a position change inside a
  // scope gives a new stamp.
  if (_sortedActiveStamp == stamp && _sortedActiveGeneration == _activeGeneration) return _sortedActive;
  const auto& active = BuildActiveEffects();
  _sortedActive.clear();
  // Only the damage hooks read this order; the effects without them are left out.
  for (BattleEffect* e : active) {
    if (e->Has(BattleEffect::kDamageHooks))
      _sortedActive.push_back(KeyedEffect{BattleEffectComparer::KeyOf(*e), e, e->Unit()});
  }
  base::StableSortNearlySorted(_sortedActive, [](const KeyedEffect& x, const KeyedEffect& y) {
    return BattleEffectComparer::CompareKeys(x.key, y.key) < 0;
  });
  _sortedActiveStamp = stamp;
  _sortedActiveGeneration = _activeGeneration;
  return _sortedActive;
}

// Runs the damage hooks of both units in one common order. That order is merged for the first shot
// and reused until either generation changes.
void BattleUnit::RunDamageHooks(BattleUnit& defenderUnit, BattleCalcDamage& damage, DamageHookOrder& order) {
  auto defenderActive = defenderUnit.ActiveList();
  auto attackerActive = ActiveList();
  if (order.attackerGeneration != _activeGeneration || order.defenderGeneration != defenderUnit._activeGeneration) {
    order.merged.clear();
    order.holders.clear();
    if (const uint64_t stamp = _battleSystem ? _battleSystem->AttackStamp() : 0; stamp != 0) {
      // Both lists in effect order: merged as the stable sort of the defender's then the
      // attacker's effects would order them.
      const auto& d = defenderUnit.SortedActive(stamp);
      const auto& a = SortedActive(stamp);
      size_t i = 0, j = 0;
      auto take = [&](const KeyedEffect& k) {
        order.merged.push_back(k.effect);
        order.holders.push_back(k.holder);
      };
      while (i < d.size() && j < a.size()) {
        // Strictly less, so the defender goes first on equal keys. Defender keys 1, 3 and attacker
        // keys 1, 2 run as D1, A1, A2, D3.
        if (BattleEffectComparer::CompareKeys(a[j].key, d[i].key) < 0) {
          take(a[j++]);
        } else {
          take(d[i++]);
        }
      }
      for (; i < d.size(); ++i) take(d[i]);
      for (; j < a.size(); ++j) take(a[j]);
    } else {
      // Outside a scope the holders aren't recorded, and the loop below asks each effect for its
      // unit.
      order.merged.assign(defenderActive->begin(), defenderActive->end());
      order.merged.insert(order.merged.end(), attackerActive->begin(), attackerActive->end());
      BattleEffectComparer::Sort(order.merged);
    }
    order.attackerGeneration = _activeGeneration;
    order.defenderGeneration = defenderUnit._activeGeneration;
  }
  // A hook that changes an active list changes its generation; the next shot merges again.
  const bool heldKnown = order.holders.size() == order.merged.size();
  for (size_t k = 0; k < order.merged.size(); ++k) {
    BattleEffect* e = order.merged[k];
    if (!e->Has(BattleEffect::kDamageHooks)) continue;
    BattleUnit* holder = heldKnown ? order.holders[k] : e->Unit();
    // The holder picks the hook: the attacker's effects give damage, the defender's receive it. An
    // effect held by neither is passed over.
    if (holder == this) {
      e->OnGiveDamage(defenderUnit, damage);
    } else if (holder == &defenderUnit) {
      e->OnReceiveDamage(*this, damage);
    }
  }
}

// There are two names. The M, L and C types share "Medium", and an unknown type gets it too, with
// a warning.
std::string BattleUnit::GetShipTypeName() const {
  auto has = [this](TagType t) { return std::find(Status->ShipType.begin(), Status->ShipType.end(), t) != Status->ShipType.end(); };
  if (has(TagType::ShiptypeS)) return "Small";
  if (!has(TagType::ShiptypeM) && !has(TagType::ShiptypeL) && !has(TagType::ShiptypeC)) {
    _battleSystem->Host().LogWarning("Unknown ShipType");
  }
  return "Medium";
}

std::string BattleUnit::GetFireTypeName() const {
  static const char* const kNames[] = {"A", "B", "C", "D", "E"};
  // Types 1 to 5 map to A to E, so 3 gives "C". Other values warn and fall back to "A".
  if (Status->FireType >= 1 && Status->FireType <= 5) return kNames[Status->FireType - 1];
  _battleSystem->Host().LogWarning("Unknown FireType");
  return "A";
}

std::string BattleUnit::GetImageColorName() const {
  static const char* const kNames[] = {"Red", "Orange", "Yellow", "YellowGreen", "Green",
                                       "LightBlue", "Blue", "Purple", "Pink", "Black"};
  const int32_t c = static_cast<int32_t>(Status->AdmiralImageColor);
  // Colours 1 to 10 are named; 0 or 11 warns and gives "Black".
  if (c >= 1 && c <= 10) return kNames[c - 1];
  _battleSystem->Host().LogWarning("Unknown AdmiralImageColor");
  return "Black";
}

std::string BattleUnit::GetFireName() const { return "Fire" + GetFireTypeName(); }
// A small ship with fire type 2 gives "HitSmallB".
std::string BattleUnit::GetHitName() const { return "Hit" + GetShipTypeName() + GetFireTypeName(); }
std::string BattleUnit::GetSkillFireName() const { return "SkillFireA" + GetImageColorName(); }
std::string BattleUnit::GetSkillHitName() const { return "SkillHitA" + GetImageColorName(); }

void BattleUnit::OnSerializing() {
  // A set still sorted under the current keys is in the order a full sort gives.
  if (!StillSorted()) SortEffects();
}

// First step of loading. The effects wait in _effectsBackup until OnDeserializedMethod installs
// them. Pointers in activeEffects must refer to effects in that backup, since they are stored as
// given.
void BattleUnit::RestoreEffects(std::vector<std::shared_ptr<BattleEffect>> backup,
                                std::optional<std::vector<BattleEffect*>> activeEffects) {
  // Version 0 matches no current list, so selections made from the old effects aren't used again.
  _prepareVersion = 0;
  _magnifiersVersion = 0;
  _effectsBackup = std::move(backup);
  DropStale();
  _activeEffects.reset();
  _activeHooks = kUnknownActiveHooks;
  if (activeEffects) _activeEffects = std::make_unique<std::vector<BattleEffect*>>(std::move(*activeEffects));
  ++_listVersion;
}

// Second step of loading: installs the restored effects, gives them the battle, and only then
// reads hooks, passives and keys from them. A restored active list is left standing.
void BattleUnit::OnDeserializedMethod(BattleSystem* battleSystem, BattleFleet* fleet) {
  _battleSystem = battleSystem;
  _fleet = fleet;
  // Loops still holding the old set need its effects after the next line replaces it.
  for (const auto& e : _effects) KeepWhileHeld(e);
  _effects = std::move(_effectsBackup);
  _effectsBackup.clear();
  ++_setVersion;
  // The last candidates point to effects of the old set.
  DropStale();
  for (auto& e : _effects) e->OnDeserializedMethod(battleSystem);
  ReadTurnHooks();
  ReadPassiveEffects();
  SortEffects();
  for (auto& skill : Skills) {
    if (skill) skill->OnDeserializedMethod(battleSystem);
  }
  _displayEffects.reset();
  _buffStatus.reset();
}

}  // namespace kavro::battle_system
