/*
 * Checks the chart's glide, the snapping picker list, the speech window and the page switcher. The
 * fixtures build their nodes in code, and the tests let frames or seconds pass and then read the
 * widgets' public state. The picker and speech fixtures build on MapWidgetsTest and add their own
 * parts. Several checks come in pairs, just before and just after a limit, so a widget that acts
 * too early or too late fails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "api/grpc_util.h"
#include "data/data_context.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/home/do_not_sortie_buttons.h"
#include "shell/home/home_widget_test_support.h"
#include "shell/home/map.h"
#include "shell/home/message_text_window.h"
#include "shell/home/scroll_view.h"
#include "shell/home/small_widgets.h"

namespace kavro::scenes::home {
namespace {

using controls::scrollview::ScrollView;
using home::map::Map;
using home::messagetextwindow::MessageTextWindow;
using home::messagetextwindow::WindowMessage;

class MapWidgetsTest : public testing::HomeWidgetTest {
 protected:
  // The marker starts with "In" true, so a test can see SetPosition clear it. The chart node takes
  // the zoom and the tilt, its child Move the position.
  Map* MakeMap() {
    engine::Node* chart = engine::Node::Create("Map", canvasNode);
    auto* map = chart->AddComponent<Map>();
    map->MovePosition = engine::Node::Create("Move", chart);
    engine::Node* marker = engine::Node::Create("Marker", chart);
    map->PositionIndicator = marker->AddComponent<engine::media::Animator>();
    map->PositionIndicator->SetBool("In", true);
    return map;
  }
};

TEST_F(MapWidgetsTest, AGlideTakesTwentyStepsAndLandsExactlyOnTheTwentyFirstFrame) {
  // The glide counts frames, so their length must not matter: at 0.5 s a frame it still takes 21
  // of them.
  for (double dt : {1.0 / 60, 1.0 / 20, 0.5}) {
    SCOPED_TRACE(dt);
    Fresh();
    Map* map = MakeMap();
    map->SetPosition({300, -120}, 4.5f, 45);
    EXPECT_FALSE(map->PositionIndicator->GetBool("In"));
    Frames(20, dt);
    // After twenty steps the sum is close to the target but the glide is not over. The next frame
    // assigns the target, which is why position and zoom can be compared for equality below.
    EXPECT_TRUE(map->IsMove());
    EXPECT_FALSE(map->PositionIndicator->GetBool("In"));
    EXPECT_NEAR(map->MovePosition->LocalPosition().x, 300, 0.01f);
    Frames(1, dt);
    EXPECT_FALSE(map->IsMove());
    EXPECT_TRUE(map->PositionIndicator->GetBool("In"));
    EXPECT_EQ(map->MovePosition->LocalPosition().x, 300);
    EXPECT_EQ(map->MovePosition->LocalPosition().y, -120);
    EXPECT_EQ(map->GetNode()->LocalScale().x, 4.5f);
    EXPECT_NEAR(map->GetNode()->LocalEulerAngles().x, 45, 1e-3f);
    // The same place again glides without hiding the marker; a new zoom hides it.
    map->SetPosition({300, -120}, 4.5f, 30);
    // The tilt changed from 45 to 30, but a tilt does not count as a new place.
    EXPECT_TRUE(map->PositionIndicator->GetBool("In"));
    map->SetPosition({300, -120}, 3, 30);
    EXPECT_FALSE(map->PositionIndicator->GetBool("In"));
  }
}

// A picker of 9 entries 100 high in a 300-high viewport: 5 slots of 0.2.
class PickerTest : public MapWidgetsTest {
 protected:
  ScrollView* MakePicker(int entries) {
    engine::Node* node = Target("Picker", {960, 500}, {400, 300});
    // The node stays inactive until viewport and content are set, so the picker does not start up
    // half built.
    node->SetActive(false);
    auto* view = node->AddComponent<ScrollView>();
    view->inertia = false;
    view->viewport = node->GetRectTransform();
    engine::Node* contentNode = engine::Node::Create("Content", node);
    auto* content = contentNode->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({400, 100.0f * entries});
    for (int i = 0; i < entries; ++i) {
      engine::Node* entry = Box("Entry", {960, 0}, {400, 100}, contentNode);
      entry->GetRectTransform()->SetAnchorMin({0.5f, 1});
      entry->GetRectTransform()->SetAnchorMax({0.5f, 1});
      entry->GetRectTransform()->SetAnchoredPosition({0, -50.0f - 100.0f * i});
      entry->AddComponent<engine::ui::Image>();
    }
    view->content = content;
    node->SetActive(true);
    Frame();
    return view;
  }
};

TEST_F(PickerTest, TheListSettlesOnlyOnSlotCentres) {
  ScrollView* view = MakePicker(9);
  ASSERT_EQ(view->Items.size(), 9u);
  // The content is 900 high in a view of 300, so 600 can scroll. The slot centres are 0.1, 0.3,
  // 0.5, 0.7 and 0.9, and the list stands on the lowest from the start.
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.1f);
  for (float start : {0.0f, 0.19f, 0.21f, 0.5f, 0.62f, 0.95f, 1.0f}) {
    SCOPED_TRACE(start);
    view->SetVerticalNormalizedPosition(start);
    view->IsEnable = true;
    Frames(30);
    const float v = view->VerticalNormalizedPosition();
    // Turns the position into a slot number: 0.1 gives 0 and 0.9 gives 4. A list at rest on a slot
    // gives a whole number, even from a start at 0 or 1, outside the slot range.
    const float slot = (v - 0.1f) / 0.2f;
    EXPECT_NEAR(slot, std::round(slot), 1e-4f);
    EXPECT_GE(v, 0.1f - 1e-6f);
    EXPECT_LE(v, 0.9f + 1e-6f);
    // The picker switches itself off once settled, so each round has to set IsEnable again.
    EXPECT_FALSE(view->IsEnable);
  }
  // Halves go to the even slot: 0.4 lies between the slots of 0.3 and 0.5 -> k = round(2.5) = 2.
  view->SetVerticalNormalizedPosition(0.4f);
  view->IsEnable = true;
  Frames(30);
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.3f);
}

TEST_F(PickerTest, SnappingWaitsWhileTheListStillMovesNoticeably) {
  ScrollView* view = MakePicker(9);
  view->IsEnable = true;
  for (int i = 0; i < 5; ++i) {
    view->SetVerticalNormalizedPosition(0.5f + 0.01f * i);  // 0.01 per change >= 0.2 / 40
    Frame();
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.5f + 0.01f * i);
  }
  // This is the first frame without a change from the test, so snapping starts and the list leaves
  // 0.54.
  Frame();
  EXPECT_NE(view->VerticalNormalizedPosition(), 0.54f);
}

TEST_F(PickerTest, EntriesGrowTowardsTheMiddleAndKeepTheirLookOutsideTheView) {
  ScrollView* view = MakePicker(9);
  auto scale = [&](int i) { return view->Items[i]->GetNode()->LocalScale().x; };
  // At 0.5 entry 4 sits in the middle of the view, entries 3 and 5 beside it.
  view->SetVerticalNormalizedPosition(0.5f);
  // At 0.5 the view covers 300 to 600 below the content's top; its middle, 450, is the centre of
  // entry 4.
  EXPECT_NEAR(scale(4), 1, 1e-4f);
  EXPECT_NEAR(view->Items[4]->color.a, 1, 1e-4f);
  EXPECT_LT(scale(3), 1);
  EXPECT_GT(scale(3), 0.6f);
  EXPECT_NEAR(scale(3), scale(5), 0.02f);
  const float kept = scale(5), keptAlpha = view->Items[5]->color.a;
  // At 0.9 entry 5 is out of the view and keeps its look; entry 1 is inside and changes.
  const float before = scale(1);
  // At 0.9 the view covers 60 to 360 below the top: entry 5, at 500 to 600, is outside and entry
  // 1, at 100 to 200, inside.
  view->SetVerticalNormalizedPosition(0.9f);
  EXPECT_EQ(scale(5), kept);
  EXPECT_EQ(view->Items[5]->color.a, keptAlpha);
  EXPECT_NE(scale(1), before);
}

TEST_F(PickerTest, FourEntriesOrFewerChangeNothing) {
  // The content is 400 high in a view of 300, so the list could scroll, yet snapping must leave
  // 0.33 alone. Nine entries give five slots; four leave none.
  ScrollView* view = MakePicker(4);
  view->IsEnable = true;
  view->SetVerticalNormalizedPosition(0.33f);
  Frames(10);
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.33f);
}

// The speech window over a player whose favourite admiral is shown.
class SpeechTest : public MapWidgetsTest {
 protected:
  void SetUp() override {
    MapWidgetsTest::SetUp();
    auto master = std::make_shared<api::types::master::All>();
    master->SetAdmirals(std::make_shared<api::types::master::Admirals>());
    auto row = std::make_shared<api::types::master::Admiral>();
    row->SetId(7);
    master->Admirals()->Items().push_back(row);
    user = std::make_shared<api::types::user::All>();
    user->SetUser(std::make_shared<api::types::user::User>());
    user->SetProfile(std::make_shared<api::types::user::Profile>());
    user->SetAdmirals(std::make_shared<api::types::user::Admirals>());
    // The held record has id 70 and points to master row 7. The profile names the favourite by 70
    // and the window by 7, so the two kinds of id must not be mixed up.
    auto held = std::make_shared<api::types::user::Admiral>();
    held->SetId(70);
    held->SetAdmiralId(7);
    user->Admirals()->Items().push_back(held);
    user->Profile()->SetFavoriteAdmiralId(70);
    auto store = std::make_shared<api::types::RpcResult>();
    store->SetMaster(master);
    store->SetUser(user);
    api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<data::ScopedDataContext>(master, user);
  }
  void TearDown() override {
    context.reset();
    MapWidgetsTest::TearDown();
  }
  MessageTextWindow* MakeWindow(std::vector<WindowMessage> lines, bool random) {
    engine::Node* node = engine::Node::Create("Window", canvasNode);
    auto* animator = node->AddComponent<engine::media::Animator>();
    animator->AddState(0, {"Idle", 0.2f});
    animator->AddState(0, {"Open", 0.2f});
    animator->AddState(0, {"TextClose", 0.2f});
    using C = engine::media::Animator::Condition;
    // Once "Open" is cleared, the animator goes from Open through Closing to TextClose, the state
    // Click waits for before it shows the next line. The last two transitions carry no condition,
    // so the closing needs no further call.
    animator->AddTransition(0, {"", "Open", {C{C::Mode::If, "Open"}}});
    animator->AddState(0, {"Closing", 0.2f});
    animator->AddTransition(0, {"Open", "Closing", {C{C::Mode::IfNot, "Open"}}});
    animator->AddTransition(0, {"Closing", "TextClose", {}, true, 1});
    animator->AddTransition(0, {"TextClose", "Idle", {}, true, 1});
    auto* window = node->AddComponent<MessageTextWindow>();
    window->Message = engine::Node::Create("Text", node)->AddComponent<engine::ui::Text>();
    window->Messages = std::move(lines);
    window->IsRandom = random;
    window->AdmiralId = 7;
    return window;
  }
  static WindowMessage Line(std::string text, float voiceSeconds = 0) {
    WindowMessage m{std::move(text), nullptr};
    if (voiceSeconds > 0) m.VoiceClip = std::make_shared<engine::media::AudioClip>(voiceSeconds);
    return m;
  }
  std::vector<std::string> Taps(MessageTextWindow* window, int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      engine::Forget(window->Click());
      // Half a second is shorter than a line stays, so from the second tap on, a tap first closes
      // the line before it. It is also long enough for that closing to end.
      Run(0.5);
      shown.push_back(window->Shown() ? window->Shown()->Text : "");
    }
    return shown;
  }
  std::shared_ptr<api::types::user::All> user;
  std::unique_ptr<data::ScopedDataContext> context;
};

TEST_F(SpeechTest, LineOrderByMode) {
  // The last index starts at 0 and random mode does not repeat it, so with two lines the order is
  // fixed.
  EXPECT_EQ(Taps(MakeWindow({Line("a"), Line("b")}, true), 4), (std::vector<std::string>{"b", "a", "b", "a"}));
  EXPECT_EQ(Taps(MakeWindow({Line("a")}, true), 2), (std::vector<std::string>{"a", "a"}));
  // The fourth tap finds the three lines used up and starts again at the first.
  EXPECT_EQ(Taps(MakeWindow({Line("a"), Line("b"), Line("c")}, false), 4),
            (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(SpeechTest, ALineWithoutVoiceStaysFiveSecondsAndOneWithVoiceWhileItPlays) {
  MessageTextWindow* window = MakeWindow({Line("quiet"), Line("spoken", 8)}, false);
  auto* animator = window->GetComponent<engine::media::Animator>();
  engine::Forget(window->Click());
  Run(4.8);
  // At 4.8 s the five seconds still run; at 5.2 s they are over.
  EXPECT_TRUE(animator->GetBool("Open"));
  Run(0.4);
  EXPECT_FALSE(animator->GetBool("Open"));
  engine::Forget(window->Click());
  Run(7.5);
  // 7.5 s is well past five seconds, so it is the 8 s voice that keeps the window open.
  EXPECT_TRUE(animator->GetBool("Open"));
  EXPECT_TRUE(core::SoundManager::GetVoice(0)->isPlaying());
  Run(1);
  EXPECT_FALSE(animator->GetBool("Open"));
}

TEST_F(SpeechTest, ATapWhileAVoicePlaysClosesTheWindowFirst) {
  MessageTextWindow* window = MakeWindow({Line("one", 10), Line("two")}, false);
  auto* animator = window->GetComponent<engine::media::Animator>();
  engine::Forget(window->Click());
  Run(1);
  ASSERT_TRUE(core::SoundManager::GetVoice(0)->isPlaying());
  engine::Forget(window->Click());
  Frame();
  // One frame after the tap the window is closing but still holds the old text, because the next
  // line waits for the closing to end.
  EXPECT_FALSE(animator->GetBool("Open"));
  EXPECT_EQ(window->Shown()->Text, "one");
  Run(0.5);
  EXPECT_TRUE(animator->GetBool("Open"));
  EXPECT_EQ(window->Shown()->Text, "two");
}

TEST_F(SpeechTest, WithoutAFavouriteShownTapsDoNothing) {
  // Without a favourite, Click returns before it picks a line, so Shown stays null.
  user->Profile()->SetFavoriteAdmiralId(0);
  MessageTextWindow* window = MakeWindow({Line("a")}, false);
  Taps(window, 1);
  EXPECT_EQ(window->Shown(), nullptr);
  EXPECT_FALSE(window->GetComponent<engine::media::Animator>()->GetBool("Open"));
}

TEST_F(MapWidgetsTest, PagesSwitchInTurn) {
  engine::Node* node = engine::Node::Create("Pop", canvasNode);
  node->SetActive(false);
  auto* pages = node->AddComponent<home::popup::graphic::weeklyquest::SwapActiveGameObject>();
  for (int i = 0; i < 3; ++i) pages->List.emplace_back(engine::Node::Create("Page", node));
  node->SetActive(true);
  auto shown = [&] {
    int index = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (pages->List[i]->ActiveSelf()) index = i, ++count;
    // More or fewer than one active page gives -1, so a page left on beside another also fails the
    // checks.
    return count == 1 ? index : -1;
  };
  EXPECT_EQ(shown(), 0);
  pages->ChangeImage();
  pages->ChangeImage();
  EXPECT_EQ(shown(), 2);
  pages->ChangeImage();
  EXPECT_EQ(shown(), 0);
  pages->ChangeImage(1);
  EXPECT_EQ(shown(), 1);
}

}  // namespace
}  // namespace kavro::scenes::home
