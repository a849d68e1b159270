// The admiral awakening screen: an armament-form admiral rises one awaken level in one of three
// kinds by taking a copy of itself, admiral points and crests. The base and the material are
// chosen in the admiral box in turn; the screen keeps the step under way in its own parameters.
#pragma once

#include <string>

#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::trainingroom::awaken {

class AwakenScene : public ScreenSkeleton {
 public:
  using AwakenType = api::types::AdmiralAwakenType;

  static constexpr const char* kSceneName = "Awaken";

  AwakenScene();

  bool IsLevelMax = false;
  // The costs of one awakening, set in the layout.
  int32_t TestCrest = 0;
  int32_t TestAdp = 0;

  // --- layout
  engine::Ref<engine::Node> Admiral, AdmiralName, SelectFrame, CalculateFrame, AwakenList, StartCharge, OverCharge,
      AttackCountAdd, SelectAwaken, SelectStartCharge, SelectOverCharge, SelectAttackCountAdd, BaseSelectButton,
      BaseChangeButton, ResetDarkButton, ResetButton, AwakeDarkButton, AwakeButton;

  // --- display texts
  std::string AwakenLevel() const;
  std::string ValueAdp() const;
  std::string RequestAdp() const;
  std::string ValueCrest() const;
  std::string RequestCrest() const;

  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> StartChargeMaterialChangeScene(std::string address);
  engine::Task<void> OverChargeMaterialChangeScene(std::string address);
  engine::Task<void> AttackCountMaterialChangeScene(std::string address);
  engine::Task<void> AwakenAnimatorStart();
  // Run when the start animation has played.
  engine::Task<void> AwakenStart();
  engine::Task<void> Reset();
  bool IsAwakeStart() const;

  engine::Task<void> UnloadAsync() override;

  const training::UserAdmiralPtr& Base() const { return _admiral; }
  const training::UserAdmiralPtr& Material() const { return _material; }
  AwakenType Type() const { return _type; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  engine::Task<void> MaterialChangeScene(std::string address, AwakenType type);
  // No base, or one fully awakened: the texts show "-----".
  bool Dashes() const;

  training::UserAdmiralPtr _admiral;
  training::UserAdmiralPtr _material;
  AwakenType _type = AwakenType::Unknown;

 public:
  using RefFields = engine::RefFields<
      &AwakenScene::Admiral, &AwakenScene::AdmiralName, &AwakenScene::SelectFrame, &AwakenScene::CalculateFrame,
      &AwakenScene::AwakenList, &AwakenScene::StartCharge, &AwakenScene::OverCharge, &AwakenScene::AttackCountAdd,
      &AwakenScene::SelectAwaken, &AwakenScene::SelectStartCharge, &AwakenScene::SelectOverCharge,
      &AwakenScene::SelectAttackCountAdd, &AwakenScene::BaseSelectButton, &AwakenScene::BaseChangeButton,
      &AwakenScene::ResetDarkButton, &AwakenScene::ResetButton, &AwakenScene::AwakeDarkButton, &AwakenScene::AwakeButton>;
};

}  // namespace kavro::scenes::trainingroom::awaken
