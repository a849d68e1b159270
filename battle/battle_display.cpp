// Texts, colours and flags the HUD layouts bind.
#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/round.h"
#include "battle/battle_system.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

namespace {
constexpr const char* kOutOfRange = "射程範囲外";
// Marks both a lowered value and a range the unit cannot fire at.
constexpr const char* kWorse = "#FF0028";

// Accuracy and evasion in percent: value / 10 in single precision, halves away from zero.
std::string PermillPercent(int32_t value) {
  // 875 gives 87.5 and shows as 88%, while 874 gives 87%. Nothing is clamped, so 1250 shows as
  // 125%.
  const float percent = static_cast<float>(value) / 10.0f;
  return std::to_string(base::SaturatingToInt32(base::RoundHalfAwayFromZero(static_cast<double>(percent)))) + "%";
}
}  // namespace

// ---- battle ----

std::string BattleSystem::DisplayColorFormat(const std::string& text, double difference) {
  if (difference > 0) return "<color=#00FF5D>" + text + "</color>";
  if (difference < 0) return "<color=#FF0028>" + text + "</color>";
  // An unchanged value gets no tag and keeps the colour of its label.
  return text;
}

// Joins the names of the current environment with spaces, each with a leading #. A part that is
// missing or counts as none is left out, and a landform is named only from id 3 up. With none left
// the text is empty.
std::string BattleSystem::DisplayEnvironmentName() const {
  std::vector<std::string> parts;
  if (DayPart && DayPart->Id() != 0) parts.push_back("#" + DayPart->Name);
  if (Weather && !Weather->IsNone()) parts.push_back("#" + Weather->Name);
  if (Landform && Landform->Id() >= 3) parts.push_back("#" + Landform->Name);
  if (SeaLevel && !SeaLevel->IsNone()) parts.push_back("#" + SeaLevel->Name);
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += " ";
    out += p;
  }
  return out;
}

// Gathers the passives of the four environment parts in one list, in a fixed order. Rows are not
// merged, so an effect present in two parts appears twice and is counted twice in the sums.
std::vector<IBattleMaster::PassiveRow> BattleSystem::EnvironmentPassives() const {
  std::vector<IBattleMaster::PassiveRow> rows;
  for (StagePassive* p : {static_cast<StagePassive*>(DayPart.get()), static_cast<StagePassive*>(Weather.get()),
                          static_cast<StagePassive*>(Landform.get()), static_cast<StagePassive*>(SeaLevel.get())}) {
    if (!p) continue;
    const auto& passives = p->Passives();
    rows.insert(rows.end(), passives.begin(), passives.end());
  }
  return rows;
}

// The presence of the row is enough here, even with a value of 0, unlike
// DisplayEnvironmentHasEffect.
bool BattleSystem::EnvironmentHas(int32_t effectId) const {
  const auto rows = EnvironmentPassives();
  return std::any_of(rows.begin(), rows.end(),
                     [&](const IBattleMaster::PassiveRow& p) { return static_cast<int32_t>(p->EffectId()) == effectId; });
}

bool BattleSystem::DisplayEnvironmentHasEffect(int32_t upId, int32_t downId) const {
  const auto rows = EnvironmentPassives();
  return std::any_of(rows.begin(), rows.end(), [&](const IBattleMaster::PassiveRow& p) {
    const int32_t id = static_cast<int32_t>(p->EffectId());
    // A row with value 0 changes nothing and does not count as an effect.
    return (id == upId || id == downId) && p->Params1Value() != 0;
  });
}

// Nets the raising effect against the lowering one for a ship type. If the rows add up to 100 one
// way and 30 the other, the difference of 70 is shown as 7 percent in the colour of a gain.
std::string BattleSystem::DisplayEnvironmentChange(TagType shipType, int32_t upId, int32_t downId) const {
  const auto rows = EnvironmentPassives();
  auto sum = [&](int32_t effectId) {
    int32_t total = 0;
    for (const auto& p : rows) {
      if (static_cast<int32_t>(p->EffectId()) != effectId || p->Params1Value() == 0) continue;
      const auto& targets = p->Targets1();
      // Only rows that name the ship type in their first target list count.
      if (std::find(targets.begin(), targets.end(), shipType) == targets.end()) continue;
      // Brings both kinds of value to tenths of a percent: 5 given as a percentage and a plain 50
      // both add 50.
      const int32_t value =
          p->Params1Type() == ParamType::Percent ? base::WrapMul(p->Params1Value(), 10) : p->Params1Value();
      total = base::WrapAdd(total, value);
    }
    return total;
  };
  const int32_t up = sum(upId);
  const int32_t down = sum(downId);
  // Effects that cancel out look the same as no effect at all.
  if (up == down) return "<color=#2BC0CB>-------</color>";
  const int32_t difference = base::WrapSub(up, down);
  const std::string text = base::ToString(static_cast<float>(difference) / 10.0f) + "%";
  return DisplayColorFormat(text, difference);
}

// Effect 106 in any environment part decides this, whatever its value or targets; the text below
// then says that switching is not possible.
bool BattleSystem::DisplayEnvironmentHasSwitch() const { return EnvironmentHas(106); }

std::string BattleSystem::DisplayEnvironmentSwitch() const {
  return DisplayEnvironmentHasSwitch() ? "<color=#FF0028>不可</color>" : "<color=#00FF5D>可能</color>";
}

// ---- fleet ----

std::string BattleFleet::HpDisplay() const {
  if (Hp > 0) return std::to_string(Hp);
  // Reading the text has a side effect: at 0 or below, each call also tells the host to hide this
  // side's maximum. A fleet without a battle just returns the text.
  if (_battleSystem) _battleSystem->Host().HideMaxHp(IsPlayer());
  return "BREAK DOWN";
}

