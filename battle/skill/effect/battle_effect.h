#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "base/block_pool.h"
#include "base/int32.h"
#include "battle/battle_attack_info.h"
#include "battle/skill/effect/shared_value.h"
#include "data/battle_enums.h"

namespace base {
class ByteReader;
class ByteSpan;
class ByteWriter;
}  // namespace base

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;
class BattleStatus;
class BattleCalcPrepare;
class BattleCalcDamage;

// Kind tags of the saved battle format; every class that can sit in an effect set has one.
enum class BattleEffectKind : int32_t {
  Plain = 1,
  WithParam = 2,
  Atk = 3,
  Def = 4,
  Avd = 5,
  Acc = 6,
  Rep = 7,
  Luk = 8,
  FireCount = 9,
  Critical = 10,
  Param = 11,
  SkillGauge = 12,
  SkillCharge = 13,
  Repair = 14,
  Damage = 15,
  RecoverHp = 16,
  TurnRecoverHp = 17,
  Bind = 18,
  ShortDirectAttack = 19,
  Hp = 20,
  DamageDefense = 21,
  SpecialAtk = 22,
  RecoverHpFromRepair = 23,
  Penetration = 24,
  SureHit = 25,
  PassiveMagnification = 26,
  LandFormMagnification = 27,
  SeaLevelMagnification = 28,
  DayPartMagnification = 29,
  WeatherMagnification = 30,
  MiddleDirectAttack = 31,
  LongDirectAttack = 32,
  Switch = 33,
  SpecialDef = 34,
  SpecialAvd = 35,
  SpecialAcc = 36,
  SpecialRep = 37,
  SpecialLuk = 38,
  SpecialFireCount = 39,
  SpecialParam = 40,
};

// Every kind tag the saved format knows.
constexpr bool IsKnownEffectKind(int32_t kind) { return kind >= 1 && kind <= 40; }

// An effect attached to one unit. The core calls the virtual slots at fixed points.
class BattleEffect {
 public:
  BattleEffect() = default;
  // The copy rule: everything but `deleted`, the identity serial and the battle link.
  BattleEffect(const BattleEffect& other);
  // The same rule; texts and lists are moved.
  BattleEffect(BattleEffect&& other) noexcept;
  BattleEffect& operator=(const BattleEffect&) = delete;
  virtual ~BattleEffect() = default;

  // 1 … 17, in slot order.
  virtual std::shared_ptr<BattleEffect> Clone() const;
  // Clone for an effect dropped afterwards: kinds move their texts and lists into the copy.
  virtual std::shared_ptr<BattleEffect> CloneDropping() { return Clone(); }
  // The copy a unit keeps of `self` (this effect), which its creator drops: CloneDropping, or for
  // a kind held by `self` alone, the effect itself made what that copy would be.
  virtual std::shared_ptr<BattleEffect> KeptForDropped(std::shared_ptr<BattleEffect> self) {
    (void)self;
    return CloneDropping();
  }
  virtual bool IsActive();
  virtual bool Initialize(BattleUnit& unit);
  virtual std::vector<BattleAttackInfo> OnSkillAttack(BattleUnit& self, BattleUnit& target);
  virtual void OnGetEffectValueMagnification(BattleUnit& self, BattleEffect& effect, int32_t& magnification);
  // The passive ids of the effects whose magnification the hook above may change: none outside
  // [first, second].
  virtual std::pair<int32_t, int32_t> MagnifiedPassiveIds() const {
    return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
  virtual void OnStatus(BattleUnit& self, BattleUnit* target, int32_t targetDistance, BattleStatus& status);
  // Whether OnStatus may read its target; a status without such effects is the same for every target.
  virtual bool StatusReadsTarget() const { return true; }

  // Hooks of the battle's walks; one a class does not override does nothing and is not called.
  enum Hook : uint8_t {
    kSkillAttackHook = 1,
    kStatusHook = 2,
    kPrepareHook = 4,
    kDamageHooks = 8,  // OnGiveDamage and OnReceiveDamage
    kSkillChargeHook = 16,
    // OnPrepare may allow an attack that the positions rule out; no kind's does.
    kPrepareAllowsAttack = 32,
    kAllHooks = 63,
    // Not a hook: IsActive is BattleEffect's own, so without ActiveWhenTarget2Exist it answers
    // true and reads nothing.
    kPlainIsActive = 64,
    // Not a hook: OnGetEffectValueMagnification is BattleEffect's own and does nothing.
    kNoMagnification = 128,
  };
  uint8_t Hooks() const {
    if (_hooks == kUnknownHooks) _hooks = OverriddenHooks();
    return _hooks;
  }
  bool Has(Hook hook) const { return (Hooks() & hook) != 0; }
  // Whether IsActive answers true without being asked.
  bool SurelyActive() const { return !ActiveWhenTarget2Exist && Has(kPlainIsActive); }
  bool Magnifies() const { return !Has(kNoMagnification); }
  // Every hook unless a kind says otherwise.
  virtual uint8_t OverriddenHooks() const { return kAllHooks; }
  virtual void OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare);
  virtual void OnGiveDamage(BattleUnit& defender, BattleCalcDamage& calcDamage);
  virtual void OnReceiveDamage(BattleUnit& attacker, BattleCalcDamage& calcDamage);
  virtual void OnSkillCharge(BattleUnit& self, int32_t& skillCharge);
  virtual bool OnRepair(BattleUnit& target, int32_t& repair);
  virtual bool OnStartTurn(BattleUnit& unit);
  virtual bool OnEndTurn(BattleUnit& unit);
  // Turn hooks a class overrides; a turn walk over a set whose effects have none is skipped.
  enum TurnHook : uint8_t { kStartTurnHook = 1, kEndTurnHook = 2, kAllTurnHooks = 3 };
  virtual uint8_t TurnHooks() const { return kAllTurnHooks; }
  virtual bool CountTurn(BattleUnit& unit);
  virtual bool OnStartWave(BattleUnit& unit);
  virtual bool OnEndWave(BattleUnit& unit);
  virtual void OnDelete();

