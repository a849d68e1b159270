/*
 * Plays the power-up screen as a player would: the fixture arrives with a text record of admirals,
 * taps buttons by their layout path, answers the admiral box that opens, and reads the screen's
 * public fields. Most expected numbers follow from one shared set of records, so a changed record
 * moves the results of several tests. The first tests look at what the box is given and what the
 * preview computes; the later ones follow a choice through the server call to the effect scene and
 * back, through a failed call, and onto the drawn layout.
 */
#include <gtest/gtest.h>

#include "screens/training/power_up_effect_scene.h"
#include "screens/training/power_up_scene.h"
#include "screens/training/training_room_test_support.h"

namespace kavro::scenes::training {
namespace {

using testing::TrainingRoomTest;
using nlohmann::json;
using trainingroom::powerup::PowerUpScene;
using trainingroom::powerupeffect::PowerUpEffectScene;

// 41 the base (rarity 2, faction All, caps 3 then 5); 42 the same character; 43 of two other
// factions; 44 an experience item of All; 45 a copy at its cap; 46 one at its cap with full luck.
const char* kPowerUpAdmirals =
    "admirals {"
    " items { id: 41 admiral_id: 401 level: 1 next_experiment_point: 100 skill_1_level: 1 }"
    " items { id: 42 admiral_id: 401 level: 1 next_experiment_point: 100 skill_1_level: 1 }"
    " items { id: 43 admiral_id: 403 level: 1 next_experiment_point: 100 skill_1_level: 1 }"
    " items { id: 44 admiral_id: 404 level: 1 next_experiment_point: 100 }"
    " items { id: 45 admiral_id: 401 level: 3 luk: 50 experiment_point: 300 current_experiment_point: 300"
    " next_experiment_point: 600 skill_1_level: 1 }"
    " items { id: 46 admiral_id: 401 level: 3 luk: 100 experiment_point: 300 current_experiment_point: 300"
    " next_experiment_point: 600 skill_1_level: 1 }"
    " items { id: 11 admiral_id: 1 level: 1 next_experiment_point: 100 skill_1_level: 1 }"
    "}";

// Looks the screen up on each call. A test that keeps the pointer, as the one for the full luck
// does, fetches it again once the scene has been reloaded.
PowerUpScene* PowerUpScreen() { return TrainingRoomTest::Screen<PowerUpScene>("PowerUp"); }

class PowerUpTest : public TrainingRoomTest {
 public:
  // The power-up screen with base 41 and `materials`, chosen through the box.
  void Choose(int64_t base, const std::vector<int64_t>& materials) {
    // The ASSERTs end only this helper, not the test that called it, so the expectations after a
    // failed Choose still run. Without materials the second box is not opened.
    Tap("PowerUp", "PowerUp/Buttons/BaseSelectButton");
    ASSERT_EQ(Current(), "AdmiralBox");
    Answer(With("AdmiralId", base));
    if (materials.empty()) return;
    Tap("PowerUp", "PowerUp/Buttons/MaterialSelectButton");
    ASSERT_EQ(Current(), "AdmiralBox");
    Answer(With("AdmiralIds", materials));
  }
};

TEST_F(PowerUpTest, TheBoxesAreOpenedWithTheirRulesAndANewBaseDropsTheMaterials) {
  Arrive("PowerUp", kPowerUpAdmirals, Visited());
  EXPECT_EQ(Bar().SubTitle->text, "POWER UP");
  EXPECT_FALSE(PowerUpScreen()->IsAdmiralDisplay);  // nothing chosen yet
  Tap("PowerUp", "PowerUp/Buttons/BaseSelectButton");
  auto box = Opened();
  EXPECT_EQ(box->GetString("NonMaterial"), "NonMaterial");
  // The base is a single choice and sends no Count, unlike the materials with their 15. BaseId is
  // absent until a base is chosen; the opening with 41 in place carries it.
  EXPECT_FALSE(box->Exist("Count"));
  EXPECT_FALSE(box->Exist("BaseId"));
  Answer(With("AdmiralId", int64_t{41}));
  ASSERT_EQ(Current(), "PowerUp");
  EXPECT_EQ(PowerUpScreen()->Base()->Id(), 41);
  EXPECT_TRUE(PowerUpScreen()->IsAdmiralDisplay && PowerUpScreen()->IsMaterialDisplay && PowerUpScreen()->IsStatusOnlyDisplay);
  EXPECT_EQ(PowerUpScreen()->NextLevelExperimentDisplay, "100");

  Tap("PowerUp", "PowerUp/Buttons/MaterialSelectButton");
  box = Opened();
  EXPECT_EQ(box->Get<int>("Count"), 15);
  EXPECT_EQ(box->Get<int64_t>("DisableSupportId"), 11);
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{11, 12, 0, 13}));
  EXPECT_EQ(box->Get<int64_t>("BaseId"), 41);
  EXPECT_TRUE(box->Get<bool>("IsPowerUp") && box->Get<bool>("ExpFirst"));
  EXPECT_FALSE(box->Exist("AheadIds"));  // below its cap
  Answer(With("AdmiralIds", std::vector<int64_t>{42, 43}));
  EXPECT_EQ(PowerUpScreen()->Materials().size(), 2u);

