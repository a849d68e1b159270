// The sandbox scenes opened by name on the virtual clock: the memory scene's loads and releases,
// the data objects through binding paths, the event targets called by name, the clip swap over
// its override sets, the move tests on a seeded random and the timeline clip frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "binding/data_binding.h"
#include "binding/scroll_repeater.h"
#include "debug/sandbox/change_animation_clip.h"
#include "debug/sandbox/event_test_behaviours.h"
#include "debug/sandbox/memory_test_behaviour.h"
#include "debug/sandbox/move_tests.h"
#include "debug/sandbox/sandbox_scenes.h"
#include "debug/sandbox/scroll_repeater_test_behaviour.h"
#include "debug/sandbox/test_data.h"
#include "debug/sandbox/test_playable.h"
#include "debug/sandbox/ui_engine_test_behaviour.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/platform/random.h"
#include "engine/reflect/reflect.h"
#include "engine/timeline/director.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/addressables_util.h"
#include "framework/asset_test_support.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/story/resource_manager.h"
#include "shell/screen_test_support.h"
#include "ui/widgets/buttons.h"

namespace kavro::sandbox {
namespace {

using core::binding::DataBinding;
using engine::reflect::Value;
using kavro::addressable::AddressablesUtil;

// One journal for the whole process, in order of destruction, so a test can check what went first
// as well as what went. SetUp empties it, as entries would otherwise carry over from the test
// before.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> journal;
  return journal;
}

// Content that notes when it is destroyed.
struct NotedAtlas : engine::media::SpriteAtlas {
  // Runs when the last shared pointer goes, so an entry proves that nothing holds the content any
  // more.
  ~NotedAtlas() override { Destroyed().push_back("atlas"); }
};
struct NotedTexture : engine::media::Texture2D {
  NotedTexture() : Texture2D(4, 4) {}
  ~NotedTexture() override { Destroyed().push_back("texture"); }
};

// Runs each test on its own set of registered scenes and its own binding state; time moves only
// when a test calls Frames or something that ticks the main loop itself.
class SandboxTest : public ::testing::Test, public kavro::testing::ContentFixture {
 protected:
  void SetUp() override {
    Destroyed().clear();
    RegisterSandboxScenes();
    // The shell's end-of-frame step of the binding engine.
    bindingFrame = engine::ScopedSubscription(
        engine::MainLoop::Subscribe(engine::Phase::EndOfFrame, 0, [] { DataBinding::LastLateUpdate(); }));
  }
  void TearDown() override {
    // The subscription goes first, so no end-of-frame step can run on the binding state after its
    // reset.
    bindingFrame = {};
    DataBinding::Reset();
  }

  // Loads the scene as `--scene` does and gives its first T.
  template <class T>
  T* Open(const std::string& name) {
    // Loading takes frames, so the loop ticks until the task completes, ten times at most; a load
    // that hangs then fails the test instead of blocking it.
    auto load = engine::SceneManager::LoadSceneTask(name);
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) Frames(1);
    // The result is read only once the task has completed, as && stops at the first false.
    EXPECT_TRUE(load.IsCompleted() && load.Result()) << name;
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    auto found = scene ? scene->GetComponentsInChildren<T>(true) : std::vector<T*>{};
    // A non-fatal failure followed by a null return, so callers assert on the pointer before they
    // use it.
    if (found.empty()) ADD_FAILURE() << "no component in " << name;
    return found.empty() ? nullptr : found.front();
  }
  template <class T>
  static std::vector<T*> All(const std::string& name) {
    // The scene has to be loaded already; the lookup is used without a null check, unlike in Open.
    return engine::SceneManager::GetSceneByName(name)->GetComponentsInChildren<T>(true);
  }
  // Each tick is one frame of `dt` seconds on the virtual clock, 1/60 unless the test gives
  // another step.
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(dt);
  }

  // The atlas holding the memory scene's sprite, noted when destroyed.
  void AddNotedAtlas() {
    // The catalog gets a factory and not a finished atlas, so the fixture keeps no reference that
    // would hold off the destructor.
    catalog->Add("Adv/Chara/luci.spriteatlas", engine::media::AssetType::SpriteAtlas, [] {
      auto atlas = std::make_shared<NotedAtlas>();
      atlas->Add("luciA02Z", *MakeSprite(2, 2, {255, 0, 0, 255}));
      return atlas;
    });
  }

  engine::ScopedSubscription bindingFrame;

  // Every scene unloaded, the sandbox scenes registered again.
  static void Restart() {
    engine::World::Reset();
    // Frames reaches the world through the main loop, so the world is attached again after its
    // reset, before any scene is opened.
    engine::World::AttachToMainLoop();
    RegisterSandboxScenes();
  }
};

