// Resuming stories: snapshots, silent replays with recorded choices, backlog entries.
#include <gtest/gtest.h>

#include "engine/platform/device_services.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/story_test_support.h"

namespace adv::manager {
namespace {

using testing::Probe;

class RestoreTest : public testing::StoryFixture {};

// Resumes at a message inside "sub", which "main" called. The replay starts at the entry's scene
// line, takes the recorded choice instead of asking, and turns audible at the saved line.
TEST_F(RestoreTest, ResumeInsideACalledScriptReplaysChoicesAndReturnsToTheCaller) {
  AddScript("main", "scene room01\nbgm m-a\ncall sub\nbgm m-after\n");
  AddScript("sub",
            "scene room02\nselect A B OUTLINE:Q\nif lwrk[0] == 1\nbgm picked-B\nendif\nfirst line\n"
            "second line hold\nbgm sub-end\n");
  auto earlier = std::make_shared<LogItem>();
  earlier->Text = "before";
  auto entry = std::make_shared<LogItem>();
  entry->ScriptFileName = "sub";
  entry->LineNumber = 7;
  entry->StartLineNumber = 1;
  entry->StackFrames = {{"main", 3}};
  // Choices count from 0, so 1 means B. That puts 1 in lwrk[0] and opens the `if` branch with "bgm
  // picked-B".
  entry->Choices = {1};
  auto snapshot = std::make_shared<SaveData>();
  snapshot->lflg.Set(5, 5);
  // The last entry is the point to resume at; those before it are restored as backlog.
  snapshot->Log = {earlier, entry};
  ADVManager::SetCurrentSaveData(snapshot);
  Create();
  Frames(4);

  ASSERT_EQ(Probe::Log().size(), 2u);
  EXPECT_EQ(Probe::Log()[0].text, "bgm picked-B");
  // Skip is 0 while the replay runs silently and -1 from the resumed line on.
  EXPECT_EQ(Probe::Log()[0].skip, 0);
  EXPECT_EQ(Probe::Log()[1].text, "second line hold");
  EXPECT_EQ(Probe::Log()[1].skip, -1);
  EXPECT_TRUE(Probe::Log()[1].loadEnd);
  EXPECT_EQ(manager->globals.lwrk[0], 1);
  EXPECT_EQ(manager->globals.lflg[5], 5);
  // No options reached the presentation, so the select was answered from the entry.
  EXPECT_TRUE(rec.choices.empty());
  EXPECT_EQ(manager->StackFrames, (std::vector<StackFrame>{{"main", 3}}));
  ASSERT_EQ(manager->Log.size(), 1u);  // the resumed message makes its entry again
  EXPECT_EQ(manager->Log[0]->Text, "before");
  EXPECT_TRUE(rec.Called("background.Init()"));
  EXPECT_TRUE(rec.Called("overlay.ShowOpaque()"));
  EXPECT_EQ(rec.CallsStartingWith("overlay.FadeIn").size(), 2u);  // the start, then the restore

  // Lets the held line finish; "sub" then runs to its end and control returns to "main".
  Probe::Held()();
  Frames(3);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm picked-B", "second line hold", "bgm sub-end", "bgm m-after"}));
}

TEST_F(RestoreTest, BacklogEntriesAndTheirTrim) {
  AddScript("s", "bgm hold\n");
  Play("s");
  manager->MaxLogItemCount = 3;
  manager->PrevSceneLineNumber = 4;
  manager->StackFrames = {{"main", 2}};
  manager->CurrentVoiceFileName = {"v1"};
  manager->PlanToPlayVoiceList = {"p"};
  // A pending continue line takes the place of the current line in the next entry, hence
  // LineNumber 9 below.
  manager->continueTextStartLine = 9;
  auto first = manager->MakeCurrentLogItemAndAddLogList("A--", "one", "", "");
  EXPECT_EQ(first->CharaName, "A");
  EXPECT_EQ(first->LineNumber, 9);
  EXPECT_EQ(first->StartLineNumber, 4);
  EXPECT_EQ(first->VoiceFileName, std::vector<std::string>{"v1"});
  EXPECT_EQ(first->StackFrames, (std::vector<StackFrame>{{"main", 2}}));
  // Making an entry uses up the voice lists and the continue line, so the next message does not
  // inherit them.
  EXPECT_TRUE(manager->CurrentVoiceFileName.empty());
  EXPECT_TRUE(manager->PlanToPlayVoiceList.empty());
  EXPECT_FALSE(manager->continueTextStartLine.has_value());
  manager->MakeCurrentLogItemAndAddLogList("A", "two", "", "");
  manager->MakeCurrentLogItemAndAddLogList("B", "three", "", "");
  manager->MakeCurrentLogItemAndAddLogList("C", "four", "", "");
  // Four entries against a limit of 3 leave two, the newest, so trimming goes below the limit.
  ASSERT_EQ(manager->Log.size(), 2u);
  EXPECT_EQ(manager->Log[0]->Text, "three");
  EXPECT_EQ(manager->Log[1]->Text, "four");
  EXPECT_TRUE(rec.Called("backlog.SetItemHeight(3)"));
}

TEST_F(RestoreTest, GoingToTheBackgroundWritesTheInstantSaveOutsideSilentRuns) {
  AddScript("s", "bgm hold\n");
  Play("s");
  manager->localNow = [] { return int64_t{777}; };
  // Gives the save an entry to resume from, so the missing file below is due to Skip and not to an
  // empty backlog.
  manager->MakeCurrentLogItemAndAddLogList("A", "line", "", "");
  manager->Skip = 0;
  engine::platform::Application::NotifyPause(true);
  EXPECT_FALSE(SaveManager::ExistInstantSaveData("s"));
  manager->Skip = -1;
  // Coming back from the background must not write a save; only the next pause does.
  engine::platform::Application::NotifyPause(false);
  EXPECT_FALSE(SaveManager::ExistInstantSaveData("s"));
  engine::platform::Application::NotifyPause(true);
  ASSERT_TRUE(SaveManager::ExistInstantSaveData("s"));
  SaveManager::LoadInstantSaveData("s");
  EXPECT_EQ(SaveManager::InstantSaveData()->SaveDateTime, 777);
  EXPECT_EQ(SaveManager::InstantSaveData()->GetLogItem()->Text, "line");

  // Not during a replay from the gallery: the resume point stays as it was.
  SaveManager::RemoveInstantSaveData("s");
  // The earlier save was removed first, so its absence afterwards shows that this pause wrote
  // nothing.
  StoryStatics::Get().SceneReplayMode = true;
  engine::platform::Application::NotifyPause(true);
  EXPECT_FALSE(SaveManager::ExistInstantSaveData("s"));
}

TEST_F(RestoreTest, SnapshotWithScreenshotHidesTheWindowFirst) {
  AddScript("s", "bgm hold\n");
  Play("s");
  rec.windowActive = true;
  int done = 0;
  manager->MakeCurrentSaveData(5, [&] { ++done; }, true);
  // The callback has already run when the call returns, because the recording presentation
  // completes at once.
  EXPECT_EQ(done, 1);
  EXPECT_NE(ADVManager::CurrentSaveData()->ScreenShot, nullptr);
  auto calls = rec.calls;
  auto hide = std::find(calls.begin(), calls.end(), "window.Hide(true, 0.2)");
  auto capture = std::find(calls.begin(), calls.end(), "scene.Capture()");
  // The window must be hidden before the capture or it would be in the picture. If no hide was
  // logged, `hide` is the end iterator and the comparison fails too.
  EXPECT_TRUE(hide < capture && capture != calls.end());
  manager->SaveState(ADVManager::CurrentSaveData(), 2);
  EXPECT_EQ(SaveManager::LoadFile().size(), 1u);
}

}  // namespace
}  // namespace adv::manager
