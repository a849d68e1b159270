#pragma once

#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_attack_info.h"
#include "battle/battle_status.h"
#include "battle/skill/battle_passive.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/effect/battle_effect.h"
#include "data/battle_unit_status.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleFleet;
class BattleSkillInfo;
class BattleCalcDamage;
class BattleCalcPrepare;
struct BattleRates;

enum class PositionRow : int32_t { Front = 0, Rear = 1 };
enum class PositionColumn : int32_t { Up = 0, Center = 1, Down = 2 };

// One admiral-and-battleark pair on the grid.
class BattleUnit : public std::enable_shared_from_this<BattleUnit> {
 public:
  BattleUnit(BattleSystem* battleSystem, BattleFleet* fleet, std::shared_ptr<BattleUnitStatus> status,
             int32_t position, bool isPlayer);
  // For loading: fields are restored by the reader, links by OnDeserializedMethod.
  BattleUnit() = default;
  BattleUnit(const BattleUnit&) = delete;
  BattleUnit& operator=(const BattleUnit&) = delete;

  BattleSystem* GetBattleSystem() const { return _battleSystem; }
  BattleFleet* Fleet() const { return _fleet; }

  int32_t Index = 0;
  bool IsPlayer = false;
  int32_t Position = 0;
  std::array<std::shared_ptr<BattleSkill>, 2> Skills;
  std::shared_ptr<BattlePassive> LeaderBadge;
  std::vector<std::shared_ptr<BattlePassive>> PersonalBadges;
  std::vector<std::shared_ptr<BattlePassive>> NormalBadges;
  std::shared_ptr<BattlePassive> SituationColleciton;
  std::shared_ptr<BattleUnitStatus> Status;

  PositionRow Row() const { return Position > 2 ? PositionRow::Rear : PositionRow::Front; }
  void SetRow(PositionRow row) { Position = Position % 3 + 3 * static_cast<int32_t>(row); }
  PositionColumn Column() const { return static_cast<PositionColumn>(Position % 3); }
  void SetColumn(PositionColumn column) {
    Position = static_cast<int32_t>(column) + (Row() == PositionRow::Rear ? 3 : 0);
  }
  bool IsFlagship() const;
  bool IsSupportShip() const;
  const std::string& Name() const { return Status->Name; }
  int32_t DistanceAtk() const;
  int32_t DistanceAcc() const;
  // Count at the current range, ties to even.
  int32_t DistanceCount() const;
  bool IsAttackable();

  // The effect set, kept sorted by the effect comparer.
  const std::vector<std::shared_ptr<BattleEffect>>& Effects() const { return _effects; }
  // Joins the set (the creator has already initialised it) and clears the caches.
  void AddEffect(std::shared_ptr<BattleEffect> effect);
  // The creator's protocol: Initialize on this unit, and on true a clone joins the set. Answers
  // the clone kept, or null when the effect acted at once.
  std::shared_ptr<BattleEffect> ApplyEffect(BattleEffect& effect);
  // The same for an effect its creator drops: the copy takes its texts and lists, and an effect
  // held by `effect` alone may become the copy itself.
  std::shared_ptr<BattleEffect> ApplyDroppedEffect(std::shared_ptr<BattleEffect> effect);

  // Valid until the caches are next cleared.
  const std::vector<BattleEffect*>& ActiveEffects() { return BuildActiveEffects(); }

  // The active list kept alive while hooks run that may clear the caches meanwhile.
  class ActivePin {
   public:
    explicit ActivePin(BattleUnit& unit) : _unit(unit), _list(&unit.BuildActiveEffects()) { ++unit._activePins; }
    ~ActivePin() {
      if (--_unit._activePins == 0 && !_unit._retiredActive.empty()) _unit.ReleaseRetired();
    }
    ActivePin(const ActivePin&) = delete;
    ActivePin& operator=(const ActivePin&) = delete;
    const std::vector<BattleEffect*>& operator*() const { return *_list; }
    const std::vector<BattleEffect*>* operator->() const { return _list; }

   private:
    BattleUnit& _unit;
    const std::vector<BattleEffect*>* _list;
  };
  ActivePin ActiveList() { return ActivePin(*this); }
  // Calls visit(effect) for each effect of the pinned active list `active` that may magnify the
  // value of an effect with `passiveId`, in list order (deleted ones included, as they stand in
  // the list).
  template <class Visit>
  void ForEachMagnifier(const std::vector<BattleEffect*>& active, int32_t passiveId, Visit visit);
  // The effects of the set with a passive id: the only ones a magnifier of passive ids (none of
  // them 0) may select. Deleted ones stay until they leave the set.
  const std::vector<BattleEffect*>& PassiveEffects() const { return _passiveEffects; }
  const std::vector<BattleEffect*>& DisplayEffects();
  const std::array<BattleStatus, 4>& BuffStatus();