  // The same base keeps its materials, another one drops them.
  Tap("PowerUp", "PowerUp/Buttons/MaterialSelectButton");
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("AdmiralIds"), (std::vector<int64_t>{42, 43}));
  Answer(With("AdmiralIds", std::vector<int64_t>{42, 43}));
  Tap("PowerUp", "PowerUp/Buttons/BaseSelectButton");
  EXPECT_EQ(Opened()->Get<int64_t>("BaseId"), 41);
  Answer(With("AdmiralId", int64_t{41}));
  EXPECT_EQ(PowerUpScreen()->Materials().size(), 2u);
  Tap("PowerUp", "PowerUp/Buttons/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{43}));
  EXPECT_TRUE(PowerUpScreen()->Materials().empty());
}

TEST_F(PowerUpTest, ThePreviewAddsTheFactionBonusAndStopsAtTheCap) {
  // A row gives the materials, their summed gain, and the resulting level with its experience
  // range. Alone, 42 brings 120, which lies between 100 and 300: level 2, with 300 - 120 = 180 to
  // go. Three materials bring 120 + 101 + 121 = 342, past 300 and so level 3, the base's cap,
  // where the bar shows the full 600 instead of 342 and 0 is left. Luck rises in the rows with 42,
  // the base's own character.
  struct Case {
    std::vector<int64_t> materials;
    int gain, level, min, value, max;
    const char* display;
    bool luckUp;
  };
  // 42 shares All: 100 x 1.2; 43 shares nothing: 101; 44 shares All: 101 x 1.2 = 121; 999 is
  // held by nobody and skipped.
  for (const Case& c : {Case{{42}, 120, 2, 100, 120, 300, "180", true}, Case{{43, 999}, 101, 2, 100, 101, 300, "199", false},
                        Case{{42, 43, 44}, 342, 3, 300, 600, 600, "0", true}}) {
    SCOPED_TRACE(c.gain);
    // Each row arrives afresh, so that no base or material of the row before carries over.
    Arrive("PowerUp", kPowerUpAdmirals, Visited());
    Choose(41, c.materials);
    auto* s = PowerUpScreen();
    EXPECT_EQ(s->GetExperiment, c.gain);
    EXPECT_EQ(s->NextLevel, c.level);
    EXPECT_EQ(s->NextLevelExperimentMin, c.min);
    EXPECT_EQ(s->NextLevelExperiment, c.value);
    EXPECT_EQ(s->NextLevelExperimentMax, c.max);
    EXPECT_EQ(s->NextLevelExperimentDisplay, c.display);
    EXPECT_EQ(s->IsLuckUp, c.luckUp);
    // Counted from the screen, not from the row: {43, 999} holds one material and costs 5 crests,
    // not 10.
    const int held = static_cast<int>(s->Materials().size());
    EXPECT_EQ(s->GreenCrest, 5 * held);  // rarity 2 costs 5 crests, paid in the base's green
    EXPECT_TRUE(s->IsGreenCrestDisplay && !s->IsBlueCrestDisplay && !s->IsRedCrestDisplay);
    EXPECT_TRUE(s->IsPowerUpStart && s->IsCalculateDisplay && !s->IsStatusOnlyDisplay);
    // The filled frames are the first `held` ones: with 3 materials index 2 is filled and index 3
    // is not.
    EXPECT_TRUE(s->IsExistMaterials[held - 1]);
    EXPECT_FALSE(s->IsExistMaterials[held]);
  }
  // Without the crests the start stays dark.
  Arrive("PowerUp", std::string(kPowerUpAdmirals) + " Inventory { items { id: 34 item { item_id: 13 count: 4 } } }", Visited());
  Choose(41, {42});
  EXPECT_FALSE(PowerUpScreen()->IsPowerUpStart);
}

