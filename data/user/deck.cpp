/*
 * Gives a deck its behaviour on top of six numbered pairs of admiral and battleark ids. A positive
 * id names a player record, 0 an empty place and -1 the support place. Units() turns the pairs
 * into a cached array of units, and the sums, means, cost and faction counts are all read from
 * that array. SetUnit drops the cache, whereas the flagship setter alone does not. Player records
 * and limits come from the data context on each call, and the last function registers the members
 * by name.
 */
#include <algorithm>

#include "base/format.h"
#include "base/int32.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "data/user/unit.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

// Both ids must be positive, so an empty, support or half-filled slot is not complete.
bool Complete(int64_t admiral, int64_t battleark) { return admiral > 0 && battleark > 0; }

}  // namespace

// An index outside 0 to 5 answers 0, the same as an empty slot. Callers can therefore pass an
// unchecked flagship number.
int64_t Deck::SlotAdmiral(int32_t slot) const {
  switch (slot) {
    case 0: return Admiral1();
    case 1: return Admiral2();
    case 2: return Admiral3();
    case 3: return Admiral4();
    case 4: return Admiral5();
    case 5: return Admiral6();
    default: return 0;
  }
}

int64_t Deck::SlotBattleark(int32_t slot) const {
  switch (slot) {
    case 0: return Battleark1();
    case 1: return Battleark2();
    case 2: return Battleark3();
    case 3: return Battleark4();
    case 4: return Battleark5();
    case 5: return Battleark6();
    default: return 0;
  }
}

std::array<int64_t, 6> Deck::Admirals() const {
  return {Admiral1(), Admiral2(), Admiral3(), Admiral4(), Admiral5(), Admiral6()};
}

std::array<int64_t, 6> Deck::Battlearks() const {
  return {Battleark1(), Battleark2(), Battleark3(), Battleark4(), Battleark5(), Battleark6()};
}

// Reads the deck's own fields, so a support slot that Units() picked for itself is not reported
// here and the answer stays -1.
int32_t Deck::Supportship() const {
  const auto ids = Admirals();
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (ids[i] < 0) return i;
  return -1;
}

void Deck::SetUnit(int32_t index, int64_t admiral, int64_t battleark) {
  switch (index) {
    case 0: SetAdmiral1(admiral); SetBattleark1(battleark); break;
    case 1: SetAdmiral2(admiral); SetBattleark2(battleark); break;
    case 2: SetAdmiral3(admiral); SetBattleark3(battleark); break;
    case 3: SetAdmiral4(admiral); SetBattleark4(battleark); break;
    case 4: SetAdmiral5(admiral); SetBattleark5(battleark); break;
    case 5: SetAdmiral6(admiral); SetBattleark6(battleark); break;
    default: break;
  }
  // Without the reset, Units() would go on returning the array built from the old ids. This also
  // runs for an index that wrote nothing.
  ResetUnits();
}

void Deck::UpdateFlagShip() {
  // A flag_ship outside 0 to 5 names no slot.
  if (Complete(SlotAdmiral(FlagShip()), SlotBattleark(FlagShip())) && FlagShip() >= 0 && FlagShip() < kSlotCount)
    return;
  // The lowest complete slot takes over. With the flag on an empty slot 3 and slot 1 alone filled,
  // the flag moves to 1; with no complete slot it becomes -1.
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (Complete(SlotAdmiral(i), SlotBattleark(i))) {
      SetFlagShip(i);
      return;
    }
  SetFlagShip(-1);
}

