/*
 * Runs the director functions and the director-driving clips on a director that is advanced frame
 * by frame, and calls the tween mixer and curves directly. Most frames last 0.25 s, which binary
 * floating point holds exactly, so times can be compared after many steps. Tracks named "pad"
 * carry a late clip that keeps the timeline running past the moment under test.
 */
#include "ui/timeline/director_extensions.h"
#include "ui/timeline/animator_inactive_behaviour.h"
#include "ui/timeline/change_rect_transform_clip.h"
#include "ui/timeline/director_clips.h"

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"
#include "ui/timeline/test_playables.h"
#include "ui/timeline/timeline_test_support.h"

namespace programmable_timeline::testing {
namespace {

using core::extensions::PlayableDirectorExtensions;
using Behaviour = ChangeRectTransformClip::Behaviour;
using Strings = std::vector<std::string>;

// Adds helpers for a second director with its own node and for free-standing rectangles.
class ExtensionsTest : public ProgramTest {
 protected:
  // A second director on its own node, playing an asset of `duration` seconds.
  Director* OtherDirector(double duration, const std::string& name = "other") {
    engine::Node* n = engine::Node::Create(name);
    auto* d = n->AddComponent<Director>();
    auto other = std::make_shared<TimelineAsset>(name);
    // The single clip from 0 gives the asset its length, which the reversed cases count back from.
    other->AddTrack("t").AddClip(0, duration);
    d->SetAsset(other);
    return d;
  }
  static engine::Node* Rect(const std::string& name, engine::Vector2 position, engine::Vector2 size = {}) {
    engine::Node* n = engine::Node::Create(name);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return n;
  }
};

TEST_F(ExtensionsTest, AJumpFromOutsideWhilePausedRunsTheFirstInstantAtTheLabelAndStaysPaused) {
  auto& t = Track();
  Label(t, 2, "turn");
  Add<MarkClip>(t, 2, 2.1, "first");
  Add<MarkClip>(t, 2.05, 2.1, "second");
  // Keeps the timeline going beyond 2.25, the last time this test looks at.
  Add<MarkClip>(t, 4, 4.1, "pad");
  PlayableDirectorExtensions::Jump(director, "turn");  // no context yet: nothing
  EXPECT_DOUBLE_EQ(director->time(), 0);
  Play();
  Frames(1, 0.25);
  director->Pause();
  PlayableDirectorExtensions::Jump(director, "turn");
  // The jump evaluates the instant 2 at once, although the director is paused. The clip at 2.05
  // has not been reached and must not run yet.
  EXPECT_EQ(Take(), (Strings{"first@2"}));
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_DOUBLE_EQ(director->time(), 2);
  director->Resume();
  Frames(1, 0.25);
  // The second clip lies wholly between the frames at 2 and 2.25, and is still run, at the later
  // frame.
  EXPECT_EQ(Take(), (Strings{"second@2.25"}));
}

TEST_F(ExtensionsTest, SetMuteFindsGroupPathsAndTheListsOfTheEditingTool) {
  auto& fx = asset->AddTrack<engine::timeline::GroupTrack>("fx");
  auto& a = fx.AddTrack<ProgrammableTrack>("a");
  auto& inner = fx.AddTrack<engine::timeline::GroupTrack>("inner");
  auto& b = inner.AddTrack("b");
  auto& solo = Track("solo");
  // Returns early for lack of an asset, so the track keeps its state.
  PlayableDirectorExtensions::SetMute(director, "fx/*", true);  // no asset on the director yet
  EXPECT_FALSE(a.Muted());
  director->SetAsset(asset);
  PlayableDirectorExtensions::SetMute(director, "fx/*", true);
  EXPECT_TRUE(a.Muted());
  // The wildcard reaches into nested groups: b sits in "inner", inside "fx".
  EXPECT_TRUE(b.Muted());
  // A full path names one track, so b can be unmuted on its own.
  PlayableDirectorExtensions::SetMute(director, "fx/inner/b", false);
  EXPECT_FALSE(b.Muted());
  PlayableDirectorExtensions::SetMute(director, "missing", true);
  EXPECT_FALSE(solo.Muted());
  // Evaluating builds the graph, which provides the context that the next check needs.
  director->Evaluate();
  EXPECT_EQ(attribute::TrackAttribute::GetTrackGroupPaths(*Context()),
            (Strings{"-", "fx/*", "fx/a", "fx/inner/*", "fx/inner/b", "solo"}));
}

TEST_F(ExtensionsTest, ALoopSectionKeepsThePlayheadInsideUntilAJumpLeavesIt) {
  auto& t = Track();
  Label(t, 0.5, "out");
  Add<MarkClip>(t, 3.9, 4, "pad");
  auto& loopTrack = asset->AddTrack<kavro::looptimeline::LoopTimelineTrack>("loop");
  // The clip has no director reference, so it loops the director that plays it.
  loopTrack.AddClip(3, 4, std::make_shared<kavro::looptimeline::LoopTimeline>());
  Play();
  // Sixteen frames would reach 4, the end of the section; the remaining two show that the playhead
  // went back instead of stopping there.
  Frames(18, 0.25);  // 4.5 s of frames: the section [3, 4) repeats
  EXPECT_GE(director->time(), 3);
  EXPECT_LT(director->time(), 4);
  double at = director->time();
  director->Pause();  // pausing inside does not rewind
  EXPECT_DOUBLE_EQ(director->time(), at);
  director->Resume();
  PlayableDirectorExtensions::Jump(director, "out");
  Frames(1, 0.25);
  // The jump goes to 0.5 and one frame adds 0.25. Had the loop clip taken the jump for its end,
  // the time would be back near 3.
  EXPECT_DOUBLE_EQ(director->time(), 0.75);
}

TEST_F(ExtensionsTest, TheTweenMixerBlendsClipsByWeightAndSkipsClipsWithoutAStart) {
  engine::Node* bound = Rect("bound", {1000, 1000}, {10, 10});
  engine::Node* origin = Rect("origin", {0, 0}, {0, 0});
  engine::Node* right = Rect("right", {100, 0}, {20, 20});
  engine::Node* up = Rect("up", {0, 200}, {40, 40});
  auto behaviour = [&](engine::Node* end, bool withStart) {
    auto b = std::make_shared<Behaviour>();
    if (withStart) b->startLocation = engine::Ref<engine::Node>(origin);
    b->endLocation = engine::Ref<engine::Node>(end);
    b->changeAnchor = false;
    // No director runs these behaviours, so the call that copies the start location to
    // startingPosition is made by hand. Without it the mixer would skip each clip.
    b->PrepareFrame({});
    return b;
  };
  auto a = behaviour(right, true);
  auto b = behaviour(up, true);
  auto skipped = behaviour(up, false);
  ChangeRectTransformMixerBehaviour mixer;
  // Local time and duration are both 1, so the curves stand at their end and each result equals
  // the end rectangle. The third input has no start, and its weight of 1 must not count.
  std::vector<engine::timeline::MixerInput> inputs = {
      {0.5f, 1, 1, a.get()}, {0.5f, 1, 1, b.get()}, {1.0f, 1, 1, skipped.get()}};
  mixer.ProcessFrame({director, bound, 0, &inputs});
  // Half of 100 plus half of 0 gives x = 50, half of 200 gives y = 100, and half of 20 plus half
  // of 40 gives a width of 30. The weights add up to 1, so the old position of 1000 leaves no
  // trace.
  EXPECT_FLOAT_EQ(bound->GetRectTransform()->AnchoredPosition().x, 50);
  EXPECT_FLOAT_EQ(bound->GetRectTransform()->AnchoredPosition().y, 100);
  EXPECT_FLOAT_EQ(bound->GetRectTransform()->SizeDelta().x, 30);
  EXPECT_TRUE(mixer.m_FirstFrameHappened);

  // The first blend moved the rectangle, so it is put back before the partial weight is tried.
  bound->GetRectTransform()->SetAnchoredPosition({1000, 1000});
  inputs = {{0.25f, 1, 1, a.get()}};
  mixer.ProcessFrame({director, bound, 0, &inputs});
  // A quarter of 100 is added to three quarters of the current 1000; y takes nothing from the clip
  // and keeps 750.
  EXPECT_FLOAT_EQ(bound->GetRectTransform()->AnchoredPosition().x, 25 + 750);
  EXPECT_FLOAT_EQ(bound->GetRectTransform()->AnchoredPosition().y, 750);
  mixer.ProcessFrame({director, nullptr, 0, &inputs});  // nothing bound: nothing
}

TEST_F(ExtensionsTest, CurvesOfTheTweenBehaviour) {
  Behaviour b;
  using T = Behaviour::ChangeType;
  b.changeType = T::Deceleration;
  // The curve leaves 0 with a slope of about 1.57 and arrives at 1 flat, so it runs above the
  // straight line.
  EXPECT_GT(b.EvaluateCurrentCurve(0.25f), 0.25f);  // fast at first
  EXPECT_FLOAT_EQ(b.EvaluateCurrentCurve(1), 1);
  b.changeType = T::Harmonic;
  // Easing at both ends puts the curve below the line in the first half and above it in the
  // second.
  EXPECT_LT(b.EvaluateCurrentCurve(0.25f), 0.25f);
  EXPECT_GT(b.EvaluateCurrentCurve(0.75f), 0.75f);
  b.changeType = T::Custom;
  // The last value of 0.9 breaks the rule that the curve ends at 1, so the result is 0 and not the
  // 0.45 the line itself would give.
  b.customCurve = engine::media::AnimationCurve::Linear(0, 0, 1, 0.9f);
  EXPECT_EQ(b.EvaluateCurrentCurve(0.5f), 0);
  EXPECT_EQ(Logged(), (Strings{"Custom Curve is not normalised.  Curve must start at 0,0 and end at 1,1."}));
}

TEST_F(ExtensionsTest, AReplacerDrivesAnotherDirectorInStepAndAppliesItsSettingAtTheEnd) {
  Director* other = OtherDirector(4);
  // At 2 s the replacement is shorter than the other director's own 4 s, so the times below show
  // which duration was used.
  auto replacement = std::make_shared<TimelineAsset>("replacement");
  replacement->AddTrack("r").AddClip(0, 2);
  director->SetReferenceValue("other", other->GetNode());
  auto& t = asset->AddTrack("replacer");
  auto clip = std::make_shared<TimelineReplacerClip>();
  clip->sourceGameObject.exposedName = "other";
  clip->timelineAsset = replacement;
  clip->Reverse = true;
  clip->DefaultHide = true;
  clip->postPlayback = engine::timeline::PostPlaybackState::Inactive;
  t.AddClip(1, 2, clip);
  asset->AddTrack("pad").AddClip(3, 4);
  Play();
  EXPECT_FALSE(other->GetNode()->ActiveSelf());  // hidden when set up
  Frames(5, 0.25);                                // 1.25
  EXPECT_EQ(other->asset(), replacement);
  EXPECT_TRUE(other->GetNode()->ActiveSelf());
  // The clip began at 1, so its local time is 0.25; with the old asset the result would be 3.75.
  EXPECT_DOUBLE_EQ(other->time(), 2 - 0.25);  // from the end toward the start
  Frames(3, 0.25);                            // 2.0: the clip ends
  // The Inactive setting takes effect because the clip was played to its end.
  EXPECT_FALSE(other->GetNode()->ActiveSelf());

  // Cut short by a move of the playhead: the driven object stays as it is.
  director->SetTime(0);
  Frames(5, 0.25);
  EXPECT_TRUE(other->GetNode()->ActiveSelf());
  // Leaves the clip from 1.25 straight to 3, without reaching its end, so the Inactive setting
  // must not be applied.
  director->SetTime(3);
  Frames(1, 0.25);
  EXPECT_TRUE(other->GetNode()->ActiveSelf());
}

TEST_F(ExtensionsTest, SelfDestroyAndReverseClips) {
  Director* other = OtherDirector(1);
  // Starts hidden, so that being active later can only come from the reverse clip.
  other->GetNode()->SetActive(false);
  // The reference names the director itself, whereas the replacer test registers the node and lets
  // the clip find the director on it.
  director->SetReferenceValue("other", other);
  auto& t = asset->AddTrack("clips");
  auto reverse = std::make_shared<scenes::timeline::ReverseTimeline>();
  reverse->director.exposedName = "other";
  t.AddClip(0, 2, reverse);
  // Without a reference this clip uses the playing director, so the script it invokes is the one
  // on that director's node.
  t.AddClip(2.5, 3, std::make_shared<scenes::timeline::DestroySelfTimeline>());
  asset->AddTrack("pad").AddClip(3.5, 4);
  auto* script = node->AddComponent<kavro::scenes::battle::DestroyObjectScript>();
  int followUps = 0;
  script->NextAction = [&] { ++followUps; };
  engine::Ref<engine::Node> doomed(engine::Node::Create("doomed"));
  script->DestoryTarget = doomed;
  Play();
  Frames(1, 0.25);
  EXPECT_TRUE(other->GetNode()->ActiveSelf());
  EXPECT_DOUBLE_EQ(other->time(), 0.75);
  Frames(5, 0.25);  // 1.5: past the other timeline's start
  // Six frames add up to 1.5 s, and 1 - 1.5 gives -0.5: the time is not held at 0.
  EXPECT_DOUBLE_EQ(other->time(), -0.5);
  Frames(2, 0.25);  // 2.0: left
  EXPECT_FALSE(other->GetNode()->ActiveSelf());
  Frames(3, 0.25);  // 2.75: the self-destroy clip starts
  // The clip is entered once, so the action runs once. The target is destroyed while the node with
  // the script stays.
  EXPECT_EQ(followUps, 1);
  EXPECT_FALSE(doomed.IsAlive());
  EXPECT_FALSE(node->IsDestroyed());

  // Without a destroy target the script's own object goes.
  auto* lone = engine::Node::Create("lone")->AddComponent<kavro::scenes::battle::DestroyObjectScript>();
  engine::Ref<engine::Node> loneNode(lone->GetNode());
  lone->Invoke();
  // A frame passes before the node is checked, so the test does not require the destruction to be
  // immediate.
  Frames(1, 0.25);
  EXPECT_FALSE(loneNode.IsAlive());
}

TEST_F(ExtensionsTest, SmallPlayables) {
  engine::Node* hidden = engine::Node::Create("hidden");
  auto* animator = hidden->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 1, true});
  animator->AddState(0, {"Gone", 1, true, {std::make_shared<AnimatorInactiveBehaviour>()}});
  animator->Play("Gone");
  // An update of zero length is enough to enter the state and run its behaviour.
  animator->Update(0);
  EXPECT_FALSE(hidden->ActiveSelf());

  auto& t = asset->AddTrack<LoopTestTrack>("loop test");
  t.AddClip(0, 1, std::make_shared<LoopTestClip>());
  t.AddClip(0, 1, std::make_shared<kavro::testplayable::TestPlayable>());
  Play();
  Frames(2, 0.25);
  // Two clips active over two frames give 4 visits; the clips come from different asset types, and
  // the mixer sees both.
  EXPECT_EQ(static_cast<LoopTestMixerBehaviour*>(director->GetMixer(&t))->visited, 4);
  EXPECT_NE(dynamic_cast<LoopTestBehaviour*>(director->GetBehaviour(t.Clips()[0].get())), nullptr);
}

}  // namespace
}  // namespace programmable_timeline::testing
