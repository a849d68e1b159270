/*
 * Plays small scripts made of flag and condition lines and then looks at the flag banks, the
 * reported errors and the "bgm" lines reached, which serve as probes. Tests that change the
 * definitions or the manager call Create themselves and make the change before Frames, because the
 * script runs during the frames.
 */
#include "scenes/story/commands/flag_commands.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::SaveManager;
using manager::testing::Probe;

class FlagCommandsTest : public manager::testing::StoryFixture {
 protected:
  // Runs the lines as a story and returns the texts of the probe lines reached.
  std::vector<std::string> RunLines(const std::string& lines) {
    AddScript("s", lines);
    Play("s");
    return ProbeTexts();
  }
};

TEST_F(FlagCommandsTest, SettingFlags) {
  definitions = nullptr;
  // "lflg[3]" and "lflg3" name the same flag, so 7 replaces the earlier true. An unset lwrk counts
  // as 0 in a sum, which makes lwrk[1] + 1 equal 1, and 7 / 2 ends as the whole number 3.
  RunLines("lflg[3] = TRUE\nlflg3 = 7\nlflg[4] = false\ngwrk[1] = 4\nlwrk[0] = 2 + 3 * 4\nlwrk[1] = lwrk[1] + 1\n"
           "lwrk[2] = 7 / 2\nlwrk[5] = 5 / 0\nlwrk[6] = true\nbgm end\n");
  EXPECT_EQ(manager->globals.lflg[3], 7);
  EXPECT_EQ(manager->globals.lflg[4], 0);
  EXPECT_EQ(SaveManager::GlobalData()->gwrk[1], 4);
  EXPECT_EQ(manager->globals.lwrk[0], 14);
  EXPECT_EQ(manager->globals.lwrk[1], 1);
  EXPECT_EQ(manager->globals.lwrk[2], 3);
  EXPECT_EQ(manager->globals.lwrk[5], 0);
  EXPECT_EQ(manager->globals.lwrk[6], 1);
  // gwrk has no save of its own.
  EXPECT_FALSE(engine::platform::FileExists(SaveManager::SavePath() / "Global.sav"));
}

TEST_F(FlagCommandsTest, GlobalFlagsMarkCharactersAndSave) {
  AddScript("s", "gflg[10] = true\ngflg[11] = 5\nbgm end\n");
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  // Flag 10 is at position 2 and flag 11 at position 3, the keys checked below.
  definitions->CharacterFlagNumberList = {4, 7, 10, 11};
  Frames(3);
  auto global = SaveManager::GlobalData();
  EXPECT_EQ(global->gflg[10], 1);
  EXPECT_EQ(global->gflg[11], 5);
  EXPECT_EQ(global->AppearedCharacterList->at(2), true);
  EXPECT_FALSE(global->AppearedCharacterList->contains(3));  // numbers leave appearances alone
  // Dropping the record in memory and loading it again shows that gflg reached the disk.
  SaveManager::Reset();
  SaveManager::LoadGlobalData();
  EXPECT_EQ(SaveManager::GlobalData()->gflg[11], 5);
}

TEST_F(FlagCommandsTest, UnreadableValuesAreReportedAndTheFlagKept) {
  std::vector<std::string> errors;
  // Three lines fail: the word "maybe", a formula that is just the unset lwrk[9], and a line
  // without "=". None of them leaves an entry in lwrk, and the story still reaches its end.
  AddScript("s", "lflg[1] = 3\nlflg[1] = maybe\nlwrk[2] = lwrk[9]\nlwrk[3] 4\nbgm end\n");
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  manager->IsDebug = true;
  manager->OnError = [&](std::string message, std::string) -> engine::Task<void> {
    errors.push_back(message);
    return engine::CompletedTask();
  };
  Frames(3);
  EXPECT_EQ(manager->globals.lflg[1], 3);
  EXPECT_EQ(manager->globals.lwrk.Count(), 0u);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm end"});
}

TEST_F(FlagCommandsTest, ConditionsAndNestedBlocks) {
  // Each case names the probe lines that must be reached, in order. The third has a whole block
  // inside a false one: its "endif" must not end the outer jump, or "bgm B" would be reached.
  struct Case {
    const char* script;
    std::vector<std::string> reached;
  } cases[] = {
      {"if false\nbgm A\nelse\nbgm B\nendif\nbgm C\n", {"bgm B", "bgm C"}},
      {"if true\nbgm A\nelse\nbgm B\nendif\nbgm C\n", {"bgm A", "bgm C"}},
      {"if false\nbgm A\nif true\nbgm X\nendif\nbgm B\nendif\nbgm C\n", {"bgm C"}},
      {"if lflg[99] == 0\nbgm A\nendif\n", {"bgm A"}},
      {"lwrk[0] = 2\nlflg[1] = 1\nif lwrk[0] >= 2 && lflg[1] == 1\nbgm A\nendif\n", {"bgm A"}},
      {"lwrk[0] = 2\nif lwrk[0] >= 2 && lflg[1] == 1\nbgm A\nendif\nbgm B\n", {"bgm B"}},
      {"lwrk[0] = 1\nif lwrk[0] == 1.0\nbgm A\nendif\nbgm B\n", {"bgm B"}},
      // Conditions that cannot be evaluated count as false and the story goes on.
      {"if lflg[1] != 1\nbgm A\nelse\nbgm B\nendif\n", {"bgm B"}},
      {"if lwrk[0] >= -1\nbgm A\nendif\nbgm B\n", {"bgm B"}},
      {"if (\nbgm A\nendif\nbgm B\n", {"bgm B"}},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The log outlives the manager, so it is emptied for each case.
    Probe::Log().clear();
    const std::string name = "c" + std::to_string(i++);
    AddScript(name, c.script);
    core::AdvStartFields::Get().StartScript = name;
    Create();
    Frames(3);
    EXPECT_EQ(ProbeTexts(), c.reached);
    // Every case gets a new manager and with it empty local flags. The sixth needs this: it
    // expects lflg[1] to be unset after the fifth has set it to 1.
    engine::Object::DestroyImmediate(root);
    root = nullptr;
  }
  EXPECT_TRUE(CrashLogHas("Implement Needed: "));
  EXPECT_TRUE(CrashLogHas("If evaluator not supported Arithmetic Operators."));
}

}  // namespace
}  // namespace adv::commands
