// The result pages' content: the player's part and the sortied admirals' part.
#pragma once

#include <memory>
#include <vector>

#include "scenes/battle/hud/result/experiment_data.h"
#include "scenes/battle/hud/result/level_up_data.h"

namespace kavro::scenes::battle::ui::battleresult {

class MasterBattleResult {
 public:
  std::shared_ptr<ExperimentsData> ExpData;
  std::shared_ptr<LevelUpData> LvData;
};

class AdmiralsBattleResult {
 public:
  std::vector<std::shared_ptr<ExperimentsData>> ExpList;
  std::vector<std::shared_ptr<LevelUpData>> LevelUpList;
};

}  // namespace kavro::scenes::battle::ui::battleresult