TEST_F(SandboxTest, MemoryTestLoadsOnceAndReleasesTheImageThenTheRawImage) {
  AddNotedAtlas();
  // No control loads this texture. The test does so itself further down, so that ReleaseTest has a
  // raw image to release.
  catalog->Add("Adv/Bg/raw.png", engine::media::AssetType::Texture2D, [] { return std::make_shared<NotedTexture>(); });
  auto* memory = Open<MemoryTest>("MemoryTest");
  ASSERT_TRUE(memory && memory->Image && memory->RawImage);

  memory->LoadTest();
  Frames(1);
  ASSERT_NE(memory->Image->sprite, nullptr);
  EXPECT_EQ(memory->RawImage->texture, nullptr);  // never loaded here
  // A second strong reference, held only for the comparison and dropped before the release, where
  // it would otherwise keep the content alive.
  auto shown = memory->Image->sprite;
  memory->LoadTest();  // a sprite is shown: nothing
  Frames(1);
  EXPECT_EQ(memory->Image->sprite, shown);
  shown.reset();
  // Still one after two calls of LoadTest, so the second did not load again.
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 1);

  {
    // The braces end the life of `raw` once its texture is handed over, so the raw image is left
    // as the holder when ReleaseTest runs.
    auto raw = AddressablesUtil::LoadAsset<engine::media::Texture2D>("Adv/Bg/raw.png");
    Frames(1);
    ASSERT_TRUE(raw.IsCompleted());
    memory->RawImage->texture = raw.Result();
  }
  {
    // Captures the log over both calls and the frame after them: a content item given back twice
    // would be expected to show up here as a warning.
    base::LogCapture log;
    memory->ReleaseTest();
    memory->ReleaseTest();  // nothing shown any more
    EXPECT_EQ(memory->Image->sprite, nullptr);
    EXPECT_EQ(memory->RawImage->texture, nullptr);
    Frames(1);  // the scene's end-of-frame step hands the releases back
    EXPECT_EQ(log.Count(base::Level::kWarning), 0u) << (log.Lines().empty() ? "" : log.Lines().front());
  }
  // The order matters too: the image's atlas goes before the raw image's texture.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"atlas", "texture"}));
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 0);

  memory->LoadTest();  // after a release it loads again
  Frames(1);
  EXPECT_NE(memory->Image->sprite, nullptr);
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 1);
  memory->GCTest();
  Frames(1);
  EXPECT_NE(memory->Image->sprite, nullptr);  // still referenced
}

TEST_F(SandboxTest, MemoryTestLoadFinishingAfterAnotherShowedItsSpriteGivesItsOwnBack) {
  AddNotedAtlas();
  // The delay keeps the first load unfinished while the second call is made; without it the case
  // would not arise.
  engine::content::ContentSystem::SetLoadDelay("Adv/Chara/luci.spriteatlas", 1);
  auto* memory = Open<MemoryTest>("MemoryTest");
  ASSERT_TRUE(memory && memory->Image);
  memory->LoadTest();
  // The check for a shown sprite does not stop this call, since no sprite is set until a load
  // finishes.
  memory->LoadTest();  // the first has not finished: both load
  EXPECT_EQ(memory->Image->sprite, nullptr);
  Frames(3);
  ASSERT_NE(memory->Image->sprite, nullptr);
  memory->ReleaseTest();
  Frames(1);
  // Two loads but one release: had the later load kept its reference, the count would still be 1
  // here.
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 0);
  // A single entry, so both loads shared one atlas object.
  EXPECT_EQ(Destroyed(), std::vector<std::string>{"atlas"});
}

