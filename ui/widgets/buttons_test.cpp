/*
 * Drives the buttons with simulated presses and checks what a player would notice: clicks, sounds,
 * dimming and screen changes. The first fixture puts a button on a test canvas, taps or holds it
 * at its position and reads the playing sounds back as strings such as "system0:main_SE002". Tests
 * call Silence() between taps so that an earlier sound is not counted with the next one. The
 * second fixture boots the navigator instead and checks which screen is current once loading has
 * settled. Hold times are chosen around the default LongTapTime of 0.7 seconds.
 */
#include "ui/widgets/buttons.h"

#include <gtest/gtest.h>

#include "engine/ui/content_dump.h"
#include "engine/ui/ui_system.h"
#include "framework/navigator_test_support.h"
#include "ui/widgets/widget_test_support.h"
#include "engine/ui/pointer_test_support.h"

namespace core::ui::button {
namespace {

using SE = BaseButton::SEType;
using Strings = std::vector<std::string>;

class ButtonTest : public kavro::testing::WidgetTest {
 protected:
  // Each call points `button` at the new component, while `clicks` and `longTaps` keep counting
  // across calls. The position matches the taps in the tests, so a second button placed here needs
  // the first one destroyed.
  BaseButton* MakeButton(SE select, SE longTap, SE disabled) {
    button = Target("Button", {500, 500})->AddComponent<BaseButton>();
    button->SelectSeType = select;
    button->SelectLongTapSeType = longTap;
    button->DisableSelectSeType = disabled;
    button->Event.AddListener([this] { ++clicks; });
    button->LongTapEvent.AddListener([this] { ++longTaps; });
    return button;
  }
  BaseButton* button = nullptr;
  int clicks = 0;
  int longTaps = 0;
};

// With Disable off, no long tap and main_SE002 selected, the address is "SE/main_SE002.wav";
// turning Disable on switches to the disabled sound, and a chosen sound of `none` gives an empty
// address.
TEST_F(ButtonTest, TheSoundFollowsDisableAndTheLongTap) {
  struct Case {
    SE select, longTap, disabled;
    bool disable;
    bool longTapped;
    std::string address;
  };
  const Case cases[] = {
      {SE::main_SE002, SE::none, SE::main_SE008, false, false, "SE/main_SE002.wav"},
      {SE::main_SE002, SE::none, SE::main_SE008, true, false, "SE/main_SE008.wav"},
      {SE::main_SE002, SE::none, SE::none, true, false, ""},
      {SE::main_SE002, SE::main_SE010, SE::main_SE008, false, true, "SE/main_SE010.wav"},
      // A long tap without its own sound falls back to the disabled one.
      {SE::main_SE002, SE::none, SE::main_SE008, false, true, "SE/main_SE008.wav"},
      {SE::main_SE030, SE::none, SE::none, false, false, "SE/main_SE030.wav"},
  };
  for (const Case& c : cases) {
    // The address depends on fields alone here, so this button needs no node. The long-tapped
    // state is private and can only be reached through a press, which is why those cases build a
    // live button.
    BaseButton b;
    b.SelectSeType = c.select;
    b.SelectLongTapSeType = c.longTap;
    b.DisableSelectSeType = c.disabled;
    b.Disable = c.disable;
    if (c.longTapped) {
      // Long-tapped state through a real press held by a finger.
      auto* live = MakeButton(c.select, c.longTap, c.disabled);
      live->EnableLongTap = true;
      engine::ui::EventSystem::Press({500, 500});
      // 0.8 seconds passes the 0.7 second threshold while the finger is still down, so the address
      // is read in the long-tapped state, before the release ends it.
      Run(0.8);
      EXPECT_TRUE(live->IsLongTap());
      EXPECT_EQ(live->SystemSeAddress(), c.address);
      engine::ui::EventSystem::Release({500, 500});
      Frame();
      // Frees the position; the next long-tap case places its own button at the same point.
      engine::Object::DestroyImmediate(live->GetNode());
    } else {
      EXPECT_EQ(b.SystemSeAddress(), c.address);
    }
  }
  EXPECT_EQ(BaseButton::SETypeName(SE::none), "");
  // 31 is one past the last sound type, so the name lookup has to handle numbers outside the enum.
  EXPECT_EQ(BaseButton::SETypeName(static_cast<SE>(31)), "");
}

TEST_F(ButtonTest, ATapPlaysAndClicksUnlessDisabledOrLocked) {
  MakeButton(SE::main_SE002, SE::none, SE::main_SE008);
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE002"}));
  Silence();

  // The refusal still makes a sound, but the count stays at 1 because a disabled button does not
  // raise Event.
  button->Disable = true;
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE008"}));
  Silence();

  button->Disable = false;
  {
    // The lock lasts only for this block. A tap under it is dropped before any sound is chosen,
    // unlike a tap on a disabled button.
    core::ActionLock held;
    Tap({500, 500});
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Playing().empty());
}

// Three gestures on one button share the counters, so the expected totals build up: a finger long
// tap leaves clicks at 0, the mouse hold makes it 1 and the short finger hold makes it 2.
TEST_F(ButtonTest, AFingerLongTapFiresAndSwallowsTheClickButAMouseNeverLongTaps) {
  MakeButton(SE::main_SE002, SE::main_SE010, SE::none);
  button->EnableLongTap = true;
  auto* animator = button->GetNode()->AddComponent<engine::media::Animator>();
  engine::ui::EventSystem::Press({500, 500});
  Frame();
  EXPECT_TRUE(animator->GetBool("Press"));
  // Together with the frame above this just exceeds 0.7 seconds, so the long tap fires while the
  // finger is still down.
  Run(0.75);
  EXPECT_EQ(longTaps, 1);
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE010"}));
  engine::ui::EventSystem::Release({500, 500});
  Frame();
  EXPECT_FALSE(animator->GetBool("Press"));
  EXPECT_EQ(clicks, 0);  // the click that ends the long tap does nothing
  // The swallowed click also resets the flag; if it stayed set, the next gesture's click would be
  // swallowed too.
  EXPECT_FALSE(button->IsLongTap());

  // A full second is well past the threshold, yet with the mouse it ends as an ordinary click.
  Hold({500, 500}, 1.0, engine::ui::PointerKind::Mouse);
  EXPECT_EQ(longTaps, 1);
  EXPECT_EQ(clicks, 1);

  // Released early: no long tap.
  Hold({500, 500}, 0.3);
  EXPECT_EQ(longTaps, 1);
  EXPECT_EQ(clicks, 2);
}

// The lock is taken after the press and dropped before the release. The click is therefore
// swallowed by the long-tapped state and not by the lock, which is already gone by then.
TEST_F(ButtonTest, ALongTapUnderTheGlobalLockDoesNothingYetStillSwallowsTheClick) {
  MakeButton(SE::main_SE002, SE::main_SE010, SE::none);
  button->EnableLongTap = true;
  engine::ui::EventSystem::Press({500, 500});
  Frame();
  {
    core::ActionLock held;
    Run(0.8);
  }
  EXPECT_EQ(longTaps, 0);
  EXPECT_TRUE(Playing().empty());
  engine::ui::EventSystem::Release({500, 500});
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TextButtonsDimWhileDisabledAndUIButtonsRefuseAudibly) {
  engine::Node* node = Target("Text", {300, 300});
  auto* text = node->AddComponent<kavro::controls::button::TextButton>();
  text->Text = engine::Node::Create("Label", node)->AddComponent<engine::ui::Text>();
  text->Frame = node->GetComponent<engine::ui::Image>();
  text->Text->text = "OK";
  text->Disable = true;
  // Dimming is applied in the button's Update, so a change to Disable shows only after a frame.
  Frame();
  // An alpha of 0.4 is 102 of 255, which is the hexadecimal 66 that ends both colours in the dump
  // below.
  EXPECT_FLOAT_EQ(text->Text->color.a, 0.4f);
  EXPECT_FLOAT_EQ(text->Frame->color.a, 0.4f);
  // What the player reads: the dimmed look and the disabled state.
  EXPECT_EQ(engine::ui::DumpContent(*node), (std::vector<std::string>{
                                                "Canvas/Text: picture (none), color #FFFFFF66, button (disabled)",
                                                "Canvas/Text/Label: text \"OK\", color #FFFFFF66",
                                            }));
  text->Disable = false;
  Frame();
  EXPECT_FLOAT_EQ(text->Frame->color.a, 1);
  EXPECT_EQ(engine::ui::DumpContent(*node)[0], "Canvas/Text: picture (none), button");

  auto* ui = Target("UI", {800, 300})->AddComponent<UIButton>();
  int clicked = 0;
  ui->onClick.AddListener([&] { ++clicked; });
  Tap({800, 300});
  EXPECT_EQ(clicked, 1);
  // An accepted tap on this kind of button is silent; only the refusal below has a sound.
  EXPECT_TRUE(Playing().empty());
  ui->interactable = false;
  Tap({800, 300});
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE008"}));
}

TEST_F(ButtonTest, SoundScriptsKeepTheirOwnNumberingAndTheTextButtonScriptReadsDisableAtTheTap) {
  using kavro::controls::button::sescript::ScriptSEType;
  // The two enums differ by one, so a number stored for one must not be cast to the other: 1 means
  // main_SE001 on a button but main_SE002 on a script.
  EXPECT_EQ(static_cast<int>(ScriptSEType::main_SE001), 0);
  EXPECT_EQ(static_cast<int>(SE::main_SE001), 1);

  engine::Node* node = Target("Text", {300, 300});
  // The node stays inactive while it is put together, so the script wakes with the button present
  // and its sound types already set.
  node->SetActive(false);
  auto* text = node->AddComponent<kavro::controls::button::TextButton>();
  text->Disable = true;  // disabled when the script is created ...
  auto* script = node->AddComponent<kavro::controls::button::sescript::TextButtonSE>();
  script->SelectSeType = ScriptSEType::main_SE002;
  script->DisableSelectSeType = ScriptSEType::main_SE008;
  node->SetActive(true);
  text->Disable = false;  // ... and enabled later: the tap gets the select sound
  Tap({300, 300});
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE002"}));
  Silence();
  // Disabled at the tap: the disabled sound, also once the button's click event was replaced.
  text->Disable = true;
  // The script listens to Tapped and not to Event, so clearing the click listeners must not
  // silence it.
  text->Event.RemoveAllListeners();
  Tap({300, 300});
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE008"}));
  Silence();

  engine::Node* other = Target("Plain", {800, 300});
  other->SetActive(false);
  other->AddComponent<engine::ui::Button>();
  other->AddComponent<kavro::controls::button::sescript::ButtonSE>()->SelectSeType = ScriptSEType::main_SE005;
  other->SetActive(true);
  Tap({800, 300});
  EXPECT_EQ(Playing(), (Strings{"system0:main_SE005"}));
}

// The scripts register a listener on the button, which can outlive them. After the script is
// destroyed, a tap on the surviving button must not reach it.
TEST_F(ButtonTest, ASoundScriptDestroyedBeforeItsButtonStaysSilent) {
  namespace se = kavro::controls::button::sescript;
  struct Case {
    const char* name;
    engine::Component* (*build)(engine::Node*);
  };
  const Case cases[] = {
      {"BaseButtonSE",
       [](engine::Node* n) -> engine::Component* {
         // With the button's own sound off, the main_SE001 heard below can only be the script's
         // default.
         n->AddComponent<BaseButton>()->SelectSeType = SE::none;
         return n->AddComponent<se::BaseButtonSE>();
       }},
      {"ButtonSE",
       [](engine::Node* n) -> engine::Component* {
         n->AddComponent<engine::ui::Button>();
         return n->AddComponent<se::ButtonSE>();
       }},
      {"TextButtonSE",
       [](engine::Node* n) -> engine::Component* {
         n->AddComponent<kavro::controls::button::TextButton>()->SelectSeType = SE::none;
         return n->AddComponent<se::TextButtonSE>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* node = Target(c.name, {300, 300});
    node->SetActive(false);
    engine::Component* script = c.build(node);
    node->SetActive(true);
    Tap({300, 300});
    EXPECT_EQ(Playing(), (Strings{"system0:main_SE001"}));
    Silence();
    engine::Object::DestroyImmediate(script);
    Tap({300, 300});
    EXPECT_EQ(Playing(), Strings{});
    // The next case places its target at the same position, so this one has to go first.
    engine::Object::DestroyImmediate(node);
  }
}

// Navigation buttons against the navigator's test screens.
class NavigationButtonTest : public core::testing::NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
  }
  // The UI system and the bindings are reset before the navigator is torn down, so the "Target"
  // value set by a test does not leak into the next one.
  void TearDown() override {
    engine::ui::UISystem::Reset();
    binding::DataBinding::Reset();
    NavigatorTest::TearDown();
  }
  // The canvas is persistent so that the button survives the screen changes it causes. The button
  // keeps its default place at the canvas centre, (960, 540), which is where Tap() presses.
  template <class T>
  T* Place() {
    engine::Node* canvas = engine::Node::Create("Canvas");
    engine::SceneManager::MakePersistent(canvas);
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1920, 1080});
    rect->SetAnchoredPosition({960, 540});
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* node = engine::Node::Create("Button", canvas);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
    node->AddComponent<engine::ui::Image>();
    return node->AddComponent<T>();
  }
  static void Tap() { engine::ui::testing::Pointer([](double) { Frame(); }).TapAt({960, 540}); }
  // Waits until no load is running or pending. The limit of 200 frames turns a stuck load into a
  // failed expectation instead of an endless loop.
  static void Settle() {
    for (int i = 0; i < 200 && (GameManager::IsLoading() || !GameManager::LoadingAddress().empty()); ++i) Frame();
  }
};