// Builds the array on the first call and returns the same one until it is reset. The build may
// move the flagship, which is why this method and those that read through it are not const. Don't
// hold the returned reference across a reset.
Deck::UnitArray& Deck::Units() {
  if (_units) return *_units;
  // The support choice below is written to these copies, so the stored slots stay as the player
  // set them.
  auto a = Admirals();
  auto b = Battlearks();
  if (std::find(a.begin(), a.end(), -1) == a.end()) {
    // The first slot with admiral id 0 becomes the support place, so 11, 12, 0, 0, 0, 0 gives slot
    // 2. A deck with six admirals gives up slot 5, whose records are then left out of the units.
    auto zero = std::find(a.begin(), a.end(), 0);
    const size_t s = zero == a.end() ? 5 : static_cast<size_t>(zero - a.begin());
    a[s] = b[s] = -1;
  }
  // Works on the stored fields, not on the copies, so a full deck with its flag on slot 5 keeps
  // that flag even though the unit there is the support placeholder.
  UpdateFlagShip();
  const int32_t flag = FlagShip();
  // The units refer to this deck without owning it (the deck owns its units).
  std::shared_ptr<Deck> self(std::shared_ptr<Deck>(), this);
  // The flagship is built before the other units because the mobs are modelled on it.
  std::shared_ptr<Unit> flagShip;
  if (flag >= 0) flagShip = std::make_shared<Unit>(a[flag], b[flag], self);
  bool mobs = flag >= 0;
  if (mobs && (!flagShip->Admiral || !flagShip->Battleark)) {
    bool wanted = false;
    // The warning is limited to decks in which a mob would really have been placed.
    for (int32_t i = 0; i < kSlotCount; ++i) wanted |= i != flag && a[i] == 0 && b[i] == 0;
    if (wanted)
      data::DataContext::LogWarning("Deck " + std::to_string(DeckNo()) + ": the flagship's records are missing; no mob units");
    mobs = false;
  }
  UnitArray units;
  // The flagship slot reuses the unit built above, so mobs and slot share one model. Slots with
  // both ids 0 become mobs; support and half-filled slots are built from their ids.
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (i == flag) units[i] = flagShip;
    else if (mobs && a[i] == 0 && b[i] == 0) units[i] = Unit::CreateMob(*flagShip);
    else units[i] = std::make_shared<Unit>(a[i], b[i], self);
  }
  _units = std::move(units);
  return *_units;
}

// Compares by value and answers the first equal slot. It does not build the units, so before the
// first Units() call, or after a reset, the answer is -1.
int32_t Deck::GetUnitIndex(const Unit& unit) const {
  if (!_units) return -1;
  for (int32_t i = 0; i < kSlotCount; ++i)
    if ((*_units)[i] && (*_units)[i]->Equals(unit)) return i;
  return -1;
}

bool Deck::IsFlagShip(const Unit& unit) {
  const int32_t i = GetUnitIndex(unit);
  if (i < 0) return false;
  // Mobs and the support placeholder stand in slots without a positive id, so they are ruled out
  // before the flag is looked at.
  if (SlotAdmiral(i) <= 0 && SlotBattleark(i) <= 0) return false;
  // Moves a flag off an incomplete slot first, so the comparison uses the flag the deck would
  // really use.
  UpdateFlagShip();
  return i == FlagShip();
}

// A flagship number above 5 reads slot id 0 and so counts as not set.
bool Deck::IsSetFlagShipAdmiral() const { return FlagShip() >= 0 && SlotAdmiral(FlagShip()) > 0; }
bool Deck::IsSetFlagShipBattleark() const { return FlagShip() >= 0 && SlotBattleark(FlagShip()) > 0; }

// Also answers null while no player or admiral list is loaded.
std::shared_ptr<Admiral> Deck::FlagShipAdmiral() const {
  if (!IsSetFlagShipAdmiral()) return nullptr;
  auto user = data::DataContext::User();
  return user && user->Admirals() ? (*user->Admirals())[SlotAdmiral(FlagShip())] : nullptr;
}

std::shared_ptr<Battleark> Deck::FlagShipBattleark() const {
  if (!IsSetFlagShipBattleark()) return nullptr;
  auto user = data::DataContext::User();
  return user && user->Battlearks() ? (*user->Battlearks())[SlotBattleark(FlagShip())] : nullptr;
}

