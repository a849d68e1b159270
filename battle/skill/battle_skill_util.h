#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_host.h"
#include "battle/skill/effect/battle_effect.h"
#include "data/battle_enums.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;

// The class-level operations of an effect kind: its activation check and its two texts.
struct BattleSkillClass {
  enum class Check { Common, Special, Bind, RecoverHp, RecoverHpFromRepair, ShortAttack, MiddleAttack, LongAttack };
  enum class ParamText { Normal, Percent, Empty };
  enum class TargetText { Target1, Target2 };
  BattleEffectKind Kind;
  std::string_view Name;
  Check CheckForm;
  ParamText ParamForm;
  TargetText TargetForm;
};

namespace BattleSkillUtil {

// Activation messages.
inline constexpr std::string_view DisableText_Target = "対象になるユニットがいないため発動できません。";
inline constexpr std::string_view DisableText_Bind = "対象のユニットが耐性を持つため発動できません。";
inline constexpr std::string_view DisableText_HPMax = "これ以上HPを回復できません。";
inline constexpr std::string_view DisableText_Range = "射程外のため発動できません。";

// ---- targeting ----

// Whether a target list reaches `unit`, read relative to the trigger unit (none for the wave
// environment: then side, flagship, choice and relative tags reach nobody), joined with the
// fleet condition on the unit's fleet.
bool IsTarget(BattleUnit* unit, const std::vector<TagType>& targets, BattleUnit* triggerUnit,
              ConditionType conditionType, int32_t conditionValue);
// Player units in index order, then enemy units.
std::vector<BattleUnit*> GetTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit,
                                    const std::vector<TagType>& targets, ConditionType conditionType,
                                    int32_t conditionValue);
bool ExistTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                  ConditionType conditionType, int32_t conditionValue);
bool CheckCondition(BattleSystem* battleSystem, BattleUnit* targetUnit, ConditionType type, int32_t value);

// A target list as sets of the tag bits it names (tags of no group are left out): the order and
// repeats of a list do not change whom it reaches.
struct TargetBits {
  uint64_t unit = 0;
  uint64_t environment = 0;
  static TargetBits Of(const std::vector<TagType>& targets);
  bool ReadsPositions() const;
};

// Answers of GetTargets and ExistTargets in one battle, kept while nothing they read changes:
// the battle's units and positions (its epochs), the pools (for a fleet condition) and the
// environment (for its tags).
class TargetAnswers {
 public:
  bool Exists(BattleSystem& battle, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
              ConditionType conditionType, int32_t conditionValue) {
    return Find(battle, triggerUnit, targets, conditionType, conditionValue).reached != 0;
  }
  std::vector<BattleUnit*> Targets(BattleSystem& battle, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                                   ConditionType conditionType, int32_t conditionValue) {
    std::vector<BattleUnit*> found;
    Targets(battle, triggerUnit, targets, conditionType, conditionValue, found);
    return found;
  }
  // The same into `found` (replaced).
  void Targets(BattleSystem& battle, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
               ConditionType conditionType, int32_t conditionValue, std::vector<BattleUnit*>& found);

 private:
  struct Entry {
    // The question.
    TargetBits bits;
    const BattleUnit* trigger = nullptr;
    ConditionType conditionType = ConditionType::None;
    int32_t conditionValue = 0;
    // The units reached, by place in the order of GetTargets.
    uint64_t reached = 0;
    // What the answer read; an epoch of 0 is no answer.
    uint64_t unitsEpoch = 0;
    uint64_t positionsEpoch = 0;  // 0 for a list that reads no position
    std::array<int32_t, 4> environmentIds{};
    std::array<int32_t, 2> pools{};
  };
  const Entry& Find(BattleSystem& battle, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                    ConditionType conditionType, int32_t conditionValue);
  // Reads the units for a question not answered yet and keeps the answer in `slot`.
  [[gnu::noinline]] const Entry& Answer(Entry& slot, BattleSystem& battle, BattleUnit* triggerUnit,
                                        const std::vector<TagType>& targets, ConditionType conditionType,
                                        int32_t conditionValue, const TargetBits& bits, uint64_t positionsEpoch);
  static constexpr unsigned kSlotBits = 8;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  static constexpr size_t kProbes = 4;
  std::vector<Entry> _entries;
  // An answer not kept (more units than places, or another battle's environment).
  Entry _uncached;
};