// ---- unit ----

std::string BattleUnit::DisplayColor(double difference) {
  // Returns a bare colour code, where DisplayColorFormat wraps the text in a tag; no change is
  // white.
  if (difference > 0) return "#00FF5D";
  if (difference < 0) return kWorse;
  return "#FFFFFF";
}

// The range indexes the first three entries of the buffed status, so it must be 0 to 2. A count of
// 0 or less there means that the unit cannot fire at that range.
std::string BattleUnit::DisplayRangeAtk(size_t range) {
  const BattleStatus& s = BuffStatus()[range];
  return s.Count <= 0 ? kOutOfRange : std::to_string(s.Atk);
}

std::string BattleUnit::DisplayRangeAtkColor(size_t range) {
  const BattleStatus& s = BuffStatus()[range];
  if (s.Count <= 0) return kWorse;
  // Widened to 64 bits before subtracting, so values far apart cannot overflow and turn the sign,
  // which is what picks the colour.
  return DisplayColor(static_cast<double>(int64_t{s.Atk} - Status->Atk[range]));
}

std::string BattleUnit::DisplayRangeAcc(size_t range) {
  const BattleStatus& s = BuffStatus()[range];
  return s.Count <= 0 ? kOutOfRange : PermillPercent(s.Acc);
}

std::string BattleUnit::DisplayRangeAccColor(size_t range) {
  const BattleStatus& s = BuffStatus()[range];
  if (s.Count <= 0) return kWorse;
  return DisplayColor(static_cast<double>(int64_t{s.Acc} - Status->Acc[range]));
}

// Defence, repair and evasion do not depend on the range; they are read from entry 3, after the
// three range entries.
std::string BattleUnit::DisplayDef() { return std::to_string(BuffStatus()[3].Def); }
std::string BattleUnit::DisplayRep() { return std::to_string(BuffStatus()[3].Rep); }
std::string BattleUnit::DisplayAvd() { return PermillPercent(BuffStatus()[3].Avd); }
std::string BattleUnit::DisplayDefColor() { return DisplayColor(static_cast<double>(int64_t{BuffStatus()[3].Def} - Status->Def)); }
std::string BattleUnit::DisplayAvdColor() { return DisplayColor(static_cast<double>(int64_t{BuffStatus()[3].Avd} - Status->Avd)); }
std::string BattleUnit::DisplayRepColor() { return DisplayColor(static_cast<double>(int64_t{BuffStatus()[3].Rep} - Status->Rep)); }

namespace {
// Cuts towards zero, so 2.9 shows as 2, and keeps a huge count within the 64-bit range.
int64_t Truncated(double count) { return base::SaturatingToInt64(std::trunc(count)); }
}  // namespace

std::string BattleUnit::DisplayCount() {
  const auto& s = BuffStatus();
  // The best of the three ranges is shown, so a unit that can fire at just one still shows its
  // count.
  return std::to_string(Truncated(std::max({s[0].Count, s[1].Count, s[2].Count})));
}

// Truncated with truncated: a base count with a fraction is no debuff.
std::string BattleUnit::DisplayCountColor() {
  const auto& s = BuffStatus();
  const int64_t effective = Truncated(std::max({s[0].Count, s[1].Count, s[2].Count}));
  const int64_t base = Truncated(std::max({Status->Count[0], Status->Count[1], Status->Count[2]}));
  // A base of 2.5 and an effective 2.0 both cut to 2 and stay white; an effective 3.1 cuts to 3
  // and turns green.
  return DisplayColor(static_cast<double>(effective - base));
}

std::string BattleUnit::DisplayFireTypeName() const {
  static const char* const kNames[] = {"ガトリングガン", "機関砲", "速射砲", "滑腔砲", "カノン砲"};
  // Types count from 1 and the table from 0. Any other value logs a warning and falls back to the
  // first name.
  if (Status->FireType >= 1 && Status->FireType <= 5) return kNames[Status->FireType - 1];
  _battleSystem->Host().LogWarning("Unknown FireType");
  return kNames[0];
}

std::string BattleUnit::DisplayShipTypeName() const {
  static const std::pair<TagType, const char*> kNames[] = {{TagType::ShiptypeS, "小型艦"},
                                                           {TagType::ShiptypeM, "中型艦"},
                                                           {TagType::ShiptypeL, "大型艦"},
                                                           {TagType::ShiptypeC, "資材艦"},
                                                           {TagType::ShiptypeP, "強化素材"}};
  // With several ship type tags the order of the table decides, not that of the unit's tags.
  for (const auto& [tag, name] : kNames) {
    if (std::find(Status->ShipType.begin(), Status->ShipType.end(), tag) != Status->ShipType.end()) return name;
  }
  _battleSystem->Host().LogWarning("Unknown ShipType");
  return "中型艦";
}

// Lists the icons of the first five badge effects in the order of the active effects; effects that
// are no badge take up no place.
std::vector<std::string> BattleUnit::BadgesAddress() {
  std::vector<std::string> icons;
  for (BattleEffect* e : ActiveEffects()) {
    if (icons.size() == 5) break;
    if (e->isBadge) icons.push_back(e->BuffIconType);
  }
  return icons;
}

// The colour stays white and only the opacity drops when the unit cannot attack, less for the icon
// than for the circle.
BattleColor BattleUnit::IconAlpha() { return {1, 1, 1, IsAttackable() ? 1.0f : 0.65f}; }
BattleColor BattleUnit::CircleAlpha() { return {1, 1, 1, IsAttackable() ? 1.0f : 0.4f}; }

}  // namespace kavro::battle_system
