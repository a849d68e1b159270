#include "ui/timeline/program_context.h"

#include <gtest/gtest.h>

#include "ui/timeline/director_extensions.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/timeline_test_support.h"

namespace programmable_timeline::testing {
namespace {

using core::extensions::PlayableDirectorExtensions;
using core::program::KindOf;
using core::program::ValueKind;
using core::program::VariableValue;
using operators::control::IfClip;
using operators::control::JumpClip;
using operators::control::RepeatClip;
using operators::control::WhileClip;
using operators::process::CalcClip;

using Strings = std::vector<std::string>;

// Journals its calls so that a test can see Process in order with Start and End. It answers true,
// so it does not stop a pass.
class RecordingProcess : public core::clip::ProcessClip {
 public:
  void Process(double t) override { Journal().push_back("p(" + base::ToString(t) + ")"); }
  bool Start() override {
    Journal().push_back("p-start");
    return true;
  }
  bool End() override {
    Journal().push_back("p-end");
    return true;
  }
};

TEST_F(ProgramTest, EntriesFireInTimeOrderThenTrackAndClipOrderWithBlockEndsBeforeTheClipEnd) {
  auto& t1 = Track("t1");
  auto& t2 = Track("t2");
  Add<ProbeClip>(t1, 0, 1, "a");
  Add<MarkClip>(t1, 0.5, 0.6, "b");
  Add<MarkClip>(t1, 0.5, 0.6, "c");
  Add<MarkClip>(t2, 0.5, 0.6, "d");
  Add<MarkClip>(t2, 0, 0.1, "e");
  Play();
  Frames(3, 0.25);
  // Clips a and e start at 0 but show 0.25, because the first pass comes with the first frame and
  // covers (-1, 0.25]. The three marks at 0.5 follow track order, then clip order.
  EXPECT_EQ(Take(), (Strings{"a@0.25", "e@0.25", "b@0.5", "c@0.5", "d@0.5"}));
  // The block's end entry sits 1/120 s before its end: it fires with the frame that reaches 1.
  Frames(1, 0.25);
  EXPECT_EQ(Take(), (Strings{"a/end@1"}));
  auto context = Context();
  // Programs keeps compile order, not time order, so the probe's End entry directly follows its
  // Start at index 0.
  const auto* end = &context->Programs()[1];
  EXPECT_EQ(end->target, ProgramContext::Program::Target::End);
  EXPECT_EQ(end->time, 1 - 0.008333333333333333);
  EXPECT_EQ(ProgramContext::kJumpWindow, 0.008333333767950535);
}

TEST_F(ProgramTest, ABlockShorterThanTheOffsetHasItsEndBeforeItsStart) {
  auto& t = Track();
  Add<ProbeClip>(t, 0.5, 0.505, "short");
  Add<MarkClip>(t, 2, 2.1, "pad");
  Play();
  Frames(3, 0.25);
  // The End entry lies at 0.505 - 1/120, about 0.49667, so it sorts before the Start at 0.5; one
  // window, (0.25, 0.5], holds both.
  EXPECT_EQ(Take(), (Strings{"short/end@0.5", "short@0.5"}));
}

TEST_F(ProgramTest, AnOperatorAnsweringFalseEndsThePassAfterItsInstant) {
  auto& t = Track();
  // The false answer lets y, at the same time, still run and ends the pass before z at 0.4.
  Add<MarkClip>(t, 0.25, 0.3, "x", false);
  Add<MarkClip>(t, 0.25, 0.3, "y");
  Add<MarkClip>(t, 0.4, 0.5, "z");
  Add<MarkClip>(t, 3, 3.1, "pad");
  Play();
  Frames(2, 0.5);
  // z was in the window of the stopping pass; the playhead moved on, so it never runs.
  EXPECT_EQ(Take(), (Strings{"x@0.5", "y@0.5"}));
  EXPECT_TRUE(director->IsPlaying());
}

TEST_F(ProgramTest, APausedDirectorRunsOnlyTheFirstInstantOfItsWindowAndStaysThere) {
  auto& t = Track();
  Add<MarkClip>(t, 0.1, 0.2, "m1");
  Add<MarkClip>(t, 0.2, 0.3, "m2");
  Add<MarkClip>(t, 0.3, 0.4, "m3");
  Add<MarkClip>(t, 3, 3.1, "pad");
  director->SetAsset(asset);
  director->SetTime(0.5);
  director->Evaluate();
  EXPECT_EQ(Take(), (Strings{"m1@0.5"}));
  // The journal says 0.5 because m1 ran before the playhead was pulled back to its start. The next
  // Evaluate finds the time equal to the previous one and runs nothing.
  EXPECT_DOUBLE_EQ(director->time(), 0.1);
  director->Evaluate();
  EXPECT_TRUE(Take().empty());
  director->Play();
  Frames(1, 0.25);
  // From 0.1 one frame reaches 0.35, so the window (0.1, 0.35] holds both remaining marks.
  EXPECT_EQ(Take(), (Strings{"m2@0.35", "m3@0.35"}));
}

TEST_F(ProgramTest, AJumpRunsANestedPassAtItsLabelThenTheRestOfItsInstant) {
  auto& t1 = Track("t1");
  auto& t2 = Track("t2");
  Label(t1, 2, "L");
  auto jump = Add<JumpClip>(t1, 0.25, 0.3);
  jump->JumpTo = "L";
  Add<MarkClip>(t1, 0.3, 0.4, "skipped");
  Add<MarkClip>(t1, 2, 2.1, "atL");
  Add<MarkClip>(t2, 0.25, 0.3, "after");
  Play();
  Frames(1, 0.5);
  // The nested pass at 2 runs inside the jump's Start, so atL comes first. The outer pass then
  // finishes its instant at 0.25 with the director already at 2, and stops before the mark at 0.3.
  EXPECT_EQ(Take(), (Strings{"atL@2", "after@2"}));
  EXPECT_DOUBLE_EQ(director->time(), 2);
  // The outer pass stored 0.5 before firing, so the jump's value is what remains.
  EXPECT_DOUBLE_EQ(Context()->PreviousTime(), 2);
  EXPECT_EQ(t1.Clips()[1]->caption, "->L");
  EXPECT_EQ(t1.Clips()[0]->caption, "L:");
}

TEST_F(ProgramTest, AJumpWhilePausedThatJumpsOnStaysAtTheLastTarget) {
  auto& t = Track();
  Label(t, 1, "Loop");
  Add<MarkClip>(t, 1, 1.1, "atLoop");
  Add<MarkClip>(t, 1.5, 1.6, "inLoop");
  Label(t, 2, "Again");
  Add<JumpClip>(t, 2, 2.1)->JumpTo = "Loop";
  Add<MarkClip>(t, 3, 3.1, "pastAgain");
  Add<MarkClip>(t, 5, 5.1, "pad");
  Play();
  Frames(1, 0.25);
  director->Pause();
  PlayableDirectorExtensions::Jump(director, "Again");
  // The jump to 2 fires the clip there, which jumps on to 1. The pass at 1 settles the paused
  // director there, and the pass at 2 must not pull it back to its own instant.
  EXPECT_EQ(Take(), (Strings{"atLoop@1"}));
  EXPECT_DOUBLE_EQ(director->time(), 1);
  EXPECT_DOUBLE_EQ(Context()->PreviousTime(), 1);
  // Resumed, it plays on from the jump's last target, never past the jumping clip.
  director->Play();
  Frames(3, 0.25);
  EXPECT_EQ(Take(), (Strings{"inLoop@1.5"}));
}

TEST_F(ProgramTest, AnUndefinedLabelLogsAndLeavesThePlayheadWhereItIs) {
  auto& t = Track();
  Add<JumpClip>(t, 0.25, 0.3)->JumpTo = "nowhere";
  Add<MarkClip>(t, 3, 3.1, "pad");
  Play();
  Frames(1, 0.5);
  EXPECT_TRUE(LoggedHas("This label is not defined. (nowhere)"));
  // Had the -1 of the failed lookup been used as a target, the playhead would have left the
  // frame's time.
  EXPECT_DOUBLE_EQ(director->time(), 0.5);
  EXPECT_DOUBLE_EQ(Context()->PreviousTime(), 0.5);
  Frames(1, 0.5);
  EXPECT_DOUBLE_EQ(director->time(), 1.0);
}

TEST_F(ProgramTest, AJumpLandingOnItselfStopsAtTheNestingLimit) {
  auto& t = Track();
  Label(t, 0.25, "L");
  Add<JumpClip>(t, 0.25, 0.3)->JumpTo = "L";
  Add<MarkClip>(t, 3, 3.1, "pad");
  Play();
  Frames(1, 0.5);
  // The window of each nested pass ends at 0.25 and so contains the same jump clip again, until
  // the limit drops a jump and the passes unwind.
  EXPECT_TRUE(LoggedHas("jumps nested deeper than 32"));
  EXPECT_DOUBLE_EQ(director->time(), 0.25);
  EXPECT_TRUE(director->IsPlaying());
  Frames(1, 0.5);
  // The next window, (0.25, 0.75], leaves out the jump's entry, so play goes on instead of
  // looping.
  EXPECT_DOUBLE_EQ(director->time(), 0.75);
}

TEST_F(ProgramTest, AFailingConditionBreaksToTheBlockEndAndItsEndInstant) {
  for (bool flag : {false, true}) {
    // Gives each flag value a fresh fixture. GoogleTest also calls SetUp before the body and
    // TearDown after it, so both methods must bear repeated calls.
    SetUp();
    auto& t = Track();
    Declare(t, VariableType::Bool, "flag", flag ? "True" : "False");
    auto block = Add<IfClip>(t, 1, 2);
    // Left names the variable without the "$" used for references in parameter text; Right is a
    // literal.
    block->Left = "flag";
    block->Right = "True";
    Add<MarkClip>(t, 1.5, 1.6, "body");
    Add<MarkClip>(t, 2, 2.1, "atEnd");
    Play();
    Frames(6, 0.5);
    EXPECT_EQ(Take(), flag ? (Strings{"body@1.5", "atEnd@2"}) : (Strings{"atEnd@2"})) << flag;
    EXPECT_EQ(t.Clips()[0]->caption, "if (flag)");
    TearDown();
  }
}

TEST_F(ProgramTest, WhileAndRepeatBlocksPlayTheirBodiesAgain) {
  {
    auto& t = Track();
    Declare(t, VariableType::Int, "i", "0");
    auto loop = Add<WhileClip>(t, 1, 2);
    loop->Left = "i";
    loop->Op = WhileClip::OperatorType::Greater;  // i < 3
    loop->Right = "3";
    auto inc = Add<CalcClip>(t, 1.5, 1.6);
    inc->Dst = "i";
    inc->Op = CalcClip::OperatorType::Add;
    inc->Src = "1";
    Add<MarkClip>(t, 2, 2.1, "done");
    Play();
    // Forty frames cover 10 seconds, enough for the three rounds of the block from 1 to 2.
    Frames(40, 0.25);
    EXPECT_EQ(Take(), (Strings{"done@2"}));
    EXPECT_EQ(std::get<std::int32_t>(Context()->Get("i")), 3);
    EXPECT_EQ(t.Clips()[0]->caption, "while (i < 3)");
    TearDown();
  }
  // A count of "-1" plays the body once, "0" skips it, and "$n" reads the variable declared as 3.
  struct Case {
    std::string count;
    int bodies;
  } cases[] = {{"2", 2}, {"0", 0}, {"-1", 1}, {"$n", 3}};
  for (const Case& c : cases) {
    SetUp();
    auto& t = Track();
    Declare(t, VariableType::Int, "n", "3");
    auto repeat = Add<RepeatClip>(t, 1, 2);
    repeat->Count = c.count;
    Add<MarkClip>(t, 1.5, 1.6, "body");
    Add<MarkClip>(t, 2, 2.1, "done");
    Play();
    Frames(40, 0.25);
    Strings expected(static_cast<std::size_t>(c.bodies), "body@1.5");
    expected.push_back("done@2");
    EXPECT_EQ(Take(), expected) << c.count;
    // The round counter is back at 0 once the block is done.
    EXPECT_EQ(repeat->_index, 0) << c.count;
    EXPECT_EQ(t.Clips()[0]->caption, "repeat (" + core::parameter::ParameterUtils::GetDisplayName(c.count) + ")");
    TearDown();
  }
}

TEST_F(ProgramTest, ProcessRunsBeforeItsStartAndUntilThePlayheadPassesTheEnd) {
  auto& t = Track();
  Add<RecordingProcess>(t, 0.5, 1.5);
  auto& other = Track("other");
  Add<MarkClip>(other, 3, 3.1, "pad");
  Play();
  Frames(1, 0.75);
  // At 0.75 the position is (0.75 - 0.5) / 1 = 0.25. Pass updates positions before it fires
  // entries, so the Process call precedes Start.
  EXPECT_EQ(Take(), (Strings{"p(0.25)", "p-start"}));
  Frames(1, 0.5);   // 1.25
  Frames(1, 0.25);  // 1.5: the end entry
  Frames(1, 0.25);  // past the end: nothing changes
  EXPECT_EQ(Take(), (Strings{"p(0.75)", "p(1)", "p-end"}));
  // Process updates ignore the mute flag; the entries do not.
  t.SetMuted(true);
  director->SetTime(0.5);
  Frames(2, 0.25);  // back inside the clip: no start entry, positions still follow
  // The jump back from 1.75 selects no entries, but the clamped position changes from 1 to 0.25,
  // so Process is called again. SetTime alone ran no pass, or a p(0) would show.
  EXPECT_EQ(Take(), (Strings{"p(0.25)", "p(0.5)"}));
}

TEST_F(ProgramTest, TwoTracksShareOneContextWithTheFirstTracksDeclarations) {
  auto& t1 = Track("t1");
  auto& t2 = Track("t2");
  Declare(t1, VariableType::Int, "a", "1", true);
  Declare(t1, VariableType::Int, "a", "2");  // local overwrites constant
  Declare(t2, VariableType::Int, "b", "5");
  Label(t1, 1, "one");
  Label(t2, 1, "one");  // already there: the first registration wins
  Label(t2, 2, "two");
  Label(t2, 2.5, "");
  Add<MarkClip>(t1, 0.25, 0.3, "m");
  Play();
  Frames(1, 0.5);
  auto c = Context();
  EXPECT_EQ(t1.Context(), c);
  EXPECT_EQ(t2.Context(), c);
  EXPECT_EQ(std::get<std::int32_t>(c->Get("a")), 2);
  // The second track's own declarations do not reach the shared context, and its list is replaced
  // by the first track's.
  EXPECT_FALSE(c->Exist("b"));
  EXPECT_EQ(t2.LocalVariables, t1.LocalVariables);
  EXPECT_EQ(Take(), (Strings{"m@0.5"}));
  EXPECT_EQ(c->GetTime("one"), 1);
  EXPECT_EQ(core::program::ProgrammableTrack::GetContext(director)->Labels().size(), 2u);
  EXPECT_TRUE(LoggedHas("Empty label"));
  EXPECT_EQ(attribute::LabelAttribute::GetLabels(*c), (Strings{"-", "one", "two"}));
  EXPECT_EQ(c->GetVariableNames(std::nullopt, true), (Strings{"-", "a", "a"}));
  EXPECT_EQ(c->GetVariableNames(ValueKind::String, true), (Strings{"-"}));
}

TEST_F(ProgramTest, VariablesSetBeforeTheBuildWaitAndAreAppliedByIt) {
  auto& t = Track();
  Declare(t, VariableType::Int, "hp", "10");
  Declare(t, VariableType::String, "name", "");
  Declare(t, VariableType::Float, "bad", "x");
  PlayableDirectorExtensions::Set(director, "hp", 99);
  // No context exists yet, so even an undeclared name is held without a warning; the build reports
  // it.
  PlayableDirectorExtensions::Set(director, "ghost", 1);
  EXPECT_EQ(std::get<std::int32_t>(PlayableDirectorExtensions::Get(director, "hp")), 99);
  EXPECT_TRUE(Logged().empty());
  Play();
  EXPECT_EQ(std::get<std::int32_t>(PlayableDirectorExtensions::Get(director, "hp")), 99);
  EXPECT_TRUE(LoggedHas("This VariableDeclaration is not defined. (ghost)"));
  EXPECT_EQ(core::program::ProgrammableTrack::PreVariables(director), nullptr);
  auto c = Context();
  EXPECT_EQ(std::get<std::string>(c->Get("name")), "");
  EXPECT_EQ(std::get<float>(c->Get("bad")), 0.0f);
  // After the build, values go to the context; an undeclared one is dropped with a warning.
  PlayableDirectorExtensions::Set(director, "hp", std::string("text"));
  EXPECT_EQ(c->GetType("hp"), ValueKind::String);
  EXPECT_EQ(KindOf(PlayableDirectorExtensions::Get(director, "nope")), ValueKind::None);
  EXPECT_TRUE(LoggedHas("This VariableDeclaration is not defined. (nope)"));
}

TEST_F(ProgramTest, ADestroyedDirectorsRegistryEntriesAreDropped) {
  Track();
  Play();
  engine::Node* other = engine::Node::Create("other");
  auto* waiting = other->AddComponent<Director>();
  PlayableDirectorExtensions::Set(waiting, "x", 1);
  // One entry belongs to the director that was played, the other to the one with a waiting value.
  EXPECT_EQ(core::program::ProgrammableTrack::RegisteredDirectorCount(), 2);
  engine::Object::DestroyImmediate(other);
  engine::Object::DestroyImmediate(node);
  EXPECT_EQ(core::program::ProgrammableTrack::RegisteredDirectorCount(), 0);
}

TEST_F(ProgramTest, AnOperatorErrorEndsThePassIsLoggedAndNeverEscapes) {
  auto& t = Track();
  Declare(t, VariableType::Int, "i", "1");
  Declare(t, VariableType::Float, "f", "1.5");
  auto bad = Add<CalcClip>(t, 0.25, 0.3);
  bad->Dst = "i";
  bad->Op = CalcClip::OperatorType::Add;
  // The target i is an Int, so "$f" is read as one and its Float value raises ProgramError.
  bad->Src = "$f";
  Add<MarkClip>(t, 0.25, 0.3, "same instant");
  Add<MarkClip>(t, 1, 1.1, "later");
  Play();
  Frames(1, 0.5);
  // Unlike a false answer, an error also drops the remaining entries of its own instant.
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(LoggedHas("is not a int"));
  EXPECT_DOUBLE_EQ(Context()->PreviousTime(), 0.5);
  Frames(2, 0.5);
  EXPECT_EQ(Take(), (Strings{"later@1"}));
}

TEST(TrackGroupPaths, FindGroupFollowsGroupsAndStars) {
  TimelineAsset asset;
  auto& fx = asset.AddTrack<engine::timeline::GroupTrack>("fx");
  fx.AddTrack("a");
  auto& inner = fx.AddTrack<engine::timeline::GroupTrack>("inner");
  inner.AddTrack("b");
  inner.AddTrack("c");
  asset.AddTrack("fx");  // a plain track of the same name after the group
  asset.AddTrack("solo");
  auto names = [&](const std::string& path) -> std::string {
    auto found = attribute::TrackAttribute::FindGroup(asset, path);
    if (!found) return "none";
    std::string out;
    for (auto* t : *found) out += (out.empty() ? "" : ",") + t->Name() + (t->IsGroup() ? "/" : "");
    return out;
  };
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"fx/*", "a,b,c"},  {"fx/a", "a"},        {"fx", "fx/"},       {"fx/inner/*", "b,c"},
      {"fx/inner", "inner/"}, {"solo", "solo"}, {"solo/x", "none"},  {"fx/zz", "none"},
      {"nothing", "none"}, {"fx/inner/c", "c"},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace programmable_timeline::testing
