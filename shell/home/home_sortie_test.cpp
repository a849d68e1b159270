#include <gtest/gtest.h>

#include <algorithm>

#include "api/member_reflection.h"
#include "data/data_context.h"
#include "shell/home/home_screen_test_support.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::home {
namespace {

namespace master = api::types::master;
using nlohmann::json;
using Type = HomeScene::StageStoryType;

// The sortie from the fixture's chapter 100: 101 (story and battle, AP 5, cleared), 102
// (battle, AP 8), with the player at AP 40 of 50.
class HomeSortieTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    Arrive(json::object(), "scene://Home?StageID=101");
    Settle();
    ASSERT_EQ(Current(), "Home");
    shell->dialogs.clear();
    server->ClearRecords();
  }
  // A stage added to the master of the store (the table is replaced, as a sync does).
  std::shared_ptr<master::Stage> AddStage(int32_t id, master::StageType type, int32_t stamina, int drops = 0) {
    auto masterAll = api::DataManager::Master();
    auto table = std::make_shared<master::Stages>(*masterAll->Stages());
    auto s = std::make_shared<master::Stage>();
    s->SetId(id);
    s->SetParentId(100);
    s->SetType(type);
    s->SetActive(master::ActiveStatus::Publish);
    s->SetStamina(stamina);
    s->SetMapId(1);
    // One lot per drop, each a different item of the fixture master.
    static constexpr int32_t kItems[] = {4, 6, 7, 8, 11, 13, 14, 15, 31, 71, 82, 90};
    for (int i = 0; i < drops; ++i) {
      auto lots = std::make_shared<master::LotData>();
      {
        auto drop = std::make_shared<master::ProbabilityItem>();
        auto reward = std::make_shared<api::types::Reward>();
        reward->SetType(api::types::RewardType::Item);
        reward->SetId(kItems[i]);
        reward->SetCount(1);
        drop->SetReward(reward);
        drop->SetVisible(master::Visibility::Visible);
        lots->Lot().push_back(drop);
      }
      s->Item().push_back(lots);
    }
    table->Items().push_back(s);
    masterAll->SetStages(table);
    return s;
  }
  void Select(int32_t id) {
    Home()->SelectedStageId = id;
    ASSERT_TRUE(Home()->SelectedStage());
  }
  std::shared_ptr<api::types::user::Profile> Profile() { return api::DataManager::User()->Profile(); }
  // Today's sorties of the count group of 101 and 102: `used` of 3 free and 2 restorable.
  void UseSorties(int32_t used) {
    auto record = api::DataManager::User()->StageCount()->Items()[0];
    record->SetTotalClearCount(used);
    const int64_t now = base::ToUnixMilliseconds(data::DataContext::ServerTime()) / 1000;
    record->MutableUpdatedAt().SetSeconds(now);
  }
  std::string LastMessage() { return LastDialog() ? LastDialog()->spec.message : ""; }
  bool IsOpen(const engine::Ref<::kavro::controls::dialogbox::DialogBox>& dialog) {
    Frames(2);
    return dialog->GetNode()->ActiveSelf();
  }
};

TEST_F(HomeSortieTest, ABattleStageDepartsToTheFormationWithItsModeAndTheHomeOnTheBackStack) {
  Select(102);
  Home()->OpenStageDialog();
  EXPECT_TRUE(IsOpen(Home()->StageDialog));
  EXPECT_EQ(Home()->StageProbabilityItems.size(), 8u);
  Home()->StartBattleOnly();
  EXPECT_TRUE(IsOpen(Home()->StageStartDialog));
  EXPECT_EQ(Home()->StageStartDialogApText->text, "8");
  Home()->MoveBattle();
  FramesUntil([&] { return Current() == "FormationSupport"; });
  ASSERT_EQ(Current(), "FormationSupport");
  auto data = core::GameManager::CurrentState()->Data;
  EXPECT_EQ(data->GetInt("Stage"), 102);
  EXPECT_EQ(data->Get<Type>("Type"), Type::BattleOnly);
  EXPECT_EQ(core::GameManager::SavedStateCount(), 1);
}

