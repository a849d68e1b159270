/*
 * Checks loading, unloading, activation and persistence of scenes through the order in which
 * component hooks and callbacks write to a shared journal. The fixture registers two builders, the
 * tests queue scene operations, and a call to World::RunUpdate carries them out, so the state
 * before and after that call can be compared. TakeJournal between steps drops the entries a test
 * does not care about. The last test drives the same operations from a coroutine, with the world
 * attached to the main loop instead of stepped by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/loop/main_loop.h"
#include "engine/task/task.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::OrderedProbe;
using testing::Probe;

class SceneTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SceneManager::RegisterScene("Game", [](Scene&) {
      Node* shell = Node::Create("Shell");
      shell->AddComponent<Probe>("shell");
      // Created after its parent but with order -9999, so its hooks come first only if execution
      // order wins over creation order.
      Node::Create("Canvas", shell)->AddComponent<OrderedProbe<-9999>>("first");
    });
    SceneManager::RegisterScene("Home", [](Scene&) {
      Node* home = Node::Create("HomeRoot");
      home->AddComponent<Probe>("home");
      Node::Create("Second");
    });
  }

  static std::function<void(bool)> Report(const char* what) {
    // The lambda keeps the bare pointer, so the text must outlive the operation; string literals
    // do.
    return [what](bool done) { Journal().push_back(std::string(what) + (done ? ":done" : ":failed")); };
  }
};

TEST_F(SceneTest, BuildListFollowsRegistration) {
  SceneManager::RegisterScene("Game", [](Scene&) {});  // replacing keeps the place
  EXPECT_EQ(SceneManager::BuildSceneNames(), (std::vector<std::string>{"Game", "Home"}));
}

TEST_F(SceneTest, LoadRunsTheBuilderAsOneBatchOnTheNextUpdate) {
  Scene* game = SceneManager::LoadSceneAsync("Game", Report("load"));
  ASSERT_NE(game, nullptr);
  // The scene can be found by name at once, but its builder has not run, so nothing is in the
  // journal yet.
  EXPECT_FALSE(game->IsLoaded());
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Game"));
  EXPECT_EQ(SceneManager::GetSceneByName("Game"), game);
  EXPECT_EQ(game->BuildIndex(), 0);
  EXPECT_THAT(Journal(), IsEmpty());

  World::RunUpdate();
  // Each component gets Awake and OnEnable as a pair before the next one is touched. The load
  // callback precedes both Starts because an update handles scene operations first, then starts,
  // then ticks.
  EXPECT_THAT(TakeJournal(), ElementsAre("first:Awake", "first:OnEnable", "shell:Awake", "shell:OnEnable",
                                         "load:done", "first:Start", "shell:Start", "first:Update",
                                         "shell:Update"));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Game"));
  ASSERT_EQ(game->RootCount(), 1);
  EXPECT_EQ(game->RootNodes()[0]->Name(), "Shell");
  // The builder's nodes went to the new scene, not the active one.
  EXPECT_NE(SceneManager::GetActiveScene(), game);
  EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);

  ASSERT_TRUE(SceneManager::SetActiveScene(game));
  Node* added = Node::Create("added");
  EXPECT_EQ(added->GetScene(), game);
  EXPECT_EQ(game->RootNodes().back(), added);
  // The two are the probe on Shell and the ordered one on Canvas, which is found as a Probe too;
  // the added node has none.
  EXPECT_EQ(game->GetComponentsInChildren<Probe>().size(), 2u);
}

TEST_F(SceneTest, UnloadDestroysTheScenesNodesInOrder) {
  SceneManager::LoadSceneAsync("Game");
  SceneManager::LoadSceneAsync("Home");
  World::RunUpdate();
  Scene* home = SceneManager::GetSceneByName("Home");
  ASSERT_TRUE(SceneManager::SetActiveScene(home));
  // A weak handle, so the test can ask later whether the node was freed without touching its
  // memory.
  Ref<Node> homeRoot(home->RootNodes()[0]);
  TakeJournal();

  SceneManager::UnloadSceneAsync("Home", Report("unload"));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Home"));
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("home:OnDisable", "home:OnDestroy", "unload:done", "first:Update",
                                         "shell:Update"));
  EXPECT_FALSE(homeRoot);
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Home"));
  EXPECT_EQ(SceneManager::GetSceneByName("Home"), nullptr);
  // The active scene falls back to the first loaded one.
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "");
  // The unnamed start-up scene and Game are left.
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(SceneTest, FailuresAreReported) {
  EXPECT_EQ(SceneManager::LoadSceneAsync("Missing", Report("missing")), nullptr);
  SceneManager::UnloadSceneAsync("Home", Report("not loaded"));
  // The start-up scene is the only one loaded: it cannot go.
  SceneManager::UnloadSceneAsync("", Report("last"));
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("missing:failed", "not loaded:failed", "last:failed"));
  EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
  EXPECT_FALSE(SceneManager::SetActiveScene(SceneManager::PersistentScene()));
}

TEST_F(SceneTest, PersistentNodesSurviveUnload) {
  SceneManager::LoadSceneAsync("Game");
  World::RunUpdate();
  Scene* game = SceneManager::GetSceneByName("Game");
  Node* canvas = game->RootNodes()[0]->Find("Canvas");
  // Canvas is a child, so Shell moves with it. Game loses its only root, and unloading it no
  // longer reaches either node.
  SceneManager::MakePersistent(canvas);  // moves its root
  EXPECT_EQ(game->RootCount(), 0);
  EXPECT_EQ(canvas->GetScene(), SceneManager::PersistentScene());
  SceneManager::UnloadSceneAsync("Game", Report("unload"));
  World::RunUpdate();
  TakeJournal();
  EXPECT_TRUE(canvas->ActiveInHierarchy());
  EXPECT_EQ(SceneManager::FindNode("Shell/Canvas"), canvas);
  // Only the start-up scene counts; the persistent one is not listed as loaded.
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
}

// The vector is used again after each wait, so the caller must keep it alive until the task
// completes.
Task<bool> LoadThenUnload(std::vector<std::string>& steps) {
  bool loaded = co_await SceneManager::LoadSceneTask("Home");
  steps.push_back(std::string("loaded ") + (loaded ? "yes" : "no"));
  bool unloaded = co_await SceneManager::UnloadSceneTask("Home");
  steps.push_back(std::string("unloaded ") + (unloaded ? "yes" : "no"));
  co_return co_await SceneManager::LoadSceneTask("Missing");
}

TEST_F(SceneTest, AwaitableLoadAndUnloadThroughTheMainLoop) {
  MainLoop::Reset();
  World::AttachToMainLoop();
  std::vector<std::string> steps;
  Task<bool> task = LoadThenUnload(steps);
  EXPECT_TRUE(steps.empty());
  // Loading and unloading both need an update to complete. The limit of three ticks keeps a stuck
  // task from hanging the test.
  for (int i = 0; i < 3 && !task.IsCompleted(); ++i) MainLoop::Tick(1.0 / 60);
  ASSERT_TRUE(task.IsCompleted());
  // This is the result of loading "Missing"; the two earlier results are in steps.
  EXPECT_FALSE(task.Result());
  EXPECT_EQ(steps, (std::vector<std::string>{"loaded yes", "unloaded yes"}));
  World::DetachFromMainLoop();
  MainLoop::Reset();
}

}  // namespace
}  // namespace engine
