/*
 * Drives the static DataBinding store through its public calls and checks which binders rebuild,
 * in what order, and what path reads return. A typical test hangs binders on a small node tree,
 * runs Pass once to drain the marks that adding them leaves, then calls LastLateUpdate to close
 * the frame, because a binder already rebuilt in a frame is not rebuilt again in it. It then
 * clears the Journal, triggers the behavior under test, runs Pass again and compares the recorded
 * tags. Since rebuilds happen in Pass and not at the marking call, the order of these steps
 * matters.
 */
#include "binding/data_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/log.h"
#include "binding/binding_test_support.h"
#include "binding/repeat_item.h"

namespace core::binding {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::BindingTest;
using testing::Journal;
using testing::RecordingBinder;

class StoreTest : public BindingTest {};

TEST_F(StoreTest, NotifyMarksThePathAndBelowWithPrefixAndCaseRules) {
  engine::Node* root = engine::Node::Create("Root");
  struct Case {
    std::string key;
    bool strict;
    std::vector<std::string> marked;
  };
  // Unstrict keys match a prefix of the name at every segment, ignoring case, so "User" also
  // reaches "UserId", and "User.Profile.Stamina" also reaches "StaminaDate". Strict keys need the
  // exact name: lower-case "user" finds nothing. An empty unstrict key is a prefix of every name
  // and marks everything, while the strict one matches none of these paths.
  const std::vector<Case> cases = {
      {"User.Profile", false, {"profile", "stamina", "staminaDate"}},
      {"User.Profile.Stamina", false, {"stamina", "staminaDate"}},
      {"User.Profile.Stamina", true, {"stamina"}},
      {"User", false, {"user", "profile", "stamina", "staminaDate", "userId"}},
      {"user", true, {}},
      {"", false, {"user", "profile", "stamina", "staminaDate", "userId"}},
      {"", true, {}},
      {"Nothing", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + (c.strict ? " strict" : ""));
    // Drops the registrations and once-per-frame notification state of the previous case, so that
    // each row starts alone.
    DataBinding::Reset();
    std::vector<std::pair<std::string, std::string>> paths = {{"user", "User"},
                                                              {"profile", "User.Profile"},
                                                              {"stamina", "User.Profile.Stamina"},
                                                              {"staminaDate", "User.Profile.StaminaDate"},
                                                              {"userId", "UserId"}};
    std::vector<RecordingBinder*> binders;
    for (auto& [tag, path] : paths) {
      auto* b = AddBinder(root, tag, "");
      DataBinding::Register(path, b);
      binders.push_back(b);
    }
    Pass();  // drain the enable marks
    Journal().clear();
    DataBinding::Notify(c.key, c.strict);
    Pass();
    EXPECT_EQ(Journal(), c.marked);
    // The root node is shared by all cases, so binders left on it would still be there in the next
    // one.
    for (auto* b : binders) engine::Object::DestroyImmediate(b);
  }
}

TEST_F(StoreTest, SecondUnstrictNotifyInAFrameIsDropped) {
  auto user = PublishUser();
  engine::Node* root = engine::Node::Create("Root");
  auto* b = AddBinder(root, "b", "User.Profile.Stamina");
  Pass();
  // Starts a new frame; otherwise the Set below could count as a repeat of the notification made
  // while publishing, and b would already be marked as rebuilt.
  DataBinding::LastLateUpdate();
  ASSERT_EQ(b->last, engine::reflect::Value(42));

  user->Profile->Stamina = 50;
  DataBinding::Set("User", user);  // notifies "User" once
  Pass();
  EXPECT_EQ(b->last, engine::reflect::Value(50));

  user->Profile->Stamina = 60;
  DataBinding::Set("User", user);  // same frame: neither drops the cache nor marks
  Pass();
  // One rebuild from the first pass and one for the value 50. The object already holds 60, but the
  // path read still returns the cached 50 because the dropped notification left the cache alone.
  EXPECT_EQ(b->rebuilds, 2);
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), engine::reflect::Value(50));

  DataBinding::Notify("User.Profile.Stamina", true);  // strict always acts
  Pass();
  EXPECT_EQ(b->last, engine::reflect::Value(60));
}

TEST_F(StoreTest, AWriteThroughAPathIsReadBackInTheSameFrame) {
  PublishUser();
  // Each write replaces what an earlier read of the path cached, though only the first notifies.
  for (int stamina : {70, 80}) {
    DataBinding::SetValue("User.Profile.Stamina", engine::reflect::Value(stamina));
    EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), engine::reflect::Value(stamina));
  }
}

