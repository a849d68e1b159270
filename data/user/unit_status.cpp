// The battle engine's statuses of fleet slot units.
#include <array>
#include <memory>

#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/master/unit_status_fill.h"
#include "data/user/unit.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::user {
namespace {

using battle_system::BattleUnitStatus;
using StatusPtr = std::shared_ptr<BattleUnitStatus>;

// The status keeps counts as doubles. The casts are needed because a braced list rejects an
// implicit int32 to double conversion.
std::array<double, 3> RealCounts(const std::array<int32_t, 3>& c) {
  return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
}

}  // namespace

// The result is never null: with a record missing, an error is logged and a default status
// returned, as in GetMobUnitStatus.
StatusPtr Unit::GetUnitStatus() const {
  auto status = std::make_shared<BattleUnitStatus>();
  if (!Admiral || !Battleark) {
    data::DataContext::LogError("Unit.GetUnitStatus: the unit lacks an admiral or a battleark");
    return status;
  }
  // Must come before the stat getters, which read the records' cached stats. The records are
  // reached through pointers, so this const method can still change them.
  Admiral->RecalcStatus();
  Battleark->RecalcStatus();
  auto am = Admiral->Master();
  auto bm = Battleark->Master();
  BattleUnitStatus& s = *status;
  s.Name = am->Name() + "(" + bm->Name() + ")";
  data::unit_status::FillShared(s, *am, *bm, Admiral->Level());
  s.Atk = Atk();
  s.Acc = Acc();
  s.Avd = Avd();
  s.Count = RealCounts(Count());
  s.Def = Def();
  s.Rep = Rep();
  s.Hp = Hp();
  s.Luk = Luk();
  s.Skill1Id = am->Skill1Id();
  s.Skill1Charge = am->Skill1Charge();
  s.Skill1Level = Admiral->Skill1Level();
  s.Skill1OverCharge = Admiral->Skill1OverCharge();
  s.Skill2Id = am->Skill2Id();
  s.Skill2Charge = am->Skill2Charge();
  s.Skill2Level = Admiral->Skill2Level();
  s.Skill2OverCharge = Admiral->Skill2OverCharge();
  s.LeaderBadge = am->LeaderBadge();
  s.PersonalBadges = am->PersonalBadge();
  s.SpecialBadgeId = Admiral->SpecialBadge();
  s.SpecialBadgeLevel = Admiral->SpecialBadgeLevel();
  // The id of the held record; AdmiralId below is that of its master row.
  s.UserAdmiralId = Admiral->Id();
  s.SituationCollectionId = bm->SituationCorrectionId();
  s.ResistBind = false;
  s.AdmiralId = Admiral->AdmiralId();
  return status;
}

// Draws on two pairs of records: the stats come from the mob's own, the name and looks from its
// deck's flagship. Without a deck both flagship pointers are null, which takes the error path.
StatusPtr Unit::GetMobUnitStatus() const {
  auto status = std::make_shared<BattleUnitStatus>();
  auto flagAdmiral = Deck ? Deck->FlagShipAdmiral() : nullptr;
  auto flagBattleark = Deck ? Deck->FlagShipBattleark() : nullptr;
  if (!Admiral || !Battleark || !flagAdmiral || !flagBattleark) {
    data::DataContext::LogError("Unit.GetMobUnitStatus: the mob or its deck's flagship lacks a record");
    return status;
  }
  auto fa = flagAdmiral->Master();
  auto fb = flagBattleark->Master();
  BattleUnitStatus& s = *status;
  data::unit_status::FillAdmiralVoices(s, *Admiral->Master());
  s.Name = fa->Name() + "(" + fb->Name() + ")";
  data::unit_status::FillAdmiralLooks(s, *fa);
  data::unit_status::FillShip(s, *fb);
  // Placed after FillShip so that the mob's own picture is the one that stays.
  s.BattlearkImageId = Battleark->Master()->ImageId();
  s.Atk = Atk();
  s.Acc = Acc();
  // The span overload changes the arrays in place, so its result is not needed. Truncation means a
  // value of 3 becomes 0.
  CorrectedStatus(s.Atk, 250);
  CorrectedStatus(s.Acc, 250);
  s.Avd = CorrectedStatus(Avd(), 250);
  s.Def = CorrectedStatus(Def(), 250);
  s.Rep = CorrectedStatus(Rep(), 250);
  s.Hp = CorrectedStatus(Hp(), 250);
  s.Luk = CorrectedStatus(Luk(), 250);
  // Shot counts are passed on whole; only the stats above are quartered.
  s.Count = RealCounts(Count());
  s.AdmiralLevel = 1;
  s.AdmiralRarity = 1;
  s.ResistBind = false;
  return status;
}

// An empty slot is normal here, so nothing is logged. Absent records leave their fields at the
// defaults, except the ship type, which falls back to ShiptypeM.
StatusPtr Unit::GetUnitDisplay() const {
  auto status = std::make_shared<BattleUnitStatus>();
  if (Admiral) {
    auto am = Admiral->Master();
    status->AdmiralName = am->SimpleNameDisplay();
    status->AdmiralImageId = am->ImageId();
    status->Sex = am->Sex();
  }
  if (Battleark) {
    auto bm = Battleark->Master();
    status->BattlearkImageId = bm->ImageId();
    status->ShipType = bm->ShipType();
  } else {
    status->ShipType = {master::TagType::ShiptypeM};
  }
  return status;
}

}  // namespace kavro::api::types::user
