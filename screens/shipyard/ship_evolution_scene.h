// The battleark evolution screen: a base at its level cap evolves to its next stage for the
// items that stage asks; a base below its cap is offered the power-up screen instead. No crest,
// no start animation and no lock of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/training/growth_screen.h"

namespace kavro::scenes::shipbuilding::shipevolution {

class ShipEvolutionScene : public training::GrowthScreenOf<training::BattlearkGrowth> {
 public:
  using ItemListPtr = std::shared_ptr<api::types::ItemList>;

  static constexpr const char* kSceneName = "ShipEvolution";

  ShipEvolutionScene();

  // --- layout
  engine::Ref<engine::Node> ActiveFrame, StandbyFrameBig, ActiveFrameBig, FrameContent, Battleark, BattlearkName,
      BaseSelectButton, BaseChangeButton, EvolutionStartDarkButton, EvolutionStartButton, BattlearkBuildUpButton;

  // Opens the battleark box at `address` for a base.
  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> EvolutionStart();
  engine::Task<void> NextBuildUpScene();

  const training::UserBattlearkPtr& Base() const { return _battleark; }
  const std::shared_ptr<std::vector<ItemListPtr>>& EvolutionItems() const { return _evolutionItems; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  bool IsEvolutionStart() const;

  training::UserBattlearkPtr _battleark;
  std::shared_ptr<std::vector<ItemListPtr>> _evolutionItems;

 public:
  using RefFields =
      engine::RefFields<&ShipEvolutionScene::ActiveFrame, &ShipEvolutionScene::StandbyFrameBig,
                        &ShipEvolutionScene::ActiveFrameBig, &ShipEvolutionScene::FrameContent,
                        &ShipEvolutionScene::Battleark, &ShipEvolutionScene::BattlearkName,
                        &ShipEvolutionScene::BaseSelectButton, &ShipEvolutionScene::BaseChangeButton,
                        &ShipEvolutionScene::EvolutionStartDarkButton, &ShipEvolutionScene::EvolutionStartButton,
                        &ShipEvolutionScene::BattlearkBuildUpButton>;
};

}  // namespace kavro::scenes::shipbuilding::shipevolution
