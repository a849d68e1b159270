// One slot of a fleet: a player admiral paired with a player battleark, their combined stats,
// combat power and cost. Also the support slot (built from the ids -1 and -1) and the mob
// fillers of a deck's empty slots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

class Unit {
 public:
  Unit() = default;
  // Takes the held records with those ids (ids of 0 or below take none); the support slot when
  // both ids are -1.
  Unit(int64_t admiralId, int64_t battlearkId, std::shared_ptr<::kavro::api::types::user::Deck> deck);

  // A mob unit: copies of the flagship's records with id 0, level 1, evolve stage 0 and the
  // mob master rows of the flagship admiral's faction. The flagship's admiral record must be
  // present (Deck.Units makes no mob otherwise).
  static std::shared_ptr<Unit> CreateMob(const Unit& flagShipUnit);

  std::shared_ptr<::kavro::api::types::user::Admiral> Admiral;
  std::shared_ptr<::kavro::api::types::user::Battleark> Battleark;
  std::shared_ptr<::kavro::api::types::user::Deck> Deck;
  bool IsSupport = false;
  bool IsMobAdmiral = false;
  bool IsMobBattleark = false;
  std::optional<std::string> MobSex;

  int64_t AdmiralId() const { return Admiral ? Admiral->Id() : 0; }
  int64_t BattlearkId() const { return Battleark ? Battleark->Id() : 0; }
  bool IsUnitExist() const { return Admiral && Battleark && Admiral->Id() != -1 && Battleark->Id() != -1; }

  // Combined stats; an absent record adds nothing. Accuracies are in tenths of a percent.
  int32_t Hp() const;
  int32_t Avd() const;
  int32_t Rep() const;
  int32_t Luk() const;
  int32_t Def() const;
  int32_t ShortAtk() const;
  int32_t MiddleAtk() const;
  int32_t LongAtk() const;
  int32_t ShortAcc() const;
  int32_t MiddleAcc() const;
  int32_t LongAcc() const;
  std::array<int32_t, 3> Atk() const { return {ShortAtk(), MiddleAtk(), LongAtk()}; }
  std::array<int32_t, 3> Acc() const { return {ShortAcc(), MiddleAcc(), LongAcc()}; }
  std::array<int32_t, 3> Count() const;
  int32_t AdmiralCost() const { return Admiral ? Admiral->Cost() : 0; }
  int32_t BattlearkCost() const { return Battleark ? Battleark->Cost() : 0; }
  int32_t Cost() const { return BattlearkCost() + AdmiralCost(); }
  int32_t TotalValue() const;

  // Same record ids (0 for an absent record) and equal decks by value.
  bool Equals(const Unit& unit) const;
};

}  // namespace kavro::api::types::user
