/*
 * Plays the speech window against a small hand-made animator and fake services, checking line
 * order, timing, tutorial screens and voices. The fixture doubles as the data source: the fake
 * services read `start` and `config` from it and write unlocked lines to `heard`, so a test sets
 * the first two before the window starts. Time passes only through frames and Run, and the
 * durations are picked around the 400 ms first wait, the 5 second silent line and the 0.1 second
 * balloon animation.
 */
#include "ui/widgets/message_window.h"

#include <gtest/gtest.h>

#include <map>

#include "data/data_context.h"
#include "engine/ui/controls.h"
#include "framework/framework_services.h"
#include "kavro/types/user.msg.h"
#include "framework/scene_state.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls::messagewindow {
namespace {

class MessageWindowTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The services belong to the fixture, so TearDown unregisters them before they are destroyed
    // with it.
    core::SetFrameworkServices(&services);
  }
  void TearDown() override {
    core::SetFrameworkServices(nullptr);
    WidgetTest::TearDown();
  }
  // The user's config values and the heard lines of the test; the test's start index.
  struct Services : core::FrameworkServices {
    MessageWindowTest* test;
    explicit Services(MessageWindowTest* t) : test(t) {}
    // Ignores the line count, which makes the otherwise random start predictable.
    int32_t MessageWindowStartIndex(int32_t) override { return test->start; }
    int32_t ConfigGetInt(const std::string& key, int32_t fallback) override {
      auto it = test->config.find(key);
      // An absent key yields the caller's default, as for a user who never stored that setting.
      return it == test->config.end() ? fallback : it->second;
    }
    void ReserveVoiceUnlock(int64_t id, const std::string& text) override {
      test->heard.push_back(std::to_string(id) + ":" + text);
    }
  } services{this};
  // A user exists (logged in).
  kavro::data::ScopedDataContext data{nullptr, std::make_shared<kavro::api::types::user::All>()};
  // A window over a tap target; its animator closes the balloon 0.1 s after "Open" drops.
  MessageWindow* Make(std::vector<MessageWindow::WindowMessage> lines) {
    engine::Node* node = Target("Window", {500, 500}, {400, 200});
    // Held inactive until the lines and text are assigned, since Start counts the messages once.
    node->SetActive(false);
    auto* animator = node->AddComponent<engine::media::Animator>();
    animator->AddState(0, {"TextClose", 0.1f});
    animator->AddState(0, {"TextOpen", 0.1f});
    using Mode = engine::media::Animator::Condition::Mode;
    // The two transitions mirror each other on "Open"; the window waits for the "TextClose" state
    // by name before it shows another line.
    animator->AddTransition(0, {"TextClose", "TextOpen", {{Mode::If, "Open", 0}}, false, 1, 0.1f});
    animator->AddTransition(0, {"TextOpen", "TextClose", {{Mode::IfNot, "Open", 0}}, false, 1, 0.1f});
    window = node->AddComponent<MessageWindow>();
    window->HyphenationText = engine::Node::Create("Text", node)->AddComponent<engine::ui::Text>();
    window->Messages = std::move(lines);
    auto* button = node->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { window->Click(); });
    node->SetActive(true);
    return window;
  }
  static std::vector<MessageWindow::WindowMessage> Lines(int n) {
    std::vector<MessageWindow::WindowMessage> out;
    // Neither voice nor image: such lines use the 5 second wait and leave the advisor's face
    // alone.
    for (int i = 0; i < n; ++i) out.push_back({"line" + std::to_string(i), nullptr, ""});
    return out;
  }
  std::string Shown() const { return window->HyphenationText->text; }
  bool Open() const { return window->GetComponent<engine::media::Animator>()->GetBool("Open"); }

  MessageWindow* window = nullptr;
  int32_t start = 0;
  std::map<std::string, int32_t> config;
  std::vector<std::string> heard;
};

TEST_F(MessageWindowTest, LinesFollowInOrderFromTheStartIndexAndATapClosesTheCurrentOne) {
  // Starting at the last of three lines makes the very next step wrap round to line0.
  start = 2;
  Make(Lines(3));
  Frame();
  Run(0.3);
  EXPECT_EQ(Shown(), "");  // the first line waits 400 ms
  Run(0.2);
  EXPECT_EQ(Shown(), "line2");
  EXPECT_TRUE(Open());
  Run(0.2);  // the balloon has opened
  for (const char* next : {"line0", "line1", "line2"}) {
    Tap({500, 500});
    EXPECT_FALSE(Open());  // closing first
    // Half a second covers the closing animation. The 400 ms wait applies to the first line only
    // and does not add to it.
    Run(0.5);
    EXPECT_EQ(Shown(), next);
    EXPECT_TRUE(Open());
  }
  // A silent line closes by itself after 5 seconds.
  Run(4.0);
  EXPECT_TRUE(Open());
  Run(1.2);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(window->IsShowing() && Open());
}

TEST_F(MessageWindowTest, TheTutorialScreensKeepTheFirstLineBackUntilATap) {
  struct Case {
    std::string scene, key;
    int32_t value;
    bool automatic;
  };
  // A tutorial value of 0 holds the line back only on its own screen; on "Home" the same value has
  // no effect.
  const Case cases[] = {
      {"TrainingRoomTop", "System_Tutorial_TrainingRoomTop", 0, false},
      {"TrainingRoomTop", "System_Tutorial_TrainingRoomTop", 1, true},
      {"Shipyard", "System_Tutorial_Shipyard", 0, false},
      {"Home", "System_Tutorial_Shipyard", 0, true},
  };
  for (const Case& c : cases) {
    config = {{c.key, c.value}};
    // Set before the window is made, because Start reads the scene name to decide whether to
    // speak.
    core::GameManager::SetCurrentState(std::make_shared<core::SceneState>(c.scene));
    Make(Lines(1));
    Run(0.5);
    EXPECT_EQ(Shown() == "line0", c.automatic) << c.scene << " " << c.value;
    // Removes the window at once, so the next case begins with a single one.
    engine::Object::DestroyImmediate(window->GetNode());
    Frame();
  }
}

TEST_F(MessageWindowTest, AVoicedLineStaysWhileTheVoicePlaysAndIsRecordedForTheScreensAdmirals) {
  auto voice = std::make_shared<engine::media::AudioClip>(2.0f);
  auto lines = Lines(2);
  lines[0].VoiceClip = voice;
  Make(lines);
  // Assigned after activation but still in time: the first line waits 400 ms before it reads the
  // list.
  window->AdmiralIdsOfSceneVoice = std::vector<int64_t>{7, 9};
  Run(0.5);
  EXPECT_EQ(Shown(), "line0");
  // One record per admiral, each with the text of the spoken line.
  EXPECT_EQ(heard, (std::vector<std::string>{"7:line0", "9:line0"}));
  // The 2 second voice starts at about 0.4 s, so it still plays at 1.5 s and has ended by 2.5 s.
  Run(1.0);
  EXPECT_TRUE(Open());
  Run(1.0);
  EXPECT_FALSE(Open());

  // CloseWindow stops every voice channel.
  core::SoundManager::PlayVoice(voice, 1, {});
  Frame();
  window->CloseWindow();
  Frame();
  EXPECT_TRUE(Playing().empty());
  EXPECT_FALSE(Open());
}

TEST_F(MessageWindowTest, NoLinesOpensAndClosesAtOnce) {
  // With an empty list NextMessage returns without waiting, so "Open" is raised and lowered again
  // straight away and the text is never touched.
  Make({});
  Run(0.5);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace kavro::controls::messagewindow
