/*
 * Tests clip weights, track order and the director's playback by recording calls. Recording
 * tracks, clips, mixers and behaviours append lines to one shared journal, and the tests compare
 * whole lists, so the order of the calls is checked along with their numbers. The fixture supplies
 * a new asset and a director on the node "stage". A playback test usually calls Take to drop the
 * lines of its setup, ticks the main loop, then takes what the step under test wrote.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"

namespace engine::timeline {
namespace {

std::vector<std::string> journal;

// %g drops trailing zeros and keeps six significant digits, so 1.0 prints as "1" and a sum such as
// 0.1 + 0.1 as "0.2". The expected strings depend on this.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

class RecordingBehaviour : public PlayableBehaviour {
 public:
  explicit RecordingBehaviour(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  std::function<void(const std::string&)> action;
  void OnPlay(const FrameInfo& f) override { Record("play", f); }
  void OnPause(const FrameInfo& f) override { Record("pause", f); }
  void PrepareFrame(const FrameInfo& f) override { Record("prepare", f); }

 private:
  void Record(const std::string& what, const FrameInfo& f) {
    journal.push_back(tag + " " + what + " dt=" + Num(f.deltaTime) + " w=" + Num(f.weight) + " t=" + Num(f.localTime));
    // Runs after the line is written, so whatever the action sets off is journaled after the call
    // that caused it.
    if (action) action(what);
  }
};

class RecordingClip : public ClipAsset {
 public:
  explicit RecordingClip(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  PlayableBehaviourPtr CreatePlayable(Director&, Node* owner, Clip&) override {
    journal.push_back("create " + tag + (owner ? " on " + owner->Name() : ""));
    return std::make_shared<RecordingBehaviour>(tag);
  }
};

class RecordingMixer : public MixerBehaviour {
 public:
  explicit RecordingMixer(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  void ProcessFrame(const MixerFrame& frame) override {
    std::string line = "mix " + tag + (frame.binding ? " @" + frame.binding->Name() : "");
    for (const MixerInput& in : *frame.inputs) {
      // One bracket per input, as [weight localTime/duration]: a clip of length 1 at half weight
      // and local time 0.25 reads [0.5 0.25/1].
      line += " [" + Num(in.weight) + " " + Num(in.localTime) + "/" + Num(in.duration) + "]";
    }
    journal.push_back(line);
  }
};

class RecordingTrack : public Track {
 public:
  using Track::Track;
  std::unique_ptr<MixerBehaviour> CreateMixer(Director&, Node* binding) override {
    journal.push_back("mixer " + Name() + (binding ? " @" + binding->Name() : ""));
    return std::make_unique<RecordingMixer>(Name());
  }
};

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::AttachToMainLoop();
    // The journal is a global and would otherwise carry lines over from the test before.
    journal.clear();
    asset = std::make_shared<TimelineAsset>("fx");
    node = Node::Create("stage");
    director = node->AddComponent<Director>();
  }
  void TearDown() override {
    World::Reset();
    MainLoop::Reset();
  }
  // One track "a" with a clip "c" over [start, end).
  RecordingTrack& OneClip(double start, double end) {
    auto& track = asset->AddTrack<RecordingTrack>("a");
    track.AddClip(start, end, std::make_shared<RecordingClip>("c"));
    director->SetAsset(asset);
    return track;
  }
  // Empties the journal as it returns it, so the next Take holds only what came later.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  TimelineAssetPtr asset;
  Node* node = nullptr;
  Director* director = nullptr;
};

TEST(ClipWeight, RampsOverBlendInAndOut) {
  struct Case {
    double blendIn, blendOut, time;
    float weight;
  } cases[] = {
      {0, 0, 1.0, 1}, {0, 0, 2.999, 1}, {0, 0, 3.0, 0}, {0, 0, 0.5, 0},  // [1, 3): end excluded
      {0.5, 0, 1.25, 0.5f}, {0.5, 0, 1.5, 1}, {0, 1, 2.5, 0.5f}, {0, 1, 2.0, 1},
      {2, 2, 2.0, 0.5f},  // overlapping ramps: the smaller weight
  };
  // The clip is [1, 3). With a blend-out of 1, time 2.5 leaves 0.5 to the end and gives 0.5, while
  // 2.0 is exactly one blend-out away and still has full weight.
  for (const Case& c : cases) {
    Clip clip(1, 3);
    clip.blendIn = c.blendIn;
    clip.blendOut = c.blendOut;
    EXPECT_FLOAT_EQ(clip.Weight(c.time), c.weight) << c.blendIn << " " << c.blendOut << " " << c.time;
  }
}

TEST(TimelineAssetTest, LeafTracksDepthFirstAndDurationOverAllClips) {
  TimelineAsset asset;
  asset.AddTrack("r1").AddClip(0, 2);
  auto& group = asset.AddTrack<GroupTrack>("g");
  group.AddTrack("g1").AddClip(1, 5);
  group.AddTrack<GroupTrack>("inner").AddTrack("i1");
  group.AddTrack("g2");
  asset.AddTrack("r2");
  std::vector<std::string> names;
  for (Track* t : asset.LeafTracks()) names.push_back(t->Name());
  // The groups "g" and "inner" are not listed, and "i1" comes before "g2" because a nested group
  // is walked where it stands among its siblings.
  EXPECT_EQ(names, (std::vector<std::string>{"r1", "g1", "i1", "g2", "r2"}));
  // The latest end is that of the clip on "g1", inside a group; the root track's clip ends at 2.
  EXPECT_DOUBLE_EQ(asset.Duration(), 5);
  EXPECT_DOUBLE_EQ(TimelineAsset().Duration(), 0);
}

TEST_F(TimelineTest, BuildsEachMixerBeforeItsClipsPlayablesWithBindings) {
  auto& a = asset->AddTrack<RecordingTrack>("a");
  a.AddClip(0, 1, std::make_shared<RecordingClip>("a1"));
  a.AddClip(1, 2, std::make_shared<RecordingClip>("a2"));
  auto& group = asset->AddTrack<GroupTrack>("g");
  auto& b = group.AddTrack<RecordingTrack>("b");
  b.AddClip(0, 1, std::make_shared<RecordingClip>("b1"));
  Node* target = Node::Create("target");
  // The binding is keyed by the track and set before the asset is; "mixer b @target" below shows
  // that it survives SetAsset.
  director->SetBinding(&b, target);
  director->SetAsset(asset);
  director->Play();
  // No "play" line appears, though two clips start at 0: Play builds the graph, and behaviours are
  // first told on a played frame. "mixer a" has no @ part because that track is unbound.
  EXPECT_EQ(Take(), (std::vector<std::string>{"mixer a", "create a1 on stage", "create a2 on stage", "mixer b @target",
                                              "create b1 on stage"}));
  EXPECT_EQ(director->GetBinding(&b), target);
  EXPECT_EQ(director->GetBinding(&a), nullptr);
}

TEST_F(TimelineTest, PlayedFramesNotifyClipsAndRunMixersWithWeightsAndLocalTimes) {
  OneClip(0.5, 1.5).Clips()[0]->blendIn = 0.5;
  director->Play();
  Take();
  MainLoop::Tick(0.25);  // before the clip
  // The weight here is (0.75 - 0.5) / 0.5 = 0.5, at local time 0.25.
  MainLoop::Tick(0.5);   // 0.75: enters
  MainLoop::Tick(0.5);   // 1.25
  // The step would reach 1.75 but stops at the duration, 1.5, which the clip's range excludes. The
  // pause therefore reports the last played local time, 0.75, while the mixer input has weight 0
  // and its local time clamped to 1.
  MainLoop::Tick(0.5);   // held at the end (1.5): left
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "mix a [0 0/1]",
                        "c play dt=0.5 w=0.5 t=0.25",
                        "c prepare dt=0.5 w=0.5 t=0.25",
                        "mix a [0.5 0.25/1]",
                        "c prepare dt=0.5 w=1 t=0.75",
                        "mix a [1 0.75/1]",
                        "c pause dt=0.5 w=0 t=0.75",
                        "mix a [0 1/1]",
                    }));
  EXPECT_DOUBLE_EQ(director->time(), 1.5);
}

TEST_F(TimelineTest, WrapModesAtTheEnd) {
  struct Case {
    WrapMode mode;
    double time;
    bool playing;
    int stopped;
  } cases[] = {
      {WrapMode::Hold, 2.0, true, 0},
      {WrapMode::Loop, 0.5, true, 0},
      {WrapMode::None, 0.0, false, 1},
  };
  // Both ticks add up to 2.5 on a timeline of length 2: Hold stays at 2, Loop wraps to 2.5 - 2 =
  // 0.5, and None stops, which puts the time back to 0 and raises the event once.
  for (const Case& c : cases) {
    // Gives every case its own asset and director, so the wrap mode and handler of one case do not
    // reach the next.
    SetUp();
    OneClip(0, 2);
    director->SetWrapMode(c.mode);
    int stopped = 0;
    director->AddStoppedHandler([&](Director&) { ++stopped; });
    director->Play();
    MainLoop::Tick(1.5);
    MainLoop::Tick(1.0);
    EXPECT_DOUBLE_EQ(director->time(), c.time) << static_cast<int>(c.mode);
    EXPECT_EQ(director->IsPlaying(), c.playing) << static_cast<int>(c.mode);
    EXPECT_EQ(stopped, c.stopped) << static_cast<int>(c.mode);
    TearDown();
  }
}

TEST_F(TimelineTest, PauseTellsClipsAndEvaluateRunsOnlyTheMixersWhilePaused) {
  OneClip(0, 2);
  director->Play();
  MainLoop::Tick(0.5);
  Take();
  director->Pause();
  MainLoop::Tick(0.5);  // paused: nothing advances
  director->SetTime(1.0);
  director->Evaluate();
  // The pause line comes from Pause itself, with dt 0 and the last played time 0.5. Evaluate at
  // 1.0 adds only the mixer line; the clip's behaviour hears nothing of the jump.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c pause dt=0 w=0 t=0.5", "mix a [1 1/2]"}));
  director->Resume();
  MainLoop::Tick(0.25);
  // Resume writes no line of its own. The next tick moves 1.0 to 1.25, and the clip gets a new
  // "play" first because the pause had ended its last one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c play dt=0.25 w=1 t=1.25", "c prepare dt=0.25 w=1 t=1.25",
                                              "mix a [1 1.25/2]"}));
}

TEST_F(TimelineTest, StopPausesClipsDropsTheGraphResetsTimeAndRaisesStoppedOnce) {
  OneClip(0, 2);
  int stopped = 0;
  int id = director->AddStoppedHandler([&](Director& d) {
    ++stopped;
    EXPECT_FALSE(d.IsPlaying());
  });
  director->Play();
  MainLoop::Tick(0.5);
  Take();
  director->Stop();
  director->Stop();  // already stopped: no second event
  EXPECT_EQ(Take(), (std::vector<std::string>{"c pause dt=0 w=0 t=0.5"}));
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(director->HasGraph());
  EXPECT_DOUBLE_EQ(director->time(), 0);
  director->RemoveStoppedHandler(id);
  director->Play();
  director->Stop();
  EXPECT_EQ(stopped, 1);
  // No tick ran between Play and Stop, so the clip never started and there is no pause line.
  EXPECT_EQ(Take(), (std::vector<std::string>{"mixer a", "create c on stage"}));  // built anew
}

TEST_F(TimelineTest, MutedTrackKeepsItsMixerButItsClipsDoNotPlay) {
  auto& track = OneClip(0, 2);
  director->Play();
  MainLoop::Tick(0.5);
  Take();
  track.SetMuted(true);  // read on every frame
  MainLoop::Tick(0.5);
  // At time 1 the playhead is still inside the clip, so the mute alone causes the pause and the
  // weight of 0. The mixer still runs and still gets the true local time, 1.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c pause dt=0.5 w=0 t=0.5", "mix a [0 1/2]"}));
}

TEST_F(TimelineTest, StopFromInsideAClipBehaviourIsSafe) {
  OneClip(0, 2);
  director->Play();
  MainLoop::Tick(0.1);
  // Looked up after Play, since the behaviour belongs to the built graph. The cast holds because
  // RecordingClip makes only RecordingBehaviour objects.
  auto* behaviour = static_cast<RecordingBehaviour*>(director->GetBehaviour(asset->RootTracks()[0]->Clips()[0].get()));
  ASSERT_NE(behaviour, nullptr);
  behaviour->action = [this](const std::string& what) {
    if (what == "prepare") director->Stop();
  };
  Take();
  MainLoop::Tick(0.1);
  // Stop runs inside the prepare call, so its pause line has dt 0. No "mix" line follows: the
  // frame ends without running the mixer of the dropped graph.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c prepare dt=0.1 w=1 t=0.2", "c pause dt=0 w=0 t=0.2"}));
  EXPECT_FALSE(director->HasGraph());
  // The new graph has a new behaviour with no action set, so this tick does not stop the director
  // again.
  director->Play();
  MainLoop::Tick(0.1);
  EXPECT_TRUE(director->HasGraph());
}

TEST_F(TimelineTest, ReferencesAndBindingsReadAsGoneOnceDestroyed) {
  Node* target = Node::Create("target");
  director->SetReferenceValue("dir", target);
  // Belongs to no asset; it serves only as the key of a binding.
  Track track;
  director->SetBinding(&track, target);
  EXPECT_EQ(director->GetReferenceValue("dir"), target);
  Object::DestroyImmediate(target);
  EXPECT_EQ(director->GetReferenceValue("dir"), nullptr);
  EXPECT_EQ(director->GetBinding(&track), nullptr);
}

}  // namespace
}  // namespace engine::timeline
