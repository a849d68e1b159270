// The battleark power-up screen: a base and up to 15 materials chosen in the battleark box, the
// preview of experience, level and stats, the rud-point cost, and the power-up itself, which
// ends on the battleark growth effect screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/training/growth_screen.h"

namespace kavro::scenes::shipbuilding::buildup {

class BuildUpScene : public training::GrowthScreenOf<training::BattlearkGrowth> {
 public:
  using UserBattlearkPtr = training::UserBattlearkPtr;
  using MasterBattlearkPtr = std::shared_ptr<api::types::master::Battleark>;

  static constexpr const char* kSceneName = "BuildUp";
  static constexpr int kMaterialCount = 15;

  BuildUpScene();

  // --- bound by the layout under "Scene"
  api::types::master::Battleark::StatusDisplay DifferenceStatus;
  std::vector<MasterBattlearkPtr> SelectedMasterMaterials;
  std::vector<bool> IsExistMaterials = std::vector<bool>(kMaterialCount, false);
  int32_t NextLevel = 0;
  int32_t NextLevelExperimentMin = 0;
  int32_t NextLevelExperiment = 0;
  int32_t NextLevelExperimentMax = 0;
  int32_t GetExperiment = 0;
  int32_t UseCost = 0;
  // The experience still needed; "------" at the level cap; none without a base.
  std::optional<std::string> NextExp;
  bool IsBattlearkDisplay = false;
  bool IsMaterialDisplay = false;
  bool IsMaterialDarkFrame = false;
  bool IsCalculateDisplay = false;
  bool IsEvolutionStart = false;
  bool IsStatusOnlyDisplay = false;
  bool IsAkpDisplay = false;
  bool IsBuildUpStart = false;

  // --- the layout's buttons
  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> MaterialChangeScene(std::string address);
  engine::Task<void> ChangeEvolutionScene();
  engine::Task<void> PowerUpAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> PowerUpStart();
  bool IsPower() const;
  void ComingSoonDialogOpen();

  engine::Task<void> UnloadAsync() override;

  const UserBattlearkPtr& Base() const { return _battleark; }
  const std::vector<UserBattlearkPtr>& Materials() const { return _materials; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  void ShowBaseState();
  void Preview();

  UserBattlearkPtr _battleark;
  std::vector<UserBattlearkPtr> _materials;
};

}  // namespace kavro::scenes::shipbuilding::buildup
