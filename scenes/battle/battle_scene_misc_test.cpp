// Smaller duties of the battle screen: the stamina-full notice, the battle's start as the
// timeline sees it, the sound sliders, the record's replacement and the release.
#include <gtest/gtest.h>

#include "engine/platform/notifications.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/controls.h"
#include "framework/notification_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"

namespace kavro::scenes::battle::testing {
namespace {

using engine::platform::LocalNotifications;

// Adds two things to the battle fixture: the static notification list is cleared after each test,
// so ids do not leak into the next one, and components can be placed outside the battle scene.
class BattleDutiesTest : public BattleSceneTest {
 protected:
  void TearDown() override {
    LocalNotifications::Reset();
    BattleSceneTest::TearDown();
  }
  // A component on a node of the shell's scene, which outlives the screens.
  template <class T>
  static T* InShell(const std::string& name) {
    // New nodes land in the active scene, so "Game" is made active just for the creation and the
    // former scene is restored afterwards. Otherwise the component would go away with the screen.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game"));
    T* component = engine::Node::Create(name)->AddComponent<T>();
    engine::SceneManager::SetActiveScene(active);
    return component;
  }
};

TEST_F(BattleDutiesTest, TheStaminaNoticeIsScheduledAgainAfterAnAnsweredStart) {
  InShell<core::notification::NotificationManager>("Notifications");
  // The value is both the setting and the expected count: 0 schedules no notice, 1 schedules
  // exactly one.
  for (int wanted : {0, 1}) {
    SCOPED_TRACE(wanted);
    // Written before Open, because the battle's start is what reads it.
    engine::platform::PreferenceStore::SetInt("Config_Notification_ApRecover", wanted);
    auto* opened = Open(NewBattle(101));
    ASSERT_NE(opened, nullptr) << Current();  // 5 AP spent: below the maximum
    EXPECT_EQ(LocalNotifications::ScheduledIds().size(), static_cast<size_t>(wanted));
    Run(core::GameManager::ChangeScene("Home"));
    Settle();
  }
}

TEST_F(BattleDutiesTest, TheTimelinesFirstStepShowsTheFleetsAsTheyStand) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // This flag and the "Breakdown" booleans are set wrong on purpose, so the checks below prove
  // that OnInitialize resets them.
  scene->Attack = true;
  for (auto* view : scene->EnemyFleetController->UnitControllers) view->Animator()->SetBool("Breakdown", true);
  Call(scene, "OnInitialize");
  EXPECT_FALSE(scene->Attack);
  EXPECT_EQ(scene->DistanceScript->DistanceIndex, 2);
  for (auto* view : scene->EnemyFleetController->UnitControllers) EXPECT_FALSE(view->Animator()->GetBool("Breakdown"));
  Call(scene, "OnBattleEnd");
  EXPECT_TRUE(scene->isBattleEnd);
  EXPECT_FALSE(scene->IsInvincible());
}

TEST_F(BattleDutiesTest, TheSoundSlidersReadAndWriteTheNormalizedVolumes) {
  auto* settings = InShell<core::UserSettingsManager>("Settings");
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // A range of 0 to 10 makes the expected volume a tenth of the slider's value: 6 gives 0.6.
  for (auto* slider : {scene->BgmSlider, scene->SESlider, scene->VoiceSlider}) {
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
  }
  // The values chosen, 6, 2 and 10, become 3/5, 1/5 and 5/5, so keeping volumes in fifths does not
  // alter them.
  scene->BgmSlider->SetValue(6);
  scene->SetSliderValue(scene->BgmSlider);
  scene->SESlider->SetValue(2);
  scene->SetSliderValue(scene->SESlider);
  scene->VoiceSlider->SetValue(10);
  scene->SetSliderValue(scene->VoiceSlider);
  EXPECT_FLOAT_EQ(settings->NormalizedBGMVolume(), 0.6f);  // kept in fifths
  EXPECT_FLOAT_EQ(settings->NormalizedBattleSEVolume(), 0.2f);
  EXPECT_FLOAT_EQ(settings->NormalizedVoiceVolume(), 1.0f);

  // Now the other direction: the setting changes without the slider, and UpdateValue must bring
  // 0.2 back as 2 on the slider.
  settings->SetNormalizedBGMVolume(0.2f);
  scene->UpdateValue();
  EXPECT_FLOAT_EQ(scene->BgmSlider->Value(), 2.0f);
  EXPECT_FLOAT_EQ(scene->SESlider->Value(), 2.0f);
}

TEST_F(BattleDutiesTest, ANewRecordReplacesTheOldAndLeavingReleasesTheScene) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // Stage 102 with no battle system differs from the opened stage 101, so a leftover of the old
  // record would show in the checks.
  BattleScene::SaveBeforeBattle(adv::manager::StageStoryType::StoryOnly, nullptr, 102, 0, false, false, false);
  auto record = Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->StageNo, 102);
  EXPECT_EQ(record->StoryType, adv::manager::StageStoryType::StoryOnly);
  EXPECT_FALSE(record->battleSystem);
  EXPECT_FALSE(record->FinishBeforeBattleADV);

  Run(core::GameManager::ChangeScene("Home"));
  // Lets the pending work of the scene change finish before the instance is checked.
  Settle();
  EXPECT_EQ(BattleScene::Instance, nullptr);
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