// The stage dialog shows its drops in eight slots (an empty slot shows nothing) and its
// first-clear rewards, each with its item's name and count.
TEST_F(HomeSortieTest, TheStageDialogListsTheDropsAndTheFirstClearRewards) {
  api::RegisterMemberReflection();
  Select(101);
  Home()->OpenStageDialog();
  ASSERT_TRUE(IsOpen(Home()->StageDialog));
  Frames(30);
  engine::Node* dialog = Home()->StageDialog->GetNode();
  auto shown = [](engine::Node* list) {
    std::vector<std::string> out;
    for (engine::Node* slot : list->Children()) {
      if (!slot->ActiveSelf()) continue;
      engine::Node* reward = slot->Find("Reward");
      if (!reward || !reward->ActiveSelf()) {
        out.push_back("-");
        continue;
      }
      out.push_back(reward->Find("Name")->GetComponent<engine::ui::Text>()->text + " " +
                    reward->Find("Count")->GetComponent<engine::ui::Text>()->text);
    }
    return out;
  };
  EXPECT_EQ(shown(dialog->Find("Window/StageProbabilityItems")),
            (std::vector<std::string>{"アドミラルポイント ×100", "ルドポイント ×50", "建造資材A ×1", "-", "-", "-", "-", "-"}));
  auto first = shown(dialog->Find("Window/StageFirstItems"));
  ASSERT_GE(first.size(), 2u);  // the premium currency first, then the stage's list
  EXPECT_EQ(first[0], "ラヴエゼデ ×50");
  EXPECT_EQ(first[1], "高速建造券 ×1");
  EXPECT_EQ(std::count(first.begin(), first.end(), "-"), static_cast<long>(first.size()) - 2);
}

TEST_F(HomeSortieTest, DepartureTargetsByStageTypeAndMode) {
  struct Case {
    int32_t stage;
    void (HomeScene::*start)();
    const char* screen;
    Type type;
  };
  for (Case c : {Case{101, &HomeScene::StartStoryOnly, "ADVScene", Type::StoryOnly},
                 Case{101, &HomeScene::StartStoryBattle, "FormationSupport", Type::StoryBattle},
                 Case{150, &HomeScene::StartBattleOnly, "Battle", Type::BattleOnly}}) {
    SCOPED_TRACE(c.screen);
    if (Current() != "Home") Arrive(json::object(), "scene://Home?StageID=101");
    AddStage(150, master::StageType::Pv, 0);
    Select(c.stage);
    (Home()->*c.start)();
    Home()->MoveBattle();
    FramesUntil([&] { return Current() == c.screen; });
    ASSERT_EQ(Current(), c.screen);
    auto data = core::GameManager::CurrentState()->Data;
    EXPECT_EQ(data->GetInt("Stage"), c.stage);
    EXPECT_EQ(data->Get<Type>("Type"), c.type);
    EXPECT_EQ(data->GetBool("IsStoryOnly"), c.type == Type::StoryOnly);
  }
}

