/*
 * Implements the player's admiral record by combining its own fields with its master row and the
 * master growth tables. Stats pass through three lazy caches: the raw status from level and evolve
 * stage, the status with the record's bonuses added and unsteerable ranges cut, and the display
 * texts made from that. Setters do not refresh these caches, so RecalcStatus() must follow a
 * change to level, stage or a bonus. Level, experience and skill questions are looked up anew on
 * each call. The end of the file installs the sort and filter rules and registers the members for
 * reflection.
 */
#include <algorithm>

#include "base/format.h"
#include "base/int32.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/unit_stats.h"
#include "data/member_registration.h"
#include "data/user/combat_power.h"
#include "data/user/record_rules.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

using MasterAdmiral = master::Admiral;
using data::master_lookup::Contains;

using data::record_rules::DifferencePercentText;
using data::record_rules::DifferenceText;

constexpr const char* kNoLevel = "そのレベルは存在しません。";

// Null when the table is not available, so entries of Skills() may be null.
std::shared_ptr<master::SkillRelation> Relation(int32_t id) {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.SkillRelations(); });
  return table ? (*table)[id] : nullptr;
}

}  // namespace

// Callers here dereference the result without a check and rely on MasterRow to supply a row even
// when the id has none. The lookup is repeated on every call, and a failing one logs each time,
// which is why methods that need several values keep the row in a local.
std::shared_ptr<MasterAdmiral> Admiral::Master() const {
  return data::record_rules::MasterRow<MasterAdmiral>([](const master::All& a) { return a.Admirals(); }, AdmiralId(),
                                                     "Admiral is null!");
}

// A null row stores id 0.
void Admiral::SetMaster(const std::shared_ptr<MasterAdmiral>& row) { SetAdmiralId(row ? row->Id() : 0); }

int32_t Admiral::Cost() const { return Master()->Cost(); }

// Matches the record's own Id(), not AdmiralId(), so of two records of the same admiral just one
// is the favourite. False while no user or profile is loaded.
bool Admiral::IsFavoriteAdmiral() const {
  auto user = data::DataContext::User();
  return user && user->Profile() && Id() == user->Profile()->FavoriteAdmiralId();
}

// Index 0 is skill 1 and index 1 is skill 2, with a null entry kept in place so the positions
// hold. The list is found once and RecalcStatus() leaves it alone, so later changes to the master
// row or table do not show here.
const std::vector<std::shared_ptr<master::SkillRelation>>& Admiral::Skills() const {
  if (!_skills) {
    auto m = Master();
    _skills = std::vector<std::shared_ptr<master::SkillRelation>>{Relation(m->Skill1Id()), Relation(m->Skill2Id())};
  }
  return *_skills;
}

// Asks the master row on each call, so it can differ from the list cached by Skills().
bool Admiral::Skill1Enable() const { return Master()->Skill1Data() != nullptr; }
bool Admiral::Skill2Enable() const { return Master()->Skill2Data() != nullptr; }

bool Admiral::IsAvailable(const Battleark*) const { return true; }

// Stats from the master row alone, before any bonus. The reference points into the cache and must
// not be kept across RecalcStatus().
const MasterAdmiral::Status& Admiral::RawStatus() const {
  if (!_rawStatus) _rawStatus = Master()->GetStatus(Level(), EvolveStage());
  return *_rawStatus;
}

const MasterAdmiral::Status& Admiral::Status() const {
  if (!_status) {
    // Works on a copy, so the raw cache keeps its values without bonuses.
    MasterAdmiral::Status s = RawStatus();
// For every stat in the list, adds the record's accessor to the status field of the same name, so
// Hp() goes into s.Hp. A stat added to the list needs both.
#define KAVRO_ADD_BONUS(Stat) s.Stat = base::WrapAdd(s.Stat, Stat());
    KAVRO_ADMIRAL_STATS(KAVRO_ADD_BONUS)
#undef KAVRO_ADD_BONUS
    // The bonuses of ranges the admiral cannot steer are cut again.
    data::unit_stats::CutUnsteeredRanges(s, *Master());
    // Stored only after the cut, so the cache never holds the uncut sums.
    _status = s;
  }
  return *_status;
}