// Binders are added deepest first, so the expected order can only come from the node level and not
// from the order of queueing.
TEST_F(StoreTest, PassRebuildsByLevelParentsFirstAndPicksUpMarksMadeDuringIt) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* child = engine::Node::Create("Child", root);
  engine::Node* grandchild = engine::Node::Create("Grand", child);
  auto* deep = AddBinder(grandchild, "deep", "");
  auto* top = AddBinder(root, "top", "");
  auto* mid = AddBinder(child, "mid", "");
  Pass();
  EXPECT_THAT(Journal(), ElementsAre("top", "mid", "deep"));
  DataBinding::LastLateUpdate();
  Journal().clear();

  // A binder queued during the pass for a level already done rebuilds in the next cycle.
  struct Marker : engine::CloneableComponent<Marker, DataBinder> {
    DataBinder* other = nullptr;
    engine::Task<void> RebuildAsync() override {
      Journal().push_back("marker");
      other->SetDirty(false);
      return engine::CompletedTask();
    }
  };
  // Adding the component queues it, so the next pass starts at the grandchild's level. It marks
  // the binder on the root, a shallower level, and the same Pass call still has to return to it.
  auto* marker = grandchild->AddComponent<Marker>();
  marker->other = top;
  Pass();
  EXPECT_THAT(Journal(), ElementsAre("marker", "top"));
  (void)mid;
  (void)deep;
}

// Covers three outcomes for binders on inactive nodes: a plain one is taken off the queue without
// rebuilding, an interactive one rebuilds anyway, and a forced pass rebuilds the one on the root
// but not the one a level below.
TEST_F(StoreTest, InactiveBindersAreDroppedUnlessInteractiveOrForcedAtTheTop) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* child = engine::Node::Create("Child", root);
  auto* topBinder = AddBinder(root, "top", "");
  auto* childBinder = AddBinder(child, "child", "");
  auto* interactive = AddBinder(child, "interactive", "");
  interactive->interactive = true;
  Pass();
  DataBinding::LastLateUpdate();
  Journal().clear();

  root->SetActive(false);
  child->SetActive(false);
  topBinder->SetDirty(false);
  childBinder->SetDirty(false);
  interactive->SetDirty(false);
  Pass();
  EXPECT_THAT(Journal(), ElementsAre("interactive"));
  EXPECT_EQ(DataBinding::QueuedCount(), 0u);  // taken out without rebuilding

  // The interactive binder rebuilt in this frame; closing it gives the forced pass a fresh start.
  // That binder is not marked again, so it must not show up in the second result.
  DataBinding::LastLateUpdate();
  Journal().clear();
  topBinder->SetDirty(false);
  childBinder->SetDirty(false);
  Pass(true);
  EXPECT_THAT(Journal(), ElementsAre("top"));
}

TEST_F(StoreTest, UninitializedBindersAreInitializedAndLoadedBeforeRebuilding) {
  engine::Node* root = engine::Node::Create("Root");
  auto* b = AddBinder(root, "b", "");
  EXPECT_FALSE(b->IsInitialized);
  Pass();
  EXPECT_TRUE(b->IsInitialized);
  EXPECT_EQ(b->rebuilds, 1);
}

TEST_F(StoreTest, AFailingBinderIsLoggedAndTheRestOfThePassRuns) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* child = engine::Node::Create("Child", root);
  AddBinder(root, "a", "");
  auto* broken = AddBinder(root, "broken", "");
  broken->fail = true;
  AddBinder(root, "c", "");
  AddBinder(child, "deeper", "");
  Pass();
  // The failing binder records its tag before it fails. Its neighbor on the same node and the
  // binder one level deeper must both still run.
  EXPECT_THAT(Journal(), ElementsAre("a", "broken", "c", "deeper"));
  EXPECT_TRUE(CrashLogged("rebuild of Root failed: broken binder broken"));
}

TEST_F(StoreTest, SuspendedPassesWaitForTheForcedOne) {
  engine::Node* root = engine::Node::Create("Root");
  AddBinder(root, "a", "");
  DataBinding::SuspendRebuild();
  Pass();
  EXPECT_THAT(Journal(), IsEmpty());
  // A suspended pass leaves the queue as it was, so the mark is not lost and the forced pass can
  // pick it up while the suspension still holds.
  EXPECT_EQ(DataBinding::QueuedCount(), 1u);
  Pass(true);
  EXPECT_THAT(Journal(), ElementsAre("a"));
  // Suspension is process-wide state, so the test ends what it began.
  DataBinding::ResumeRebuild();
}

