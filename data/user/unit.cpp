/*
 * Builds fleet slot units from the player's held records and works out their combined stats,
 * texts, pictures and combat power on demand. A looked-up record is shared with the lists in
 * DataContext::User(), so changes to it show through the unit, while Clone and CreateMob go
 * through CopyOnto, which gives the new unit records of its own. The stat getters read the
 * records' Status() on each call, and TotalValue and the display texts are built on those getters.
 */
#include "data/user/unit.h"

#include <cmath>
#include <string>

#include "base/int32.h"
#include "base/round.h"
#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "data/user/combat_power.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::user {
namespace {

// The first held record with that id, or null.
template <class List>
auto FindRecord(const std::shared_ptr<List>& list, int64_t id) -> std::remove_cvref_t<decltype(list->Items().front())> {
  // A null list or entry counts as no match. The pointer returned shares the list's record rather
  // than copying it.
  if (list)
    for (const auto& r : list->Items())
      if (r && r->Id() == id) return r;
  return nullptr;
}

// battleark x (1 + admiral / 1000) in double, truncated toward zero.
int32_t Boosted(int32_t battleark, int32_t admiralBonus) {
  // A bonus of 150 on 333 gives 333 x 1.15 = 382.95, so 382. The product can exceed int32, hence
  // the saturating conversion.
  return base::SaturatingToInt32(static_cast<double>(battleark) * (1.0 + admiralBonus / 1000.0));
}

// Whole percents of tenths of a percent, halves away from zero, and "%".
std::string PercentText(int32_t tenths) { return std::to_string(data::combat_power::RoundedTenths(tenths)) + "%"; }

// A copy of `unit` standing in `deck`: the same ids and mob state, deep copies of the records.
std::shared_ptr<Unit> CopyOnto(const Unit& unit, std::shared_ptr<Deck> deck) {
  // The constructor serves here to settle IsSupport from the ids; any records it looks up are
  // replaced by the clones below.
  auto copy = std::make_shared<Unit>(unit.AdmiralId(), unit.BattlearkId(), std::move(deck));
  copy->IsMobAdmiral = unit.IsMobAdmiral;
  copy->IsMobBattleark = unit.IsMobBattleark;
  copy->MobSex = unit.MobSex;
  copy->Admiral = unit.Admiral ? unit.Admiral->Clone() : nullptr;
  copy->Battleark = unit.Battleark ? unit.Battleark->Clone() : nullptr;
  return copy;
}

}  // namespace

// The member Deck hides the type of the same name inside the class, so the parameter spells the
// type out in full.
Unit::Unit(int64_t admiralId, int64_t battlearkId, std::shared_ptr<::kavro::api::types::user::Deck> deck)
    : Deck(std::move(deck)) {
  auto user = data::DataContext::User();
  if (admiralId > 0 && user) Admiral = FindRecord(user->Admirals(), admiralId);
  if (battlearkId > 0 && user) Battleark = FindRecord(user->Battlearks(), battlearkId);
  // Decided by the ids passed in, not by the records found, and not updated by SetAdmiral or
  // SetBattleark.
  IsSupport = admiralId == -1 && battlearkId == -1;
}

// Reads faction and sex from the flagship's master row, then rewrites the copied records to point
// at the mob rows. The deck pointer is taken as it is, so a mob made from a deck's own unit must
// not outlive that deck; a Clone of it can.
std::shared_ptr<Unit> Unit::CreateMob(const Unit& flagShipUnit) {
  auto masterAdmiral = flagShipUnit.Admiral->Master();
  const std::string faction = masterAdmiral->FactionNameTag();
  const bool male = data::master_lookup::Contains(masterAdmiral->Sex(), master::TagType::SexMale);
  // A mob stands in its flagship's deck: it refers to that deck as the flagship does.
  auto mob = CopyOnto(flagShipUnit, flagShipUnit.Deck);
  mob->MobSex = male ? "Male" : "Female";
  int32_t mobAdmiral = 0;
  // A male Elect flagship gives 368, any other Elect one 369. An unlisted faction leaves 0, and
  // the copies then keep the flagship's master ids.
  if (faction == "All") mobAdmiral = male ? 366 : 367;
  else if (faction == "Elect") mobAdmiral = male ? 368 : 369;
  else if (faction == "End") mobAdmiral = male ? 370 : 371;
  // These setters touch only the deep copies from CopyOnto, so the player's own records keep their
  // ids and levels.
  mob->Admiral->SetId(0);
  mob->Admiral->SetEvolveStage(0);
  mob->Admiral->SetLevel(1);
  if (mobAdmiral) mob->Admiral->SetAdmiralId(mobAdmiral);
  if (mob->Battleark) {
    mob->Battleark->SetId(0);
    mob->Battleark->SetEvolveStage(0);
    mob->Battleark->SetLevel(1);
    if (mobAdmiral) mob->Battleark->SetBattlearkId(98);
  }
  mob->IsMobAdmiral = mob->IsMobBattleark = true;
  return mob;
}