TEST_F(PowerUpTest, ABaseAtItsCapTakesOnlyItsOwnCharacterUntilItsLuckIsFull) {
  Arrive("PowerUp", kPowerUpAdmirals, Visited());
  Choose(45, {});
  auto* s = PowerUpScreen();
  // 45 is already at level 3, so the level stays and dashes stand where the missing experience
  // would be.
  EXPECT_EQ(s->NextLevelExperimentDisplay, "-----");
  EXPECT_EQ(s->NextLevel, 3);
  EXPECT_TRUE(s->IsEvolutionStart && s->IsMaterialDisplay && !s->IsMaterialDarkFrame);
  Tap("PowerUp", "PowerUp/Buttons/MaterialSelectButton");
  // Ahead go the records of character 401, the base 45 itself and the full 46 included. The others
  // are disabled, the experience item 44 too. Both lists keep the order of the records.
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("AheadIds"), (std::vector<int64_t>{41, 42, 45, 46}));
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{43, 44, 11}));
  Answer(With("AdmiralIds", std::vector<int64_t>{42}));
  EXPECT_TRUE(PowerUpScreen()->IsLuckUp);
  EXPECT_EQ(PowerUpScreen()->Materials().size(), 1u);

  // Full luck: dark frames, and materials handed back are not taken.
  Tap("PowerUp", "PowerUp/Buttons/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{46}));
  // The ids go straight into the scene's data and the scene is loaded again, so the load itself
  // has to refuse them, with no box in between.
  CurrentData()->Set("AdmiralIds", std::vector<int64_t>{42});
  Run(core::GameManager::ReloadScene());
  Settle();
  s = PowerUpScreen();
  EXPECT_TRUE(s->IsMaterialDarkFrame && s->IsCalculateDisplay && s->IsStatusOnlyDisplay);
  EXPECT_TRUE(s->Materials().empty());
  Tap("PowerUp", "PowerUp/Buttons/EvolutionButton");
  EXPECT_EQ(Current(), "Evolution");
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 46);
}

TEST_F(PowerUpTest, APowerUpSendsTheChoiceHandsTheOldRecordToTheEffectAndComesBackWithoutMaterials) {
  Arrive("PowerUp", kPowerUpAdmirals, Visited());
  // 42 brings 120 and 44 brings 121, together 241: above 100 and below 300, hence level 2.
  Choose(41, {42, 44});
  Tap("PowerUp", "PowerUp/Buttons/PowerUpStartButton");
  Until([] { return Current() == "PowerUpEffect"; });
  ASSERT_EQ(Current(), "PowerUpEffect");
  EXPECT_EQ(Sent("ActionAdmiralPowerUp"), (std::vector<std::string>{"admiral_id: 41 material_id: 42 material_id: 44"}));
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "level_up_admiral"), events.end());
  auto* effect = Screen<PowerUpEffectScene>("PowerUpEffect");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->PrevAdmiral->Level(), 1);  // the record read before the call
  EXPECT_EQ(effect->NewAdmiral->Level(), 2);   // 241 experience
  EXPECT_EQ(effect->PowerUpResult(), PowerUpEffectScene::Grade::Normal);
  EXPECT_FALSE(HeaderShown());
  // The choice is already gone from the data of the screen underneath, so its load on the way back
  // finds no materials to restore.
  EXPECT_FALSE(core::GameManager::PreviewState()->Data->Exist("AdmiralIds"));
  // The effect plays through and goes back.
  Until([] { return Current() == "PowerUp"; });
  ASSERT_EQ(Current(), "PowerUp");
  EXPECT_EQ(PowerUpScreen()->Base()->Level(), 2);
  EXPECT_TRUE(PowerUpScreen()->Materials().empty());
  EXPECT_TRUE(HeaderShown());
}