TEST_F(SandboxTest, TestDataReadsThroughBindingPaths) {
  auto* data = Open<core::test::TestData>("TestData");
  ASSERT_TRUE(data);
  // The comparison covers the kind of value as well as the number, so the array element is
  // expected as a floating-point 30.0. The last row asks for a key that the dictionary lacks and
  // expects an empty value, not a failure.
  struct Case {
    const char* path;
    Value expected;
  } cases[] = {
      {"Test.3", Value(60)},
      {"Test.ID", Value("PROPERTY:IDENTIFY")},
      {"Test.Name", Value("NAME")},
      {"Test.Lv", Value(13)},
      {"Test.IndexIsLast", Value(false)},
      {"Test.Data.C", Value(3)},
      {"Test.Dic.A.B", Value(10)},
      {"Test.Dic.B.C", Value(20)},
      {"Test.DicInt.3", Value(4)},
      {"Test.List.5", Value(10)},
      {"Test.Ary.2", Value(30.0)},
      {"Test.Dic.Z", Value()},
  };
  // Reads past the cache, so each result comes from the object as it is now.
  for (const Case& c : cases) EXPECT_EQ(DataBinding::GetValueNoCache(c.path), c.expected) << c.path;

  // The two sides of the boundary: index 9 is not yet the last, index 10 is. Writing through the
  // path also shows that the computed property follows its source.
  for (auto [index, last] : {std::pair{9, false}, std::pair{10, true}}) {
    DataBinding::SetValue("Test.Index", Value(index));
    EXPECT_EQ(DataBinding::GetValueNoCache("Test.IndexIsLast"), Value(last)) << index;
  }
}

TEST_F(SandboxTest, TestDataApCountsFramesAndItsSetterNotifies) {
  auto* data = Open<core::test::TestData>("TestData");
  ASSERT_TRUE(data);
  // Read here and not assumed, because Open has already run some frames and each frame adds one.
  const int32_t before = data->Ap;
  Frames(3);
  EXPECT_EQ(data->Ap, before + 3);
  // GetValue goes through the cache, so this holds only if the counting itself notifies the
  // binding.
  EXPECT_EQ(DataBinding::GetValue("Test.Ap"), Value(before + 3));
  data->Ap = 77;  // no notification: the cached value stays
  EXPECT_EQ(DataBinding::GetValue("Test.Ap"), Value(before + 3));
  // Test.AP is the property with the notifying setter and Test.Ap the field behind it. Writing the
  // first changes the second from 77 to 50 and refreshes its cached value, which the direct write
  // did not do.
  DataBinding::SetValue("Test.AP", Value(50));
  EXPECT_EQ(data->Ap, 50);
  EXPECT_EQ(DataBinding::GetValue("Test.Ap"), Value(50));
}

TEST_F(SandboxTest, TheLastPublisherHoldsTheTestRoot) {
  auto* data = Open<core::test::TestData>("TestData");
  // Both scenes publish under the root "Test", so the order of these two calls decides which
  // object the paths reach.
  auto* list = Open<ScrollRepeaterTest>("ScrollRepeaterTest");
  ASSERT_TRUE(data && list);
  EXPECT_EQ(DataBinding::GetValueNoCache("Test.List.99"), Value(99));
  // Lv exists on TestData alone; an empty value shows that the root was replaced and not merged.
  EXPECT_EQ(DataBinding::GetValueNoCache("Test.Lv"), Value());
  auto* repeater = All<core::repeater::ScrollRepeater>("ScrollRepeaterTest").front();
  // The repeater takes its elements in a binding pass, so its count is read only after the pass
  // has completed.
  auto pass = DataBinding::RebuildAsync(true);
  Frames(2);
  ASSERT_TRUE(pass.IsCompleted());
  EXPECT_EQ(repeater->Count(), 100);

  // Only the holder takes the root down.
  engine::Object::DestroyImmediate(data->GetNode());
  // TestData's node is gone, but the root belongs to the list by then and element 0 still reads.
  EXPECT_EQ(DataBinding::GetValueNoCache("Test.List.0"), Value(0));
  engine::Object::DestroyImmediate(list->GetNode());
  // With the holder destroyed the root itself is gone, not merely null.
  EXPECT_FALSE(DataBinding::Contains("Test"));
}