const MasterAdmiral::StatusDisplay& Admiral::StatusDisplay() const {
  if (!_statusDisplay) _statusDisplay = MasterAdmiral::StatusDisplay(Status());
  return *_statusDisplay;
}

// The three caches are dropped together because each is built from the one before; clearing just
// one would rebuild it from stale input. References returned earlier by the status getters end
// here.
void Admiral::RecalcStatus() {
  _status.reset();
  _statusDisplay.reset();
  _rawStatus.reset();
}

// Uses the status with bonuses. RangeValue takes accuracy before attack for each range, from short
// to long, and its result becomes one input of Total next to Rep, Hp, Avd and Def.
int32_t Admiral::TotalValue() const {
  const auto& s = Status();
  const int32_t range = data::combat_power::RangeValue(s.ShortAcc, static_cast<float>(s.ShortAtk), s.MiddleAcc,
                                                       static_cast<float>(s.MiddleAtk), s.LongAcc,
                                                       static_cast<float>(s.LongAtk));
  return data::combat_power::Total(s.Rep, range, s.Hp, s.Avd, s.Def);
}

// Compares two master statuses and leaves the caches and the record's bonuses out, since bonuses
// would be the same on both sides. Hp, Rep and Luk become plain differences, the others percent
// texts from tenths: Hp 100 to 95 gives "-5", Def 0 to 25 gives "+3%", and no change gives a
// single space.
MasterAdmiral::StatusDisplay Admiral::GetDifferenceStatus(int32_t nextLevel, int32_t nextEvolveStage) const {
  auto m = Master();
  const auto target = m->GetStatus(nextLevel, nextEvolveStage);
  const auto current = m->GetStatus(Level(), EvolveStage());
  using base::WrapSub;
  MasterAdmiral::StatusDisplay d;
  d.Hp = DifferenceText(WrapSub(target.Hp, current.Hp));
  d.Rep = DifferenceText(WrapSub(target.Rep, current.Rep));
  d.Luk = DifferenceText(WrapSub(target.Luk, current.Luk));
  d.Def = DifferencePercentText(WrapSub(target.Def, current.Def));
  d.Avd = DifferencePercentText(WrapSub(target.Avd, current.Avd));
  d.ShortAtk = DifferencePercentText(WrapSub(target.ShortAtk, current.ShortAtk));
  d.MiddleAtk = DifferencePercentText(WrapSub(target.MiddleAtk, current.MiddleAtk));
  d.LongAtk = DifferencePercentText(WrapSub(target.LongAtk, current.LongAtk));
  d.ShortAcc = DifferencePercentText(WrapSub(target.ShortAcc, current.ShortAcc));
  d.MiddleAcc = DifferencePercentText(WrapSub(target.MiddleAcc, current.MiddleAcc));
  d.LongAcc = DifferencePercentText(WrapSub(target.LongAcc, current.LongAcc));
  return d;
}

// Reads the record's own Luk(), not the status sum: 99 is not yet the maximum, 100 is. An admiral
// that cannot grow counts as maxed whatever its value.
bool Admiral::IsLukMax() const { return Luk() > 99 || !Master()->CanGrowth(); }

// The cap for the current evolve stage. An admiral that cannot grow is answered before the table
// is asked, and Level() is passed as the value to fall back on when no cap row matches.
int32_t Admiral::MaxLevel() const {
  auto m = Master();
  if (!m->CanGrowth()) return 1;
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralMaxLevel(); });
  return data::record_rules::MaxLevel(table, "AdmiralMaxLevel", m->Rarity(), EvolveStage(), Level());
}

// Measured against the master row's maximum, not the cap of the current stage: with stage caps 3,
// 5 and 9, level 3 is at its stage cap but not final.
bool Admiral::IsFinalMaxLevel() const { return Level() >= Master()->MaxLevel(); }

int32_t Admiral::NextMaxLevel() const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralMaxLevel(); });
  return data::record_rules::NextMaxLevel(table, Master()->Rarity(), EvolveStage(), MaxLevel());
}

