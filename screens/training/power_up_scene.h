// The admiral power-up screen: a base and up to 15 materials chosen in the admiral box, the
// preview of experience, level, stats, luck and crest cost, and the power-up itself, which ends
// on the growth effect screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/training/growth_screen.h"

namespace kavro::scenes::trainingroom::powerup {

class PowerUpScene : public training::GrowthScreenOf<training::AdmiralGrowth> {
 public:
  using UserAdmiralPtr = training::UserAdmiralPtr;
  using MasterAdmiralPtr = std::shared_ptr<api::types::master::Admiral>;

  static constexpr const char* kSceneName = "PowerUp";
  static constexpr int kMaterialCount = 15;

  PowerUpScene();

  // --- bound by the layout under "Scene"
  api::types::master::Admiral::StatusDisplay DifferenceStatus;
  std::vector<MasterAdmiralPtr> SelectedMasterMaterials;
  std::vector<bool> IsExistMaterials = std::vector<bool>(kMaterialCount, false);
  int32_t GreenCrest = 0;
  int32_t BlueCrest = 0;
  int32_t RedCrest = 0;
  int32_t NextLevel = 0;
  int32_t NextLevelExperimentMin = 0;
  int32_t NextLevelExperiment = 0;
  int32_t NextLevelExperimentMax = 0;
  std::string NextLevelExperimentDisplay;
  int32_t GetExperiment = 0;
  std::string ArmamentDisplay;
  bool IsLuckUp = false;
  bool IsAdmiralDisplay = false;
  bool IsMaterialDisplay = false;
  bool IsMaterialDarkFrame = false;
  bool IsCalculateDisplay = false;
  bool IsEvolutionStart = false;
  bool IsGreenCrestDisplay = false;
  bool IsBlueCrestDisplay = false;
  bool IsRedCrestDisplay = false;
  bool IsPowerUpStart = false;
  bool IsStatusOnlyDisplay = false;

  // --- the layout's buttons
  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> MaterialChangeScene(std::string address);
  engine::Task<void> ChangeEvolutionScene();
  engine::Task<void> PowerUpAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> PowerUpStart();
  void ComingSoonDialogOpen();

  engine::Task<void> UnloadAsync() override;

  const UserAdmiralPtr& Base() const { return _admiral; }
  const std::vector<UserAdmiralPtr>& Materials() const { return _materials; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  void ShowBaseState();
  void Preview();

  UserAdmiralPtr _admiral;
  std::vector<UserAdmiralPtr> _materials;
};

}  // namespace kavro::scenes::trainingroom::powerup
