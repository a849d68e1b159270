// The skill power-up screen: skill 1 of a base admiral rises one level for the crests and items
// its next level costs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::skill {

// The base and its cost are filled together by LoadView and stay empty when the screen opens
// without an admiral.
class SkillScene : public ScreenSkeleton {
 public:
  using ItemListPtr = std::shared_ptr<api::types::ItemList>;

  static constexpr const char* kSceneName = "Skill";

  SkillScene();

  // --- layout
  engine::Ref<engine::Node> ActiveFrame, StandbyFrameBig, ActiveFrameBig, FrameContent, Admiral, AdmiralName,
      BaseSelectButton, BaseChangeButton, PowerUpStartDarkButton, PowerUpStartButton;

  // Crests the next level costs; 0 until a base is loaded.
  int32_t UseCrest = 0;
  // Text placed after the unit's name through "{Scene.ArmamentDisplay}"; LoadView sets it only for
  // an armament.
  std::string ArmamentDisplay;
  // Items the next level costs, null until a base is loaded.
  std::shared_ptr<std::vector<ItemListPtr>> Materials;

  engine::Task<void> ChangeScene(std::string address);
  // True when there is a base below the level cap and both the crests and the items cover the
  // cost.
  bool IsSkillPowerUp() const;
  engine::Task<void> SkillPowerUpAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> SkillPowerUpStart();

  // Null when no base is chosen, so test it before use.
  const training::UserAdmiralPtr& Base() const { return _admiral; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  training::UserAdmiralPtr _admiral;

 public:
  using RefFields = engine::RefFields<&SkillScene::ActiveFrame, &SkillScene::StandbyFrameBig, &SkillScene::ActiveFrameBig,
                                      &SkillScene::FrameContent, &SkillScene::Admiral, &SkillScene::AdmiralName,
                                      &SkillScene::BaseSelectButton, &SkillScene::BaseChangeButton,
                                      &SkillScene::PowerUpStartDarkButton, &SkillScene::PowerUpStartButton>;
};

}  // namespace kavro::scenes::trainingroom::skill
