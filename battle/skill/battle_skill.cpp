/*
 * Runs one skill slot from gauge to effects. TurnCharge fills Sp, passing the charge through the
 * owner's effects; IsActivatable and DisableText test the gauge and then each master row; Activate
 * repeats that test, empties a player's gauge and creates each row's effects on its targets. All
 * of them go through Skill() and Rows(), which read the master once and hold the result. The
 * display methods at the end derive text and meter values from the same Sp, MaxSp and rows.
 */
#include "battle/skill/battle_skill.h"

#include <algorithm>

#include "base/int32.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill_info.h"
#include "battle/skill/battle_skill_util.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

BattleSkill::BattleSkill(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t skillId, int32_t skillLevel,
                         int32_t overCharge, int32_t skillCharge, int32_t index)
    : SkillId(skillId), Level(skillLevel), Index(index), _battleSystem(battleSystem), _skillId(skillId) {
  // Comes before the master lookups, because the unit's own battle, when it has one, replaces the
  // battle passed in.
  SetTriggerUnit(triggerUnit);
  if (_battleSystem) {
    if (skillId != 0) {
      if (const auto& row = Skill()) {
        Name = row->Name();
        Description = row->Description();
      }
    }
    _skillCharge = _battleSystem->Master().SkillGrowthCharge(skillCharge, Level).value_or(0);
  }
  // An overCharge of 50 gives a capacity of 1500.
  MaxSp = base::WrapAdd(1000, base::WrapMul(10, overCharge));
}

// The relation and its rows are read together, so that both survive a later master sync.
const IBattleMaster::SkillRelationRow& BattleSkill::Skill() {
  // A missing skill is not remembered: while _skill is null, each call looks it up again.
  if (!_skill && _battleSystem) {
    _skill = _battleSystem->Master().FindSkillRelation(_skillId);
    if (_skill) _rows = _battleSystem->Master().SkillRows(*_skill);
  }
  return _skill;
}

const std::vector<IBattleMaster::SkillRow>& BattleSkill::Rows() {
  // Gives callers a valid reference when there is no skill or no rows.
  static const std::vector<IBattleMaster::SkillRow> kNone;
  return Skill() && _rows ? *_rows : kNone;
}

BattleUnit* BattleSkill::TriggerUnit() const {
  // With a battle the unit is found by side and index, the two values Restore sets; the raw
  // pointer serves only a skill without a battle.
  if (_battleSystem) return _battleSystem->FindUnit(_triggerUnitIsPlayer, _triggerUnitIndex);
  return _triggerUnit;
}

void BattleSkill::SetTriggerUnit(BattleUnit* unit) {
  _triggerUnit = unit;
  if (!unit) return;
  if (unit->GetBattleSystem()) _battleSystem = unit->GetBattleSystem();
  _triggerUnitIndex = unit->Index;
  _triggerUnitIsPlayer = unit->IsPlayer;
}

void BattleSkill::Charge(int32_t sp) {
  const int32_t sum = base::WrapAdd(Sp, sp);
  Sp = sum < MaxSp ? sum : MaxSp;
}

// The hooks adjust the charge before the row factor is applied, so what they add is doubled in the
// rear row too: 100 raised to 120 becomes 240.
void BattleSkill::TurnCharge() {
  BattleUnit* owner = TriggerUnit();
  int32_t charge = _skillCharge;
  if (owner) {
    auto active = owner->ActiveList();
    for (BattleEffect* e : *active) {
      if (e->Has(BattleEffect::kSkillChargeHook)) e->OnSkillCharge(*owner, charge);
    }
  }
  const int32_t factor = owner && owner->Row() == PositionRow::Rear ? 2 : 1;
  Charge(base::WrapMul(charge, factor));
}