bool In(const std::vector<TagType>& targetTags, TagType tag);
bool NotIn(const std::vector<TagType>& targetTags, const std::vector<TagType>& tags);

// ---- kinds and checks ----

// The kind of an effect id, or null (with the warning) when it has none.
const BattleSkillClass* GetSkillClass(int32_t effectId, const IBattleMaster& master, IBattleHost& host);
// Whether an effect id has a kind (no warning).
bool HasKind(int32_t effectId);
// The warning of an effect id without a kind.
std::string UnimplementedText(int32_t effectId, const IBattleMaster& master);

std::optional<std::string_view> DisableText(BattleUnit* triggerUnit, int32_t effectId,
                                            const std::vector<TagType>& target1, const std::vector<TagType>& target2,
                                            ConditionType conditionType, int32_t conditionValue, int32_t turn);
bool Activatable(BattleUnit* triggerUnit, int32_t effectId, const std::vector<TagType>& target1,
                 const std::vector<TagType>& target2, ConditionType conditionType, int32_t conditionValue,
                 int32_t turn);

// ---- creation ----

std::shared_ptr<BattleEffect> CreateBattleEffect(int32_t effectId, int32_t param1Value, ParamType param1Type,
                                                 int32_t param2Value, ParamType param2Type, std::string type,
                                                 int32_t charge, const IBattleMaster& master, IBattleHost& host);
// The texts and target lists a skill row gives its effects, shared by the effects of later
// activations while the row, its effect row and the skill name still read the same.
struct KeptRowValues {
  SharedValue<std::vector<TagType>> target1, target2;
  SharedValue<std::string> name, skillName, targetText;
  // The effect id the target text was made for; 0 before the first.
  int32_t textEffectId = 0;
};
std::shared_ptr<BattleEffect> CreateBattleSkillEffect(BattleSystem& battleSystem, int32_t charge,
                                                      const api::types::master::Skill& skill, BattleUnit& unit,
                                                      BattleUnit* triggerUnit, const std::string& name,
                                                      int32_t level, int32_t index, KeptRowValues* kept = nullptr);
std::shared_ptr<BattleEffect> CreateBattlePassiveEffect(BattleSystem& battleSystem,
                                                        const api::types::master::Passive& passive, BattleUnit& unit,
                                                        BattleUnit* triggerUnit, int32_t level);

// Keeps every passive of an effect id but only the strongest skill effect of it: the first whose
// stored value is the largest. Groups come in the order of their first member. An effect without
// a value loses to any with one.
std::vector<BattleEffect*> DeleteDuplicate(const std::vector<BattleEffect*>& effects);
// The same into `result` (replaced; not one of the input).
void DeleteDuplicate(const std::vector<BattleEffect*>& effects, std::vector<BattleEffect*>& result);

// ---- texts ----

// Display names and sort keys of the 50 target tags; a new map on every read.
std::map<TagType, std::string> TargetNameTable();
std::map<TagType, int32_t> TargetOrderTable();

std::optional<std::string> DisplayParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                            const IBattleMaster& master, IBattleHost& host);
std::optional<std::string> TargetText(const api::types::master::Skill& skill, const IBattleMaster& master,
                                      IBattleHost& host);
std::string DisplayNormalParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                   const IBattleMaster& master);
std::string DisplayPercentParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                    const IBattleMaster& master);
std::string NormalTargetText(const api::types::master::Skill& skill);
std::string NormalTarget2Text(const api::types::master::Skill& skill);

}  // namespace BattleSkillUtil
}  // namespace kavro::battle_system