namespace {

// Adds in wrapping arithmetic, so an overflow stays defined. Units that don't exist by their own
// test are skipped; mobs are included.
template <class Value>
int32_t SumOver(Deck::UnitArray& units, Value value) {
  int32_t sum = 0;
  for (const auto& u : units)
    if (u && u->IsUnitExist()) sum = base::WrapAdd(sum, value(*u));
  return sum;
}

// Units with a value of 0 still count in the divisor: 530, 601 and three zeros give 1131 / 5 =
// 226, with the fraction cut off. A deck without such units answers 0 instead of dividing by zero.
template <class Value>
int32_t MeanOver(Deck::UnitArray& units, Value value) {
  int32_t sum = 0, count = 0;
  for (const auto& u : units)
    if (u && u->IsUnitExist()) {
      sum = base::WrapAdd(sum, value(*u));
      ++count;
    }
  return count == 0 ? 0 : sum / count;
}

}  // namespace

int32_t Deck::TotalValue() { return SumOver(Units(), [](const Unit& u) { return u.TotalValue(); }); }
int32_t Deck::Hp() { return SumOver(Units(), [](const Unit& u) { return u.Hp(); }); }
int32_t Deck::ShortAtk() { return SumOver(Units(), [](const Unit& u) { return u.ShortAtk(); }); }
int32_t Deck::MiddleAtk() { return SumOver(Units(), [](const Unit& u) { return u.MiddleAtk(); }); }
int32_t Deck::LongAtk() { return SumOver(Units(), [](const Unit& u) { return u.LongAtk(); }); }
int32_t Deck::Rep() { return SumOver(Units(), [](const Unit& u) { return u.Rep(); }); }
int32_t Deck::ShortAcc() { return MeanOver(Units(), [](const Unit& u) { return u.ShortAcc(); }); }
int32_t Deck::MiddleAcc() { return MeanOver(Units(), [](const Unit& u) { return u.MiddleAcc(); }); }
int32_t Deck::LongAcc() { return MeanOver(Units(), [](const Unit& u) { return u.LongAcc(); }); }

// Tests for support instead of existence, so a half-filled slot still costs what its one record
// costs. Mobs add their own rows' cost.
int32_t Deck::Cost() {
  int32_t sum = 0;
  for (const auto& u : Units())
    if (u && !u->IsSupport) sum = base::WrapAdd(sum, u->Cost());
  return sum;
}

namespace {

// Without a loaded profile the limit is 0, so a deck with a positive cost is over it.
int32_t CostLimit() {
  auto user = data::DataContext::User();
  return user && user->Profile() ? user->Profile()->Cost() : 0;
}

}  // namespace

std::string Deck::CostView() {
  const int32_t cost = Cost();
  const std::string digits = base::ToString(cost);
  // Exactly at the limit is still plain: a cost of 72 turns red at limit 50 but not at 72.
  return cost > CostLimit() ? "<color=#F00>" + digits + "</color>" : digits;
}

// The part after the semicolon formats negative numbers, so 3 reads 03 and -3 reads [03].
std::string Deck::DeckNoView() const { return base::Format(DeckNo(), "00;[00]"); }

bool Deck::IsActive() const {
  auto user = data::DataContext::User();
  return user && user->Profile() && DeckNo() == user->Profile()->ActiveDeckNo();
}

// Takes the first deck whose number matches the profile, and may build that deck's units on the
// way.
int32_t Deck::ActiveDeckTotalValue() {
  auto user = data::DataContext::User();
  if (!user || !user->Decks()) return 0;
  for (const auto& deck : user->Decks()->Items())
    if (deck && deck->IsActive()) return deck->TotalValue();
  return 0;
}

bool Deck::IsEmpty() const {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (SlotAdmiral(i) != 0 && SlotAdmiral(i) != -1) return false;
    if (SlotBattleark(i) != 0 && SlotBattleark(i) != -1) return false;
  }
  return true;
}

bool Deck::CanSortie() {
  // Cost() builds the units when none are cached, and that build moves the flag off an incomplete
  // slot before the flagship checks below.
  if (Cost() > CostLimit()) return false;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const bool admiral = SlotAdmiral(i) > 0, battleark = SlotBattleark(i) > 0;
    // A slot with one half filled blocks the sortie; an entirely empty one does not.
    if (admiral != battleark) return false;
  }
  if (FlagShip() < 0) return false;
  return Complete(SlotAdmiral(FlagShip()), SlotBattleark(FlagShip()));
}