int32_t Admiral::NextEvolveStage() const { return Master()->NextEvolveStage(EvolveStage()); }

// Below the cap this is what is still missing, such as 200 - 150 = 50; at the cap the stored next
// point is returned without subtracting.
int32_t Admiral::NextLevelExperiment() const {
  if (Level() < MaxLevel()) return base::WrapSub(NextExperimentPoint(), ExperimentPoint());
  return NextExperimentPoint();
}

// The exp argument is a gain on top of the points already held. With 100 points per level, 150 +
// 60 = 210 reaches level 3, and a larger gain stops at MaxLevel().
int32_t Admiral::NextLevel(int32_t exp) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralLevel(); });
  auto m = Master();
  return data::record_rules::NextLevel(table, "AdmiralLevel", m->Rarity(), m->ExpGrowth(),
                                        base::WrapAdd(ExperimentPoint(), exp), MaxLevel(), Level());
}

// Gives the points after a gain, limited by the level cap. NextLevel() runs first because the
// level reached decides whether the limit applies: from 150 points with cap 3, a gain of 10 gives
// 160 and a gain of 5000 gives 200, where level 3 starts.
int32_t Admiral::CalcExperiment(int32_t exp) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralLevel(); });
  auto m = Master();
  return data::record_rules::CalcExperiment(table, m->Rarity(), m->ExpGrowth(), NextLevel(exp), MaxLevel(),
                                             ExperimentPoint(), exp);
}

// A missing table and a missing row end the same way: an error in the log, the unexpected-error
// call with -1, and 0 as the result.
float Admiral::GetLevelNextExperience(int32_t level) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralLevel(); });
  auto m = Master();
  if (auto row = table ? table->FindLevelRow(m->Rarity(), m->ExpGrowth(), level) : nullptr)
    return static_cast<float>(row->NextLevelExperiment());
  data::DataContext::LogError(kNoLevel);
  data::DataContext::StartUnexpectedError(-1);
  return 0;
}

// Rows are matched by the master row's Bonds() and the level, without rarity or growth type;
// failure is handled as in GetLevelNextExperience().
float Admiral::GetBondsLevelNextExperience(int32_t level) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.AdmiralBondLevel(); });
  if (auto next = table ? table->FindNextLevelExperience(Master()->Bonds(), level) : std::nullopt)
    return static_cast<float>(*next);
  data::DataContext::LogError(kNoLevel);
  data::DataContext::StartUnexpectedError(-1);
  return 0;
}

namespace {

// Skill1Charge() is the id of a growth row whose values are tenths of a percent, so 125 reads
// "12.5%". Without a row the text is "0.0%".
std::string ChargeText(const MasterAdmiral& m, int32_t level) {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.SkillGrowth(); });
  auto row = table ? (*table)[m.Skill1Charge()] : nullptr;
  const float charge = row ? static_cast<float>(row->GetCharge(level)) / 10.0f : 0.0f;
  return base::Format(charge, "0.0") + "%";
}

// Only the first skill of the set is used. If that entry is null there is no text, even when a
// later skill exists.
std::optional<std::string> ParamText(const MasterAdmiral& m, int32_t level) {
  auto relation = m.Skill1Data();
  if (!relation || relation->Skills().empty() || !relation->Skills().front()) return std::nullopt;
  return data::DataContext::SkillDisplayParamText(*relation->Skills().front(), level, 0);
}

}  // namespace

// The pointer returned by Master() lives until the full expression ends, so the reference passed
// on stays valid during the call.
std::string Admiral::Skill1ChargeDisplay() const { return ChargeText(*Master(), Skill1Level()); }
std::string Admiral::NextSkill1ChargeDisplay() const { return ChargeText(*Master(), NextSkillLevel()); }
std::optional<std::string> Admiral::Skill1ParamDisplay() const { return ParamText(*Master(), Skill1Level()); }
std::optional<std::string> Admiral::NextSkill1ParamDisplay() const { return ParamText(*Master(), NextSkillLevel()); }

