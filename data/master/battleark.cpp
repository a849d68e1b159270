/*
 * Derives what is shown and decided about a ship from its master row. Stats are grown from a
 * minimum to a maximum by the shared curve, and the ship's type tags decide its kind, which in
 * turn drives names, weapon text, the battle or experience split and who may steer it. Maker
 * names, passives, evolution ranks and costs are looked up in other master tables on each call,
 * and a missing table gives an empty, zero or null result. The last function registers these
 * values under string names.
 */
#include <algorithm>

#include "base/format.h"
#include "base/int32.h"
#include "data/master/growth_curve.h"
#include "data/master/master_lookup.h"
#include "data/master/status_text.h"
#include "data/master/unit_stats.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

namespace master = ::kavro::api::types::master;
using data::master_lookup::Contains;

// Formats a finished status as text. Avoidance and the three accuracies go through PercentText and
// the rest are plain numbers, so a raw Avd of 5 reads "1%" while an Hp of 1000 reads "1000".
Battleark::StatusDisplay::StatusDisplay(const Status& s)
    : Hp(base::ToString(s.Hp)),
      Def(base::ToString(s.Def)),
      Rep(base::ToString(s.Rep)),
      Avd(data::PercentText(s.Avd)),
      ShortAtk(base::ToString(s.ShortAtk)),
      MiddleAtk(base::ToString(s.MiddleAtk)),
      LongAtk(base::ToString(s.LongAtk)),
      ShortAcc(data::PercentText(s.ShortAcc)),
      MiddleAcc(data::PercentText(s.MiddleAcc)),
      LongAcc(data::PercentText(s.LongAcc)),
      ShortCount(base::ToString(s.ShortCount)),
      MiddleCount(base::ToString(s.MiddleCount)),
      LongCount(base::ToString(s.LongCount)) {}

// Grows each stat separately between its minimum and maximum with the same level, rarity, growth
// type and stage. A rarity 3 ship with Hp from 1000 to 3000 has 1000 at level 1 and 3000 at level
// 90.
Battleark::Status Battleark::GetStatus(int32_t level, int32_t evolveStage) const {
  auto calc = [&](int32_t min, int32_t max) {
    return GrowthCurve::CalcBattleark(level, Rarity(), min, max, Growth(), evolveStage);
  };
  Status s;
// For Hp this expands to s.Hp = calc(MinHp(), Hp()). A stat added to the list therefore needs a
// Status field, a maximum accessor and a Min accessor that share its name.
#define KAVRO_GROW_STAT(Stat) s.Stat = calc(Min##Stat(), Stat());
  KAVRO_BATTLEARK_STATS(KAVRO_GROW_STAT)
#undef KAVRO_GROW_STAT
  return s;
}

Battleark::StatusDisplay Battleark::StatusMinDisplay() const { return StatusDisplay(GetStatus(1, 0)); }

// The type is a list of tags, so more than one of these tests can hold for the same ship. Code
// that needs a single kind depends on the order in which it asks.
bool Battleark::IsSmallShip() const { return Contains(ShipType(), TagType::ShiptypeS); }
bool Battleark::IsMediumShip() const { return Contains(ShipType(), TagType::ShiptypeM); }
bool Battleark::IsLargeShip() const { return Contains(ShipType(), TagType::ShiptypeL); }
bool Battleark::IsContainerShip() const { return Contains(ShipType(), TagType::ShiptypeC); }
bool Battleark::IsPowerUpItem() const { return Contains(ShipType(), TagType::ShiptypeP); }
// A container ship never counts here, whatever its ExpItem value, while a power-up item marked
// Normal does.
bool Battleark::IsBattleark() const {
  // The enum is fully qualified because inside the class the plain name ExpItem finds the
  // accessor.
  return ExpItem() == ::kavro::api::types::master::ExpItem::Normal && !IsContainerShip();
}
// Never true together with IsBattleark, but both are false for a non-container ship whose value is
// neither Normal nor Exponly.
bool Battleark::IsExpItem() const {
  return ExpItem() == ::kavro::api::types::master::ExpItem::Exponly || IsContainerShip();
}

// The first matching test wins, so a ship tagged both medium and small is named as small. Without
// a known tag the name is empty.
std::string Battleark::ShipTypeName() const {
  if (IsSmallShip()) return "小型艦";
  if (IsMediumShip()) return "中型艦";
  if (IsLargeShip()) return "大型艦";
  if (IsContainerShip()) return "資材艦";
  if (IsPowerUpItem()) return "強化素材";
  return {};
}

