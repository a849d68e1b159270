/*
 * Tests the check box, friend list box, sprite swap toggle and sort button by tapping them at
 * screen positions. Components are set up under an inactive node and then activated, so their
 * start-up code sees the finished settings. Results are read from the selector, the recorded
 * events, the animator triggers, the sounds and the data binding.
 */
#include "ui/widgets/check_box.h"

#include <gtest/gtest.h>

#include "binding/data_binding.h"
#include "framework/framework_services.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "screens/home/friends/friend_scene.h"
#include "ui/widgets/sortable.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls {
namespace {

using button::checkbox::CheckboxItem;
using Strings = std::vector<std::string>;

// Holds one list with a selector; the check boxes made by Box become its children and report to
// it.
class CheckBoxTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    core::SetFrameworkServices(&services);
    list = Box("List", {500, 500}, {600, 200});
    // Kept inactive until a test has added and configured its items, then switched on by that
    // test.
    list->SetActive(false);
    selector = list->AddComponent<core::selector::Selector>();
  }
  void TearDown() override {
    // The services object is a member of this fixture, so the global pointer must be cleared
    // before it is destroyed.
    core::SetFrameworkServices(nullptr);
    WidgetTest::TearDown();
  }
  // Records the list items' sounds.
  struct Services : core::FrameworkServices {
    CheckBoxTest* test;
    explicit Services(CheckBoxTest* t) : test(t) {}
    void PlaySystemSe(const std::string& se) override { test->selectorSounds.push_back(se); }
  } services{this};
  // Makes a list item at the given x and y 500, whose event records its id. This name would hide
  // the base class's Box, which the using declaration after it brings back.
  template <class T = CheckboxItem>
  T* Box(const std::string& id, float x) {
    engine::Node* node = Target("Check" + id, {x, 500}, {100, 100}, list);
    node->AddComponent<engine::media::Animator>();
    auto* item = node->AddComponent<T>();
    item->Id = id;
    item->Event.AddListener([this, id] { events.push_back(id); });
    return item;
  }
  using WidgetTest::Box;

  engine::Node* list = nullptr;
  core::selector::Selector* selector = nullptr;
  Strings selectorSounds, events;
};

TEST_F(CheckBoxTest, ATapSelectsAndInvokesUnlessAnimationOnlyOrNotInteractive) {
  auto* plain = Box("1", 300);
  auto* animated = Box("2", 500);
  animated->IsAnimationOnly = true;
  auto* off = Box("3", 700);
  off->Interactive = false;
  int refused = 0;
  off->DisabledAction = [&] { ++refused; };
  off->Label = engine::Node::Create("Label", off->GetNode())->AddComponent<engine::ui::Text>();
  list->SetActive(true);
  Frame();
  // An item that is not interactive shows its label at half opacity.
  EXPECT_FLOAT_EQ(off->Label->color.a, 0.5f);

  Tap({300, 500});
  EXPECT_TRUE(selector->IsSelected(1));
  EXPECT_EQ(events, (Strings{"1"}));
  EXPECT_TRUE(plain->GetComponent<engine::media::Animator>()->IsTriggerSet("ClickCheckbox"));

  Tap({500, 500});
  // An item that is only animated still plays its move, but neither selects nor invokes.
  EXPECT_FALSE(selector->IsSelected(2));
  EXPECT_EQ(events, (Strings{"1"}));
  EXPECT_TRUE(animated->GetComponent<engine::media::Animator>()->IsTriggerSet("ClickCheckbox"));

  Tap({700, 500});
  // The refused tap has its own sound and calls DisabledAction, and adds no event.
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE008"}));
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(events, (Strings{"1"}));
  // The tag selects the overload that switches Interactive, not the node's own active state; the
  // label returns to full opacity with it.
  off->SetActive(true, CheckboxItem::InteractiveTag{});
  EXPECT_TRUE(off->Interactive);
  EXPECT_FLOAT_EQ(off->Label->color.a, 1);
}

TEST_F(CheckBoxTest, TheFriendListBoxRecordsItsModeAndRebuildsTheScreenEvenWhenOff) {
  auto* scene = list->AddComponent<scenes::home::friends::FriendScene>();
  (void)scene;
  auto* friendBox = Box<FriendListCheckBox>("5", 300);
  // Off on purpose: the tap must still record the mode and queue the rebuild.
  friendBox->Interactive = false;
  list->SetActive(true);
  // The state starts with a SelectId so that the test can see it removed.
  auto state = std::make_shared<core::SceneState>("Friend?SelectId=9");
  core::GameManager::SetCurrentState(state);
  auto* watcher = Box("Watcher", {0, 0}, {1, 1})->AddComponent<core::binding::DataBinder>();
  // Bound below "Scene", so a notification for that key has a binder to queue.
  core::binding::DataBinding::Register("Scene.Mode", watcher);
  Frame();
  // Empties the queue first, so that anything queued after the tap comes from the tap.
  core::binding::DataBinding::RebuildAsync(true).Result();
  ASSERT_EQ(core::binding::DataBinding::QueuedCount(), 0u);
  Tap({300, 500});
  EXPECT_EQ(state->Data->GetString("SelectMode"), "5");
  // The fallback "none" shows that the 9 from the address is gone.
  EXPECT_EQ(state->Data->GetString("SelectId", "none"), "none");
  EXPECT_GT(core::binding::DataBinding::QueuedCount(), 0u);
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE008"}));
}

TEST_F(CheckBoxTest, TheSpriteSwapToggleShowsItsStateAndTellsOfPresses) {
  auto on = std::make_shared<engine::media::Sprite>();
  auto offSprite = std::make_shared<engine::media::Sprite>();
  engine::Node* node = Target("Toggle", {1500, 500});
  node->SetActive(false);
  auto* toggle = node->AddComponent<spriteswaptoggle::SpriteSwapToggle>();
  toggle->SelectedSprite = on;
  toggle->NotSelectedSprite = offSprite;
  int downs = 0, ups = 0;
  toggle->OnPointerDownEvent.AddListener([&] { ++downs; });
  toggle->OnPointerUpEvent.AddListener([&] { ++ups; });
  node->SetActive(true);
  auto* image = node->GetComponent<engine::ui::Image>();
  // The toggle starts switched off, so activation alone must set the second sprite.
  EXPECT_EQ(image->sprite, offSprite);
  Tap({1500, 500});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(image->sprite, on);
  // One tap is one press and one release, and each event fires once.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(CheckBoxTest, TheSortButtonCyclesWritesAndPlaysItsTap) {
  // Starts at 0, which is neither entry's value. The first tap is expected to give 20, and the
  // second wraps round to 10.
  core::binding::DataBinding::Set("Sort", engine::reflect::Value(std::int64_t{0}));
  engine::Node* node = Target("Sort", {1500, 800});
  node->SetActive(false);
  node->AddComponent<engine::media::Animator>();
  auto* sort = node->AddComponent<sortbutton::SortButton>();
  sort->SelectItems = {{"A", 10}, {"B", 20}};
  sort->BindItem = "Sort";
  node->SetActive(true);
  Tap({1500, 800});
  EXPECT_EQ(core::binding::DataBinding::GetValue<int>("Sort"), 20);
  EXPECT_TRUE(node->GetComponent<engine::media::Animator>()->IsTriggerSet("ClickButton"));
  // The tap sound differs from the one a refused check box or the friend list box plays.
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE002"}));
  Frame();
  Tap({1500, 800});
  EXPECT_EQ(core::binding::DataBinding::GetValue<int>("Sort"), 10);
}

}  // namespace
}  // namespace kavro::controls