  // The stored first parameter, none for kinds without one (duplicate removal reads it).
  virtual std::optional<int32_t> RawValue() const { return std::nullopt; }
  // Drops the kept magnified value of kinds with parameters; others keep none.
  virtual void ResetCalculatedValue() {}

  // Saved-battle support: the kind tag and the state a kind adds to the common fields.
  virtual int32_t Kind() const { return static_cast<int32_t>(BattleEffectKind::Plain); }
  virtual void WriteState(base::ByteWriter& /*writer*/) const {}
  // How a kind's state is saved: by WriteState, or as the parameters of BattleEffectWithParam.
  enum class SavedState : uint8_t { Own, Params };
  struct SavedKind {
    int32_t kind;
    SavedState state;
  };
  // The kind tag and how the state is saved, told by one call.
  virtual SavedKind Saved() const { return {Kind(), SavedState::Own}; }
  virtual bool ReadState(base::ByteReader& /*reader*/) { return true; }

  // Whether a unit matching Target2 (read from the trigger unit, with the condition) exists,
  // asked of the battle's rules or of the targeting itself. Kept for the attack scope.
  bool Target2Exists(BattleSystem& battle, bool throughRules);

  BattleUnit* Unit() const;
  void SetUnit(BattleUnit* unit);
  BattleUnit* TriggerUnit() const;
  void SetTriggerUnit(BattleUnit* unit);

  void Delete();
  void OnDeserializedMethod(BattleSystem* battleSystem) { _battleSystem = battleSystem; }
  BattleSystem* GetBattleSystem() const { return _battleSystem; }

  std::string TurnDisplay() const;
  // The master row of EffectId, or null.
  std::shared_ptr<const api::types::master::Effect> Effect() const;

  // Identity key of the effect order; assigned when the effect joins a unit.
  int64_t Serial() const { return _serial; }
  void SetSerial(int64_t serial) { _serial = serial; }

  // Positions of the holder and the trigger unit as the effect order reads them (-1 for none),
  // kept while the battle's order epoch stands.
  struct OrderPlaces {
    int64_t holderPosition = -1;
    int64_t triggerPosition = -1;
    bool holderIsPlayer = false;
    bool triggerIsPlayer = false;
  };

  // What the walks over a unit's effects read is kept together at the front of the object.
  bool deleted = false;
  bool ActiveWhenTarget2Exist = false;
  bool isPassive = false;
  bool isBadge = false;
  bool isShowIcon = true;
  bool IsAttackSkill = false;

 private:
  static constexpr uint8_t kUnknownHooks = 0xFF;
  mutable uint8_t _hooks = kUnknownHooks;

 public:
  int32_t HalfTurn = 0;
  int32_t Priority = 0;
  int32_t EffectId = 0;
  int32_t SkillId = 0;
  int32_t PassiveId = 0;
  EndType EndType_ = EndType::None;
  int32_t EndCount = 0;
  ConditionType ConditionType_ = ConditionType::None;
  int32_t ConditionValue = 0;

