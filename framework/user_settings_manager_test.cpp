/*
 * Starts the settings component against a scoped data root and live sound channels, then checks
 * what it loads, saves, converts and restores. The fixture adds the component to an inactive node,
 * so a test can set fields before activation starts it. The preference store and the static
 * instance are shared state: keys written before a start are what that start reads.
 */
#include "framework/user_settings_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/notification_manager.h"
#include "framework/sound_manager.h"
#include "framework/sound_test_support.h"

namespace core {
namespace {

using engine::platform::PreferenceStore;

class UserSettingsTest : public ::testing::Test {
 protected:
  // Members are built in order, so the data root is in place before the sound fixture and outlives
  // it.
  engine::platform::ScopedDataRoot root;
  kavro::testing::SoundFixture sound;

  // Matches part of a record's name, so a test can leave out the details at the end of a message.
  static bool Logged(const std::string& text) {
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.name.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Activation comes last because it starts the component: the lists and whatever configure
  // changes are by then the start values that SetDefaultValue later brings back.
  UserSettingsManager* Start(std::function<void(UserSettingsManager&)> configure = nullptr) {
    auto* node = engine::Node::Create("Settings");
    node->SetActive(false);
    auto* settings = node->AddComponent<UserSettingsManager>();
    settings->CharacterVoiceVolumeList = {1, 0.8f, 0.6f};
    settings->CharacterVoiceMuteList = {false, true, false};
    if (configure) configure(*settings);
    node->SetActive(true);
    return settings;
  }
};

// A world reset frees the nodes without destroying them; a manager freed so is no longer the
// instance that later code reaches.
TEST(ManagerInstanceTest, AWorldResetLeavesNoInstanceBehind) {
  engine::platform::ScopedDataRoot root;
  auto* node = engine::Node::Create("Managers");
  node->AddComponent<UserSettingsManager>();
  node->AddComponent<notification::NotificationManager>();
  node->AddComponent<SoundManager>();
  // Checked first, so that the null checks after the reset cannot pass merely because no instance
  // was ever set.
  ASSERT_NE(UserSettingsManager::Instance, nullptr);
  ASSERT_NE(notification::NotificationManager::Instance, nullptr);
  ASSERT_NE(SoundManager::Instance, nullptr);
  engine::World::Reset();
  EXPECT_EQ(UserSettingsManager::Instance, nullptr);
  EXPECT_EQ(notification::NotificationManager::Instance, nullptr);
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(UserSettingsTest, FirstStartKeepsTheValuesWritesNothingAndAppliesVolumes) {
  auto* s = Start([](UserSettingsManager& m) { m.BGMVolumeImpl = 5; });
  EXPECT_EQ(UserSettingsManager::Instance, s);
  EXPECT_FALSE(PreferenceStore::HasKey("BGMVolume"));
  EXPECT_FLOAT_EQ(s->BGMVolume(), 0.5f);
  // Writing the field changes what VoiceVolume returns, 5 / 5 = 1, but the channel keeps the
  // volume applied at the start, 4 / 5 = 0.8.
  s->VoiceVolumeImpl = 5;
  EXPECT_FLOAT_EQ(s->VoiceVolume(), 1);
  EXPECT_FLOAT_EQ(SoundManager::GetBGM(0)->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::GetVoice(0)->Volume, 0.8f);
  // Numbers below or above the list get its last entry, here 0.6.
  EXPECT_FLOAT_EQ(s->GetCharacterVoiceVolume(-1), 0.6f);
  EXPECT_FLOAT_EQ(s->GetCharacterVoiceVolume(7), 0.6f);
  EXPECT_TRUE(s->GetCharacterVoiceIsMute(1));

  // With a story service in place the level goes through its mapping, so 5 now gives 0.9 instead
  // of 0.5.
  kavro::testing::StoryStandIn story;
  story.bgmVolume = [](int level) { return level == 5 ? 0.9f : 0.0f; };
  ScopedFrameworkServices services(&story);
  EXPECT_FLOAT_EQ(s->BGMVolume(), 0.9f);
}

TEST_F(UserSettingsTest, SavedSettingsLoadBackInTheirFormats) {
  auto* s = Start();
  s->BGMAutoAdjust = true;
  s->SkipType = UserSettingsManager::SkipModeType::All;
  s->AutoQuickSave = UserSettingsManager::AutoQuickSaveType::SaveAtChapter;
  s->CharacterVoiceVolumeList = {0.1f, 0.2f, 0.3f};
  s->ForceTouchBehaviour = "tap";
  s->SaveAllSettings();
  EXPECT_EQ(PreferenceStore::GetInt("BGMAutoAdjust"), 1);
  EXPECT_EQ(PreferenceStore::GetString("SkipType"), "All");
  EXPECT_EQ(PreferenceStore::GetString("AutoQuickSave"), "SaveAtChapter");
  // A list is stored one entry per key: the list's key followed by the index.
  EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("CharacterVoiceVolumeList2"), 0.3f);
  s->GetNode()->SetActive(false);
  engine::Object::DestroyImmediate(s->GetNode());
  EXPECT_EQ(UserSettingsManager::Instance, nullptr);

  // Index 1 was true both in the save and in the component's own list, so the false loaded below
  // can come from neither.
  PreferenceStore::SetString("CharacterVoiceMuteList1", "1");  // not an int: false
  PreferenceStore::SetInt("CharacterVoiceMuteList0", 1);
  PreferenceStore::SetInt("CharacterVoiceMuteList5", 1);  // beyond the list: ignored
  auto* loaded = Start();
  EXPECT_TRUE(loaded->BGMAutoAdjust);
  EXPECT_EQ(loaded->SkipType, UserSettingsManager::SkipModeType::All);
  EXPECT_EQ(loaded->AutoQuickSave, UserSettingsManager::AutoQuickSaveType::SaveAtChapter);
  EXPECT_EQ(loaded->CharacterVoiceVolumeList, (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(loaded->CharacterVoiceMuteList, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(loaded->ForceTouchBehaviour, "tap");
}

TEST_F(UserSettingsTest, UnknownNamesAndListsWithoutEntryZero) {
  struct Case {
    const char* skip;
    UserSettingsManager::SkipModeType expected;
  };
  for (const Case c : {Case{"All", UserSettingsManager::SkipModeType::All},
                       Case{"ReadTextOnly", UserSettingsManager::SkipModeType::ReadTextOnly},
                       Case{"all", UserSettingsManager::SkipModeType::ReadTextOnly}}) {
    PreferenceStore::SetString("SkipType", c.skip);
    // Starts as All so that the fallback shows: "all" differs in case, matches no name and gives
    // ReadTextOnly, not the value passed in.
    auto value = UserSettingsManager::SkipModeType::All;
    EXPECT_EQ(UserSettingsManager::LoadValue("SkipType", value), c.expected) << c.skip;
  }
  PreferenceStore::SetString("AutoQuickSave", "Sometimes");
  auto quick = UserSettingsManager::AutoQuickSaveType::All;
  EXPECT_EQ(UserSettingsManager::LoadValue("AutoQuickSave", quick), UserSettingsManager::AutoQuickSaveType::SaveAtChoice);

  // Entry 0 tells whether a list was stored. With L1 alone the list stays {1, 1} and the 0.5 is
  // not taken.
  PreferenceStore::SetFloat("L1", 0.5f);
  std::vector<float> list{1, 1};
  EXPECT_EQ(UserSettingsManager::LoadValue("L", list), (std::vector<float>{1, 1}));
}

TEST_F(UserSettingsTest, SliderValuesRoundHalfToEvenAndDefaultsRestorePerTab) {
  auto* s = Start();
  // 0.5 * 5 = 2.5 is a tie and goes to the even 2, which reads back as 2 / 5 = 0.4, so a slider
  // value need not survive the round trip.
  s->SetNormalizedBGMVolume(0.5f);
  EXPECT_EQ(s->BGMVolumeImpl, 2);
  EXPECT_FLOAT_EQ(s->NormalizedBGMVolume(), 0.4f);
  // Input above 1 counts as 1 and gives 9; a field pushed beyond that still reads as 1.
  s->SetNormalizedSkipSpeed(2);
  EXPECT_EQ(s->SkipSpeed, 9);
  s->SkipSpeed = 20;
  EXPECT_EQ(s->NormalizedSkipSpeed(), 1);
  s->SetNormalizedAutoModeWaitTimeBasic(0);
  EXPECT_FLOAT_EQ(s->AutoModeWaitTimeBasic, 0.1f);

  s->TextShowInterval = 0;
  s->CharacterVoiceMuteList = {true};
  s->IsVibrate = true;
  // Tab 0 resets the music level and leaves the text interval at 0. -1 names no tab, so it
  // restores them all, and the mute list grows back from one entry to three.
  s->SetDefaultValue(0);
  EXPECT_EQ(s->BGMVolumeImpl, 4);
  EXPECT_EQ(s->TextShowInterval, 0);
  s->SetDefaultValue(-1);
  EXPECT_EQ(s->TextShowInterval, 4);
  EXPECT_EQ(s->CharacterVoiceMuteList, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(s->IsVibrate);
  EXPECT_EQ(s->SkipSpeed, 5);
}

// A full disk when the options are stored, or a preference file that cannot even be opened
// when they are loaded: the screen goes on with the options it holds, and the failure is logged.
TEST_F(UserSettingsTest, AStoreThatFailsLeavesTheOptionsInMemoryAndIsLogged) {
  PreferenceStore::SetInt("SkipSpeed", 7);
  auto* s = Start();
  ASSERT_EQ(s->SkipSpeed, 7);
  s->SkipSpeed = 2;
  s->BGMVolumeImpl = 1;
  {
    engine::platform::testing::ScopedFullDisk full;
    EXPECT_NO_THROW(s->SaveAllSettings());
  }
  EXPECT_EQ(s->SkipSpeed, 2);
  // The failed save changed neither an existing key nor a missing one: the store still has 7 and
  // no BGMVolume.
  EXPECT_EQ(PreferenceStore::GetInt("SkipSpeed"), 7);
  EXPECT_FALSE(PreferenceStore::HasKey("BGMVolume"));
  EXPECT_TRUE(Logged("Not stored on the device: the user settings: preference file"));

  // A fresh file on a full disk cannot be opened: the component's own values stay.
  engine::platform::ScopedDataRoot empty;
  engine::platform::testing::ScopedFullDisk full;
  UserSettingsManager* fresh = nullptr;
  // The 3 set before activation differs from the class's own 5 and from the 7 stored under the
  // other root, so finding it afterwards shows that neither replaced it.
  EXPECT_NO_THROW(fresh = Start([](UserSettingsManager& m) { m.SkipSpeed = 3; }));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->SkipSpeed, 3);
  EXPECT_EQ(UserSettingsManager::Instance, fresh);
  EXPECT_TRUE(Logged("User settings not loaded: preference file"));
}

}  // namespace
}  // namespace core
