/*
 * Drives a selector with four items through clicks, presses and direct calls, then checks the ids,
 * visuals and sounds. A fake service layer records sounds and supplies the touch, and time passes
 * only where a test ticks the main loop or runs an update.
 */
#include "binding/selector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/binding_test_support.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "framework/framework_services.h"

namespace core::selector {
namespace {

using binding::testing::BindingTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SelectorTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    SetFrameworkServices(&services);
    engine::Node* root = engine::Node::Create("Tabs");
    selector = root->AddComponent<Selector>();
    for (int i = 1; i <= 4; ++i) {
      engine::Node* node = engine::Node::Create("Tab" + std::to_string(i), root);
      auto* item = node->AddComponent<Probe>();
      item->Id = std::to_string(i);
      item->SelectedObject = engine::Node::Create("Selected", node);
      item->InactiveObject = engine::Node::Create("Inactive", node);
      item->DisabledObject = engine::Node::Create("Disabled", node);
      // An active SelectedObject would count as the layout's default choice during initialization,
      // so each item starts with it hidden.
      item->SelectedObject->SetActive(false);
      items.push_back(item);
    }
  }
  void TearDown() override {
    // The registered services object is a member of this fixture, so it must be unregistered
    // before the fixture goes away.
    SetFrameworkServices(nullptr);
    BindingTest::TearDown();
  }

  // Records the items' sounds and gives the test's touch.
  struct Services : FrameworkServices {
    SelectorTest* test;
    explicit Services(SelectorTest* t) : test(t) {}
    void PlaySystemSe(const std::string& se) override { test->sounds.push_back(se); }
    std::optional<engine::Vector2> FirstTouch() override { return test->touch; }
  } services{this};

  struct Probe : engine::CloneableComponent<Probe, SelectItem> {
    int taps = 0, longTaps = 0;
    void OnTap() override { ++taps; }
    void OnLongTap() override { ++longTaps; }
  };

  // Calls Initialize directly instead of waiting for Start. Callers check results at once, so they
  // rely on the sound preloads completing without a frame passing.
  void InitializeAll() {
    for (auto* item : items) engine::Forget(item->Initialize());
  }
  bool Shown(int i) const { return items[static_cast<size_t>(i)]->SelectedObject->ActiveSelf(); }

  Selector* selector = nullptr;
  std::vector<Probe*> items;
  std::vector<std::string> sounds;
  std::optional<engine::Vector2> touch;
};

TEST_F(SelectorTest, SingleChoiceMovesTheSelectionAndKeepsItUnlessDeselectable) {
  items[0]->SelectedObject->SetActive(true);  // the layout's default choice
  engine::World::RunUpdate();                  // items initialize when they start
  EXPECT_THAT(selector->SelectedIds, ElementsAre(1));
  items[1]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, ElementsAre(2));
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(items[0]->InactiveObject->ActiveSelf());
  items[1]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, ElementsAre(2));
  selector->IsDeselect = true;
  items[1]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, IsEmpty());
  // OnTap follows each click that is not swallowed, even the second one, which left the selection
  // as it was; the sound behaves the same way.
  EXPECT_EQ(items[1]->taps, 3);
  EXPECT_THAT(sounds, ElementsAre(kSelectSe, kSelectSe, kSelectSe));
}

TEST_F(SelectorTest, BoundedChoiceStopsAtCountAndRestoringIgnoresIt) {
  selector->Count = 3;
  InitializeAll();
  // The fourth click finds three ids against a Count of 3 and is refused.
  for (int i = 0; i < 4; ++i) items[static_cast<size_t>(i)]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, ElementsAre(1, 2, 3));
  // Deselecting works here with IsDeselect still false, because that flag matters only when Count
  // is at most 1.
  items[1]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, ElementsAre(1, 3));

  selector->Count = 0;
  selector->SelectedIds.clear();
  items[0]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, IsEmpty());
  // Restoring takes the isSelectInit path, which never compares against Count, so id 3 enters even
  // with a Count of 0.
  selector->Select(items[2], true);
  EXPECT_THAT(selector->SelectedIds, ElementsAre(3));
}

TEST_F(SelectorTest, DisabledItemsRefuseTapsWithTheirSound) {
  selector->DisableIds = {2};
  InitializeAll();
  EXPECT_TRUE(items[1]->DisabledObject->ActiveSelf());
  EXPECT_FALSE(items[0]->DisabledObject->ActiveSelf());
  items[1]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, IsEmpty());
  EXPECT_THAT(sounds, ElementsAre(kRefuseSe));
  selector->DisableIds.clear();
  // Clearing DisableIds alone does not reach the items; DisableObjects makes them read the list
  // again.
  selector->DisableObjects();
  EXPECT_TRUE(items[1]->IsSelectable);
}

TEST_F(SelectorTest, IdsParseOrReadThroughTheStore) {
  binding::DataBinding::Set("Pick", engine::reflect::Value(77));
  items[0]->Id = "";
  items[1]->Id = "Pick";
  EXPECT_EQ(items[0]->GetId(), 0);
  EXPECT_EQ(items[0]->Id, "0");
  EXPECT_EQ(items[1]->GetId(), 77);
  EXPECT_EQ(selector->FindSelectItem(77), items[1]);
  // SelectId matches the literal text "3", whereas the lookup of 77 above had to resolve "Pick"
  // through the store.
  selector->SelectId(3, false);
  EXPECT_THAT(selector->SelectedIds, ElementsAre(3));
  // The id stays in SelectedIds, but the lookup skips items on inactive nodes.
  items[2]->GetNode()->SetActive(false);
  EXPECT_EQ(selector->FindSelectItem(3), nullptr);
}

TEST_F(SelectorTest, LongPressFiresOnceAndSwallowsTheClick) {
  InitializeAll();
  touch = engine::Vector2{0, 100};
  items[0]->OnPointerDown();
  // Nine ticks add up to 0.9 seconds, past the 0.7 second threshold, so the watch completes within
  // the loop.
  for (int i = 0; i < 9; ++i) engine::MainLoop::Tick(0.1);
  EXPECT_EQ(items[0]->longTaps, 1);
  items[0]->OnPointerClick();
  EXPECT_THAT(selector->SelectedIds, IsEmpty());
  EXPECT_EQ(items[0]->taps, 0);

  // Moving more than 30 units cancels it.
  items[1]->OnPointerDown();
  engine::MainLoop::Tick(0.1);
  // From 100 to 131 is a drift of 31, just over the limit; the watch ends at its next check and
  // clears the pressing flag.
  touch = engine::Vector2{0, 131};
  for (int i = 0; i < 9; ++i) engine::MainLoop::Tick(0.1);
  EXPECT_EQ(items[1]->longTaps, 0);
  EXPECT_FALSE(items[1]->IsPressing());
}

}  // namespace
}  // namespace core::selector