void BattleSkill::TurnCharge(BattleSkill& first, BattleSkill& second) {
  BattleUnit* owner = first.TriggerUnit();
  // One walk can serve both skills only if the same unit owns them; otherwise each skill walks its
  // own owner's effects.
  if (!owner || owner != second.TriggerUnit()) {
    first.TurnCharge();
    second.TurnCharge();
    return;
  }
  int32_t charges[2] = {first._skillCharge, second._skillCharge};
  bool listChanged = false;
  {
    auto active = owner->ActiveList();
    // Taken before the hooks run and compared afterwards. If it changed, charges[1] was worked out
    // on an outdated list and is dropped in favour of a full TurnCharge.
    const uint64_t generation = owner->ActiveGeneration();
    for (BattleEffect* e : *active) {
      if (!e->Has(BattleEffect::kSkillChargeHook)) continue;
      e->OnSkillCharge(*owner, charges[0]);
      e->OnSkillCharge(*owner, charges[1]);
    }
    listChanged = generation != owner->ActiveGeneration();
  }
  const int32_t factor = owner->Row() == PositionRow::Rear ? 2 : 1;
  first.Charge(base::WrapMul(charges[0], factor));
  // A hook that cleared the list: the second walks the list built afresh.
  if (listChanged) {
    second.TurnCharge();
  } else {
    second.Charge(base::WrapMul(charges[1], factor));
  }
}

bool BattleSkill::IsSpEnough() {
  BattleUnit* owner = TriggerUnit();
  // Enemies need no gauge. A skill without an owner is held to the player's rule of at least 1000
  // Sp and an existing master skill.
  if (owner && !owner->IsPlayer) return true;
  return Sp >= 1000 && Skill() != nullptr;
}

std::optional<std::string_view> BattleSkill::DisableText() {
  if (!IsSpEnough()) return kSpShortageText;
  BattleUnit* owner = TriggerUnit();
  // Rows are asked in list order and the first reason wins.
  for (const auto& row : Rows()) {
    auto text = BattleSkillUtil::DisableText(owner, static_cast<int32_t>(row->EffectId()), row->Targets1(),
                                             row->Targets2(), row->ConditionType(), row->ConditionValue(), row->Turn());
    if (text) return text;
  }
  return std::nullopt;
}

bool BattleSkill::IsActivatable() {
  // Skill() is tested separately, since IsSpEnough answers true for an enemy without looking at
  // it.
  if (!Skill() || !IsSpEnough()) return false;
  BattleUnit* owner = TriggerUnit();
  for (const auto& row : Rows()) {
    if (!BattleSkillUtil::Activatable(owner, static_cast<int32_t>(row->EffectId()), row->Targets1(), row->Targets2(),
                                      row->ConditionType(), row->ConditionValue(), row->Turn()))
      return false;
  }
  return true;
}

// These three compare with the first reason found, so a gauge shortage hides a range, HP or target
// problem.
bool BattleSkill::OutRange() { return DisableText() == BattleSkillUtil::DisableText_Range; }
bool BattleSkill::HPFull() { return DisableText() == BattleSkillUtil::DisableText_HPMax; }
bool BattleSkill::NoTarget() { return DisableText() == BattleSkillUtil::DisableText_Target; }