TEST_F(SandboxTest, EventTargetsAreCallableByNameWithTheirParametersAndResults) {
  auto* first = Open<EventTest>("EventTest");
  ASSERT_TRUE(first);
  engine::Node* go = first->GetNode();
  // Wraps the node as a reflected value, the form in which object arguments reach methods called
  // by name.
  const Value node = engine::timeline::ObjectValue(go);
  auto* second = All<EventTest2>("EventTest").front();
  auto* third = All<EventTest3>("EventTest").front();
  // An empty result marks a method that returns nothing; TestA and TestB return a value. The
  // Test2E row passes one null argument, which is different from the empty list of the Test2A row.
  struct Case {
    engine::Object* target;
    const char* method;
    std::vector<Value> args;
    Value result;
  } cases[] = {
      {first, "TestA", {Value(1), Value("C")}, Value(111)},
      {first, "TestB", {Value(7)}, Value(1.23f)},
      {first, "TestC", {Value("a"), Value(0.5)}, Value()},
      {first, "TestD", {Value(2.5), Value(true)}, Value()},
      {first, "TestE", {node}, Value()},
      {first, "TestF", {node, Value(3)}, Value()},
      {second, "Test2A", {}, Value()},
      {second, "Test2B", {Value(1), Value("b"), Value(1.5), Value(false)}, Value()},
      {second, "Test2E", {Value()}, Value()},
      {third, "Test3B", {Value(4)}, Value()},
      {third, "Test3D", {Value(0.25), Value(true)}, Value()},
  };
  for (const Case& c : cases) {
    auto result = engine::reflect::Invoke(engine::timeline::ObjectValue(c.target), c.method, c.args);
    // Whether the method was found and what it returned are checked apart: a call that returns
    // nothing still gives a result here, holding an empty value.
    ASSERT_TRUE(result) << c.method;
    EXPECT_EQ(*result, c.result) << c.method;
  }
  const auto* method = engine::reflect::FindType("EventTest")->FindMethod("TestF");
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->parameters.size(), 2u);
  // Only the registered methods, with arguments of their types.
  EXPECT_FALSE(engine::reflect::Invoke(node, "TestA", std::vector<Value>{Value(1), Value(0)}));
  // Start is a real method of the component but is not registered, so the name lookup finds
  // nothing and the result is false.
  EXPECT_FALSE(engine::reflect::Invoke(engine::timeline::ObjectValue(first), "Start", {}));
  // A registered method given an argument it cannot take throws, whereas an unknown name only
  // gives a false result.
  EXPECT_ANY_THROW(engine::reflect::Invoke(engine::timeline::ObjectValue(first), "TestA",
                                           std::vector<Value>{Value(1), Value("E")}));

  // The scene's controls call their methods as events do, each tapped at its centre.
  // Loaded again with the event system attached: the first copy goes first, or it covers this one.
  auto unload = engine::SceneManager::UnloadSceneTask("EventTest");
  for (int i = 0; i < 10 && !unload.IsCompleted(); ++i) Frames(1);
  // The UI system is attached only now, so it sees just the copy opened next; the taps need it to
  // turn pointer input into clicks.
  engine::ui::UISystem::Reset();
  engine::ui::UISystem::AttachToMainLoop();
  auto* scene = Open<SandboxScene>("EventTest");
  ASSERT_TRUE(scene);
  // The pointer gets its own tick function, so a tap can run the frames it needs between press and
  // release.
  engine::ui::testing::Pointer pointer([](double dt) { engine::MainLoop::Tick(dt); });
  int pressed = 0;
  for (auto* button : All<core::ui::button::BaseButton>("EventTest")) {
    EXPECT_TRUE(pointer.Tap(button->GetNode()));
    ++pressed;
  }
  // One control for each row of the table in EventTestLayout; a row added there changes this
  // number.
  EXPECT_EQ(pressed, 4);
  // Detached again so that the tests that follow run without the event system, as they expect.
  engine::ui::UISystem::Reset();
}

using orwen::battle::ChangeAnimationClip;

