// The badge power-up screen: every normal badge of a base that a material admiral also carries
// rises one level; the base and the material are chosen in the admiral box in turn, and the
// screen keeps the step under way in its own parameters.
#pragma once

#include <memory>
#include <vector>

#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::badgepowerup {

class BadgePowerUpScene : public ScreenSkeleton {
 public:
  using BadgePtr = std::shared_ptr<api::types::NormalBadge>;

  static constexpr const char* kSceneName = "BadgePowerUp";
  static constexpr int32_t kBadgeTop = 10;

  BadgePowerUpScene();

  int32_t AdmiralBadgeLineCount = 0;
  int32_t MaterialBadgeLineCount = 0;
  // One flag per row of the paired base list: true for the rows that gain a level.
  std::vector<bool> LevelUpFlags = std::vector<bool>(8, false);
  int32_t CostAdp = 0;
  int32_t CostCrest = 0;

  // --- layout (the names are the layout's)
  engine::Ref<engine::Node> ActiveSelectFrame, ActiveMaterialFrame, InactiveMaterialFrame, InactiveCalcFrame,
      BaseSelectButton, BaseChangeButton, MaterialSelectButtonDark, MaterialSelectButton, MaterialChengeButton,
      PowerUpStartDarkButton, PowerUpStartButton, AdmiralLeft, AdmiralLeftName, AdmiralRight, AdmiralRightName,
      Quantity, GreenCrest, BlueCrest, RedCrest, LevelUpColumn, BadgeLeft, BadgeRight;

  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> MaterialChangeScene(std::string address);
  void SortNormalBadge();
  void NecessaryCrestSetActive();
  bool IsBadgePowerUpStart() const;
  engine::Task<void> BadgePowerUpAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> BadgePowerUpStart();

  engine::Task<void> UnloadAsync() override;

  const training::UserAdmiralPtr& Base() const { return _admiral; }
  const training::UserAdmiralPtr& Material() const { return _material; }
  int32_t MatchCount() const { return _matchCount; }
  const std::vector<BadgePtr>& PairedBase() const { return _pairedBase; }
  const std::vector<BadgePtr>& PairedMaterial() const { return _pairedMaterial; }
  // The previewed level of each row of the paired base list.
  const std::vector<int32_t>& BadgeLevelUp() const { return _badgeLevelUp; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  training::UserAdmiralPtr _admiral;
  training::UserAdmiralPtr _material;
  int32_t _matchCount = 0;
  bool _isNecessaryGreenCrest = false;
  bool _isNecessaryBlueCrest = false;
  bool _isNecessaryRedCrest = false;
  std::vector<BadgePtr> _pairedBase;
  std::vector<BadgePtr> _pairedMaterial;
  std::vector<int32_t> _badgeLevelUp;

 public:
  using RefFields = engine::RefFields<
      &BadgePowerUpScene::ActiveSelectFrame, &BadgePowerUpScene::ActiveMaterialFrame,
      &BadgePowerUpScene::InactiveMaterialFrame, &BadgePowerUpScene::InactiveCalcFrame, &BadgePowerUpScene::BaseSelectButton,
      &BadgePowerUpScene::BaseChangeButton, &BadgePowerUpScene::MaterialSelectButtonDark,
      &BadgePowerUpScene::MaterialSelectButton, &BadgePowerUpScene::MaterialChengeButton,
      &BadgePowerUpScene::PowerUpStartDarkButton, &BadgePowerUpScene::PowerUpStartButton, &BadgePowerUpScene::AdmiralLeft,
      &BadgePowerUpScene::AdmiralLeftName, &BadgePowerUpScene::AdmiralRight, &BadgePowerUpScene::AdmiralRightName,
      &BadgePowerUpScene::Quantity, &BadgePowerUpScene::GreenCrest, &BadgePowerUpScene::BlueCrest,
      &BadgePowerUpScene::RedCrest, &BadgePowerUpScene::LevelUpColumn, &BadgePowerUpScene::BadgeLeft,
      &BadgePowerUpScene::BadgeRight>;
};

}  // namespace kavro::scenes::trainingroom::badgepowerup