// Preservation belongs to the key and not to the value: once set with the flag, "User" survives
// Release even though later writes pass false. The read at "User.Profile.Stamina" puts an entry in
// the cache, so that the size check afterwards has something to prove.
TEST_F(StoreTest, ReleaseKeepsPreservedRootsAndDropsTheCache) {
  DataBinding::Set("User", engine::reflect::Value(1), true);
  DataBinding::Set("User", engine::reflect::Value(2), false);  // the mark stays
  DataBinding::Set("Scene", engine::reflect::Value(3));
  PublishUser();
  ASSERT_EQ(DataBinding::GetValue("User.Profile.Stamina"), engine::reflect::Value(42));
  DataBinding::Release();
  EXPECT_TRUE(DataBinding::Contains("User"));
  EXPECT_FALSE(DataBinding::Contains("Scene"));
  EXPECT_TRUE(DataBinding::GetValue("Scene").IsNull());
  EXPECT_EQ(DataBinding::CacheSize(), 0u);
  // The two reads differ for an absent root: GetValue gives null, Get throws.
  EXPECT_THROW(DataBinding::Get("Scene"), std::out_of_range);
}

// No LastLateUpdate follows the pass, so both binders still count as rebuilt in this frame.
// Clearing at the root takes that mark from the child's binder and leaves it on the root's own.
TEST_F(StoreTest, ClearLateRebuildLetsDescendantsRebuildAgainInTheFrame) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* child = engine::Node::Create("Child", root);
  auto* top = AddBinder(root, "top", "");
  auto* inner = AddBinder(child, "inner", "");
  Pass();
  Journal().clear();
  top->SetDirty(false);
  inner->SetDirty(false);
  DataBinding::ClearLateRebuild(root);
  EXPECT_FALSE(DataBinding::IsRebuildCompleted(inner));
  EXPECT_TRUE(DataBinding::IsRebuildCompleted(top));
}

TEST_F(StoreTest, LateRebuildOfASubtreeStopsBelowInteractiveBinders) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* list = engine::Node::Create("List", root);
  engine::Node* item = engine::Node::Create("Item", list);
  engine::Node* other = engine::Node::Create("Other", root);
  auto* self = AddBinder(root, "self", "");
  AddBinder(list, "list", "")->interactive = true;
  AddBinder(item, "item", "");
  AddBinder(other, "other", "");
  Pass();
  DataBinding::LastLateUpdate();
  Journal().clear();
  // The caller excludes itself. "list" is interactive, so it is queued but the walk does not go
  // below it, which keeps "item" out; "other" is a sibling branch and is reached normally.
  DataBinding::LateRebuild(root, self, false);
  Pass();
  EXPECT_THAT(Journal(), ElementsAre("list", "other"));
}

// The first call rebuilds what lies below the root, the second covers the root as well and meets
// "inner" again. It must skip that binder and log its node's name.
TEST_F(StoreTest, RebuildOfANodeWarnsAboutBindersAlreadyRebuilt) {
  engine::Node* root = engine::Node::Create("Root");
  engine::Node* child = engine::Node::Create("Child", root);
  AddBinder(root, "top", "");
  AddBinder(child, "inner", "");
  Pass();
  Journal().clear();
  DataBinding::LastLateUpdate();
  DataBinding::ClearLateRebuild(nullptr);
  base::LogCapture log;
  // Neither task is awaited: these rebuilds finish synchronously, so the journal is complete as
  // soon as the calls return.
  auto first = DataBinding::RebuildChildrenAsync(root);
  auto second = DataBinding::RebuildAsync(root);
  EXPECT_THAT(Journal(), ElementsAre("inner", "top"));
  // Through the Debug shim: the crash log, not the console.
  EXPECT_TRUE(CrashLogged("Child"));
  EXPECT_FALSE(log.Contains(base::Level::kWarning, "Child"));
}

TEST_F(StoreTest, DestroyedBindersAreSkippedAndUnregisterForgetsEverywhere) {
  engine::Node* root = engine::Node::Create("Root");
  auto* gone = AddBinder(root, "gone", "");
  auto* kept = AddBinder(root, "kept", "");
  DataBinding::Register("A.B", gone);
  DataBinding::Register("A.B", kept);
  DataBinding::Register("C", kept);
  Pass();
  DataBinding::LastLateUpdate();
  Journal().clear();
  engine::Object::DestroyImmediate(gone);
  // "A" has no binder of its own; marking it reaches those at "A.B" below. The destroyed binder's
  // registration must not be followed.
  DataBinding::Notify("A");
  Pass();
  EXPECT_THAT(Journal(), ElementsAre("kept"));

  DataBinding::LastLateUpdate();
  Journal().clear();
  // "kept" is registered at two paths in separate branches, so both are notified to show that one
  // call removed it from each.
  DataBinding::Unregister(kept);
  DataBinding::Notify("A");
  DataBinding::Notify("C");
  Pass();
  EXPECT_THAT(Journal(), IsEmpty());
}

}  // namespace
}  // namespace core::binding
