/*
 * Computes the derived values of a player's battleark from its master row, level, evolve stage and
 * bonuses, and supplies the sort and filter rules for lists of them. Stats pass through three
 * cached steps: the master stats, the same with bonuses added, and their display form.
 * RecalcStatus has to be called after a change to any input of these, or the old values stay.
 * Level and experience questions go to the shared record rules with the battleark tables.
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

using MasterBattleark = master::Battleark;
using master::TagType;
using data::master_lookup::Contains;

using data::record_rules::DifferencePercentText;
using data::record_rules::DifferenceText;

}  // namespace

// The row is looked up again on each call, which is why methods that need several of its fields
// keep the pointer in a local.
std::shared_ptr<MasterBattleark> Battleark::Master() const {
  return data::record_rules::MasterRow<MasterBattleark>([](const master::All& a) { return a.Battlearks(); }, BattlearkId(),
                                                     "Battleark is null!");
}

int32_t Battleark::Cost() const { return Master()->Cost(); }

// Every admiral can use a battleark, so the argument is ignored and may be null.
bool Battleark::IsAvailable(const Admiral*) const { return true; }

const MasterBattleark::Status& Battleark::RawStatus() const {
  if (!_rawStatus) _rawStatus = Master()->GetStatus(Level(), EvolveStage());
  return *_rawStatus;
}

// Adds to each stat listed in KAVRO_UNIT_STATS the value of this object's method of the same name,
// the bonus. It works on a copy, so RawStatus stays free of bonuses. The returned reference points
// into the cache and is valid only until RecalcStatus.
const MasterBattleark::Status& Battleark::Status() const {
  if (!_status) {
    MasterBattleark::Status s = RawStatus();
    // The fire counts take no bonus.
#define KAVRO_ADD_BONUS(Stat) s.Stat = base::WrapAdd(s.Stat, Stat());
    KAVRO_UNIT_STATS(KAVRO_ADD_BONUS)
#undef KAVRO_ADD_BONUS
    _status = s;
  }
  return *_status;
}

const MasterBattleark::StatusDisplay& Battleark::StatusDisplay() const {
  if (!_statusDisplay) _statusDisplay = MasterBattleark::StatusDisplay(Status());
  return *_statusDisplay;
}

// All three caches are cleared together because each is built from the one before; clearing only
// the first would leave the later ones stale.
void Battleark::RecalcStatus() {
  _rawStatus.reset();
  _status.reset();
  _statusDisplay.reset();
}

int32_t Battleark::TotalValue() const {
  const auto& s = Status();
  using base::WrapMul;
  // Attack counts per salvo: an attack of 200 with a count of 3 enters as 600, next to the
  // accuracy of that range. The stats come from Status, so bonuses raise the total.
  const int32_t range = data::combat_power::RangeValue(
      s.ShortAcc, static_cast<float>(WrapMul(s.ShortAtk, s.ShortCount)), s.MiddleAcc,
      static_cast<float>(WrapMul(s.MiddleAtk, s.MiddleCount)), s.LongAcc,
      static_cast<float>(WrapMul(s.LongAtk, s.LongCount)));
  return data::combat_power::Total(s.Rep, range, s.Hp, s.Avd, s.Def);
}

int32_t Battleark::MaxLevel() const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.BattlearkMaxLevel(); });
  return data::record_rules::MaxLevel(table, "BattlearkMaxLevel", Master()->Rarity(), EvolveStage(), Level());
}

int32_t Battleark::NextMaxLevel() const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.BattlearkMaxLevel(); });
  return data::record_rules::NextMaxLevel(table, Master()->Rarity(), EvolveStage(), MaxLevel());
}

// The argument is experience to be gained, not a total: with 100 points owned and 50 passed, the
// level is looked up for 150. MaxLevel is handed over as the cap for the current evolve stage.
int32_t Battleark::NextLevel(int32_t exp) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.BattlearkLevel(); });
  auto m = Master();
  return data::record_rules::NextLevel(table, "BattlearkLevel", m->Rarity(), m->ExpGrowth(),
                                        base::WrapAdd(ExperimentPoint(), exp), MaxLevel(), Level());
}

// Uses the level that NextLevel gives for the same gain, so the two stay consistent when shown
// together.
int32_t Battleark::CalcExperiment(int32_t exp) const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.BattlearkLevel(); });
  auto m = Master();
  return data::record_rules::CalcExperiment(table, m->Rarity(), m->ExpGrowth(), NextLevel(exp), MaxLevel(),
                                             ExperimentPoint(), exp);
}

// Below the level cap this is the remaining distance: a threshold of 500 with 420 owned gives 80.
// At the cap the stored threshold is returned without subtraction.
int32_t Battleark::NextLevelExperiment() const {
  if (Level() < MaxLevel()) return base::WrapSub(NextExperimentPoint(), ExperimentPoint());
  return NextExperimentPoint();
}

// Compares the master stats of the target level and stage with those of the current ones, without
// bonuses and without the caches. A positive difference is a gain: Hp going from 100 to 130 is
// formatted from 30. Avoidance and accuracy use the percent format, the other stats the plain one.
MasterBattleark::StatusDisplay Battleark::GetDifferenceStatus(int32_t nextLevel, int32_t nextEvolveStage) const {
  auto m = Master();
  const auto p = m->GetStatus(nextLevel, nextEvolveStage);
  const auto q = m->GetStatus(Level(), EvolveStage());
  using base::WrapSub;
  MasterBattleark::StatusDisplay d;
  d.Hp = DifferenceText(WrapSub(p.Hp, q.Hp));
  d.Def = DifferenceText(WrapSub(p.Def, q.Def));
  d.Rep = DifferenceText(WrapSub(p.Rep, q.Rep));
  d.Avd = DifferencePercentText(WrapSub(p.Avd, q.Avd));
  d.ShortAtk = DifferenceText(WrapSub(p.ShortAtk, q.ShortAtk));
  d.MiddleAtk = DifferenceText(WrapSub(p.MiddleAtk, q.MiddleAtk));
  d.LongAtk = DifferenceText(WrapSub(p.LongAtk, q.LongAtk));
  d.ShortAcc = DifferencePercentText(WrapSub(p.ShortAcc, q.ShortAcc));
  d.MiddleAcc = DifferencePercentText(WrapSub(p.MiddleAcc, q.MiddleAcc));
  d.LongAcc = DifferencePercentText(WrapSub(p.LongAcc, q.LongAcc));
  d.ShortCount = DifferenceText(WrapSub(p.ShortCount, q.ShortCount));
  d.MiddleCount = DifferenceText(WrapSub(p.MiddleCount, q.MiddleCount));
  d.LongCount = DifferenceText(WrapSub(p.LongCount, q.LongCount));
  return d;
}

namespace {

using OrderBy = Battleark::OrderBy;
using FilterBy = Battleark::FilterBy;

// Gives the number a battleark is sorted by. A key without its own case falls back to rarity.
// ShipType uses only the first tag of the row, and 0 if there is none.
int64_t SortOrderOf(const Battleark& self, int32_t key) {
  switch (static_cast<OrderBy>(key)) {
    case OrderBy::Obtain: return self.Id();
    case OrderBy::Hp: return self.Status().Hp;
    case OrderBy::Cost: return self.Master()->Cost();
    case OrderBy::Level: return self.Level();
    case OrderBy::TotalValue: return self.TotalValue();
    case OrderBy::ShortAtk: return self.Status().ShortAtk;
    case OrderBy::MiddleAtk: return self.Status().MiddleAtk;
    case OrderBy::Def: return self.Status().Def;
    case OrderBy::ShipType: {
      auto m = self.Master();
      return m->ShipType().empty() ? 0 : static_cast<int64_t>(m->ShipType().front());
    }
    default: return self.Master()->Rarity();
  }
}

int32_t CompareOf(const Battleark& self, const ::core::repeater::ISortable& sortable, int32_t key, bool reverse,
                  bool expFirst) {
  return data::record_rules::Compare(self, sortable, key, reverse, expFirst, &SortOrderOf);
}

// The key packs three groups of bits: rarity in 0xFF, size in 0xF00 and kind in 0xF000. A group
// with no bit set does not restrict; within a group one matching bit is enough, and all groups in
// use must match. A key of 0 therefore accepts everything.
bool FilterOf(const Battleark& self, int32_t key) {
  auto m = self.Master();
  if (const int32_t rarity = key & 0xFF) {
    const int32_t r = m->Rarity();
    // Rarity n is bit n - 1, so a group value of 0x05 accepts rarities 1 and 3. The range check
    // comes first to keep the shift within the eight bits of the group.
    if (r < 1 || r > 8 || (rarity & (1 << (r - 1))) == 0) return false;
  }
  if (const int32_t size = key & 0xF00) {
    // Collects a flag for each size tag of the row, so a row with several tags passes if any one
    // of them is selected.
    int32_t own = 0;
    if (Contains(m->ShipType(), TagType::ShiptypeS)) own |= static_cast<int32_t>(FilterBy::Small);
    if (Contains(m->ShipType(), TagType::ShiptypeM)) own |= static_cast<int32_t>(FilterBy::Medium);
    if (Contains(m->ShipType(), TagType::ShiptypeL)) own |= static_cast<int32_t>(FilterBy::Large);
    if (Contains(m->ShipType(), TagType::ShiptypeC)) own |= static_cast<int32_t>(FilterBy::Container);
    if ((own & size) == 0) return false;
  }
  if (const int32_t kind = key & 0xF000) {
    // A battleark is decided by its own bit alone. Other rows pass as container ships or power-up
    // items if the matching bit is set; a row that is neither fails once any kind is selected.
    if (m->IsBattleark()) return (kind & static_cast<int32_t>(FilterBy::Battleark)) != 0;
    const bool material = m->IsContainerShip() && (kind & static_cast<int32_t>(FilterBy::Material)) != 0;
    const bool powerUp = m->IsPowerUpItem() && (kind & 0x4000) != 0;
    return material || powerUp;
  }
  return true;
}

// The constant exists for its initializer, which installs the three functions above during static
// initialization.
[[maybe_unused]] const bool kSortableRules =
    ::core::repeater::SortableRules<Battleark>::Install(&SortOrderOf, &CompareOf, &FilterOf);

}  // namespace

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

// The three status getters return references into the caches, so they are registered through
// lambdas that return copies, which stay usable after RecalcStatus. IsAvailable is wrapped to
// accept a shared pointer where the method takes a raw one.
void RegisterUserBattlearkMembers() {
  using B = user::Battleark;
  r::Register<B>("kavro.api.types.user.Battleark")
      .Property("Master", &B::Master)
      .Property("Cost", &B::Cost)
      .Property("Locked", &B::Locked)
      .Property("RawStatus", [](const B& b) { return b.RawStatus(); })
      .Property("Status", [](const B& b) { return b.Status(); })
      .Property("StatusDisplay", [](const B& b) { return b.StatusDisplay(); })
      .Property("TotalValue", &B::TotalValue)
      .Property("MaxLevel", &B::MaxLevel)
      .Property("NextMaxLevel", &B::NextMaxLevel)
      .Property("NextLevelExperiment", &B::NextLevelExperiment)
      .Field("HasFormationAnnotation", &B::HasFormationAnnotation)
      .Field("HasSupportFormationAnnotation", &B::HasSupportFormationAnnotation)
      .Field("HasLvMaxAnnotation", &B::HasLvMaxAnnotation)
      .Field("HasLastEvolutionAnnotation", &B::HasLastEvolutionAnnotation)
      .Field("HasBaseSelectAnnotation", &B::HasBaseSelectAnnotation)
      .Field("HasSteerableUnavailableAnnotation", &B::HasSteerableUnavailableAnnotation)
      .Method("IsAvailable", [](const B& b, std::shared_ptr<user::Admiral> a) { return b.IsAvailable(a.get()); })
      .Method("NextLevel", &B::NextLevel)
      .Method("CalcExperiment", &B::CalcExperiment)
      .Method("GetDifferenceStatus", &B::GetDifferenceStatus)
      .Method("GetKey", [](const B& b) { return b.GetKey(); })
      .Method("SortOrder", [](const B& b, int32_t key) { return b.SortOrder(key); })
      .Method("Filter", [](const B& b, int32_t key) { return b.Filter(key); });
}

}  // namespace kavro::data::member_registration
