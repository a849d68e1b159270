// The stat growth curve of admirals and battlearks: a level becomes a point on a 0 to 10000
// progress scale, raised at the evolution levels of the rarity, then bent along the growth
// shape. Stateless; the shape rates are read from the current master Setting on every call.
#pragma once

#include <cstdint>
#include <map>

#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

class GrowthCurve {
 public:
  // The stat at a level. evolveStage -1 counts every evolution the level has reached; a
  // level below 1 counts as 1.
  static int32_t CalcAdmiral(int32_t lv, int32_t rarity, int32_t minStatus, int32_t maxStatus,
                             GrowthType growthType, int32_t evolveStage);
  // The same for a battleark: a threshold counts from the level after it, evolveStage has no
  // effect.
  static int32_t CalcBattleark(int32_t lv, int32_t rarity, int32_t minStatus, int32_t maxStatus,
                               GrowthType growthType, int32_t evolveStage);
  // Level cap of a rarity: 0, 30, 70, 90, 100, 110, 120 for 0 to 6, else 100.
  static int32_t GetAdmiralMaxLv(int32_t rarity);
  static int32_t GetBattlearkMaxLv(int32_t rarity);
  // Threshold level -> weight in ten-thousandths; empty for rarities without evolutions.
  static std::map<int32_t, int32_t> GetEvolutionCorrection(int32_t rarity, GrowthType growthType);

 private:
  static int32_t CalcParameter(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus,
                               GrowthType growthType, double rate);
  static int32_t Linear(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus);
  static int32_t Late(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus, double rate);
  static int32_t Fast(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus, double rate);
};

}  // namespace kavro::api::types::master