 private:
  int64_t _serial = 0;
  BattleSystem* _battleSystem = nullptr;
  mutable const BattleSystem* _placesBattle = nullptr;
  mutable const uint64_t* _placesEpochAt = nullptr;
  mutable uint64_t _placesEpoch = 0;
  mutable OrderPlaces _places;
  // Used only while no battle is known; with a battle, units are found by side and index in
  // the current fleets, so a replaced enemy fleet is never reached through a stale pointer.
  BattleUnit* _triggerUnit = nullptr;
  int32_t _triggerUnitIndex = 0;
  bool _triggerUnitIsPlayer = false;
  bool _hasTriggerUnit = false;
  BattleUnit* _unit = nullptr;
  int32_t _unitIndex = 0;
  bool _unitIsPlayer = false;
  bool _hasUnit = false;
  // Target2Exists answers (through the rules, of the targeting) and the scope they belong to.
  struct Target2Answer {
    const BattleSystem* battle = nullptr;
    uint64_t stamp = 0;
    bool exists = false;
  };
  std::array<Target2Answer, 2> _target2Answers;

 public:
  // Texts and target lists are shared by the copies of an effect (the effects a row gives its
  // targets, the units' copies of them).
  SharedValue<std::string> Name;
  SharedValue<std::string> SkillName;
  SharedValue<std::string> TargetNameDisplay;
  SharedValue<std::vector<TagType>> Target1;
  SharedValue<std::vector<TagType>> Target2;
  std::string BuffIconType = "up1";

  // Back references as saved: side and index in the fleet.
  int32_t TriggerUnitIndex() const { return _triggerUnitIndex; }
  bool TriggerUnitIsPlayer() const { return _triggerUnitIsPlayer; }
  bool HasTriggerUnit() const { return _hasTriggerUnit; }
  int32_t UnitIndex() const { return _unitIndex; }
  bool UnitIsPlayer() const { return _unitIsPlayer; }
  void SetLinks(int32_t unitIndex, bool unitIsPlayer, bool hasTrigger, int32_t triggerIndex, bool triggerIsPlayer);

  OrderPlaces Places() const {
    if (_placesEpochAt && _placesBattle == _battleSystem && *_placesEpochAt == _placesEpoch) return _places;
    return ReadPlaces();
  }
  // Reads the positions again at the next order question.
  void ForgetPlaces() const {
    _placesBattle = nullptr;
    _placesEpochAt = nullptr;
  }

 protected:
  // Makes this effect what a copy of it would be: fresh links to the same units, no serial, not
  // deleted, no kept answers. A class with a copy constructor of its own has its own of these.
  void BecomeCopy();

 private:
  // The copy rule, moving the texts and lists out of an rvalue.
  struct CopyRule {};
  template <class Other>
  BattleEffect(CopyRule, Other&& other);
  BattleUnit* Relink(BattleUnit* held, int32_t index, bool isPlayer) const;
  // Links to the units a copy of an effect linked to these has (and its battle without them).
  void LinkLike(BattleUnit* unit, BattleUnit* trigger, BattleSystem* battle);
  OrderPlaces ReadPlaces() const;

};

// The hooks a class declares itself or inherits from a class below BattleEffect.
template <class T>
constexpr uint8_t OverriddenHooksOf() {
  using E = BattleEffect;
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnSkillAttack), decltype(&E::OnSkillAttack)>) hooks |= E::kSkillAttackHook;
  if constexpr (!std::is_same_v<decltype(&T::OnStatus), decltype(&E::OnStatus)>) hooks |= E::kStatusHook;
  if constexpr (!std::is_same_v<decltype(&T::OnPrepare), decltype(&E::OnPrepare)>) hooks |= E::kPrepareHook;
  if constexpr (!std::is_same_v<decltype(&T::OnGiveDamage), decltype(&E::OnGiveDamage)> ||
                !std::is_same_v<decltype(&T::OnReceiveDamage), decltype(&E::OnReceiveDamage)>)
    hooks |= E::kDamageHooks;
  if constexpr (!std::is_same_v<decltype(&T::OnSkillCharge), decltype(&E::OnSkillCharge)>) hooks |= E::kSkillChargeHook;
  return hooks;
}

