/*
 * Checks how binders count their level and how alias group walks choose and reload the behaviours
 * below them. Each test builds a small node tree and looks at levels, initialization flags,
 * completion marks or queue size.
 */
#include "binding/data_binder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/binding_test_support.h"

namespace core::binding {
namespace {

using testing::BindingTest;
using testing::RecordingBinder;

class DataBinderTest : public BindingTest {};

TEST_F(DataBinderTest, HierarchyLevelIsKeptOnceCountedExceptAtTheTop) {
  engine::Node* a = engine::Node::Create("A");
  engine::Node* b = engine::Node::Create("B", a);
  engine::Node* c = engine::Node::Create("C", b);
  engine::Node* loose = engine::Node::Create("Loose");
  auto* deep = AddBinder(c, "deep", "");
  auto* top = AddBinder(loose, "top", "");
  EXPECT_EQ(deep->HierarchyLevel(), 2);
  EXPECT_EQ(top->HierarchyLevel(), 0);
  c->SetParent(a);  // level 1 now, but the count is kept
  EXPECT_EQ(deep->HierarchyLevel(), 2);
  // Loose now has C and A above it, which makes 2.
  loose->SetParent(c);
  EXPECT_EQ(top->HierarchyLevel(), 2);  // recounted from 0
}

TEST_F(DataBinderTest, WalksRunTheSubtreeByLevelSkippingInactiveParts) {
  engine::Node* group = engine::Node::Create("Group");
  auto* alias = group->AddComponent<AliasGroup>();
  auto* own = AddBinder(group, "own", "");
  engine::Node* shown = engine::Node::Create("Shown", group);
  engine::Node* hidden = engine::Node::Create("Hidden", group);
  engine::Node* below = engine::Node::Create("Below", hidden);
  auto* visible = AddBinder(shown, "visible", "");
  auto* disabled = AddBinder(shown, "disabled", "");
  disabled->SetEnabled(false);
  auto* interactive = AddBinder(hidden, "interactive", "");
  interactive->interactive = true;
  auto* plain = AddBinder(hidden, "plain", "");
  auto* underHidden = AddBinder(below, "under", "");
  // An inactive child still has its interactive binders run, but the walk does not go down into
  // it, which leaves out Below.
  hidden->SetActive(false);

  auto walk = alias->InitializeLoadAsyncAll();
  ASSERT_TRUE(walk.IsCompleted());
  EXPECT_FALSE(own->IsInitialized);  // the group's own object is left out
  EXPECT_TRUE(visible->IsInitialized);
  EXPECT_FALSE(disabled->IsInitialized);
  EXPECT_TRUE(interactive->IsInitialized);
  EXPECT_FALSE(plain->IsInitialized);
  EXPECT_FALSE(underHidden->IsInitialized);
  // The alias group, "own", two under Shown, two under Hidden and one under Below make 7.
  EXPECT_EQ(alias->UIBehaviours().size(), 7u);  // group, binders, inactive included
}

TEST_F(DataBinderTest, LoadAllLetsAReusedItemRebuildAgainInTheFrame) {
  engine::Node* group = engine::Node::Create("Group");
  auto* alias = group->AddComponent<AliasGroup>();
  engine::Node* child = engine::Node::Create("Child", group);
  auto* inner = AddBinder(child, "inner", "");
  Pass();
  EXPECT_TRUE(DataBinding::IsRebuildCompleted(inner));
  // LoadAsyncAll clears the completion marks below the group before it queues, so the unforced
  // queueing still leads to a rebuild.
  auto load = alias->LoadAsyncAll();
  EXPECT_FALSE(DataBinding::IsRebuildCompleted(inner));
  // The walk covers the children only, so the group's own binder is not queued and the count stays
  // at 1.
  EXPECT_EQ(DataBinding::QueuedCount(), 1u);  // loading marked it again
}

}  // namespace
}  // namespace core::binding