// Container ships, power-up items and untagged ships share the medium tag, so unlike the name this
// is never empty.
std::string Battleark::ShipTypeTag() const {
  if (IsSmallShip()) return "Small";
  if (IsMediumShip()) return "Medium";
  if (IsLargeShip()) return "Large";
  return "Medium";
}

std::string Battleark::FireTypeName() const {
  // Asked before the weapon number, so a container ship shows no weapon even when its FireType is
  // set.
  if (IsContainerShip()) return {};
  switch (FireType()) {
    case 1: return "ガトリングガン";
    case 2: return "機関砲";
    case 3: return "速射砲";
    case 4: return "滑腔砲";
    case 5: return "カノン砲";
    default: return {};
  }
}

// Only the presence of entries matters: a list holding just the id 0 already reads "EXCLUSIVE".
std::string Battleark::ArmamentTypeDisplay() const { return Dedicated().empty() ? "COMMON" : "EXCLUSIVE"; }

namespace {

// The names (or English names) of the Tags rows of `group` whose ids `list` holds, in the
// Tags table's order.
std::string TagNames(const std::vector<TagType>& list, TagGroupType group, bool english) {
  auto tags = data::master_lookup::Table([](const All& a) { return a.Tags(); });
  if (!tags || list.empty()) return {};
  std::vector<std::string> names;
  // Walking the table rather than the list fixes the order of the names. Testing the group as well
  // drops a listed tag that belongs to another group, such as a fleet tag among the makers.
  for (const auto& tag : tags->Items())
    if (tag && tag->GroupId() == group && Contains(list, tag->Id()))
      names.push_back(english ? tag->EnglishName() : tag->Name());
  return data::master_lookup::JoinDistinct(names);
}

}  // namespace

std::string Battleark::JoinShipName() const { return TagNames(JoinShip(), TagGroupType::JoinShip, false); }
std::string Battleark::ShipMakerName() const { return TagNames(MakerId(), TagGroupType::Maker, false); }
std::string Battleark::ShipMakerEnglishName() const { return TagNames(MakerId(), TagGroupType::Maker, true); }
std::string Battleark::ENGILISH_MAKER_NAME() const { return data::master_lookup::AsciiUpper(ShipMakerEnglishName()); }
// Only ASCII letters are raised: "Ark-one ü" becomes "ARK-ONE ü".
std::string Battleark::ENGLISH_NAME() const { return data::master_lookup::AsciiUpper(EnglishName()); }
std::string Battleark::RarityStars() const { return data::master_lookup::Stars(Rarity()); }
std::string Battleark::RarityDisplay() const { return "レアリティ" + std::to_string(Rarity()); }
std::string Battleark::ColummNameDisplay() const { return "【★" + std::to_string(Rarity()) + "】" + Name(); }

// Gives one entry per id, in the ids' order, so positions match SituationCorrectionId. An id
// without a row leaves a null, as ids 7 and 999 give row 7 and then null, and callers must check
// for it.
std::vector<std::shared_ptr<master::Passive>> Battleark::ShipPassives() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Passives(); });
  std::vector<std::shared_ptr<master::Passive>> out;
  out.reserve(SituationCorrectionId().size());
  for (int32_t id : SituationCorrectionId()) out.push_back(table ? (*table)[id] : nullptr);
  return out;
}

int32_t Battleark::MaxEvolveStage() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.BattlearkEvolutionRank(); });
  int32_t best = 0;
  bool found = false;
  if (table) {
    for (const auto& row : table->Items()) {
      if (!row || row->BattlearkId() != Id()) continue;
      // The first matching row is taken as it is and later ones only raise it, so rows need no
      // order: ranks 1, 3, 2 give 3. The flag keeps the starting 0 from outranking a negative
      // rank.
      best = found ? std::max(best, row->Rank()) : row->Rank();
      found = true;
    }
  }
  return found ? best : 0;
}

// The first row with the ship's rarity decides. With rows of cost 5 and 9 for rarity 3 the cost is
// 5, and a rarity without a row costs 0.
int32_t Battleark::PowerupCost() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.BattlearkRudPoint(); });
  if (table)
    for (const auto& row : table->Items())
      if (row && row->Rarity() == Rarity()) return row->Cost();
  return 0;
}

// A ship listed twice is paid for twice, and null entries are skipped. WrapAdd is used instead of
// + because plain signed overflow is undefined in C++.
int32_t Battleark::PowerupCostSum(const std::vector<std::shared_ptr<Battleark>>& materials) {
  int32_t sum = 0;
  for (const auto& m : materials)
    if (m) sum = base::WrapAdd(sum, m->PowerupCost());
  return sum;
}