  BattleStatus GetStatus(BattleUnit* target, std::optional<int32_t> distance = std::nullopt);
  std::shared_ptr<BattleSkillInfo> Skill(int32_t id);
  int32_t Repair();
  int32_t SkillCharge();
  void UpdateEffects();

  void OnStartTurn();
  void OnEndTurn();
  void CountTurn();
  void OnStartWave();
  void OnEndWave();
  void OnContinue();

  std::vector<BattleAttackInfo> Attack();
  std::vector<BattleAttackInfo> SkillAttack(BattleUnit& defenderUnit);
  std::vector<BattleAttackInfo> Attack(BattleUnit& defenderUnit, bool isFirstHalf);
  std::vector<BattleAttackInfo> Attack(BattleUnit& defenderUnit, bool isFirstHalf, const BattleRates& rates);
  // The same shots appended to `shots`.
  void AppendSkillAttack(BattleUnit& defenderUnit, std::vector<BattleAttackInfo>& shots);
  void AppendAttack(BattleUnit& defenderUnit, bool isFirstHalf, const BattleRates& rates,
                    std::vector<BattleAttackInfo>& shots);
  // The merged active effects of an attacker and a defender in effect order, kept between the
  // shots of a volley while neither unit's active list changes.
  struct DamageHookOrder {
    uint64_t attackerGeneration = ~uint64_t{0};
    uint64_t defenderGeneration = ~uint64_t{0};
    std::vector<BattleEffect*> merged;
    // The holder of each merged effect, when merged in an attack scope.
    std::vector<BattleUnit*> holders;
  };
  // The preparation hooks of an attack: the defender's active effects, then this unit's.
  void RunPrepareHooks(BattleUnit& defenderUnit, BattleCalcPrepare& prepare);
  // The damage hooks of one shot: the defender's and this unit's active effects in effect order.
  void RunDamageHooks(BattleUnit& defenderUnit, BattleCalcDamage& damage, DamageHookOrder& order);
  // Changes whenever the effect caches are cleared.
  uint64_t ActiveGeneration() const { return _activeGeneration; }

  // Display properties bound by the layouts.
  std::string DisplayShortAtk() { return DisplayRangeAtk(0); }
  std::string DisplayShortAtkColor() { return DisplayRangeAtkColor(0); }
  std::string DisplayShortAcc() { return DisplayRangeAcc(0); }
  std::string DisplayShortAccColor() { return DisplayRangeAccColor(0); }
  std::string DisplayMiddleAtk() { return DisplayRangeAtk(1); }
  std::string DisplayMiddleAtkColor() { return DisplayRangeAtkColor(1); }
  std::string DisplayMiddleAcc() { return DisplayRangeAcc(1); }
  std::string DisplayMiddleAccColor() { return DisplayRangeAccColor(1); }
  std::string DisplayDef();
  std::string DisplayRep();
  std::string DisplayAvd();
  std::string DisplayDefColor();
  std::string DisplayAvdColor();
  std::string DisplayRepColor();
  std::string DisplayCount();
  std::string DisplayCountColor();
  std::string DisplayFireTypeName() const;
  std::string DisplayShipTypeName() const;
  std::string ShipTypeAddress() const { return GetShipTypeName(); }
  std::vector<std::string> BadgesAddress();
  BattleColor IconAlpha();
  BattleColor CircleAlpha();
  bool IsShowExpandButton() { return DisplayEffects().size() > 4; }
  // "#00FF5D" above 0, "#FF0028" below, "#FFFFFF" otherwise.
  static std::string DisplayColor(double difference);

  std::string GetShipTypeName() const;
  std::string GetFireTypeName() const;
  std::string GetImageColorName() const;
  std::string GetFireName() const;
  std::string GetHitName() const;
  std::string GetSkillFireName() const;
  std::string GetSkillHitName() const;

  // Saving: sorts the set, which is written as it stands. Loading: the set (as a backup taken
  // over when the battle is linked) and the cached active list (as positions in it) come from
  // the reader.
  void OnSerializing();
  const std::vector<BattleEffect*>* CachedActiveEffects() const { return _activeEffects.get(); }
  void RestoreEffects(std::vector<std::shared_ptr<BattleEffect>> backup,
                      std::optional<std::vector<BattleEffect*>> activeEffects);
  void OnDeserializedMethod(BattleSystem* battleSystem, BattleFleet* fleet);