TEST_F(NavigationButtonTest, ChangeNextAndBackReachTheNavigatorEvenWhenDisabled) {
  Boot();
  Settle();
  auto* change = Place<ChangeScene>();
  change->Address = "Home";
  change->Disable = true;  // still navigates
  Tap();
  Settle();
  EXPECT_EQ(Current(), "Home");
  ASSERT_TRUE(Screen("Home"));
  // The screen receives a data bag even though the button has no data to hand over.
  EXPECT_TRUE(Screen("Home")->lastData);

  binding::DataBinding::Set("Target", engine::reflect::Value(std::string("A")));
  // The new button is added before the old one is destroyed, because the node is reached through
  // the old one. Afterwards a single button component answers the tap.
  auto* next = change->GetNode()->AddComponent<NextScene>();
  engine::Object::DestroyImmediate(change);
  // The braces name a binding key, so the address expands to "A" when the button is tapped.
  next->Address = "{Target}";
  Tap();
  Settle();
  EXPECT_EQ(Current(), "A");

  auto* back = next->GetNode()->AddComponent<BackScene>();
  engine::Object::DestroyImmediate(next);
  Tap();
  Settle();
  // NextScene kept Home on the back stack when it moved to A, so going back lands there.
  EXPECT_EQ(Current(), "Home");
  (void)back;
}

}  // namespace
}  // namespace core::ui::button
