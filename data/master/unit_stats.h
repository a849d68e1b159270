// The stats of the unit statuses by name, once: those both kinds have and each kind's own. A
// status computation writes its step once and runs it over the list, so a stat is never left
// out of one step. Also the admiral's cut of the ranges it cannot steer.
#pragma once

#include "kavro/types/master.msg.h"

// The stats both kinds have.
#define KAVRO_UNIT_STATS(X) \
  X(Hp) X(Def) X(Avd) X(Rep) X(ShortAtk) X(MiddleAtk) X(LongAtk) X(ShortAcc) X(MiddleAcc) X(LongAcc)
#define KAVRO_ADMIRAL_STATS(X) KAVRO_UNIT_STATS(X) X(Luk)
#define KAVRO_BATTLEARK_STATS(X) KAVRO_UNIT_STATS(X) X(ShortCount) X(MiddleCount) X(LongCount)

namespace kavro::data::unit_stats {

// Zeroes the attack and accuracy of the ranges `admiral` cannot steer, from the long end: no
// large ship, no long range; no medium ship either, no middle range; no small ship either, none.
void CutUnsteeredRanges(api::types::master::Admiral::Status& s, const api::types::master::Admiral& admiral);

}  // namespace kavro::data::unit_stats