void Unit::SetAdmiral(int64_t admiralId) {
  auto user = data::DataContext::User();
  Admiral = user ? FindRecord(user->Admirals(), admiralId) : nullptr;
}

void Unit::SetBattleark(int64_t battlearkId) {
  auto user = data::DataContext::User();
  Battleark = user ? FindRecord(user->Battlearks(), battlearkId) : nullptr;
}

std::shared_ptr<Unit> Unit::Clone() const {
  // A deck's own units only refer to it; a clone may outlive that deck, so it owns a copy.
  std::shared_ptr<::kavro::api::types::user::Deck> deck = Deck;
  // A pointer that is not null but has a use count of 0 refers to a deck without owning it. With a
  // count above 0 the clone simply shares the deck.
  if (deck && deck.use_count() == 0) {
    deck = std::make_shared<::kavro::api::types::user::Deck>(*deck);
    deck->Units();
  }
  return CopyOnto(*this, std::move(deck));
}

bool Unit::IsFlagShip() const { return Deck && Deck->IsFlagShip(*this); }

int32_t Unit::Hp() const {
  return base::WrapAdd(Battleark ? Battleark->Status().Hp : 0, Admiral ? Admiral->Status().Hp : 0);
}
int32_t Unit::Avd() const {
  return base::WrapAdd(Battleark ? Battleark->Status().Avd : 0, Admiral ? Admiral->Status().Avd : 0);
}
int32_t Unit::Rep() const {
  return base::WrapAdd(Battleark ? Battleark->Status().Rep : 0, Admiral ? Admiral->Status().Rep : 0);
}
int32_t Unit::Luk() const { return Admiral ? Admiral->Status().Luk : 0; }

// The battleark supplies the value and the admiral only scales it, so without a battleark the
// result is 0 even if an admiral is present. The three attack getters follow the same rule.
int32_t Unit::Def() const {
  if (!Battleark) return 0;
  return Admiral ? Boosted(Battleark->Status().Def, Admiral->Status().Def) : Battleark->Status().Def;
}
int32_t Unit::ShortAtk() const {
  if (!Battleark) return 0;
  return Admiral ? Boosted(Battleark->Status().ShortAtk, Admiral->Status().ShortAtk) : Battleark->Status().ShortAtk;
}
int32_t Unit::MiddleAtk() const {
  if (!Battleark) return 0;
  return Admiral ? Boosted(Battleark->Status().MiddleAtk, Admiral->Status().MiddleAtk) : Battleark->Status().MiddleAtk;
}
int32_t Unit::LongAtk() const {
  if (!Battleark) return 0;
  return Admiral ? Boosted(Battleark->Status().LongAtk, Admiral->Status().LongAtk) : Battleark->Status().LongAtk;
}

// With no shots at this range the accuracy is 0, whatever the admiral would add.
int32_t Unit::ShortAcc() const {
  if (!Battleark || Battleark->Status().ShortCount == 0) return 0;
  return base::WrapAdd(Battleark->Status().ShortAcc, Admiral ? Admiral->Status().ShortAcc : 0);
}
int32_t Unit::MiddleAcc() const {
  if (!Battleark || Battleark->Status().MiddleCount == 0) return 0;
  return base::WrapAdd(Battleark->Status().MiddleAcc, Admiral ? Admiral->Status().MiddleAcc : 0);
}
int32_t Unit::LongAcc() const {
  if (!Battleark || Battleark->Status().LongCount == 0) return 0;
  return base::WrapAdd(Battleark->Status().LongAcc, Admiral ? Admiral->Status().LongAcc : 0);
}

std::array<int32_t, 3> Unit::Count() const {
  if (!Battleark) return {0, 0, 0};
  const auto& s = Battleark->Status();
  return {s.ShortCount, s.MiddleCount, s.LongCount};
}

