// The battle screen against the devserver: new and resumed entries, the resume record's write
// and delete points read back from disk, the start request and the first wave.
#include <gtest/gtest.h>

#include <fstream>

#include "battle/battle_serializer.h"
#include "engine/platform/paths.h"
#include "engine/timeline/director.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/field/fields_controller.h"
#include "scenes/battle/unit/fleet_controller.h"

namespace kavro::scenes::battle::testing {
namespace {

using adv::manager::BattleData;
using adv::manager::StageStoryType;

class BattleEntryTest : public BattleSceneTest {};

TEST_F(BattleEntryTest, NewBattleStartsTheStageAndStoresTheFirstWave) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr) << Current();
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart"}));
  EXPECT_NE(Sent("ActionBattleStart").front().find("stage_id: 101"), std::string::npos);

  // The server's wave list of the stage, the first wave set up and drawn from the seed.
  ASSERT_EQ(scene->Waves.size(), 2u);
  EXPECT_EQ(scene->Waves[0]->Id(), 1001);
  EXPECT_EQ(scene->Wave, scene->Waves[0]);
  ASSERT_TRUE(scene->BattleSystem);
  EXPECT_EQ(scene->BattleSystem->Wave, 1);
  EXPECT_EQ(scene->BattleSystem->RawDistance, 2);  // default position 3
  EXPECT_EQ(scene->FieldController->WI, battle_system::WeatherId::Sunny);
  EXPECT_EQ(scene->FieldController->_weatherId, battle_system::WeatherId::Sunny);
  EXPECT_EQ(scene->EnemyFleetController->UnitControllers.size(), 6u);
  EXPECT_TRUE(scene->PlayableDirector()->Enabled());

  // Each deck slot has its own status object.
  const auto& units = scene->BattleSystem->PlayerFleet->Units;
  ASSERT_EQ(units.size(), 6u);
  for (size_t i = 0; i < units.size(); ++i) {
    for (size_t j = i + 1; j < units.size(); ++j) EXPECT_NE(units[i]->Status, units[j]->Status) << i << "," << j;
  }

  // The record on disk is the scene's, with the battle state of the first wave.
  auto record = Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->StageNo, 101);
  EXPECT_EQ(record->DeckNo, 1);
  EXPECT_EQ(record->StoryType, StageStoryType::BattleOnly);
  EXPECT_TRUE(record->FinishBeforeBattleADV);
  EXPECT_FALSE(record->ExistAfterADV);
  EXPECT_EQ(record->SupportUserFriendCode, 0);
  EXPECT_EQ(record->SupportNpcId, 0);
  EXPECT_TRUE(record->Turn.empty());
  ASSERT_TRUE(record->battleSystem);
  EXPECT_EQ(*record, *scene->BattleSave);
  EXPECT_EQ(Count(Events(), "battle_start"), 1);
}

TEST_F(BattleEntryTest, ResumeContinuesTheStoredBattleWithoutARequest) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  const std::string environment = scene->BattleSystem->DisplayEnvironmentName();
  const int32_t enemyHp = scene->BattleSystem->EnemyFleet->Hp;
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  server->ClearRecords();
  engine::platform::AnalyticsSink::Clear();

  scene = Open(Resume());
  ASSERT_NE(scene, nullptr) << Current();
  EXPECT_TRUE(Batches().empty());
  EXPECT_EQ(scene->StageNo, 101);  // the profile's stage in progress
  EXPECT_EQ(scene->Wave, scene->Waves[0]);
  // The same state: the environment is not drawn again.
  EXPECT_EQ(scene->BattleSystem->DisplayEnvironmentName(), environment);
  EXPECT_EQ(scene->BattleSystem->EnemyFleet->Hp, enemyHp);
  EXPECT_EQ(Count(Events(), "battle_start"), 0);
  EXPECT_TRUE(scene->PlayableDirector()->Enabled());
}

