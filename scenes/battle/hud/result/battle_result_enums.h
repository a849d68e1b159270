// Kinds the result pages tell apart.
#pragma once

#include <cstdint>

namespace kavro::scenes::battle::ui::battleresult {

enum class PageType : int32_t { None = 0, Experiment = 1, LevelUp = 2, Booty = 3 };
// Which of a unit's two gauges is meant.
enum class AdmiralExperienceType : int32_t { Normal = 0, Bonds = 1 };

}  // namespace kavro::scenes::battle::ui::battleresult