 private:
  // Gives the kept copy its serial and adds it.
  std::shared_ptr<BattleEffect> Keep(std::shared_ptr<BattleEffect> copy);
  // Deletes an effect whose lifecycle hook answered false.
  void DeleteEffect(BattleEffect& effect);
  void RemoveDeleted();
  void SortEffects();
  // Frees the lists retired while pinned, keeping one for the next build.
  void ReleaseRetired();
  template <typename Hook>
  void RunLifecycle(Hook hook);
  void CreatePassives();
  std::string DisplayRangeAtk(size_t range);
  std::string DisplayRangeAtkColor(size_t range);
  std::string DisplayRangeAcc(size_t range);
  std::string DisplayRangeAccColor(size_t range);

  // The set as it is when hooks start to run. While one is held, effects that leave the set
  // are kept alive until the last one ends. A small set is copied into the hold itself, a large
  // one into the unit's reused buffer.
  class HeldEffects {
   public:
    // The set from place `from` on.
    explicit HeldEffects(BattleUnit& unit, size_t from = 0);
    ~HeldEffects();
    HeldEffects(const HeldEffects&) = delete;
    HeldEffects& operator=(const HeldEffects&) = delete;
    BattleEffect* const* begin() const { return _data; }
    BattleEffect* const* end() const { return _data + _size; }

   private:
    static constexpr size_t kInline = 32;
    BattleUnit& _unit;
    size_t _size;
    BattleEffect** _data;
    std::vector<BattleEffect*> _list;
    std::array<BattleEffect*, kInline> _inline;
  };
  // Drops an effect from the set, keeping it alive while the set is held.
  void KeepWhileHeld(const std::shared_ptr<BattleEffect>& effect) {
    if (_holds > 0) _leftWhileHeld.push_back(effect);
  }

  BattleSystem* _battleSystem = nullptr;
  BattleFleet* _fleet = nullptr;
  std::vector<std::shared_ptr<BattleEffect>> _effects;
  // The order key of each effect of the set, beside it: read when it joined or at the last sort,
  // and so its key while the set is still sorted.
  std::vector<BattleEffectComparer::Key> _keys;
  std::vector<BattleEffect*> _passiveEffects;
  void ReadPassiveEffects();
  // Every turn hook that some effect of the set has (and perhaps more, until read again).
  uint8_t _turnHooks = 0;
  void ReadTurnHooks();
  std::vector<BattleEffect*> _heldBuffer;
  int _holds = 0;
  std::vector<std::shared_ptr<BattleEffect>> _leftWhileHeld;
  std::vector<std::shared_ptr<BattleEffect>> _effectsBackup;
  const std::vector<BattleEffect*>& BuildActiveEffects();

  std::unique_ptr<std::vector<BattleEffect*>> _activeEffects;
  // Changes whenever the active list gets new content (a list taken again keeps its own): the
  // lists derived from the current one (its magnifiers, its preparation hooks) are kept by it.
  uint64_t _listVersion = 0;
  // The version of `active` when it is the current list, else 0.
  uint64_t ListVersionOf(const std::vector<BattleEffect*>& active) const {
    return _activeEffects && _activeEffects.get() == &active ? _listVersion : 0;
  }
  // The hooks any effect of the active list has; kUnknownActiveHooks until read.
  static constexpr uint16_t kUnknownActiveHooks = 0x100;
  uint16_t _activeHooks = kUnknownActiveHooks;
  // Builds the active list if needed and tells whether one of its effects has one of `hooks`.
  bool ActiveListHas(uint16_t hooks);
  // A list no pin holds, reused by the next build, and the build's candidate buffer.
  std::unique_ptr<std::vector<BattleEffect*>> _spareActive;
  std::vector<BattleEffect*> _candidateBuffer;
  // The last list built, after the caches were cleared: taken again with its hooks when the
  // next build finds the same candidates in an unchanged set.
  std::unique_ptr<std::vector<BattleEffect*>> _staleActive;
  uint16_t _staleHooks = kUnknownActiveHooks;
  std::vector<BattleEffect*> _lastCandidates;
  // Changes whenever effects join or leave the set or it is put in another order; the last
  // build's candidates are of the set as it was at `_builtSetVersion`.
  uint64_t _setVersion = 1;
  uint64_t _builtSetVersion = 0;
  void DropStale();
  // What the IsActive answers of the last build read, when they are the targeting's answers:
  // while it stands (and no candidate was deleted) the same set gives the same candidates.
  struct AskedState {
    // Null when the answers are not known to depend on this alone.
    const BattleSystem* battle = nullptr;
    bool askedAny = false;
    bool readsPools = false;
    uint64_t unitsEpoch = 0;
    uint64_t positionsEpoch = 0;
    std::array<int32_t, 4> environmentIds{};
    std::array<int32_t, 2> pools{};
  };
  AskedState _asked;
  AskedState AskedStateNow(bool askedAny, bool readsPools) const;
  bool AskedStateStands() const;
  // Lists cleared while pinned; freed when the last pin ends.
  std::vector<std::unique_ptr<std::vector<BattleEffect*>>> _retiredActive;
  int _activePins = 0;
  uint64_t _activeGeneration = 0;
  // The order epoch of the battle when the set was last sorted (0: not sorted since loading).
  uint64_t _sortedEpoch = 0;
  // The battle's side epochs when the set was last found sorted.
  std::array<uint64_t, 2> _sortedSideEpochs{};
  // Whether the set is sorted under the current order epoch: it was sorted under it, or under an
  // older one and the positions its keys read (of its holders' and trigger units' sides) have
  // not changed since, which marks it sorted under the current one.
  bool StillSorted();
  // The slow part: the keys read no side whose positions moved since the last sort.
  bool SortedAfterOtherSidesMoved();
  void MarkSorted();
  std::optional<std::vector<BattleEffect*>> _displayEffects;
  std::optional<std::array<BattleStatus, 4>> _buffStatus;

