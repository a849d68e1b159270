/*
 * Takes one short script through loading, branching, finishing and unloading, then checks that the
 * manager instance and the running flag are gone.
 */
#include "story/manager/adv_scene.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "story/manager/adv_manager.h"
#include "story/manager/story_test_support.h"

namespace adv::manager {
namespace {

class ADVSceneTest : public testing::StoryFixture {};

TEST_F(ADVSceneTest, LoadADVSceneRunsAStoryToItsEndAndUnloads) {
  // The first command sets lflg[1] to 1, so the condition holds and the jump to done passes over
  // "bgm never"; "bgm end" is the one probe text expected.
  AddScript("stage01", "lflg[1] = 1\nscene room01\nif lflg[1] == 1\njump done\nendif\nbgm never\ndone:\nbgm end\n");
  engine::SceneManager::RegisterScene("Base", [](engine::Scene&) { engine::Node::Create("base"); });
  auto base = engine::SceneManager::LoadSceneTask("Base");
  Frames(2);
  ADVScene::Register();
  int read = 0;
  auto load = core::GameManager::LoadADVScene("stage01", "", std::nullopt, nullptr, nullptr, true, [&]() {
    ++read;
    return engine::CompletedTask();
  });
  Frames(3);
  ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("ADVScene"));
  // Gives up after 120 frames, so a story that never ends fails the checks below instead of
  // blocking the run.
  for (int i = 0; i < 120 && engine::SceneManager::IsSceneLoaded("ADVScene"); ++i) Frames(1);
  EXPECT_TRUE(load.IsCompleted());
  EXPECT_EQ(read, 1);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm end"});
  EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("ADVScene"));
  EXPECT_EQ(ADVManager::Instance(), nullptr);
  EXPECT_FALSE(core::Services().StoryRunning());
}

}  // namespace
}  // namespace adv::manager
