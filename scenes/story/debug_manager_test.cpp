/*
 * Checks the developer panel's log text, pointer conversion, sound rows, layout switch and script
 * reload. The first two are static functions tested on plain values. The others attach a
 * DebugManager to the story fixture and assign it to the manager by hand, since the layout and the
 * log are driven through the manager's debug mode.
 */
#include "scenes/story/debug_manager.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "scenes/story/story_test_support.h"

namespace adv::manager {
namespace {

TEST(DebugManagerTest, CommandLogPutsTheNewestOnTopAndStaysNearItsLimit) {
  std::string log = DebugManager::PrependLog("", "[1] bgm a");
  EXPECT_EQ(log, "<color=#FFFF00><b>\n[1] bgm a\n</b></color>\n");
  log = DebugManager::PrependLog(log, "[2] bgm b");
  EXPECT_EQ(log, "<color=#FFFF00><b>\n[2] bgm b\n</b></color>\n[1] bgm a\n");
  for (int i = 0; i < 2000; ++i) log = DebugManager::PrependLog(log, "[" + std::to_string(i) + "] message line");
  // The older part can pass the limit by one 20-character line and the wrapped newest entry adds
  // 52, so the log peaks at 8072 or less.
  EXPECT_LT(log.size(), DebugManager::kLogLimit + 100);
  EXPECT_EQ(log.rfind("<color=#FFFF00><b>\n[1999] message line\n", 0), 0u);
  // The search starts past the first tag, proving that older entries lost their colour.
  EXPECT_EQ(log.find("<color", 1), std::string::npos);
}

// In the wide case each bar is 135 pixels, so 1000 becomes 865; in the tall case each is 140, so
// 400 becomes 260. The scale is 1 in both.
TEST(DebugManagerTest, PointerMapsToStoryCoordinates) {
  struct Case {
    float x, y, w, h, panel;
    const char* text;
  } cases[] = {
      {100, 50, 1730, 720, 450, "(100, 50)"},     // same aspect
      {1000, 100, 2000, 720, 450, "(865, 100)"},  // wider: bars left and right
      {100, 400, 1730, 1000, 450, "(100, 260)"},  // taller: bars above and below
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DebugManager::PointerPosition(c.x, c.y, c.w, c.h, c.panel), c.text) << c.w << "x" << c.h;
  }
}

class DebugPanelTest : public testing::StoryFixture {};

TEST_F(DebugPanelTest, SoundRowsFollowTheCommandsAndTheLayoutToggles) {
  AddScript("s", "bgm hold\n");
  Play("s");
  auto* debug = engine::Node::Create("Debug", root)->AddComponent<DebugManager>();
  manager->debugManager = debug;
  auto bgm = std::make_shared<ScriptCommand>(1, "bgm");
  bgm->action = "bgm";
  bgm->number = 0;
  bgm->Set("FILE", std::string("theme"));
  debug->UpdateDebug(*bgm);
  EXPECT_EQ(debug->SoundRows.at("BGM0").FileName, "theme");
  // The number is unchanged, and it alone picks the entry to remove; the file name plays no part.
  bgm->subAction = "fadeout";
  debug->UpdateDebug(*bgm);
  EXPECT_TRUE(debug->SoundRows.empty());
  EXPECT_TRUE(debug->BGMs.empty());

  const auto before = root->LocalPosition();
  manager->SetDebugMode(true);
  EXPECT_EQ(root->LocalPosition().x, -225);
  EXPECT_EQ(engine::platform::Screen::Width(), 1730);
  EXPECT_EQ(debug->canvasReferenceResolution.x, 1730);
  manager->ToggleDebugMode();
  EXPECT_EQ(root->LocalPosition().x, before.x);
  EXPECT_EQ(engine::platform::Screen::Width(), 1920);
  EXPECT_EQ(debug->panelX, 640);
  engine::platform::Screen::SetFullScreen(true);
  manager->SetDebugMode(true);
  EXPECT_EQ(engine::platform::Screen::Width(), 1920);  // a full-screen window keeps its size
}

TEST_F(DebugPanelTest, DebugModeLogsCommandsAndReloadsAScriptAtALine) {
  AddScript("s", "bgm a\nbgm b hold\n");
  AddScript("t", "bgm t1\nbgm t2 hold\n");
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  auto* debug = engine::Node::Create("Debug", root)->AddComponent<DebugManager>();
  manager->debugManager = debug;
  manager->SetDebugMode(true);
  Frames(3);
  EXPECT_EQ(manager->debugLog.rfind("<color=#FFFF00><b>\n[2] bgm b hold\n", 0), 0u);
  debug->ScriptNameField = "t";
  debug->ScriptPCField = "0";
  // Emptied so that the comparison below sees only what the reload runs.
  testing::Probe::Log().clear();
  auto reload = debug->ScriptReload();
  // The reload waits five frames before it starts `t` at counter 0, its first command; ten frames
  // leave room for both commands.
  Frames(10);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm t1", "bgm t2 hold"}));
  EXPECT_EQ(debug->ScriptNameField, "t");
}

}  // namespace
}  // namespace adv::manager