  // The last status of an attack scope, for the same active list and range (and target, when
  // some effect reads it).
  struct StatusAnswer {
    uint64_t stamp = 0;
    uint64_t generation = 0;
    int32_t range = 0;
    bool readsTarget = false;
    const BattleUnit* target = nullptr;
    BattleStatus status;
  };
  StatusAnswer _statusAnswer;
  // The active list in effect order with keys and holders, kept for an attack scope.
  struct KeyedEffect {
    BattleEffectComparer::Key key;
    BattleEffect* effect;
    BattleUnit* holder;
  };
  const std::vector<KeyedEffect>& SortedActive(uint64_t stamp);
  uint64_t _sortedActiveStamp = 0;
  uint64_t _sortedActiveGeneration = 0;
  std::vector<KeyedEffect> _sortedActive;
  // This unit's preparation hooks over its active list (the one pinned by the caller); in an
  // attack scope the effects that have them are kept while the list stands, unless a walk of them
  // is already running.
  void RunOwnPrepareHooks(const std::vector<BattleEffect*>& active, BattleCalcPrepare& prepare);
  uint64_t _prepareVersion = 0;
  bool _prepareBusy = false;
  std::vector<BattleEffect*> _prepareActive;
  // The magnifiers of the current active list, kept while its content stands; not rebuilt while a
  // walk of them runs.
  uint64_t _magnifiersVersion = 0;
  int _magnifierWalks = 0;
  struct Magnifier {
    BattleEffect* effect;
    std::pair<int32_t, int32_t> passiveIds;
  };
  std::vector<Magnifier> _magnifiers;
  // Merged hook lists against each defender, kept for an attack scope; a list in use by a
  // volley is not handed to a nested one.
  struct DefenderHookOrder {
    const BattleUnit* defender = nullptr;
    uint64_t stamp = 0;
    bool busy = false;
    DamageHookOrder order;
  };
  std::deque<DefenderHookOrder> _hookOrders;
  // Null outside a scope or while the defender's list is in use.
  DefenderHookOrder* KeptHookOrder(const BattleUnit& defender);
};

template <class Visit>
void BattleUnit::ForEachMagnifier(const std::vector<BattleEffect*>& active, int32_t passiveId, Visit visit) {
  auto reaches = [passiveId](const std::pair<int32_t, int32_t>& ids) {
    return passiveId >= ids.first && passiveId <= ids.second;
  };
  const uint64_t version = ListVersionOf(active);
  if (version == 0 || _magnifiersVersion != version) {
    if (version == 0 || _magnifierWalks > 0) {
      for (BattleEffect* e : active) {
        if (e->Magnifies() && reaches(e->MagnifiedPassiveIds())) visit(e);
      }
      return;
    }
    _magnifiers.clear();
    for (BattleEffect* e : active) {
      if (e->Magnifies()) _magnifiers.push_back(Magnifier{e, e->MagnifiedPassiveIds()});
    }
    _magnifiersVersion = version;
  }
  ++_magnifierWalks;
  struct Done {
    int& walks;
    ~Done() { --walks; }
  } done{_magnifierWalks};
  const size_t n = _magnifiers.size();
  for (size_t i = 0; i < n; ++i) {
    if (reaches(_magnifiers[i].passiveIds)) visit(_magnifiers[i].effect);
  }
}

}  // namespace kavro::battle_system