TEST_F(BattleEntryTest, AnUnreadableRecordIsNoRecord) {
  // A record whose battle state fails to read, a damaged file and none at all.
  struct Case {
    const char* name;
    std::function<void()> write;
  } cases[] = {
      {"missing", [] { SaveManager::DeleteBattleData("LastBattle"); }},
      {"truncated",
       [] {
         BattleData data;
         data.StageNo = 101;
         SaveManager::SaveBattleData(data, "LastBattle");
         auto path = SaveManager::SavePath() / "LastBattle.sav";
         auto size = std::filesystem::file_size(path);
         std::filesystem::resize_file(path, size / 2);
       }},
      {"tampered battle state",
       [] {
         BattleData data;
         data.StageNo = 101;
         data.battleSystem = std::vector<uint8_t>(64, 0x7f);
         SaveManager::SaveBattleData(data, "LastBattle");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    shell->dialogs.clear();
    shell->answers = {api::testing::kTitle};
    bool played = false;
    core::testing::Scripts()["Title"].load = [&](core::SceneState&) {
      played = BattleScene::Instance && BattleScene::Instance->PlayableDirector()->Enabled();
      return engine::CompletedTask();
    };
    auto change = core::GameManager::ChangeScene("Battle", Resume());
    RunUntil([&] { return Current() == "Title" && !core::GameManager::IsLoading(); });
    EXPECT_EQ(Current(), "Title");
    ASSERT_EQ(shell->dialogs.size(), 1u);
    EXPECT_EQ(shell->dialogs[0]->ButtonNames(), (std::vector<std::string>{api::testing::kTitle}));
    EXPECT_FALSE(played);
  }
  EXPECT_EQ(Count(Batches(), "ActionBattleStart"), 0);
}

TEST_F(BattleEntryTest, AStoryBattleRecordIsBuiltWithoutASecondStartRequest) {
  // As the story scene does before the story of a story battle.
  SaveManager::DeleteBattleData("LastBattle");
  auto stage = (*api::DataManager::Master()->Stages())[101];
  auto before = BattleScene::SaveBeforeBattle(StageStoryType::StoryBattle, nullptr, 101, 1, false, false, true);
  EXPECT_FALSE(Record()->FinishBeforeBattleADV);
  EXPECT_FALSE(Record()->battleSystem);
  ASSERT_TRUE(Run(BattleScene::RequestBattleStart(stage, nullptr)));
  auto record = Record();
  record->FinishBeforeBattleADV = true;
  SaveManager::SaveBattleData(*record, "LastBattle");
  server->ClearRecords();
  engine::platform::AnalyticsSink::Clear();

  BattleScene* scene = Open(Resume());
  ASSERT_NE(scene, nullptr) << Current();
  EXPECT_TRUE(Batches().empty());
  EXPECT_EQ(scene->StoryType, StageStoryType::StoryBattle);
  ASSERT_TRUE(scene->BattleSystem);
  EXPECT_EQ(scene->BattleSystem->Wave, 1);
  EXPECT_TRUE(Record()->battleSystem);
  EXPECT_TRUE(Record()->FinishBeforeBattleADV);
  EXPECT_EQ(Count(Events(), "battle_start"), 1);
}

TEST_F(BattleEntryTest, AStartTheServerRefusesIsNotPlayed) {
  // Stage 102 costs 8 AP; the fixture player has 40 and the clock stands still: five starts,
  // then the server refuses.
  server->FixTime(1704067200);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(Open(NewBattle(102)), nullptr) << i;
    Run(core::GameManager::ChangeScene("Home"));
    Settle();
  }
  shell->answers = {api::testing::kTitle};
  auto change = core::GameManager::ChangeScene("Battle", NewBattle(102));
  RunUntil([] { return Current() != "Battle" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Title");
  EXPECT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(Count(Batches(), "ActionBattleStart"), 7);  // five started, the refused one and its retry
  EXPECT_EQ(Count(Events(), "battle_start"), 5);
}

TEST_F(BattleEntryTest, StageErrorsLeaveForHome) {
  // No "Stage" and no stage in progress: stage 77, which the master does not have.
  auto data = std::make_shared<core::SceneData>();
  Run(core::GameManager::ChangeScene("Battle", data));
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(Arrived()->GetInt("StageID"), 77);
  EXPECT_EQ(Record()->StageNo, 77);
  EXPECT_TRUE(Batches().empty());
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
