// Parameter and target texts of skill rows.
#include <algorithm>
#include <array>

#include "battle/skill/battle_skill_util.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system::BattleSkillUtil {

namespace {

// One display entry of a target tag. The order value ranks names in joined texts and need not be
// contiguous: the table rows use 1 to 62, the computed entries 71 to 91.
struct TargetName {
  TagType tag;
  std::string_view name;
  int32_t order;
};

// The position is the tag value minus 201, so the 21 names must keep this sequence. A change in
// their number also needs the 201 to 221 bounds in Find and ForEachName changed.
constexpr std::string_view kArcanaNames[] = {"愚者", "魔術師", "女教皇", "女帝", "皇帝",   "法王", "恋人",
                                             "戦車", "力",     "隠者",   "運命の輪", "正義", "刑死者", "節制",
                                             "悪魔", "塔",     "星",     "月",     "太陽",   "審判", "世界"};

// The array size must match the number of rows: a larger size still compiles and leaves blank
// entries at the end, which ForEachName would visit.
constexpr std::array<TargetName, 29> kTargetNames = {{
    {TagType::TargetPlayer, "自軍", 1},
    {TagType::TargetEnemy, "敵軍", 2},
    {TagType::TargetSelf, "自身", 10},
    {TagType::TargetSelfCenterEvery, "自身を中心とした四方", 11},
    {TagType::TargetFlagship, "旗艦", 12},
    {TagType::TargetFlagshipCenterEvery, "旗艦を中心とした四方", 13},
    {TagType::TargetOther, "自身以外", 14},
    {TagType::TargetFront, "前衛", 15},
    {TagType::TargetBack, "後衛", 16},
    {TagType::TargetSelfRow, "自身のいる行", 17},
    {TagType::TargetFlagshipRow, "旗艦のいる行", 18},
    {TagType::TargetHigh, "奥列", 19},
    {TagType::TargetMiddle, "中列", 20},
    {TagType::TargetLow, "手前列", 21},
    {TagType::TargetSelfLine, "自身のいる列", 22},
    {TagType::TargetFlagshipLine, "旗艦のいる列", 23},
    {TagType::TargetChoiceEnemy, "敵軍 / 単体", 24},
    {TagType::TargetShortWeapon, "短距離砲", 51},
    {TagType::TargetMiddleWeapon, "中距離砲", 52},
    {TagType::TargetLongWeapon, "長距離砲", 53},
    {TagType::ShiptypeS, "小型艦", 54},
    {TagType::ShiptypeM, "中型艦", 55},
    {TagType::ShiptypeL, "大型艦", 56},
    {TagType::FactionAll, "全人派", 57},
    {TagType::FactionElect, "選民派", 58},
    {TagType::FactionEnd, "終末派", 59},
    {TagType::SexUnknown, "不明アドミラル", 60},
    {TagType::SexMale, "男アドミラル", 61},
    {TagType::SexFemale, "女アドミラル", 62},
}};

// Name and order of a tag, or null for tags outside the table.
std::optional<TargetName> Find(TagType tag) {
  const int32_t v = static_cast<int32_t>(tag);
  // These tags are computed, not stored in the table: 205 takes kArcanaNames[4], "皇帝", with order
  // 71 + 4 = 75.
  if (v >= 201 && v <= 221) return TargetName{tag, kArcanaNames[v - 201], 71 + (v - 201)};
  for (const auto& t : kTargetNames) {
    if (t.tag == tag) return t;
  }
  return std::nullopt;
}

template <class Visit>
void ForEachName(Visit visit) {
  for (const auto& t : kTargetNames) visit(t);
  // Find has an entry for each value of this range, so its result is dereferenced without a check.
  for (int32_t v = 201; v <= 221; ++v) visit(*Find(static_cast<TagType>(v)));
}

// The named tags in display order, each with its targeting bit (0 for a tag without one).
struct NamedBit {
  uint64_t bit;
  TargetName name;
};
const std::vector<NamedBit>& NamedBits() {
  // Built by the first caller and not changed afterwards, so the returned reference stays valid
  // and threads can read it without a lock.
  static const std::vector<NamedBit> table = [] {
    std::vector<NamedBit> t;
    ForEachName([&](const TargetName& n) { t.push_back({TargetBits::Of({n.tag}).unit, n}); });
    std::stable_sort(t.begin(), t.end(),
                     [](const NamedBit& a, const NamedBit& b) { return a.name.order < b.name.order; });
    return t;
  }();
  return table;
}

// The names of the list's named tags in display order, each name once.
std::string NamesOf(const std::vector<TagType>& targets, uint64_t bits) {
  // The 29 table rows and 21 computed entries give at most 50 names, so count stays below 64.
  std::array<std::string_view, 64> names;  // more than the table holds
  size_t count = 0;
  size_t size = 0;
  for (const NamedBit& n : NamedBits()) {
    // A tag without a bit leaves no trace in the mask, so the list itself is searched for it.
    const bool named = n.bit != 0 ? (bits & n.bit) != 0 : In(targets, n.name.tag);
    // Repeats are found by text, not by tag: two tags with the same name print it once.
    if (!named || std::find(names.begin(), names.begin() + count, n.name.name) != names.begin() + count) continue;
    names[count++] = n.name.name;
    // The 3 bytes are for " / ". This counts one separator too many, which only makes the
    // reservation slightly larger.
    size += n.name.name.size() + 3;
  }
  std::string out;
  out.reserve(size);
  // A list of TargetEnemy and TargetPlayer comes out as "自軍 / 敵軍", because NamedBits puts order 1
  // before order 2.
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += " / ";
    out += names[i];
  }
  return out;
}