TEST_F(SandboxTest, ChangeClipSwapsTheNamedClipsPerTargetAndPutsTheDefaultsBack) {
  auto* swap = Open<ChangeAnimationClip>("ChangeAnimationClip");
  ASSERT_TRUE(swap);
  // The override sets are put on the animators in this frame; before it the controllers below
  // would not match.
  Frames(1);
  auto* a = swap->Targets[0].Get();
  auto* b = swap->Targets[1].Get();
  EXPECT_EQ(a->CurrentClipName(0), "Unit_Idle");  // the controllers' own until the first call
  // One set per target, by index. The sets are in place from the start, though the clip names are
  // still the defaults.
  EXPECT_EQ(a->runtimeAnimatorController, swap->OverrideSet(0));
  EXPECT_EQ(b->runtimeAnimatorController, swap->OverrideSet(1));

  swap->ChangeClip();  // shows at once, without another frame
  EXPECT_EQ(swap->Name->text, "New");
  EXPECT_EQ(a->CurrentClipName(0), "UnitA_Idle");
  EXPECT_EQ(b->CurrentClipName(0), "UnitB_Idle");
  // The replacement's length, 2, and not the default's 1: the state takes its length from the clip
  // now playing.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2);
  b->Play("Fire");
  // An update by zero seconds makes the state change take effect without moving the animation on.
  b->Update(0);
  EXPECT_EQ(b->CurrentClipName(0), "UnitB_Fire");

  // The second call puts the defaults back but leaves the states alone: the second unit stays in
  // Fire and now plays the default clip, 0.5 long.
  swap->ChangeClip();
  EXPECT_EQ(swap->Name->text, "Old");
  EXPECT_EQ(a->CurrentClipName(0), "Unit_Idle");
  EXPECT_EQ(b->CurrentClipName(0), "Unit_Fire");
  EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).length, 0.5f);
  // Two calls bring the switch back to where it began.
  EXPECT_FALSE(swap->Trigger());
}

TEST_F(SandboxTest, ChangeClipStaysWithinItsSixSets) {
  using engine::media::AnimationClip;
  auto named = [](const std::string& name) {
    auto c = std::make_shared<AnimationClip>(1);
    c->SetName(name);
    return c;
  };
  // 8 targets with 7 clips go past the six sets and log. 3 targets with 2 and 1 clips log because
  // the lists differ in length. 7 targets without clips stay silent, as do 4 targets that share 2
  // full sets.
  struct Case {
    int targets;
    int clips1;
    int clips2;
    bool logged;
  } cases[] = {{8, 7, 7, true}, {3, 2, 1, true}, {7, 0, 0, false}, {4, 2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.targets) + " targets, " + std::to_string(c.clips1) + "/" + std::to_string(c.clips2));
    auto* swap = engine::Node::Create("swap")->AddComponent<ChangeAnimationClip>();
    swap->OverrideClipNames1 = "Idle";
    swap->OverrideClipNames2 = "Fire";
    for (int i = 0; i < c.targets; ++i) {
      auto* animator = engine::Node::Create("unit")->AddComponent<engine::media::Animator>();
      animator->AddState(0, {"Idle", 1, true, {}, {}, "Idle"});
      animator->AddState(0, {"Fire", 1, false, {}, {}, "Fire"});
      swap->Targets.emplace_back(animator);
    }
    for (int i = 0; i < c.clips1; ++i) swap->AnimationClips1.push_back(named("Idle" + std::to_string(i)));
    for (int i = 0; i < c.clips2; ++i) swap->AnimationClips2.push_back(named("Fire" + std::to_string(i)));
    // Taken before the first frame, so an error logged at start counts as well as one logged by
    // ChangeClip.
    const size_t errors = CrashLog().size();
    Frames(1);
    swap->ChangeClip();
    EXPECT_EQ(CrashLog().size() > errors, c.logged);
    // The number of sets the targets go round: the count of first clips, at most six, or six when
    // there are none. With 8 targets and 7 clips the cycle is 6, so target 6 uses set 0 and target
    // 7 set 1.
    const int cycle = c.clips1 == 0 ? 6 : std::min(c.clips1, 6);
    for (int i = 0; i < c.targets; ++i) {
      auto* target = swap->Targets[i].Get();
      EXPECT_EQ(target->runtimeAnimatorController, swap->OverrideSet(i % cycle)) << i;
      const int set = i % cycle;
      EXPECT_EQ(target->CurrentClipName(0), c.clips1 ? "Idle" + std::to_string(set) : "Idle") << i;
      target->Play("Fire");
      target->Update(0);
      // A set without a second clip keeps the default. With 2 and 1 clips, target 1 uses set 1,
      // which replaces Idle by Idle1 but still plays Fire.
      EXPECT_EQ(target->CurrentClipName(0), set < c.clips2 ? "Fire" + std::to_string(set) : "Fire") << i;
    }
    // Clears the nodes of this case, which would otherwise go on running in the frames of the
    // next.
    Restart();
  }
}