TEST_F(PowerUpTest, AFailedPowerUpGivesTheHeaderBackAndStaysOnTheScreen) {
  Arrive("PowerUp", kPowerUpAdmirals, Visited());
  Choose(41, {42});
  // Two faults are needed because the call is made again after the first one; with a single fault
  // the second attempt would go through.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  Tap("PowerUp", "PowerUp/Buttons/PowerUpStartButton");
  Until([] { return HeaderShown(); });
  EXPECT_EQ(Sent("ActionAdmiralPowerUp").size(), 2u);  // once more without a dialog
  EXPECT_EQ(Current(), "PowerUp");
  EXPECT_TRUE(HeaderShown());
  EXPECT_EQ(PowerUpScreen()->Animator()->GetCurrentAnimatorStateInfo(0).name, "Idle");
  // The choice stays on the screen and in its data, so the player can start again; a success takes
  // the ids out.
  EXPECT_EQ(PowerUpScreen()->Materials().size(), 1u);
  EXPECT_TRUE(CurrentData()->Exist("AdmiralIds"));
}

TEST_F(PowerUpTest, TheScreenShowsTheBaseThePreviewAndTheCostAndItsButtonsFollowThem) {
  Arrive("PowerUp", std::string(kPowerUpAdmirals) + " Inventory { items { id: 34 item { item_id: 13 count: 4 } } }",
         Visited());
  // Without a base there is nothing to feed and nothing to start.
  EXPECT_EQ(Dumped("PowerUp", "PowerUp/Buttons/MaterialSelectButton"), "picture (none), button (disabled)");
  EXPECT_EQ(Dumped("PowerUp", "PowerUp/Buttons/EvolutionButton"), "picture (none), button (disabled)");
  EXPECT_EQ(Dumped("PowerUp", "PowerUp/Buttons/PowerUpStartButton"), "");
  EXPECT_EQ(Dumped("PowerUp", "PowerUp/Base/Unit/Name/Text"), "");
  Tap("PowerUp", "PowerUp/Buttons/MaterialSelectButton");
  EXPECT_EQ(Current(), "PowerUp");
  // A base alone: its own level is the one shown next.
  Choose(41, {});
  EXPECT_EQ(Dumped("PowerUp", "PowerUp/Base/NextLevel"), "text \"LV.1\"");

  // 42 is the same character: 100 x 1.2 experience, level 2 with 180 still to go, luck up, and
  // 5 green crests of which 4 are held.
  Choose(41, {42});
  // Pairs of a layout path and the line drawn for it. The slider reads value, then range: 120
  // within the 100 to 300 of level 2. One material fills the first frame, and with 4 crests
  // against a cost of 5 the start button is drawn disabled.
  const std::pair<const char*, const char*> shown[] = {
      {"PowerUp/Base/Unit/Name/Text", "text \"教官\""},
      {"PowerUp/Base/Unit/Name/Level", "text \"LV.1\""},
      {"PowerUp/Base/NextLevel", "text \"LV.2\""},
      {"PowerUp/Base/Experience", "slider 120 [100, 300]"},
      {"PowerUp/Base/NextExperience", "text \"NEXT 180\""},
      {"PowerUp/Base/LuckUp", "text \"LUK UP\""},
      {"PowerUp/Materials/Frame[0]", "picture (none), color #99CCFFFF"},
      {"PowerUp/Materials/Frame[1]", ""},
      {"PowerUp/Calculate/Experience", "text \"EXP +120\""},
      {"PowerUp/Calculate/GreenCrest", "text \"5\""},
      {"PowerUp/Calculate/BlueCrest", ""},
      {"PowerUp/Buttons/MaterialSelectButton", "picture (none), button"},
      {"PowerUp/Buttons/PowerUpStartButton", "picture (none), button (disabled)"},
  };
  for (const auto& [path, line] : shown) EXPECT_EQ(Dumped("PowerUp", path), line) << path;
  // The stats show the changes the preview brings.
  EXPECT_NE(Dumped("PowerUp", "PowerUp/Base/Difference/Hp"), "");
  Tap("PowerUp", "PowerUp/Buttons/PowerUpStartButton");
  // That nothing was sent can be told only after some time, so a request set off by the tap gets
  // 60 frames to show up.
  Frames(60);
  EXPECT_TRUE(Sent("ActionAdmiralPowerUp").empty());
  EXPECT_EQ(Current(), "PowerUp");
}

}  // namespace
}  // namespace kavro::scenes::training