// What a list names is read from its bits (order and repeats in the list do not matter), so the
// last texts are kept by bits.
std::string TargetListText(const std::vector<TagType>& targets) {
  // Bits can serve as the cache key only if they determine the whole text. With a named tag that
  // has no bit, two lists could have equal bits and different names, so the cache is bypassed.
  static const bool kEveryNameHasABit =
      std::all_of(NamedBits().begin(), NamedBits().end(), [](const NamedBit& n) { return n.bit != 0; });
  const uint64_t bits = TargetBits::Of(targets).unit;
  if (!kEveryNameHasABit) return NamesOf(targets, bits);
  struct Kept {
    uint64_t bits = 0;
    // Tells a filled slot from an unfilled one, since 0 is also the key of a list that sets no
    // bits.
    bool used = false;
    std::string text;
  };
  thread_local std::array<Kept, 16> kept;
  thread_local size_t next = 0;
  for (const Kept& k : kept) {
    if (k.used && k.bits == bits) return k.text;
  }
  Kept& k = kept[next];
  // Slots are refilled in turn, so the text stored longest ago is replaced, however often it was
  // used.
  next = (next + 1) % kept.size();
  k = Kept{bits, true, NamesOf(targets, bits)};
  return k.text;
}

// numerator / 10^decimals with exactly that many decimals.
std::string Fixed(int64_t numerator, int decimals) {
  // A power of ten held in 64 bits, which limits decimals to 18.
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = numerator < 0;
  // Negating in unsigned arithmetic also covers the smallest int64_t, whose positive value does
  // not fit the signed type. The sign is written separately so that -5 with one decimal gives
  // "-0.5".
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(numerator) : static_cast<uint64_t>(numerator);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / static_cast<uint64_t>(scale));
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % static_cast<uint64_t>(scale));
    out += '.';
    // Restores the leading zeros that to_string drops: 1005 with three decimals has the remainder
    // "5" and becomes "1.005".
    out.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    out += fraction;
  }
  return out;
}

}  // namespace

std::map<TagType, std::string> TargetNameTable() {
  std::map<TagType, std::string> table;
  ForEachName([&](const TargetName& t) { table.emplace(t.tag, std::string(t.name)); });
  return table;
}

std::map<TagType, int32_t> TargetOrderTable() {
  std::map<TagType, int32_t> table;
  ForEachName([&](const TargetName& t) { table.emplace(t.tag, t.order); });
  return table;
}

std::string DisplayNormalParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                   const IBattleMaster& master) {
  const int64_t v = master.SkillParam1Value(skill, level, index);
  switch (skill.Params1Type()) {
    // Both percentages show one decimal: a value of 25 reads "25.0%" as Percent, but "2.5%" as
    // Permill.
    case ParamType::Percent: return Fixed(v * 10, 1) + "%";
    case ParamType::Fixed: return std::to_string(v);
    case ParamType::Permill: return Fixed(v, 1) + "%";
    default: return {};
  }
}

std::string DisplayPercentParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                    const IBattleMaster& master) {
  const int64_t v = master.SkillParam1Value(skill, level, index);
  switch (skill.Params1Type()) {
    // The value is an increase on a base of 1, counted in thousandths: 20 Percent gives 1000 +
    // 200, "1.200倍", and 50 Permill gives "1.050倍".
    case ParamType::Percent: return Fixed(1000 + v * 10, 3) + "倍";
    case ParamType::Fixed: return Fixed(v, 1) + "%";
    case ParamType::Permill: return Fixed(1000 + v, 3) + "倍";
    default: return {};
  }
}

std::string NormalTargetText(const api::types::master::Skill& skill) { return TargetListText(skill.Targets1()); }
std::string NormalTarget2Text(const api::types::master::Skill& skill) { return TargetListText(skill.Targets2()); }

std::optional<std::string> DisplayParamText(const api::types::master::Skill& skill, int32_t level, int32_t index,
                                            const IBattleMaster& master, IBattleHost& host) {
  const BattleSkillClass* kind = GetSkillClass(static_cast<int32_t>(skill.EffectId()), master, host);
  // No value means the effect id has no kind, which GetSkillClass has already logged. An empty
  // string means the kind has no parameter to show.
  if (!kind) return std::nullopt;
  switch (kind->ParamForm) {
    case BattleSkillClass::ParamText::Normal: return DisplayNormalParamText(skill, level, index, master);
    case BattleSkillClass::ParamText::Percent: return DisplayPercentParamText(skill, level, index, master);
    case BattleSkillClass::ParamText::Empty: return std::string();
  }
  return std::nullopt;
}

std::optional<std::string> TargetText(const api::types::master::Skill& skill, const IBattleMaster& master,
                                      IBattleHost& host) {
  const BattleSkillClass* kind = GetSkillClass(static_cast<int32_t>(skill.EffectId()), master, host);
  if (!kind) return std::nullopt;
  // In kClasses the three direct attack kinds use the second list; the other kinds use the first.
  return kind->TargetForm == BattleSkillClass::TargetText::Target2 ? NormalTarget2Text(skill)
                                                                   : NormalTargetText(skill);
}

}  // namespace kavro::battle_system::BattleSkillUtil
