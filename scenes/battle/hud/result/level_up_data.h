// What a level-up page shows: before/after lines and message lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavro::scenes::battle::ui::battleresult {

// Plain values passed to a level-up announcement; the number of Details also selects the block
// that shows them.
enum class AdmiralType : int32_t { Admiral = 0, Master = 1 };

class LevelUpDetailData {
 public:
  std::string Name;
  int32_t Before = 0;
  int32_t After = 0;
  friend bool operator==(const LevelUpDetailData&, const LevelUpDetailData&) = default;
};

class LevelUpData {
 public:
  battleresult::AdmiralType AdmiralType = battleresult::AdmiralType::Admiral;
  // Picture path prefix with its closing slash; empty selects the fallback picture.
  std::string StandingImageString;
  std::vector<LevelUpDetailData> Details;
  std::vector<std::string> DetailTexts;
};

}  // namespace kavro::scenes::battle::ui::battleresult