// A null Material means that no cost row was found; an empty list means that a row exists but
// needs no material. Callers have to tell the two apart.
Admiral::Skill1Material Admiral::SkillMaterial() const {
  Skill1Material out;
  auto table = data::master_lookup::Table([](const master::All& a) { return a.SkillRank(); });
  if (!table) return out;
  auto cost = table->GetSkillMaterial(Master()->Id(), Skill1Level());
  if (!cost.Found) return out;
  out.Crest = cost.Crest;
  out.Material = std::make_shared<std::vector<std::shared_ptr<ItemList>>>(std::move(cost.Material));
  return out;
}

// Fixed limits by rarity, independent of the AdmiralMaxLevel table; rarities outside 2 to 6 get
// 30.
int32_t Admiral::GetUpperLimitLevel(int32_t rarity) {
  switch (rarity) {
    case 2: return 70;
    case 3: return 90;
    case 4: return 100;
    case 5: return 110;
    case 6: return 120;
    default: return 30;
  }
}

namespace {

using OrderBy = Admiral::OrderBy;
using FilterBy = Admiral::FilterBy;

// Sort value of a key (Status is filled first for every key).
int64_t SortOrderOf(const Admiral& self, int32_t key) {
  (void)self.Status();
  switch (key) {
    case static_cast<int32_t>(OrderBy::Obtain): return self.Id();
    case static_cast<int32_t>(OrderBy::Level): return self.Level();
    case static_cast<int32_t>(OrderBy::Cost): return self.Master()->Cost();
    // Only the first faction tag counts for sorting; an admiral without one sorts as 0.
    case static_cast<int32_t>(OrderBy::Faction): {
      auto m = self.Master();
      return m->Faction().empty() ? 0 : static_cast<int64_t>(m->Faction().front());
    }
    // Rarity also serves as the order for keys that have no case here.
    default: return self.Master()->Rarity();
  }
}

int32_t CompareOf(const Admiral& self, const ::core::repeater::ISortable& sortable, int32_t key, bool reverse,
                  bool expFirst) {
  return data::record_rules::Compare(self, sortable, key, reverse, expFirst, &SortOrderOf);
}

// The key holds three groups of bits: rarity in bits 0 to 7, faction in 8 to 11, kind in 12 to 15.
// A group with no bit set is skipped, one match is enough within a group, and all used groups must
// pass. So 0x2004 asks for rarity 3 and not an admiral.
bool FilterOf(const Admiral& self, int32_t key) {
  auto m = self.Master();
  if (key & 0xFF) {
    // Rarity 1 is bit 0, so rarity 3 tests mask 4. The mask of 31 keeps the shift count valid for
    // a 32-bit value whatever the rarity is.
    const uint32_t bit = static_cast<uint32_t>(base::WrapSub(m->Rarity(), 1)) & 31u;
    if ((key & (1 << bit)) == 0) return false;
  }
  if ((key >> 8) & 0xF) {
    // An admiral may hold several faction bits: all plus end gives 5, which matches a key asking
    // for either. Nothing sets bit 8 here, so a key of 0x800 alone rejects everyone.
    int32_t own = 0;
    if (m->IsFactionAll()) own |= 1;
    if (m->IsFactionElect()) own |= 2;
    if (m->IsFactionEnd()) own |= 4;
    if (((key >> 8) & own) == 0) return false;
  }
  if ((key >> 12) & 0xF) {
    if (((key >> 12) & (m->IsAdmiral() ? 1 : 2)) == 0) return false;
  }
  return true;
}

// The initializer runs during static initialization and hands over the three functions, which have
// no name outside this file. The constant exists only to trigger that call.
[[maybe_unused]] const bool kSortableRules =
    ::core::repeater::SortableRules<Admiral>::Install(&SortOrderOf, &CompareOf, &FilterOf);

}  // namespace

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