std::array<int32_t, 3> Deck::FactionCount() {
  std::array<int32_t, 3> count{};
  using master::TagType;
  using data::master_lookup::Contains;
  for (const auto& u : Units()) {
    if (!u || !u->Admiral) continue;
    const auto& faction = u->Admiral->Master()->Faction();
    // The order of the tests decides for an admiral with several factions, who is counted once:
    // End together with Elect counts as Elect.
    if (Contains(faction, TagType::FactionAll)) ++count[0];
    else if (Contains(faction, TagType::FactionElect)) ++count[1];
    else if (Contains(faction, TagType::FactionEnd)) ++count[2];
  }
  return count;
}

std::array<float, 3> Deck::FactionChart() {
  const auto count = FactionCount();
  std::array<float, 3> chart{};
  // An empty faction still shows 0.1, and five units reach 5 x 0.18 + 0.1 = 1.0. Six cannot occur,
  // since one slot is the support place.
  for (size_t i = 0; i < 3; ++i) chart[i] = static_cast<float>(count[i]) * 0.18f + 0.1f;
  return chart;
}

bool Deck::GetHasSameAdmiralGroup(int32_t id) {
  for (const auto& u : Units())
    if (u && u->Admiral && u->Admiral->Master()->Group() == id) return true;
  return false;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

// Members that may build the units go through lambdas taking a mutable deck, and fixed arrays are
// handed out as vectors.
void RegisterDeckMembers() {
  using D = user::Deck;
  r::Register<D>("kavro.api.types.user.Deck")
      .Property("Admirals", [](const D& d) { return ToVector(d.Admirals()); })
      .Property("Battlearks", [](const D& d) { return ToVector(d.Battlearks()); })
      .Property("Supportship", &D::Supportship)
      .Property("Units", [](D& d) { return ToVector(d.Units()); })
      .Property("IsSetFlagShipAdmiral", &D::IsSetFlagShipAdmiral)
      .Property("IsSetFlagShipBattleark", &D::IsSetFlagShipBattleark)
      .Property("FlagShipAdmiral", &D::FlagShipAdmiral)
      .Property("FlagShipBattleark", &D::FlagShipBattleark)
      .Property("TotalValue", [](D& d) { return d.TotalValue(); })
      .Property("Hp", [](D& d) { return d.Hp(); })
      .Property("ShortAtk", [](D& d) { return d.ShortAtk(); })
      .Property("MiddleAtk", [](D& d) { return d.MiddleAtk(); })
      .Property("LongAtk", [](D& d) { return d.LongAtk(); })
      .Property("Rep", [](D& d) { return d.Rep(); })
      .Property("ShortAcc", [](D& d) { return d.ShortAcc(); })
      .Property("MiddleAcc", [](D& d) { return d.MiddleAcc(); })
      .Property("LongAcc", [](D& d) { return d.LongAcc(); })
      .Property("ShortAccPercent", [](D& d) { return d.ShortAccPercent(); })
      .Property("MiddleAccPercent", [](D& d) { return d.MiddleAccPercent(); })
      .Property("LongAccPercent", [](D& d) { return d.LongAccPercent(); })
      .Property("Cost", [](D& d) { return d.Cost(); })
      .Property("CostView", [](D& d) { return d.CostView(); })
      .Property("DeckNoView", &D::DeckNoView)
      .Property("IsActive", &D::IsActive)
      .Property("IsEmpty", &D::IsEmpty)
      .Property("CanSortie", [](D& d) { return d.CanSortie(); })
      .Property("FactionCount", [](D& d) { return ToVector(d.FactionCount()); })
      .Property("FactionChart", [](D& d) { return ToVector(d.FactionChart()); })
      .Method("GetHasSameAdmiralGroup", [](D& d, int32_t id) { return d.GetHasSameAdmiralGroup(id); })
      .Method("SetUnit", [](D& d, int32_t i, int64_t a, int64_t b) { d.SetUnit(i, a, b); })
      .Method("ResetUnits", [](D& d) { d.ResetUnits(); })
      .Method("UpdateFlagShip", [](D& d) { d.UpdateFlagShip(); });
}

}  // namespace kavro::data::member_registration
