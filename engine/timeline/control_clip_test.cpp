/*
 * Plays control clips in quarter-second ticks of the main loop and checks the source's activity
 * and the calls its components receive, then checks persistent events that call methods by name.
 * The fixture puts the director and the source on separate nodes, so switching the source off does
 * not touch the director.
 */
#include "engine/timeline/control_clip.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/timeline/persistent_event.h"

namespace engine::timeline {
namespace {

class ControlClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::AttachToMainLoop();
    asset = std::make_shared<TimelineAsset>("fx");
    director = Node::Create("stage")->AddComponent<Director>();
    source = Node::Create("source");
  }
  void TearDown() override {
    World::Reset();
    MainLoop::Reset();
  }
  static void Frames(int n) {
    // 0.25 is exact in binary, so playhead sums land exactly on the clip edges used below.
    for (int i = 0; i < n; ++i) MainLoop::Tick(0.25f);
  }
  TimelineAssetPtr asset;
  Director* director = nullptr;
  Node* source = nullptr;
};

TEST_F(ControlClipTest, TheSourceIsActiveWhileTheClipPlaysAndTheSettingAppliesAtItsEnd) {
  struct Case {
    PostPlaybackState post;
    bool activeAfter;
  } cases[] = {{PostPlaybackState::Active, true}, {PostPlaybackState::Inactive, false}, {PostPlaybackState::Revert, false}};
  // Each case builds and tears down its own world. The loop ends torn down, so the scenario after
  // it calls SetUp again and leaves the last teardown to the framework.
  for (const Case& c : cases) {
    SetUp();
    // Starting inactive is what lets Revert be told from Active: it must end at false.
    source->SetActive(false);
    auto clip = std::make_shared<ControlClipAsset>();
    clip->sourceGameObject.exposedName = "src";
    clip->postPlayback = c.post;
    asset->AddTrack("control").AddClip(0.5, 1, clip);
    // This later clip keeps the timeline going past 1, so the control clip ends by the playhead
    // leaving it and not by the director holding at the asset's end.
    asset->AddTrack("pad").AddClip(2, 3);
    director->SetReferenceValue("src", source);
    director->Play(asset);
    // Two ticks bring the playhead to 0.5, the clip's start. Two more bring it to 1, its end,
    // where the last local time 0.25 plus the step 0.25 covers the duration 0.5, so the setting
    // applies.
    Frames(2);
    EXPECT_TRUE(source->ActiveSelf());
    Frames(2);
    EXPECT_EQ(source->ActiveSelf(), c.activeAfter) << static_cast<int>(c.post);
    TearDown();
  }
  SetUp();
  // Left before its end (the playhead moved on): the source stays as it is.
  auto clip = std::make_shared<ControlClipAsset>();
  clip->sourceGameObject.exposedName = "src";
  clip->postPlayback = PostPlaybackState::Inactive;
  asset->AddTrack("control").AddClip(0, 2, clip);
  asset->AddTrack("pad").AddClip(3, 4);
  director->SetReferenceValue("src", source);
  director->Play(asset);
  Frames(1);
  // The next tick lands on 2.75, outside the clip. Its last local time is 0.25, and 0.25 + 0.25 is
  // short of the duration 2, so Inactive is not applied.
  director->SetTime(2.5);
  Frames(1);
  EXPECT_TRUE(source->ActiveSelf());
}

TEST_F(ControlClipTest, ExposedReferencesResolvePerDirector) {
  ExposedReference<Director> ref{"d"};
  EXPECT_EQ(ref.Resolve(*director), nullptr);
  director->SetReferenceValue("d", director->GetNode());  // a node resolves to its component
  EXPECT_EQ(ref.Resolve(*director), director);
  Object::DestroyImmediate(director->GetNode());
}

class TimeRecorder : public CloneableComponent<TimeRecorder>, public TimeControl {
 public:
  std::string calls;
  void OnControlTimeStart() override { calls += "start;"; }
  void OnControlTimeStop() override { calls += "stop;"; }
  // Writes whole hundredths, so 0.25 is recorded as 25.
  void SetTime(double time) override { calls += std::to_string(static_cast<int>(time * 100)) + ";"; }
};

TEST_F(ControlClipTest, TimeControlsOfTheSourceFollowTheClip) {
  auto* recorder = source->AddComponent<TimeRecorder>();
  auto* child = Node::Create("child", source)->AddComponent<TimeRecorder>();
  auto clip = std::make_shared<ControlClipAsset>();
  clip->sourceGameObject.exposedName = "src";
  asset->AddTrack("control").AddClip(0.25, 1, clip);
  asset->AddTrack("pad").AddClip(2, 3);
  director->SetReferenceValue("src", source);
  director->Play(asset);
  Frames(5);
  // The playhead reads 0.25, 0.5, 0.75 and 1 on the first four ticks: the first gives both the
  // start and local time 0, and the fourth, at the clip's end, gives the stop without a time. The
  // fifth adds nothing.
  EXPECT_EQ(recorder->calls, "start;0;25;50;stop;");
  EXPECT_EQ(child->calls, "");  // only the source's own components
}

class Receiver : public CloneableComponent<Receiver> {
 public:
  std::string calls;
  void Ping() { calls += "ping;"; }
  void Say(std::string text) { calls += text + ";"; }
  void Secret() { calls += "secret;"; }
};

TEST(PersistentEventTest, CallsRegisteredMethodsByNameOnLiveTargets) {
  MainLoop::Reset();
  World::Reset();
  // Comes before the receiver's registration, which names Component as its base.
  RegisterSceneTypes();
  reflect::Register<Receiver>("Receiver").Base<Component>().Method("Ping", &Receiver::Ping).Method("Say", &Receiver::Say);
  auto* receiver = Node::Create("r")->AddComponent<Receiver>();
  auto* gone = Node::Create("g")->AddComponent<Receiver>();
  PersistentEvent event;
  event.AddPersistentListener(receiver, "Ping");
  event.AddPersistentListener(receiver, "Say", reflect::Value("hello"));
  event.AddPersistentListener(gone, "Ping");
  Object::DestroyImmediate(gone->GetNode());
  // The binding of the destroyed target still counts; only Invoke passes over it.
  EXPECT_EQ(event.GetPersistentEventCount(), 3);
  EXPECT_EQ(event.GetPersistentMethodName(1), "Say");
  EXPECT_EQ(event.GetPersistentMethodName(5), "");
  event.Invoke();
  EXPECT_EQ(receiver->calls, "ping;hello;");
  PersistentEvent secret;
  secret.AddPersistentListener(receiver, "Secret");  // not registered: refused
  // The lookup fails before anything is called, so the recorded calls stay unchanged.
  EXPECT_THROW(secret.Invoke(), MissingMethodError);
  EXPECT_EQ(receiver->calls, "ping;hello;");
  World::Reset();
}

}  // namespace
}  // namespace engine::timeline
