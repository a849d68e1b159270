/*
 * Plays short scripts through the story manager and checks what the flow commands leave behind:
 * the lines reached, the calls recorded in `rec`, the crash log and the global save data. The bgm
 * lines serve as markers, since ProbeTexts lists those that ran, and a `bgm hold` line stops the
 * script until Probe::Held()() releases it, which lets a test change Skip or Choices halfway.
 */
#include "scenes/story/commands/flow_commands.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::SaveManager;
using manager::testing::Probe;

class FlowCommandsTest : public manager::testing::StoryFixture {};

// Both outcomes of a jump in one run: `intro` matches the label `Intro:` and passes over the bgm
// line between, while the unknown `nowhere` ends the script there.
TEST_F(FlowCommandsTest, JumpFindsLabelsWithoutCaseAndEndsTheScriptWithout) {
  AddScript("s", "jump intro\nbgm skipped\nIntro:\nbgm after\njump nowhere\nbgm never\n");
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

TEST_F(FlowCommandsTest, JumpWithoutLabelIsReportedAndGoesOn) {
  AddScript("s", "jump\nbgm after\n");
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  EXPECT_TRUE(CrashLogHas("jump without LABEL"));
}

TEST_F(FlowCommandsTest, CallOfAMissingScriptGoesOnAfterTheCall) {
  AddScript("s", "call none\nbgm after\n");
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  EXPECT_TRUE(CrashLogHas("スクリプトがロードできませんでした: none"));
}

TEST_F(FlowCommandsTest, SceneShowsRecordsAndArmsTheInstantSave) {
  AddScript("s", "scene room01 MASK:wipe TIME:800 EASE:in\nlwrk[0] = 1\nscene erase TIME:300\nbgm end\n");
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  manager->Choices = {1, 0};
  Frames(3);
  // TIME:800 arrives as 0.8 seconds. The last number agrees with EaseIn(0.5) = 0.25, so it shows
  // which easing was handed over; the erase below names no easing and records 0.5.
  EXPECT_EQ(rec.CallsStartingWith("background.Show"),
            std::vector<std::string>{"background.Show(room01, wipe, 0.8, true, 0, 0, 0, 0.25)"});
  EXPECT_EQ(rec.CallsStartingWith("background.Erase").front(), "background.Erase(, 0.3, true, 0, 0, 0, 0.5)");
  EXPECT_EQ(*SaveManager::GlobalData()->AlreadySawCGList, std::vector<std::string>{"room01"});
  EXPECT_TRUE(rec.saveInstantSaveData);
  EXPECT_TRUE(manager->Choices.empty());
  EXPECT_EQ(manager->PrevSceneLineNumber, 3);
  EXPECT_TRUE(engine::platform::FileExists(SaveManager::SavePath() / "Global.sav"));
}

// With Skip at 3 the scene gets a duration of 0, and SceneReplayMode keeps the instant save
// unarmed.
TEST_F(FlowCommandsTest, SceneWhileSkippingIsInstantAndAReplayArmsNoSave) {
  AddScript("s", "bgm hold\nscene room01\nbgm end hold\n");
  manager::StoryStatics::Get().SceneReplayMode = true;
  Play("s");
  manager->Skip = 3;
  Probe::Held()();
  Frames(2);
  EXPECT_EQ(rec.CallsStartingWith("background.Show").at(0), "background.Show(room01, , 0, true, 0, 0, 0, 0.5)");
  EXPECT_FALSE(rec.saveInstantSaveData);
}

TEST_F(FlowCommandsTest, SelectShowsButtonsAndTheChoiceLandsInLwrk0) {
  AddScript("s", "select Go Stay OUTLINE:Destination\nbgm after\n");
  Play("s");
  EXPECT_EQ(rec.choices, (std::vector<std::pair<int, std::string>>{{0, "Go"}, {1, "Stay"}}));
  ASSERT_EQ(manager->Log.size(), 1u);
  EXPECT_EQ(manager->Log[0]->Text, "Destination");
  EXPECT_TRUE(Probe::Log().empty());
  // The script stands at the select until this call; the next frame then stores 1 in lwrk[0] and
  // lets the bgm line run.
  manager->ChoiseSelect(1);
  Frames(1);
  EXPECT_EQ(manager->globals.lwrk[0], 1);
  EXPECT_TRUE(rec.choices.empty());
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

TEST_F(FlowCommandsTest, SilentSelectReplaysRecordedChoicesThenTakesZero) {
  AddScript("s", "bgm hold\nselect A B\nlflg[0] = 1\nselect A B\nlflg[1] = 1\nselect A B\nbgm end hold\n");
  Play("s");
  // Two recorded answers meet three selects: the first two consume 1 and 0, the third finds none,
  // takes 0 and is reported, which leaves ChoicesCount at 3.
  manager->Choices = {1, 0};
  manager->ChoicesCount = 0;
  manager->Skip = 0;
  manager->SkipEnd = 100;
  std::vector<int> answers;
  Probe::Held()();
  Frames(2);
  EXPECT_EQ(manager->ChoicesCount, 3);
  EXPECT_EQ(manager->globals.lwrk[0], 0);
  EXPECT_TRUE(rec.choices.empty());
  EXPECT_TRUE(manager->Log.empty());
  EXPECT_TRUE(CrashLogHas("select replayed without a recorded answer; taking 0"));
}

TEST_F(FlowCommandsTest, EndReplayExecuteAndImport) {
  AddScript("s", "endreplay s01\nendreplay s01\nexecute\n!import\nbgm end\n");
  Play("s");
  // The second endreplay of the same scene adds no second entry.
  EXPECT_EQ(*SaveManager::GlobalData()->AlreadyReadSceneList, std::vector<std::string>{"s01"});
  EXPECT_TRUE(rec.Called("bustshots.Execute(0)"));
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm end"});
}

TEST(SceneEaseTest, EasingFunctions) {
  EXPECT_FLOAT_EQ(Scene::EaseIn(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Scene::EaseOut(0.5f), 0.75f);
  // The halves mirror each other: 2 × 0.25² = 0.125 on the way in, and 1 − 2 × 0.25² = 0.875 at
  // 0.75.
  EXPECT_FLOAT_EQ(Scene::EaseInOut(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Scene::EaseInOut(0.75f), 0.875f);
  EXPECT_FLOAT_EQ(Scene::EaseInOut(1.0f), 1.0f);
}

}  // namespace
}  // namespace adv::commands