// The lambdas for Skills, RawStatus, Status and StatusDisplay return by value, so reflection
// receives copies and not references into caches that RecalcStatus() clears.
void RegisterUserAdmiralMembers() {
  using A = user::Admiral;
  r::Register<A::Skill1Material>("kavro.api.types.user.Admiral.Skill1Material")
      .Field("Crest", &A::Skill1Material::Crest)
      .Field("Material", &A::Skill1Material::Material);
  r::Register<A>("kavro.api.types.user.Admiral")
      .Property("Master", &A::Master)
      .Property("Cost", &A::Cost)
      .Property("Locked", &A::Locked)
      .Property("IsFavoriteAdmiral", &A::IsFavoriteAdmiral)
      .Property("HasNormalBadge", &A::HasNormalBadge)
      .Property("HasSpecialBadge", &A::HasSpecialBadge)
      .Property("Skills", [](const A& a) { return a.Skills(); })
      .Property("Skill1Enable", &A::Skill1Enable)
      .Property("Skill2Enable", &A::Skill2Enable)
      .Property("RawStatus", [](const A& a) { return a.RawStatus(); })
      .Property("Status", [](const A& a) { return a.Status(); })
      .Property("StatusDisplay", [](const A& a) { return a.StatusDisplay(); })
      .Property("TotalValue", &A::TotalValue)
      .Property("IsLukMax", &A::IsLukMax)
      .Property("MaxLevel", &A::MaxLevel)
      .Property("IsMaxLevel", &A::IsMaxLevel)
      .Property("IsFinalMaxLevel", &A::IsFinalMaxLevel)
      .Property("NextMaxLevel", &A::NextMaxLevel)
      .Property("NextEvolveStage", &A::NextEvolveStage)
      .Property("NextLevelExperiment", &A::NextLevelExperiment)
      .Property("NextSkillLevel", &A::NextSkillLevel)
      .Property("Skill1ChargeDisplay", &A::Skill1ChargeDisplay)
      .Property("NextSkill1ChargeDisplay", &A::NextSkill1ChargeDisplay)
      .Property("Skill1ParamDisplay", [](const A& a) { return OptionalText(a.Skill1ParamDisplay()); })
      .Property("NextSkill1ParamDisplay", [](const A& a) { return OptionalText(a.NextSkill1ParamDisplay()); })
      .Property("SkillMaterial", &A::SkillMaterial)
      .Field("HasFormationAnnotation", &A::HasFormationAnnotation)
      .Field("HasSupportFormationAnnotation", &A::HasSupportFormationAnnotation)
      .Field("HasLevelMaxAnnotation", &A::HasLevelMaxAnnotation)
      .Field("HasLastEvolutionAnnotation", &A::HasLastEvolutionAnnotation)
      .Field("HasArmamentAnnotation", &A::HasArmamentAnnotation)
      .Field("HasAwakenAnnotation", &A::HasAwakenAnnotation)
      .Field("HasSkillLevelMaxAnnotation", &A::HasSkillLevelMaxAnnotation)
      .Field("HasBadgeLevelMaxAnnotation", &A::HasBadgeLevelMaxAnnotation)
      .Field("HasFavoriteAnnotation", &A::HasFavoriteAnnotation)
      .Field("HasBaseSelectAnnotation", &A::HasBaseSelectAnnotation)
      .Field("HasSteerableUnavailableAnnotation", &A::HasSteerableUnavailableAnnotation)
      .Method("IsAvailable", [](const A& a, std::shared_ptr<user::Battleark> b) { return a.IsAvailable(b.get()); })
      .Method("GetDifferenceStatus", &A::GetDifferenceStatus)
      .Method("NextLevel", &A::NextLevel)
      .Method("CalcExperiment", &A::CalcExperiment)
      .Method("GetLevelNextExperience", &A::GetLevelNextExperience)
      .Method("GetBondsLevelNextExperience", &A::GetBondsLevelNextExperience)
      .Method("GetKey", [](const A& a) { return a.GetKey(); })
      .Method("SortOrder", [](const A& a, int32_t key) { return a.SortOrder(key); })
      .Method("Filter", [](const A& a, int32_t key) { return a.Filter(key); })
      .StaticMethod("GetUpperLimitLevel", &A::GetUpperLimitLevel);
}

}  // namespace kavro::data::member_registration
