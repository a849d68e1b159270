// The armament evolution screen: an admiral at its rarity's level ceiling evolves into its
// armament form for an item, crests, admiral points and rud points.
#pragma once

#include <string>

#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::armament {

class ArmamentScene : public ScreenSkeleton {
 public:
  static constexpr const char* kSceneName = "Armament";

  ArmamentScene();

  std::string ItemName;
  // The costs, set in the layout.
  int32_t TestAdp = 0;
  int32_t TestAkp = 0;
  int32_t TestCrest = 0;
  bool IsCostNecessary = false;

  // --- layout (the names are the layout's)
  engine::Ref<engine::Node> ActiveSelectFrame, StandbyMaterialFrame, ActiveMaterialFrame, StandbyCalculateFrame,
      MaterialFrameitem, Admiral, AdmiralName, BaseSelectButton, BaseChangeButton, ArmamentStartDarkButton,
      ArmamentStartButton, CoationTextDark, CoationText;

  engine::Task<void> ChangeScene(std::string address);
  bool CheckArmament() const;
  engine::Task<void> ArmamentEvolutionStart();

  const training::UserAdmiralPtr& Base() const { return _admiral; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  training::UserAdmiralPtr _admiral;

 public:
  using RefFields = engine::RefFields<&ArmamentScene::ActiveSelectFrame, &ArmamentScene::StandbyMaterialFrame,
                                      &ArmamentScene::ActiveMaterialFrame, &ArmamentScene::StandbyCalculateFrame,
                                      &ArmamentScene::MaterialFrameitem, &ArmamentScene::Admiral,
                                      &ArmamentScene::AdmiralName, &ArmamentScene::BaseSelectButton,
                                      &ArmamentScene::BaseChangeButton, &ArmamentScene::ArmamentStartDarkButton,
                                      &ArmamentScene::ArmamentStartButton, &ArmamentScene::CoationTextDark,
                                      &ArmamentScene::CoationText>;
};

}  // namespace kavro::scenes::trainingroom::armament