using orwen::performance::MoveOnceTest;
using orwen::performance::MoveTest;

struct Placement {
  engine::Color color;
  engine::Vector3 position;
  // Compares the floats exactly, as a repeated seed has to give the same numbers and not just
  // close ones.
  friend bool operator==(const Placement&, const Placement&) = default;
};

template <class Move>
std::vector<Placement> Placements(const std::vector<Move*>& moves) {
  std::vector<Placement> out;
  // Each node must have an image, since the pointer is used unchecked. The `template` keyword is
  // needed because the type of `m` depends on Move.
  for (Move* m : moves) out.push_back({m->GetNode()->template GetComponent<engine::ui::Image>()->color, m->GetNode()->LocalPosition()});
  return out;
}

TEST_F(SandboxTest, MoveTestsPlaceTheirImagesOnTheSeededRandom) {
  auto run = [this](std::uint32_t seed) {
    // Seeded before the scene opens, because the components draw their numbers when they start; a
    // later seed would miss them.
    engine::platform::Random::InitState(seed);
    Open<MoveOnceTest>("MoveOnceTest");
    Frames(1);
    auto placed = Placements(All<MoveOnceTest>("MoveOnceTest"));
    // Unloads the scene, so the next run opens a new one and All does not pick up images of this
    // run.
    Restart();
    return placed;
  };
  const auto first = run(7);
  ASSERT_EQ(first.size(), static_cast<size_t>(kMoveTestImages));
  EXPECT_EQ(run(7), first);
  // Guards against a fixed placement, which would pass the check above without using the seed.
  EXPECT_NE(run(8), first);
  // Starting both at 0 is enough, as the limits tested lie at -480 and 480. A quarter of the range
  // lies beyond each, so with 100 uniform images the chance of none there is 0.75^100, about 3 in
  // 10^13, and the fixed seed makes the outcome the same on every run.
  float minX = 0, maxX = 0;
  for (const Placement& p : first) {
    EXPECT_TRUE(p.position.x >= -960 && p.position.x <= 960 && p.position.y >= -540 && p.position.y <= 540);
    EXPECT_EQ(p.position.z, 0);
    EXPECT_EQ(p.color.a, 1);
    EXPECT_TRUE(p.color.r >= 0 && p.color.r <= 1 && p.color.g >= 0 && p.color.g <= 1 && p.color.b >= 0 && p.color.b <= 1);
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
  }
  EXPECT_LT(minX, -480);  // spread over the screen
  EXPECT_GT(maxX, 480);

  // Placed once: the next frames keep it. MoveTest: a new position every frame, its colour kept.
  engine::platform::Random::InitState(7);
  Open<MoveOnceTest>("MoveOnceTest");
  Open<MoveTest>("MoveTest");
  // Both scenes have started after this frame, so what follows measures only what a further frame
  // changes.
  Frames(1);
  const auto once = Placements(All<MoveOnceTest>("MoveOnceTest"));
  const auto moving = Placements(All<MoveTest>("MoveTest"));
  Frames(1);
  EXPECT_EQ(Placements(All<MoveOnceTest>("MoveOnceTest")), once);
  const auto moved = Placements(All<MoveTest>("MoveTest"));
  for (size_t i = 0; i < moved.size(); ++i) {
    // Only Start sets the colour, so it must survive the Update that moves the image.
    EXPECT_EQ(moved[i].color, moving[i].color);
    EXPECT_NE(moved[i].position, moving[i].position);
  }
}

