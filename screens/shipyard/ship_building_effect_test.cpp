#include <gtest/gtest.h>

#include <algorithm>

#include "framework/sound_manager.h"
#include "screens/shipyard/ship_building_effect_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using shipbuildingeffect::ShipBuildingEffectScene;
using testing::ShipyardScreenTest;

class ShipBuildingEffectTest : public ShipyardScreenTest {
 public:
  void SetUp() override {
    ShipyardScreenTest::SetUp();
    core::SoundManager::OnSystemSE = [this](const std::string& address) { sounds.push_back(address); };
  }
  void TearDown() override {
    core::SoundManager::OnSystemSE = nullptr;
    ShipyardScreenTest::TearDown();
  }
  // The effect pushed over a stand-in opener with the received battleark `id` (0: no item).
  ShipBuildingEffectScene* Open(int64_t id) {
    Arrive("BattlearkBox", "", Seen());
    auto data = std::make_shared<core::SceneData>();
    if (id != 0) {
      auto item = std::make_shared<api::types::user::GachaItem>();
      item->SetBattlearkId(501);
      item->SetUserBattlearkId(id);
      data->Set("GachaItem", item);
    }
    Run(core::GameManager::NextScene("ShipBuildingEffect", data));
    Frames(1);
    return Screen<ShipBuildingEffectScene>("ShipBuildingEffect");
  }
  size_t Played(const std::string& address) const { return std::count(sounds.begin(), sounds.end(), address); }
  std::vector<std::string> sounds;
};

TEST_F(ShipBuildingEffectTest, ThePresentationRunsOnceFromItsStartAndEndsOnTheBattlearksDetail) {
  auto* effect = Open(22);
  ASSERT_TRUE(effect);
  EXPECT_FALSE(HeaderShown());
  EXPECT_EQ(effect->ResultItem->UserBattlearkId(), 22);
  // Told to play at the load and at the first frame, it starts once, from the beginning.
  EXPECT_LT(effect->PlayableDirector()->time(), 0.1);
  Until([] { return Current() == "BattlearkDetail"; });
  EXPECT_EQ(Played("SE/main_SE024.wav"), 1u);
  EXPECT_EQ(Played("SE/main_SE003.wav"), 1u);
  EXPECT_EQ(Opened()->Get<int64_t>("BattlearkId"), 22);
  // The detail replaced the effect: its back returns to the opener.
  Run(core::GameManager::BackScene());
  Settle();
  EXPECT_EQ(Current(), "BattlearkBox");
}

TEST_F(ShipBuildingEffectTest, SkipJumpsToTheDetailPageThenEndsOnceEvenWhenTheTimelineEndsToo) {
  struct Case {
    int64_t id;
    const char* after;
  };
  // 22 is held; 99 is not, nor is a missing item: both go back, once.
  for (Case c : {Case{22, "BattlearkDetail"}, Case{99, "BattlearkBox"}, Case{0, "BattlearkBox"}}) {
    SCOPED_TRACE(c.id);
    auto* effect = Open(c.id);
    ASSERT_TRUE(effect);
    Frames(3);
    EXPECT_FALSE(effect->ItemDetail->ActiveSelf());
    effect->OnTapSkipButton();
    Frames(2);
    EXPECT_TRUE(effect->ItemDetail->ActiveSelf());
    EXPECT_GE(effect->PlayableDirector()->time(), 1.0);
    EXPECT_EQ(Current(), "ShipBuildingEffect");
    effect->OnTapSkipButton();
    effect->EndShipBuildingEffect();  // the timeline's own end, after the skip's
    Settle();
    EXPECT_EQ(Current(), c.after);
  }
}

TEST_F(ShipBuildingEffectTest, CompassCallsReachOnlyTheActiveCompassesInRange) {
  auto* effect = Open(22);
  ASSERT_TRUE(effect);
  auto* compass = effect->CompassItems->GetComponentInChildren<gacha::gachaeffect::CompassItem>();
  compass->IsChangeRarityEffect = true;
  sounds.clear();
  for (int n : {0, 2, -1}) effect->RarityChangeEffect(n);
  EXPECT_TRUE(sounds.empty());
  effect->RarityChangeEffect(1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE026.wav"}));
  compass->GetNode()->SetActive(false);
  effect->RarityChangeEffect(1);
  EXPECT_EQ(sounds.size(), 1u);
}

}  // namespace
}  // namespace kavro::scenes::shipyard