// The turn hooks a class declares itself or inherits from a class below BattleEffect.
template <class T>
constexpr uint8_t TurnHooksOf() {
  using E = BattleEffect;
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnStartTurn), decltype(&E::OnStartTurn)>) hooks |= E::kStartTurnHook;
  if constexpr (!std::is_same_v<decltype(&T::OnEndTurn), decltype(&E::OnEndTurn)>) hooks |= E::kEndTurnHook;
  return hooks;
}

// An effect with two parameters; a Percent parameter is kept as Permill (x10).
class BattleEffectWithParam : public BattleEffect {
 public:
  BattleEffectWithParam() = default;
  BattleEffectWithParam(ParamType type, int32_t value, ParamType type2, int32_t value2);
  // Copies the parameters, not the cached value.
  BattleEffectWithParam(const BattleEffectWithParam& other);
  BattleEffectWithParam(BattleEffectWithParam&& other) noexcept;

  std::shared_ptr<BattleEffect> Clone() const override;
  std::optional<int32_t> RawValue() const override { return _value; }
  int32_t Kind() const override { return static_cast<int32_t>(BattleEffectKind::WithParam); }
  // Kinds deriving from this one call these first.
  void WriteState(base::ByteWriter& writer) const override;
  bool ReadState(base::ByteReader& reader) override;
  // The state WriteState writes, into room taken for it.
  static constexpr size_t kParamsSize = 24;
  void WriteParams(base::ByteSpan& span) const;

  // The first parameter magnified by the holder's active effects, cached until reset. While it
  // is being computed (a magnifier asking for its own or another's value) the stored value.
  int32_t Value() { return _calculatedValue ? *_calculatedValue : CalculateValue(); }
  int32_t CalculateValue();
  void ResetCalculatedValue() override { _calculatedValue.reset(); }

  ParamType Type() const { return _type; }
  ParamType Type2() const { return _type2; }
  int32_t RawValue1() const { return _value; }
  int32_t Value2() const { return _value2; }
  const std::optional<int32_t>& CalculatedValue() const { return _calculatedValue; }
  void RestoreParams(ParamType type, std::optional<int32_t> calculated, int32_t value, ParamType type2, int32_t value2);

  // The change a kind makes to an amount: amount x Value / 1000 for Permill (left to right,
  // wrapping), Value for Fixed, nothing for other types.
  int32_t ParamDelta(int32_t amount) {
    if (_type == ParamType::Permill) return base::WrapMul(amount, Value()) / 1000;
    if (_type == ParamType::Fixed) return Value();
    return 0;
  }
  // amount plus that change.
  int32_t Applied(int32_t amount) { return base::WrapAdd(amount, ParamDelta(amount)); }

 protected:
  void SetValue2(int32_t value2) { _value2 = value2; }
  // The copy rule in place: the cached value is not kept.
  void BecomeCopy() {
    BattleEffect::BecomeCopy();
    _calculatedValue.reset();
    _calculating = false;
  }

 private:
  ParamType _type = ParamType::None;
  std::optional<int32_t> _calculatedValue;
  int32_t _value = 0;
  ParamType _type2 = ParamType::None;
  int32_t _value2 = 0;
  bool _calculating = false;
};

// A shared effect in the per-thread pool of small blocks.
template <class T, class... Args>
std::shared_ptr<T> MakeEffect(Args&&... args) {
  return std::allocate_shared<T>(base::PoolAllocator<T>(), std::forward<Args>(args)...);
}

// Shared shape of the kinds: the copy, and the kind tag of the saved format.
template <class Self, class Base, BattleEffectKind K>
class BattleEffectKindOf : public Base {
 public:
  static constexpr BattleEffectKind kKind = K;
  using Base::Base;
  std::shared_ptr<BattleEffect> Clone() const override {
    return MakeEffect<Self>(static_cast<const Self&>(*this));
  }
  std::shared_ptr<BattleEffect> CloneDropping() override {
    return MakeEffect<Self>(std::move(static_cast<Self&>(*this)));
  }
  std::shared_ptr<BattleEffect> KeptForDropped(std::shared_ptr<BattleEffect> self) override {
    if (self.get() != this || self.use_count() != 1) return CloneDropping();
    static_cast<Self&>(*this).BecomeCopy();
    return self;
  }
  int32_t Kind() const override { return static_cast<int32_t>(K); }
  BattleEffect::SavedKind Saved() const override {
    constexpr bool params =
        std::is_base_of_v<BattleEffectWithParam, Self> &&
        std::is_same_v<decltype(&Self::WriteState), decltype(&BattleEffectWithParam::WriteState)>;
    return {static_cast<const Self&>(*this).Self::Kind(), params ? BattleEffect::SavedState::Params : BattleEffect::SavedState::Own};
  }
  // No kind's status hook reads its target.
  bool StatusReadsTarget() const override { return false; }
  uint8_t OverriddenHooks() const override {
    static_assert(std::is_final_v<Self>, "a kind's hooks are read from its own class");
    constexpr bool plainActive = std::is_same_v<decltype(&Self::IsActive), decltype(&BattleEffect::IsActive)>;
    constexpr bool noMagnification = std::is_same_v<decltype(&Self::OnGetEffectValueMagnification),
                                                    decltype(&BattleEffect::OnGetEffectValueMagnification)>;
    return OverriddenHooksOf<Self>() | (plainActive ? BattleEffect::kPlainIsActive : 0) |
           (noMagnification ? BattleEffect::kNoMagnification : 0);
  }
  uint8_t TurnHooks() const override { return TurnHooksOf<Self>(); }
};

