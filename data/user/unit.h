// One slot of a fleet: a player admiral paired with a player battleark, their combined stats,
// combat power and cost. Also the support slot (built from the ids -1 and -1) and the mob
// fillers of a deck's empty slots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kavro/types/user.msg.h"
#include "messages/partials/user_unit_forward.h"

namespace kavro::api::types::user {

class Unit {
 public:
  Unit() = default;
  // Takes the held records with those ids (ids of 0 or below take none); the support slot when
  // both ids are -1.
  Unit(int64_t admiralId, int64_t battlearkId, std::shared_ptr<::kavro::api::types::user::Deck> deck);

  // A mob unit: the flagship's clone whose records have id 0, level 1, evolve stage 0 and the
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

  // The held record with that id, or none (ids of 0 or below are looked up too).
  void SetAdmiral(int64_t admiralId);
  void SetBattleark(int64_t battlearkId);
  // A unit built from the same ids and deck, with the mob state copied and deep copies of the
  // records. It is a support slot only when the constructor rule says so for the copied ids, so
  // the copy of a support slot holding lent records is none.
  std::shared_ptr<Unit> Clone() const;

  bool HasAdmiral() const { return Admiral != nullptr; }
  bool HasBattleark() const { return Battleark != nullptr; }
  bool HasUnit() const { return Admiral && Battleark; }
  bool IsMob() const { return IsMobAdmiral && IsMobBattleark; }
  bool IsEmptyAdmiral() const { return !IsMobAdmiral && !Admiral; }
  bool IsEmptyBattleark() const { return !IsMobBattleark && !Battleark; }
  bool IsEmpty() const { return !IsMob() && (!Admiral || !Battleark); }
  bool IsNormalUnitEmpty() const { return !IsSupport && !Admiral && !Battleark; }
  // The deck holds this unit in its flagship slot; false without a deck.
  bool IsFlagShip() const;

  // Whole percents of the tenths, halves away from zero, and "%".
  std::string AvdDisplay() const;
  std::string ShortAccDisplay() const;
  std::string MiddleAccDisplay() const;
  std::string LongAccDisplay() const;
  // The master image id and "UI/Icon" (empty without the record); the mob pictures for a mob.
  std::string AdmiralImageId() const;
  std::string BattlearkImageId() const;

  // Each element times magnification / 1000 in wrapping int32, in place; the same elements.
  static std::span<int32_t> CorrectedStatus(std::span<int32_t> status, int32_t magnification);
  static int32_t CorrectedStatus(int32_t status, int32_t magnification);

  // The battle engine's status of a unit with both records, their stats recomputed first. The
  // normal badges are left for the status to read from the held record on first use.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetUnitStatus() const;
  // A mob's status: this unit's voices and battleark picture, the deck flagship's names, looks
  // and ship, a quarter of this unit's stats.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetMobUnitStatus() const;
  // The formation slot's picture: names, images, sex and ship type only.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetUnitDisplay() const;
};

}  // namespace kavro::api::types::user
