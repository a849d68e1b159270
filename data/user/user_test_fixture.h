// Small player data and master data built in code for the tests of the player's records.
#pragma once

#include <initializer_list>
#include <memory>

#include "base/date_time.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user::testing {

namespace m = ::kavro::api::types::master;

// The clock reading of the tests that need one.
inline const base::DateTime kNow(2025, 6, 1, 12, 0, 0);

// A master admiral whose stats stay at the given values at every level (minimum = maximum).
inline std::shared_ptr<m::Admiral> FlatAdmiral(int32_t id, int32_t rarity = 3) {
  auto a = std::make_shared<m::Admiral>();
  a->SetId(id);
  a->SetRarity(rarity);
  a->SetSmallShip(true);
  a->SetMediumShip(true);
  a->SetLargeShip(true);
  return a;
}

inline std::shared_ptr<m::Battleark> FlatBattleark(int32_t id, std::initializer_list<m::TagType> shipType = {m::TagType::ShiptypeM},
                                                   int32_t rarity = 3) {
  auto b = std::make_shared<m::Battleark>();
  b->SetId(id);
  b->SetRarity(rarity);
  b->ShipType() = shipType;
  return b;
}

inline void SetCounts(m::Battleark& b, int32_t s, int32_t mid, int32_t l) {
  b.SetMinShortCount(s);
  b.SetShortCount(s);
  b.SetMinMiddleCount(mid);
  b.SetMiddleCount(mid);
  b.SetMinLongCount(l);
  b.SetLongCount(l);
}

inline std::shared_ptr<Admiral> PlayerAdmiral(int64_t id, int32_t admiralId, int32_t level = 1) {
  auto a = std::make_shared<Admiral>();
  a->SetId(id);
  a->SetAdmiralId(admiralId);
  a->SetLevel(level);
  return a;
}

inline std::shared_ptr<Battleark> PlayerBattleark(int64_t id, int32_t battlearkId, int32_t level = 1) {
  auto b = std::make_shared<Battleark>();
  b->SetId(id);
  b->SetBattlearkId(battlearkId);
  b->SetLevel(level);
  return b;
}

inline std::shared_ptr<VoiceRecord> MakeVoiceRecord(AdmiralVoiceType type, int32_t no) {
  auto r = std::make_shared<VoiceRecord>();
  r->SetType(type);
  r->SetNo(no);
  return r;
}

// An empty master root with every table the records read present.
inline std::shared_ptr<m::All> MasterWithTables() {
  auto all = std::make_shared<m::All>();
  all->SetAdmirals(std::make_shared<m::Admirals>());
  all->SetBattlearks(std::make_shared<m::Battlearks>());
  all->SetAdmiralLevel(std::make_shared<m::AdmiralLevels>());
  all->SetAdmiralMaxLevel(std::make_shared<m::AdmiralMaxLevels>());
  all->SetAdmiralBondLevel(std::make_shared<m::AdmiralBondLevels>());
  all->SetBattlearkLevel(std::make_shared<m::BattlearkLevels>());
  all->SetBattlearkMaxLevel(std::make_shared<m::BattlearkMaxLevels>());
  all->SetSkillRelations(std::make_shared<m::SkillRelations>());
  all->SetItems(std::make_shared<m::Items>());
  all->SetPassives(std::make_shared<m::Passives>());
  all->SetStages(std::make_shared<m::Stages>());
  return all;
}

// An empty player root with the lists the records read present.
inline std::shared_ptr<All> UserWithLists() {
  auto all = std::make_shared<All>();
  all->SetAdmirals(std::make_shared<Admirals>());
  all->SetBattlearks(std::make_shared<Battlearks>());
  all->SetDecks(std::make_shared<Decks>());
  all->SetProfile(std::make_shared<Profile>());
  all->SetUnlock(std::make_shared<Unlock>());
  all->SetVoice(std::make_shared<Voices>());
  return all;
}

}  // namespace kavro::api::types::user::testing