// Order of the effects of a unit and of the merged lists of an attack.
struct BattleEffectComparer {
  // What the order reads of one effect, taken once so that a sort reaches each unit only once:
  // priority, holder position (-1 without a holder), enemy holder, trigger position (-1 without
  // a trigger unit), enemy trigger, effect id, skill id, passive id and serial, packed into words
  // that compare in that order, the higher first. An absent unit sorts as position -1, after
  // every present one. (Skipping the test when one of them is absent, as for two absent ones,
  // would make the order depend on the order of the input: an effect without a trigger unit would
  // tie with two that differ.)
  struct Key {
    std::array<uint64_t, 5> words;
  };
  static Key KeyOf(const BattleEffect& effect) {
    const BattleEffect::OrderPlaces places = effect.Places();
    auto biased = [](int64_t v) { return uint64_t{static_cast<uint32_t>(static_cast<int32_t>(v)) ^ 0x80000000u}; };
    return Key{{biased(effect.Priority) << 32 | biased(places.holderPosition),
                uint64_t{!places.holderIsPlayer} << 33 | biased(places.triggerPosition) << 1 |
                    uint64_t{!places.triggerIsPlayer},
                biased(effect.EffectId) << 32 | biased(effect.SkillId), biased(effect.PassiveId),
                static_cast<uint64_t>(effect.Serial()) ^ (uint64_t{1} << 63)}};
  }
  // Negative when a comes first, positive when b does, 0 for equal keys.
  static int CompareKeys(const Key& a, const Key& b) {
    for (size_t i = 0; i < a.words.size(); ++i) {
      if (a.words[i] != b.words[i]) return a.words[i] > b.words[i] ? -1 : 1;
    }
    return 0;
  }
  static int Compare(const BattleEffect* x, const BattleEffect* y);
  bool operator()(const BattleEffect* x, const BattleEffect* y) const { return Compare(x, y) < 0; }
  bool operator()(const std::shared_ptr<BattleEffect>& x, const std::shared_ptr<BattleEffect>& y) const {
    return Compare(x.get(), y.get()) < 0;
  }
  // Stable sort of effects (raw or shared pointers) in this order.
  template <class Ptr>
  static void Sort(std::vector<Ptr>& effects);
};

template <class Ptr>
void BattleEffectComparer::Sort(std::vector<Ptr>& effects) {
  const size_t n = effects.size();
  if (n < 2) return;
  // Keys with the place as the last tie-break are distinct, so any sort of them gives the stable
  // order. Reading keys calls nothing that sorts again, so one set of buffers serves every sort.
  struct Keyed {
    Key key;
    size_t place;
  };
  thread_local std::vector<Keyed> keyed;
  thread_local std::vector<Ptr> moved;
  keyed.clear();
  bool sorted = true;
  for (size_t i = 0; i < n; ++i) {
    keyed.push_back(Keyed{KeyOf(*effects[i]), i});
    if (sorted && i > 0 && CompareKeys(keyed[i].key, keyed[i - 1].key) < 0) sorted = false;
  }
  if (sorted) return;
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
    const int r = CompareKeys(x.key, y.key);
    return r != 0 ? r < 0 : x.place < y.place;
  });
  moved.clear();
  for (const Keyed& k : keyed) moved.push_back(std::move(effects[k.place]));
  for (size_t i = 0; i < n; ++i) effects[i] = std::move(moved[i]);
  moved.clear();
}

}  // namespace kavro::battle_system