std::shared_ptr<BattleSkillInfo> BattleSkill::Activate() {
  if (!_battleSystem || !IsActivatable()) return nullptr;
  BattleUnit* owner = TriggerUnit();
  int32_t charge = 1000;
  if (owner->IsPlayer) {
    // The charge is rounded down to a step of 500 while the whole gauge is spent: at Sp 1730 the
    // effects are made with 1500 and the other 230 are lost. Enemies use a flat 1000.
    charge = Sp / 500 * 500;
    Sp = 0;
  }
  auto info = std::make_shared<BattleSkillInfo>();
  info->Trigger = owner->shared_from_this();
  info->Skill = this;
  // The rows the skill read once and holds: a master sync during activation leaves them.
  const auto& rows = Rows();
  // Sized before the loop because the address of each element is handed to the effect factory.
  _kept.resize(rows.size());
  info->Effects.reserve(rows.size());
  // Taken while in use, so that a nested activation makes its own.
  std::vector<BattleUnit*> targets = std::move(_targets);
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    _battleSystem->GetTargets(owner, row->Targets1(), row->ConditionType(), row->ConditionValue(), targets);
    std::shared_ptr<BattleEffect> last;
    // A row of a known kind is made once and copied for the other targets (a copy is the effect
    // made anew for its unit); one without a kind is made, with its warnings, for every target.
    const bool copied = targets.size() > 1 && BattleSkillUtil::HasKind(static_cast<int32_t>(row->EffectId()));
    std::shared_ptr<BattleEffect> made;
    // With targets A, B and C of a known kind, A's effect is created and cloned into the template,
    // B gets a clone, and C takes the template itself. A and B go through ApplyDroppedEffect; C
    // goes through ApplyEffect and is the one recorded. Targets are distinct units, so comparing
    // with the last pointer is enough.
    for (BattleUnit* target : targets) {
      std::shared_ptr<BattleEffect> effect;
      const bool lastTarget = target == targets.back();
      if (made) {
        // The template is not needed after the last target: it becomes that target's copy.
        effect = lastTarget ? made->KeptForDropped(std::move(made)) : made->Clone();
        effect->SetUnit(target);
      } else {
        effect = BattleSkillUtil::CreateBattleSkillEffect(*_battleSystem, charge, *row, *target, owner, Name, Level,
                                                          Index, &_kept[r]);
        if (!effect) continue;
        if (copied) made = effect->Clone();
      }
      // The info keeps the last target's effect; a copied row's others are dropped.
      if (made && !lastTarget) {
        target->ApplyDroppedEffect(std::move(effect));
      } else {
        target->ApplyEffect(*effect);
        last = std::move(effect);
      }
    }
    // A row that reached nobody, or created no effect, leaves no entry in the info.
    if (!last) continue;
    std::vector<std::shared_ptr<BattleUnit>> all;
    all.reserve(targets.size());
    for (BattleUnit* target : targets) all.push_back(target->shared_from_this());
    info->Effects.emplace_back(std::move(last), std::move(all));
  }
  // Hands the buffer back so that its capacity serves the next activation.
  _targets = std::move(targets);
  return info;
}

namespace {
// Segment size and label band of a gauge capacity.
int32_t Band(int32_t maxSp) {
  // Limits are inclusive, so 1500 is band 1 and 1501 band 2. Above 3000 the band falls back to 0.
  if (maxSp <= 1000) return 0;
  if (maxSp <= 1500) return 1;
  if (maxSp <= 2000) return 2;
  if (maxSp <= 2500) return 3;
  if (maxSp <= 3000) return 4;
  return 0;
}
}  // namespace

float BattleSkill::SkillMeter() const {
  static constexpr int32_t kSegment[] = {20, 30, 40, 50, 60};
  // A full gauge is five segments at each band's upper limit: 1500 gives 150 / 30 = 5. With Sp
  // 1000 of 1500 the meter is 100 / 30, about 3.33.
  return static_cast<float>(Sp / 10) / static_cast<float>(kSegment[Band(MaxSp)]);
}

std::vector<float> BattleSkill::SkillMeterView() const {
  std::vector<float> view;
  const float meter = SkillMeter();
  // Splits the meter into full segments and a remainder: 3.33 becomes 1, 1, 1, 0.33. An empty
  // gauge gives an empty list.
  for (int32_t k = 0; meter > static_cast<float>(k) && k < 1000; ++k) view.push_back(std::min(meter - k, 1.0f));
  return view;
}

std::array<std::string, 5> BattleSkill::MeterPercentDisplay() const {
  // Band 0 labels run from 20% to 100%, band 1 from 30% to 150%.
  const int32_t step = 20 + 10 * Band(MaxSp);
  std::array<std::string, 5> labels;
  for (int32_t i = 0; i < 5; ++i) labels[static_cast<size_t>(i)] = std::to_string(step * (i + 1)) + "%";
  return labels;
}

std::string BattleSkill::TurnDisplay() {
  const auto& rows = Rows();
  // The first row speaks for the whole skill; a duration below 1 shows nothing.
  if (rows.empty() || rows.front()->Turn() < 1) return {};
  return " / " + std::to_string(rows.front()->Turn()) + "ターン";
}

std::string BattleSkill::TargetNameDisplay() {
  const auto& rows = Rows();
  if (rows.empty() || !_battleSystem) return {};
  return BattleSkillUtil::TargetText(*rows.front(), _battleSystem->Master(), _battleSystem->Host())
      .value_or(std::string());
}

}  // namespace kavro::battle_system