TEST_F(SandboxTest, TimelineClipShowsItsMessageAndRunningTime) {
  auto* director = Open<engine::timeline::Director>("TimelineTest");
  ASSERT_TRUE(director);
  auto* text = All<engine::ui::Text>("TimelineTest").front();
  ASSERT_EQ(text->GetNode()->Name(), "Text");
  EXPECT_EQ(text->text, "Timeline (0.00)");  // playing since the scene's load
  director->Play(BuildTestTimeline("Timeline", 10));  // from the start, with a new clip instance
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    Frames(1, 0.125);
    shown.push_back(text->text);
  }
  // The first frame after Play shows 0, so four frames of 0.125 read 0, 0.125, 0.25 and 0.375.
  // 0.125 is exact in binary, which makes 0.13 a check on the rounding: halves go up, where
  // rounding to even would give 0.12.
  EXPECT_EQ(shown, (std::vector<std::string>{"Timeline (0.00)", "Timeline (0.13)", "Timeline (0.25)", "Timeline (0.38)"}));

  // Without a text element the clip does nothing; after its end the text stays.
  auto* bare = engine::Node::Create("Bare")->AddComponent<engine::timeline::Director>();
  // This director has no entry for "Text", so the clip's reference resolves to nothing.
  bare->Play(BuildTestTimeline("Bare", 0.25));
  Frames(4, 0.125);
  auto* clip = dynamic_cast<orwen::timeline::TestPlayableBehaviour*>(
      bare->GetBehaviour(bare->asset()->RootTracks()[0]->Clips()[0].get()));
  ASSERT_NE(clip, nullptr);
  // The frames went by but the clip's own time did not move: without a text element it does not
  // count either.
  EXPECT_EQ(clip->Time(), 0);
  director->Play(BuildTestTimeline("Short", 0.3));
  Frames(4, 0.125);
  // Only the frames reading 0.00 and 0.13 fall within the 0.3 second clip. The later ones leave
  // the text as it was instead of clearing it.
  EXPECT_EQ(text->text, "Short (0.13)");
}

// Against the devserver, as a developer opens the scene with a session.
class UIEngineTestScene : public scenes::testing::ScreenTest {};

TEST_F(UIEngineTestScene, PublishesTheSyncedStoresUnderTheirRoots) {
  RegisterSandboxScenes();
  Run(engine::SceneManager::LoadSceneTask("UIEngineTest"));
  auto* screen = Screen<core::test::UIEngineTest>("UIEngineTest");
  ASSERT_NE(screen, nullptr);
  // Called by the test itself, which then waits for the stores to be synced and published before
  // reading the roots.
  Run(screen->InitializeAsync());
  auto user = api::DataManager::User();
  ASSERT_TRUE(user && api::DataManager::Master());
  // These compare addresses: the root must hold the very object that the data manager holds, so
  // that later changes in the store are seen through the binding.
  EXPECT_EQ(engine::reflect::As<api::types::master::All>(DataBinding::Get("Master")), api::DataManager::Master().get());
  EXPECT_EQ(engine::reflect::As<api::types::user::All>(DataBinding::Get("User")), user.get());
  // The decks are part of the user store, published a second time under a shorter root of their
  // own.
  EXPECT_EQ(engine::reflect::As<api::types::user::Decks>(DataBinding::Get("Decks")), user->Decks().get());
  // Leaving the screen keeps the two stores only.
  DataBinding::Release();
  EXPECT_TRUE(DataBinding::Contains("Master"));
  EXPECT_TRUE(DataBinding::Contains("User"));
  // Decks goes although the user store that owns it stays.
  EXPECT_FALSE(DataBinding::Contains("Decks"));
}

TEST_F(UIEngineTestScene, WithoutUserDataStopsAfterTheUserRoot) {
  RegisterSandboxScenes();
  Run(engine::SceneManager::LoadSceneTask("UIEngineTest"));
  auto* screen = Screen<core::test::UIEngineTest>("UIEngineTest");
  ASSERT_NE(screen, nullptr);
  // Has to come before InitializeAsync, which would otherwise fetch the user data and leave
  // nothing to test.
  api::DataManager::SetIsUserUpdated(false);  // the user sync has nothing to do
  Run(screen->InitializeAsync());
  ASSERT_EQ(api::DataManager::User(), nullptr);
  EXPECT_NE(engine::reflect::As<api::types::master::All>(DataBinding::Get("Master")), nullptr);
  // A null root here, and no Decks root below: initialisation got as far as the user data, found
  // none and stopped before reaching into it for the decks.
  EXPECT_TRUE(DataBinding::Get("User").IsNull());
  EXPECT_FALSE(DataBinding::Contains("Decks"));
}

}  // namespace
}  // namespace kavro::sandbox
