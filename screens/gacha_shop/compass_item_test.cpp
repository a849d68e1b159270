/*
 * Checks the compass's colours, its rarity-change playback and the geometry of its card line. The
 * fixture builds a bare compass on its own node and records the address of each system sound
 * through the sound manager's hook, so each test wires up only the references it needs.
 */
#include "screens/gacha_shop/compass_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/gacha_item.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui_test_support.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::gacha::gachaeffect {
namespace {

class CompassItemTest : public engine::ui::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    core::SoundManager::OnSystemSE = [this](const std::string& address) { sounds.push_back(address); };
    compass = engine::Node::Create("Compass")->AddComponent<CompassItem>();
  }
  void TearDown() override {
    // The hook's lambda captures this fixture, so it is cleared before the fixture goes away.
    core::SoundManager::OnSystemSE = nullptr;
    UITest::TearDown();
  }
  std::vector<std::string> sounds;
  CompassItem* compass = nullptr;
};

// Repeats the byte to float conversion of the code under test, so the colours can be compared
// exactly.
engine::Color Of(int32_t rarity) {
  auto c = api::types::user::GetRarityColor(rarity);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

TEST_F(CompassItemTest, ARarityChangeShowsTheColourOneBelowUntilItsNotify) {
  EXPECT_EQ(compass->GachaRarityColor(), Of(0));
  EXPECT_EQ(compass->ChangedGachaRarityColor(), (engine::Color{0, 0, 0, 0}));
  // A unit whose master row the item cannot find has rarity 0: the colours follow the flag only.
  compass->GachaItem = std::make_shared<api::types::user::GachaItem>();
  compass->IsChangeRarityEffect = true;
  compass->Index = 3;
  // Rarity 0 minus the pending step asks for -1, while the changed colour still uses 0.
  EXPECT_EQ(compass->GachaRarityColor(), Of(-1));
  EXPECT_EQ(compass->ChangedGachaRarityColor(), Of(0));
  compass->RarityColorChangeNotify();
  EXPECT_FALSE(compass->IsChangeRarityEffect);
  EXPECT_EQ(compass->GachaRarityColor(), Of(0));
}

TEST_F(CompassItemTest, OnlyACompassWithAChangePlaysItsTimelineAndSound) {
  engine::Node* node = engine::Node::Create("Change", compass->GetNode());
  // Starts inactive so that activation by the effect can be seen.
  node->SetActive(false);
  auto* director = node->AddComponent<engine::timeline::Director>();
  compass->ChangeRarityPlayableDirector = director;
  // The flag is still false, so neither the node nor the sound may react.
  compass->RarityChangeEffect();
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_TRUE(sounds.empty());
  compass->IsChangeRarityEffect = true;
  compass->RarityChangeEffect();
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE026.wav"}));
}

TEST_F(CompassItemTest, TheLineAimsAtTheCardProjectedOntoTheCompasssPlaneAndReachesIt) {
  auto* camera = engine::Node::Create("Camera")->AddComponent<engine::ui::Camera>();
  camera->isMainCamera = true;
  engine::Node* card = engine::Node::Create("Card");
  // The depth of 10 lies along the camera's forward axis and must drop out of the result.
  card->SetLocalPosition({3, 4, 10});
  auto* line = engine::Node::Create("Line", compass->GetNode())->AddComponent<engine::RectTransform>();
  auto* graphic = engine::Node::Create("Graphic", line->GetNode())->AddComponent<engine::RectTransform>();
  // The width of 8 must survive, and the height of 1 must be replaced.
  graphic->SetSizeDelta({8, 1});
  compass->TargetCard = card;
  compass->CardConnectLine = line;
  compass->LookAt();
  EXPECT_NEAR(graphic->SizeDelta().y, 10, 1e-4);  // twice the distance to (3, 4, 0)
  EXPECT_EQ(graphic->SizeDelta().x, 8);
  // The direction to (3, 4, 0) divided by its length of 5 gives (0.6, 0.8, 0).
  const engine::Vector3 aim = line->GetNode()->Forward();
  EXPECT_NEAR(aim.x, 0.6f, 1e-4);
  EXPECT_NEAR(aim.y, 0.8f, 1e-4);
  EXPECT_NEAR(aim.z, 0, 1e-4);
  EXPECT_EQ(engine::ui::Camera::main(), camera);
  // A disabled camera no longer counts as the main one, even with its flag set.
  camera->SetEnabled(false);
  EXPECT_EQ(engine::ui::Camera::main(), nullptr);
}

}  // namespace
}  // namespace kavro::scenes::gacha::gachaeffect