TEST_F(HomeSortieTest, APvStageDepartsWithoutTheChecks) {
  AddStage(150, master::StageType::Pv, 0);
  Profile()->SetMaxAdmiral(0);  // over the holding limit
  UseSorties(5);
  Select(150);
  Home()->OpenStageDialog();
  FramesUntil([&] { return Current() == "Battle"; });
  EXPECT_EQ(Current(), "Battle");
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(HomeSortieTest, TheChecksInTheirOrder) {
  const std::string cap = "一度に消費するAPが上限値を超えているため、\nステージに出撃することはできません。";
  const std::string limit = "本日の挑戦上限に達したため参加できません。";
  AddStage(160, master::StageType::Training, 60);
  AddStage(161, master::StageType::Battle, 60);
  AddStage(162, master::StageType::Story, 60);
  auto group = api::DataManager::Master()->StageCount()->Items()[0];
  for (int32_t id : {160, 161, 162}) group->Stage().push_back(id);
  UseSorties(5);
  // Over the AP cap and out of sorties: the training dialog reports the cap, the others the count.
  Select(160);
  Home()->OpenTrainingQuestDialog();
  EXPECT_EQ(LastMessage(), cap);
  Select(161);
  Home()->OpenStageDialog();
  EXPECT_EQ(LastMessage(), limit);
  // With restorable sorties left the count check offers the recovery.
  UseSorties(3);
  shell->dialogs.clear();
  Home()->OpenStageDialog();
  EXPECT_TRUE(shell->dialogs.empty());
  EXPECT_TRUE(IsOpen(Home()->AdditionCountDialog));
  // A cleared story over the cap still opens its dialog; uncleared it reports the cap.
  UseSorties(0);
  Select(162);
  shell->dialogs.clear();
  Home()->OpenStageDialog();
  EXPECT_EQ(LastMessage(), cap);
  // Holding too many units stops a battle before anything else.
  Profile()->SetMaxAdmiral(0);
  Select(102);
  shell->dialogs.clear();
  Home()->OpenStageDialog();
  EXPECT_TRUE(IsOpen(Home()->DoNotSortie));
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(HomeSortieTest, TrainingDropListsFollowTheCandidates) {
  AddStage(170, master::StageType::Training, 1, 9);
  AddStage(171, master::StageType::Training, 1, 8);
  Select(170);
  Home()->OpenTrainingQuestDialog();
  EXPECT_EQ(Home()->SmallProbabilityItems.size(), 16u);
  EXPECT_TRUE(Home()->ProbabilityItems.empty());
  EXPECT_TRUE(Home()->SmallProbabilityItems[8]->Reward());
  EXPECT_FALSE(Home()->SmallProbabilityItems[9]->Reward());
  EXPECT_TRUE(Home()->TraningDialogFirstItemList->ActiveSelf());  // not cleared: first-clear rewards
  Home()->CloseTrainingQuestDialog();  // ignored while the dialog opens
  EXPECT_EQ(Home()->SelectedStageId, 170);
  Frames(30);
  Home()->CloseTrainingQuestDialog();
  Frames(30);
  EXPECT_EQ(Home()->SelectedStageId, -1);
  EXPECT_TRUE(Home()->SmallProbabilityItems.empty());
  Select(171);
  Home()->OpenTrainingQuestDialog();
  EXPECT_EQ(Home()->ProbabilityItems.size(), 8u);
  EXPECT_TRUE(Home()->SmallProbabilityItems.empty());
}

TEST_F(HomeSortieTest, TheApTextIsRedExactlyWhenTheApFallsShort) {
  AddStage(180, master::StageType::Battle, 41);
  Select(180);
  Home()->StartStoryBattle();
  EXPECT_EQ(Home()->StageStartDialogApText->text, "<color=#ed1c24>41</color>");
  Profile()->SetStamina(41);
  Home()->StartBattleOnly();
  EXPECT_EQ(Home()->StageStartDialogApText->text, "41");
  Profile()->SetStamina(40);
  Home()->MoveBattle();
  EXPECT_TRUE(IsOpen(Home()->ApDialog));
  EXPECT_EQ(Current(), "Home");
}

TEST_F(HomeSortieTest, ApRecovery) {
  // Full: no request.
  Profile()->SetStamina(50);
  Run(Home()->ApRecover());
  EXPECT_EQ(LastMessage(), "すでにAPが上限値に達しているため回復できません。");
  EXPECT_TRUE(Batches().empty());
  EXPECT_FALSE(Home()->Busy());
  // Short of the premium currency: no request.
  Profile()->SetStamina(10);
  auto inventory = api::DataManager::User()->Inventory();
  const auto held = inventory->Items();
  inventory->Items().clear();
  Run(Home()->ApRecover());
  EXPECT_EQ(LastMessage(), "アークプリズムが不足しています。");
  EXPECT_TRUE(Batches().empty());
  inventory->Items() = held;
  // A failed batch: no message, the lock released.
  shell->dialogs.clear();
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "batch_error"}, {"code", 31}, {"path", "/kavro.api.Api/Batch"}});
  Run(Home()->ApRecover());
  EXPECT_NE(LastMessage(), "APを回復しました。");
  EXPECT_FALSE(Home()->Busy());
  // Success.
  shell->dialogs.clear();
  server->ClearRecords();
  Run(Home()->ApRecover());
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBuyShop"}));
  EXPECT_EQ(LastMessage(), "APを回復しました。");
  EXPECT_FALSE(Home()->Busy());
}

TEST_F(HomeSortieTest, ChallengeCountRecovery) {
  // The group's cost is item 90 (not the premium currency): one held is needed.
  Select(102);
  Run(Home()->StageCountAdd());
  EXPECT_EQ(LastMessage(), "AP回復薬が不足しています。");
  EXPECT_TRUE(Batches().empty());
  auto entry = std::make_shared<api::types::user::Inventory>();
  entry->SetId(99);
  entry->MutableItem().SetItemId(90);
  entry->MutableItem().SetCount(1);
  api::DataManager::User()->Inventory()->Items().push_back(entry);
  Run(Home()->StageCountAdd());
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionStageUseItem"}));
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastMessage(), "挑戦回数を回復しました。");
  EXPECT_TRUE(LastDialog()->spec.closeButton);
  EXPECT_FALSE(Home()->Busy());
  // A stage of no count group: the unexpected-error dialog, and the lock stays set.
  Home()->SelectedStageId = 999;
  shell->dialogs.clear();
  auto broken = Home()->StageCountAdd();
  FramesUntil([&] { return !shell->dialogs.empty(); });
  EXPECT_TRUE(Home()->Busy());
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "予期しないエラーが発生しました。\nタイトルに戻ります。");
}

}  // namespace
}  // namespace kavro::scenes::home