int32_t Unit::TotalValue() const {
  if (!Admiral) return Battleark ? Battleark->TotalValue() : 0;
  if (!Battleark) return Admiral->TotalValue();
  const auto count = Count();
  using base::WrapMul;
  // Each range enters as attack times shot count, so 382 with 2 shots counts as 764. The product
  // is taken in wrapping int32 before it becomes a float.
  const int32_t range = data::combat_power::RangeValue(
      ShortAcc(), static_cast<float>(WrapMul(ShortAtk(), count[0])), MiddleAcc(),
      static_cast<float>(WrapMul(MiddleAtk(), count[1])), LongAcc(), static_cast<float>(WrapMul(LongAtk(), count[2])));
  return data::combat_power::Total(Rep(), range, Hp(), Avd(), Def());
}

std::string Unit::AvdDisplay() const { return PercentText(Avd()); }
std::string Unit::ShortAccDisplay() const { return PercentText(ShortAcc()); }
std::string Unit::MiddleAccDisplay() const { return PercentText(MiddleAcc()); }
std::string Unit::LongAccDisplay() const { return PercentText(LongAcc()); }

std::string Unit::AdmiralImageId() const {
  // The faction part comes from the mob's own master row and the last part from MobSex, as in
  // "Formation/Mob/ElectMale".
  if (IsMob()) return "Formation/Mob/" + (Admiral ? Admiral->Master()->FactionNameTag() : std::string()) + MobSex.value_or("");
  return Admiral ? Admiral->Master()->ImageId() + "UI/Icon" : std::string();
}

std::string Unit::BattlearkImageId() const {
  if (IsMob()) return "Formation/Mob/MobBattleark";
  return Battleark ? Battleark->Master()->ImageId() + "UI/Icon" : std::string();
}

std::span<int32_t> Unit::CorrectedStatus(std::span<int32_t> status, int32_t magnification) {
  for (int32_t& v : status) v = CorrectedStatus(v, magnification);
  return status;
}

// The product wraps first and the division then truncates toward zero: at 250, 1001 gives 250 and
// -999 gives -249.
int32_t Unit::CorrectedStatus(int32_t status, int32_t magnification) { return base::WrapMul(status, magnification) / 1000; }

// Mob and support flags take no part, and a record with id 0 counts the same as an absent one.
bool Unit::Equals(const Unit& unit) const {
  if (AdmiralId() != unit.AdmiralId() || BattlearkId() != unit.BattlearkId()) return false;
  if (!Deck || !unit.Deck) return !Deck && !unit.Deck;
  return Deck->Equals(*unit.Deck);
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterUnitMembers() {
  using U = user::Unit;
  auto unit = r::Register<U>("kavro.api.types.user.Unit");
  // An unset MobSex is published as an empty Value rather than as an empty string.
  unit.Field("Admiral", &U::Admiral)
      .Field("Battleark", &U::Battleark)
      .Field("Deck", &U::Deck)
      .Field("IsSupport", &U::IsSupport)
      .Field("IsMobAdmiral", &U::IsMobAdmiral)
      .Field("IsMobBattleark", &U::IsMobBattleark)
      .Property("MobSex", [](const U& u) { return u.MobSex ? r::Value(*u.MobSex) : r::Value(); })
      .Property("AdmiralId", &U::AdmiralId)
      .Property("BattlearkId", &U::BattlearkId)
      .Property("IsUnitExist", &U::IsUnitExist)
      .Method("SetAdmiral", &U::SetAdmiral)
      .Method("SetBattleark", &U::SetBattleark)
      .Method("Clone", &U::Clone)
      .Property("HasAdmiral", &U::HasAdmiral)
      .Property("HasBattleark", &U::HasBattleark)
      .Property("HasUnit", &U::HasUnit)
      .Property("IsMob", &U::IsMob)
      .Property("IsEmptyAdmiral", &U::IsEmptyAdmiral)
      .Property("IsEmptyBattleark", &U::IsEmptyBattleark)
      .Property("IsEmpty", &U::IsEmpty)
      .Property("IsNormalUnitEmpty", &U::IsNormalUnitEmpty)
      .Property("IsFlagShip", &U::IsFlagShip)
      .Property("AdmiralImageId", &U::AdmiralImageId)
      .Property("BattlearkImageId", &U::BattlearkImageId)
      .Method("GetUnitStatus", &U::GetUnitStatus)
      .Method("GetMobUnitStatus", &U::GetMobUnitStatus)
      .Method("GetUnitDisplay", &U::GetUnitDisplay);
  RegisterUnitStats(unit);
}

}  // namespace kavro::data::member_registration
