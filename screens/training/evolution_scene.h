// The admiral evolution screen: a base at its level cap evolves to its next stage for the items
// and crests that stage asks; a base below its cap is offered the power-up screen instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/training/growth_screen.h"

namespace kavro::scenes::trainingroom::evolution {

class EvolutionScene : public training::GrowthScreenOf<training::AdmiralGrowth> {
 public:
  using ItemListPtr = std::shared_ptr<api::types::ItemList>;

  static constexpr const char* kSceneName = "Evolution";

  EvolutionScene();

  std::shared_ptr<api::types::master::MasterAdmiralNormalBadge> Badge;
  bool IsBadgeExist = false;
  int32_t CrestCost = 0;
  std::string ArmamentDisplay;

  // --- layout
  engine::Ref<engine::Node> ActiveFrame, StandbyFrameBig, ActiveFrameBig, FrameContent, Admiral, AdmiralName,
      BaseSelectButton, BaseChangeButton, EvolutionStartDarkButton, EvolutionStartButton, AdmiralPowerUpButton;

  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> EvolutionAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> EvolutionStart();
  engine::Task<void> NextPowerUpScene();

  const training::UserAdmiralPtr& Base() const { return _admiral; }
  const std::shared_ptr<std::vector<ItemListPtr>>& EvolutionItems() const { return _evolutionItems; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  bool IsEvolutionStart() const;

  training::UserAdmiralPtr _admiral;
  std::shared_ptr<std::vector<ItemListPtr>> _evolutionItems;

 public:
  using RefFields = engine::RefFields<&EvolutionScene::ActiveFrame, &EvolutionScene::StandbyFrameBig,
                                      &EvolutionScene::ActiveFrameBig, &EvolutionScene::FrameContent,
                                      &EvolutionScene::Admiral, &EvolutionScene::AdmiralName,
                                      &EvolutionScene::BaseSelectButton, &EvolutionScene::BaseChangeButton,
                                      &EvolutionScene::EvolutionStartDarkButton, &EvolutionScene::EvolutionStartButton,
                                      &EvolutionScene::AdmiralPowerUpButton>;
};

}  // namespace kavro::scenes::trainingroom::evolution