std::optional<int32_t> Battleark::JoinShipLeastRarity(const std::vector<TagType>& joinShip) {
  // Must stay in ascending order, because the search below returns at the first hit. A list with
  // Admiral5 and Admiral3 then gives 3.
  static constexpr std::pair<TagType, int32_t> kGrades[] = {{TagType::Admiral1, 1}, {TagType::Admiral2, 2},
                                                            {TagType::Admiral3, 3}, {TagType::Admiral4, 4},
                                                            {TagType::Admiral5, 5}, {TagType::Admiral6, 6}};
  for (const auto& [tag, rarity] : kGrades)
    if (Contains(joinShip, tag)) return rarity;
  return std::nullopt;
}

// Asks whether an admiral can take this ship: first by size, then by the ship's join tags. Without
// an admiral there is nothing to restrict, so the answer is yes.
bool Battleark::GetIsSteerable(const Admiral* admiral) const {
  if (!admiral) return true;
  // One shared size is enough. A ship with none of the three size tags, such as a pure container
  // ship, is refused for every admiral.
  if (!((admiral->SmallShip() && IsSmallShip()) || (admiral->MediumShip() && IsMediumShip()) ||
        (admiral->LargeShip() && IsLargeShip())))
    return false;
  if (JoinShip().empty()) return true;
  // The lowest grade tag acts as a minimum, not an exact match: a ship whose least grade is 3
  // accepts admirals of rarity 3 and above.
  if (auto least = JoinShipLeastRarity(JoinShip())) return admiral->Rarity() >= *least;
  // Join tags are present but none is a grade, so rarity cannot satisfy them.
  return false;
}

// Leaves out null rows and rows without a name. The result shares the table's row objects and does
// not copy them.
std::vector<std::shared_ptr<Battleark>> Battlearks::DisplayBattlearks() const {
  std::vector<std::shared_ptr<Battleark>> out;
  for (const auto& row : Items())
    if (row && !row->Name().empty()) out.push_back(row);
  return out;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// The strings are separate from the C++ identifiers, so renaming a member does not rename its
// registered entry. Members that take arguments, such as GetStatus and GetIsSteerable, are not
// registered here.
void RegisterMasterBattlearkMembers() {
  using B = master::Battleark;
  using S = B::Status;
  using D = B::StatusDisplay;
  r::Register<S>("kavro.api.types.master.Battleark.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc)
      .Field("ShortCount", &S::ShortCount).Field("MiddleCount", &S::MiddleCount).Field("LongCount", &S::LongCount);
  r::Register<D>("kavro.api.types.master.Battleark.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Rep", &D::Rep).Field("Avd", &D::Avd)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc)
      .Field("ShortCount", &D::ShortCount).Field("MiddleCount", &D::MiddleCount).Field("LongCount", &D::LongCount);
  r::Register<B>("kavro.api.types.master.Battleark")
      .Property("StatusMinDisplay", &B::StatusMinDisplay)
      .Property("IsSmallShip", &B::IsSmallShip)
      .Property("IsMediumShip", &B::IsMediumShip)
      .Property("IsLargeShip", &B::IsLargeShip)
      .Property("IsContainerShip", &B::IsContainerShip)
      .Property("IsPowerUpItem", &B::IsPowerUpItem)
      .Property("IsBattleark", &B::IsBattleark)
      .Property("IsExpItem", &B::IsExpItem)
      .Property("ShipTypeName", &B::ShipTypeName)
      .Property("ShipTypeTag", &B::ShipTypeTag)
      .Property("FireTypeName", &B::FireTypeName)
      .Property("ArmamentTypeDisplay", &B::ArmamentTypeDisplay)
      .Property("JoinShipName", &B::JoinShipName)
      .Property("ShipMakerName", &B::ShipMakerName)
      .Property("ShipMakerEnglishName", &B::ShipMakerEnglishName)
      .Property("ENGILISH_MAKER_NAME", &B::ENGILISH_MAKER_NAME)
      .Property("ENGLISH_NAME", &B::ENGLISH_NAME)
      .Property("RarityStars", &B::RarityStars)
      .Property("RarityDisplay", &B::RarityDisplay)
      .Property("ColummNameDisplay", &B::ColummNameDisplay)
      .Property("HasSituationCorrectionId", &B::HasSituationCorrectionId)
      .Property("ShipPassives", &B::ShipPassives)
      .Property("MaxEvolveStage", &B::MaxEvolveStage)
      .Property("PowerupCost", &B::PowerupCost);
  r::Register<master::Battlearks>("kavro.api.types.master.Battlearks")
      .Property("DisplayBattlearks", &master::Battlearks::DisplayBattlearks);
}

}  // namespace kavro::data::member_registration
