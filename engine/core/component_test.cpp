/*
 * Drives small probe components through the world and checks the exact order in which their hooks
 * fire. A probe appends a line "tag:Hook" to a shared journal; a test then changes nodes, steps
 * the world phase by phase or by whole frames, takes the journal and compares it with the expected
 * list. Taking the journal also empties it, so an expectation covers only what happened since the
 * previous take. Some tests give a probe an action, which runs inside the hook and changes the
 * tree from there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/core/core_test_support.h"
#include "engine/loop/main_loop.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::OrderedProbe;
using testing::Probe;

class ComponentTest : public testing::WorldTest {};

TEST_F(ComponentTest, LifecycleRunsInOrderOnAnActiveNode) {
  Node* node = Node::Create("n");
  node->AddComponent<Probe>("p");
  EXPECT_THAT(TakeJournal(), ElementsAre("p:Awake", "p:OnEnable"));

  // The phases are run singly to show that Start belongs to the first update only: the second
  // RunUpdate adds just "p:Update".
  World::RunUpdate();
  World::RunLateUpdate();
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("p:Start", "p:Update", "p:LateUpdate", "p:Update"));

  node->SetActive(false);
  // This frame leaves no lines, because an inactive node gets neither Update nor LateUpdate. Awake
  // and Start do not come back with the reactivation either.
  Frame();
  node->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("p:OnDisable", "p:OnEnable"));

  // Destroy only queues the node, so the journal stays empty until FlushDestroys runs the closing
  // hooks.
  Object::Destroy(node);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  World::FlushDestroys();
  EXPECT_THAT(TakeJournal(), ElementsAre("p:OnDisable", "p:OnDestroy"));
}

TEST_F(ComponentTest, AwakeWaitsForActivationAndStartForEnabling) {
  Node* node = Node::Create("n");
  node->SetActive(false);
  Probe* p = node->AddComponent<Probe>("p");
  // Two gates are closed here, the node's and the component's own. Opening the node alone is
  // enough for Awake, while OnEnable and Start also need the component enabled.
  p->SetEnabled(false);
  Frame();
  EXPECT_THAT(TakeJournal(), IsEmpty());

  node->SetActive(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("p:Awake"));

  p->SetEnabled(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"));

  // Start runs once, even after a disable before the first frame.
  Probe* q = node->AddComponent<Probe>("q");
  // Both switches come before any frame, so OnEnable is seen twice while Start is still pending.
  q->SetEnabled(false);
  q->SetEnabled(true);
  Frame();
  Frame();
  // q:Start precedes p:Update although p is older, because pending starts run before the update
  // pass begins.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("q:Awake", "q:OnEnable", "q:OnDisable", "q:OnEnable", "q:Start", "p:Update",
                          "q:Update", "p:LateUpdate", "q:LateUpdate", "p:Update", "q:Update",
                          "p:LateUpdate", "q:LateUpdate"));
}

TEST_F(ComponentTest, ExecutionOrderThenCreationOrderInBatchesAndFrames) {
  // Everything is built under an inactive root so that all four components wake in one batch;
  // under an active root each would wake as it was added. Sorted by order and then creation, a5,
  // b-10, c0, d-10 become b-10, d-10, c0, a5.
  Node* root = Node::Create("root");
  root->SetActive(false);
  Node* child = Node::Create("child", root);
  child->AddComponent<OrderedProbe<5>>("a5");
  root->AddComponent<OrderedProbe<-10>>("b-10");
  child->AddComponent<Probe>("c0");
  // An adopted component is sorted by the order of its type as well: d-10 lands right after b-10,
  // which has the same order and was added earlier.
  root->AdoptComponent(std::make_unique<OrderedProbe<-10>>("d-10"));

  root->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("b-10:Awake", "b-10:OnEnable", "d-10:Awake", "d-10:OnEnable",
                                         "c0:Awake", "c0:OnEnable", "a5:Awake", "a5:OnEnable"));
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("b-10:Start", "d-10:Start", "c0:Start", "a5:Start", "b-10:Update",
                                         "d-10:Update", "c0:Update", "a5:Update"));
  World::RunLateUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("b-10:LateUpdate", "d-10:LateUpdate", "c0:LateUpdate", "a5:LateUpdate"));
}

TEST_F(ComponentTest, ActivationCascadesThroughTheSubtree) {
  Node* root = Node::Create("root");
  Node* mid = Node::Create("mid", root);
  Node* leaf = Node::Create("leaf", mid);
  Node* off = Node::Create("off", mid);
  off->SetActive(false);
  mid->AddComponent<Probe>("mid");
  leaf->AddComponent<Probe>("leaf");
  off->AddComponent<Probe>("off");
  // Drops the Awake and OnEnable lines of mid and leaf. The probe on off has not awoken yet, as
  // its node was switched off before it was added.
  TakeJournal();

  root->SetActive(false);
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_THAT(TakeJournal(), ElementsAre("mid:OnDisable", "leaf:OnDisable"));

  // A change below an inactive ancestor fires nothing.
  leaf->SetActive(false);
  leaf->SetActive(true);
  EXPECT_THAT(TakeJournal(), IsEmpty());

  // off stays silent here because its own flag is still false, whatever its ancestors do.
  root->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("mid:OnEnable", "leaf:OnEnable"));
  EXPECT_FALSE(off->ActiveInHierarchy());

  // Moving under an inactive parent disables; moving out enables (and wakes) again.
  Node* inactiveParent = Node::Create("inactive");
  inactiveParent->SetActive(false);
  leaf->SetParent(inactiveParent);
  off->SetActive(true);
  // off has already woken at the SetActive above, since mid and root are active. Moving it to
  // another active parent changes nothing in its activity and so fires nothing.
  off->SetParent(root);
  EXPECT_THAT(TakeJournal(), ElementsAre("leaf:OnDisable", "off:Awake", "off:OnEnable"));
}

TEST_F(ComponentTest, EnableCallbacksCanChangeActivity) {
  Node* node = Node::Create("n");
  node->SetActive(false);
  Probe* a = node->AddComponent<Probe>("a");
  node->AddComponent<Probe>("b");
  // The node is switched off from inside a's OnEnable, while the activation batch still has b to
  // wake. a gets its OnDisable at once and the batch must then pass over b.
  a->action = [node](Probe&, std::string_view hook) {
    if (hook == "OnEnable") node->SetActive(false);
  };
  node->SetActive(true);
  // b wakes only when the node is active again.
  EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));
  // Without this the second activation would be undone in the same way. a is awake by now and gets
  // only OnEnable, while b gets its first Awake.
  a->action = nullptr;
  node->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("a:OnEnable", "b:Awake", "b:OnEnable"));
}

TEST_F(ComponentTest, DestroyIsDeferredToCleanupAndHandlesDie) {
  Node* root = Node::Create("root");
  Node* child = Node::Create("child", root);
  Node* grandchild = Node::Create("grandchild", child);
  child->AddComponent<Probe>("child");
  grandchild->AddComponent<Probe>("gc");
  Node* sleeping = Node::Create("sleeping", child);
  // Switched off before the probe is added, so that probe never awakes. It must then be freed
  // without OnDisable or OnDestroy, which is why its tag is in none of the lists below.
  sleeping->SetActive(false);
  sleeping->AddComponent<Probe>("never-awake");
  Ref<Node> childRef(child);
  Ref<Node> gcRef(grandchild);
  // Uses up the Start calls, so that the lists below hold only per-frame and closing hooks.
  Frame();
  TakeJournal();

  Object::Destroy(child);
  Object::Destroy(child);  // a second request is ignored
  EXPECT_TRUE(childRef.IsAlive());
  EXPECT_TRUE(child->IsDestroyPending());
  EXPECT_EQ(root->ChildCount(), 1);
  World::RunUpdate();
  World::RunLateUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("child:Update", "gc:Update", "child:LateUpdate", "gc:LateUpdate"));

  // OnDisable runs through the whole subtree before the first OnDestroy, so no component is told
  // of its end while another one is still enabled.
  World::FlushDestroys();
  EXPECT_THAT(TakeJournal(), ElementsAre("child:OnDisable", "gc:OnDisable", "child:OnDestroy", "gc:OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(gcRef);
  EXPECT_EQ(childRef.Get(), nullptr);
  EXPECT_TRUE(childRef == nullptr);
  // A dead handle compares equal to null and Get returns null, but going through the arrow throws
  // instead of touching freed memory.
  EXPECT_THROW(childRef->Name(), DestroyedObjectError);
  EXPECT_EQ(root->ChildCount(), 0);
  Frame();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(ComponentTest, DestroyingAComponentLeavesItsNode) {
  Node* node = Node::Create("n");
  Probe* a = node->AddComponent<Probe>("a");
  node->AddComponent<Probe>("b");
  Ref<Probe> ref(a);
  Frame();
  TakeJournal();
  Object::Destroy(a);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                                         "a:OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(node->ComponentCount(), 1);
  // The count alone would not show which of the two was removed; the tag proves that b is the one
  // left.
  EXPECT_EQ(node->GetComponent<Probe>()->tag, "b");
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("b:Update", "b:LateUpdate"));
}

TEST_F(ComponentTest, DestroyFromInsideCallbacksIsSafe) {
  Node* node = Node::Create("n");
  Probe* a = node->AddComponent<Probe>("a");
  Probe* b = node->AddComponent<Probe>("b");
  Probe* c = node->AddComponent<Probe>("c");
  Ref<Probe> bRef(b);
  Frame();
  TakeJournal();
  // a frees b at once in the middle of the update pass and asks for its own end; c keeps going.
  a->action = [b, a](Probe&, std::string_view hook) {
    if (hook == "Update") {
      // b is freed while the pass that would have updated it is under way. The pass has to skip it
      // and still reach c, so the journal has no "b:Update".
      Object::DestroyImmediate(b);
      Object::Destroy(a);
    }
  };
  // c's destroy callback destroys the whole node again, which is already on its way out.
  c->action = [node](Probe&, std::string_view hook) {
    // The node is already being destroyed when this runs, so the nested request must do nothing:
    // c:OnDestroy is expected once and the root list ends up empty.
    if (hook == "OnDestroy") Object::DestroyImmediate(node);
  };
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("a:Update", "b:OnDisable", "b:OnDestroy", "c:Update"));
  EXPECT_FALSE(bRef);
  // a was only queued for destruction, so it still gets its LateUpdate before the flush ends it.
  World::RunLateUpdate();
  World::FlushDestroys();
  EXPECT_THAT(TakeJournal(), ElementsAre("a:LateUpdate", "c:LateUpdate", "a:OnDisable", "a:OnDestroy"));
  Object::Destroy(node);
  World::FlushDestroys();
  EXPECT_THAT(TakeJournal(), ElementsAre("c:OnDisable", "c:OnDestroy"));
  EXPECT_TRUE(SceneManager::GetActiveScene()->RootNodes().empty());
}

TEST_F(ComponentTest, ComponentsAddedDuringAPassStartNextFrame) {
  Node* node = Node::Create("n");
  Probe* a = node->AddComponent<Probe>("a");
  a->action = [node](Probe&, std::string_view hook) {
    // Awake and OnEnable run inside AddComponent, in the middle of the pass, but Start waits for
    // the next RunUpdate. There the order -5 puts the newcomer ahead of a.
    if (hook == "Update") node->AddComponent<OrderedProbe<-5>>("late");
  };
  World::RunUpdate();
  a->action = nullptr;
  World::RunUpdate();
  EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "late:Awake",
                                         "late:OnEnable", "late:Start", "late:Update", "a:Update"));
}

TEST_F(ComponentTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
  Node* node = Node::Create("n");
  Probe* a = node->AddComponent<Probe>("a");
  node->AddComponent<Probe>("b");
  a->action = [](Probe&, std::string_view hook) {
    if (hook == "Update") throw std::runtime_error("boom");
  };
  // Collects the log so that the exception can be looked for. b:Update in the journal shows that
  // the throw ended only a's hook and not the pass.
  base::LogCapture capture;
  World::RunUpdate();
  EXPECT_TRUE(capture.Contains(base::Level::kException, "boom"));
  EXPECT_THAT(TakeJournal(), ::testing::Contains("b:Update"));
}

// Overrides nothing, so the address of its Update still has Component's member type and no
// per-frame hook is recorded for it.
class Quiet : public Component {};
class OnlyLate : public Component {
 public:
  void LateUpdate() override { ++lates; }
  int lates = 0;
};
// The override is protected, so the hook test cannot form the address of Update from outside. The
// test then fails to prove the hook absent and counts it as present.
class Hidden : public Component {
 protected:
  void Update() override { ++updates; }

 public:
  int updates = 0;
};

TEST_F(ComponentTest, OnlyComponentsWithPerFrameHooksAreTicked) {
  Node* node = Node::Create("n");
  node->AddComponent<Quiet>();
  auto* late = node->AddComponent<OnlyLate>();
  auto* hidden = node->AddComponent<Hidden>();
  // OnlyLate ticks in the late list only; Hidden's Update is not visible, so it is assumed.
  EXPECT_EQ(World::TickingComponentCount(), 2);
  Frame();
  EXPECT_EQ(late->lates, 1);
  EXPECT_EQ(hidden->updates, 1);
  // Freeing a component also takes it off the tick lists, which leaves only OnlyLate counted.
  Object::DestroyImmediate(hidden);
  EXPECT_EQ(World::TickingComponentCount(), 1);
}

TEST_F(ComponentTest, ResetFreesEverythingWithoutCallbacks) {
  SceneManager::RegisterScene("S", [](Scene&) { Node::Create("r")->AddComponent<Probe>("s"); });
  SceneManager::LoadSceneAsync("S");
  World::RunUpdate();
  Ref<Probe> probe(Node::Create("n")->AddComponent<Probe>("p"));
  // This destroy and the scene load below are requested with no frame in between, so Reset meets
  // both of them outstanding.
  Object::Destroy(probe.Get());
  SceneManager::LoadSceneAsync("S");
  TakeJournal();
  World::Reset();
  // Any leftover destroy, load or tick entry would show itself in this frame. One empty scene
  // remains active, so nodes can still be created after a reset.
  Frame();
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_FALSE(probe);
  EXPECT_TRUE(SceneManager::BuildSceneNames().empty());
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
  EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

TEST_F(ComponentTest, MainLoopDrivesTheWorld) {
  MainLoop::Reset();
  World::AttachToMainLoop();
  Node* node = Node::Create("n");
  node->AddComponent<Probe>("p");
  // The first tick gives Start, Update and LateUpdate. In the second, the queued node still gets
  // both per-frame hooks before its destruction, so the flush comes last in a tick.
  MainLoop::Tick(1.0 / 60);
  Object::Destroy(node);
  MainLoop::Tick(1.0 / 60);
  EXPECT_THAT(TakeJournal(), ElementsAre("p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate",
                                         "p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"));
  // Detaches the world again, so that later tests that step it by hand are not driven by the loop
  // as well.
  World::DetachFromMainLoop();
  MainLoop::Reset();
}

}  // namespace
}  // namespace engine
