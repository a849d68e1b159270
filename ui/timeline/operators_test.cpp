/*
 * Checks the track operators in two ways: by calling Start, Compare or Invoke directly on an
 * operator that sits on a built graph, and by stepping the director in quarter-second frames and
 * reading what changed. The fixture places one operator on a track beside six declared variables;
 * building it without playing gives it a context but does not start it, so its fields can be
 * rewritten between direct calls. Rows of a case table share that context, and a value written by
 * one row is seen by the next unless the fixture is torn down and set up again. Tests about
 * timing, muting or jumps lay out their own tracks, with mark clips recording what ran.
 */
#include "ui/timeline/operators.h"

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"
#include "engine/reflect/reflect.h"
#include "ui/timeline/timeline_test_support.h"

namespace programmable_timeline::testing {
namespace {

using core::program::KindOf;
using core::program::ValueKind;
using core::program::VariableValue;
using namespace operators::control;
using namespace operators::process;
using operators::animation::ChangeRectTransform;
using operators::animation::MaterialAnimationClip;
using operators::animator::AnimatorParameterClip;
using operators::animator::AnimatorPlayClip;
using operators::animator::AnimatorWaitClip;
using operators::function::FunctionClip;
using operators::system::LogClip;

using Strings = std::vector<std::string>;

// The variables declared here are the inputs of the case tables below. Changing a value changes
// the expected results there, such as i = 7 in the comparisons and sums.
class OperatorTest : public ProgramTest {
 protected:
  // One track holding `op` at [1, 2), with the variables of the tests, built on the director.
  template <class T>
  std::shared_ptr<T> Build(std::shared_ptr<T> op, bool play = false) {
    auto& t = Track();
    Declare(t, VariableType::Int, "i", "7");
    Declare(t, VariableType::Float, "f", "1.5");
    Declare(t, VariableType::Double, "d", "2.5");
    Declare(t, VariableType::String, "s", "abc");
    Declare(t, VariableType::Bool, "b", "True");
    Declare(t, VariableType::Object, "o", "");
    t.AddClip(1, 2, op);
    // Keeps the track's content going to 3.1, past the operator's end at 2, so that a playing
    // director still has something ahead of it when the operator has ended.
    Add<MarkClip>(t, 3, 3.1, "pad");
    director->SetAsset(asset);
    if (play) {
      director->Play();
    } else {
      director->Evaluate();  // builds; nothing fires before 1
    }
    return op;
  }
  // Reads through the program context, so call it after a build. The returned value carries its
  // current kind, which an assignment may have changed from the declared one.
  VariableValue Var(const std::string& name) { return Context()->Get(name); }
};

// The clips here are never put on a track: a caption is made from the clip's own fields, without a
// graph, a target or declared variables.
TEST_F(OperatorTest, CaptionsOfEveryOperator) {
  engine::timeline::Clip clip(0, 1);
  // Fills the clip behind the pointer and returns the pointer with its concrete type, so that one
  // helper serves if, while and mute clips.
  auto cond = [](auto op, std::string left, ConditionClip::OperatorType o, std::string right) {
    op->Left = std::move(left);
    op->Op = o;
    op->Right = std::move(right);
    return op;
  };
  using O = ConditionClip::OperatorType;
  // Lesser is shown as ">" and the leading "$" is dropped, which gives "mute(x > y)". Cast and
  // animator parameter captions keep the "$", as in "a = (double)$b".
  auto mute = cond(std::make_shared<MuteClip>(), "x", O::Lesser, "$y");
  auto unmute = cond(std::make_shared<MuteClip>(), "-", O::Equal, "");
  unmute->UnMute = true;
  auto repeat = std::make_shared<RepeatClip>();
  repeat->Count = "$n";
  auto jump = std::make_shared<JumpClip>();
  jump->JumpTo = "top";
  auto assign = std::make_shared<AssignClip>();
  assign->Dst = "a";
  assign->Src = "$b";
  auto calc = std::make_shared<CalcClip>();
  calc->Dst = "a";
  calc->Op = CalcClip::OperatorType::Remainder;
  calc->Src = "3";
  auto bad = std::make_shared<CalcClip>();
  bad->Dst = "a";
  // A value outside the enum has no symbol. The caption keeps the spaces around the empty text, so
  // "a", "" and "3" give "a  3" with two spaces.
  bad->Op = static_cast<CalcClip::OperatorType>(9);
  bad->Src = "3";
  auto cast = std::make_shared<CastClip>();
  cast->Dst = "a";
  cast->Type = CastClip::CastType::Double;
  cast->Src = "$b";
  auto badCast = std::make_shared<CastClip>();
  badCast->Dst = "a";
  badCast->Type = static_cast<CastClip::CastType>(7);
  badCast->Src = "1";
  auto fn = std::make_shared<FunctionClip>();
  fn->Function.Method = "Scene/Attack";
  auto noFn = std::make_shared<FunctionClip>();
  // Only the part after the slash reaches a function caption, so a method without a slash shows
  // "-" even though it has a name.
  noFn->Function.Method = "Attack";
  auto wait = std::make_shared<AnimatorWaitClip>();
  auto play = std::make_shared<AnimatorPlayClip>();
  play->PlayState = "Open";
  auto param = std::make_shared<AnimatorParameterClip>();
  param->Key = "speed";
  param->Value = "$v";
  auto log = std::make_shared<LogClip>();
  log->Log = "$msg";
  struct Case {
    std::shared_ptr<OperatorClip> op;
    std::string caption;
  } cases[] = {
      {cond(std::make_shared<IfClip>(), "-", O::Equal, "x"), "if (true)"},
      {cond(std::make_shared<IfClip>(), "flag", O::Equal, "$True"), "if (flag)"},
      {cond(std::make_shared<IfClip>(), "flag", O::Equal, "False"), "if (!flag)"},
      {cond(std::make_shared<WhileClip>(), "i", O::Greater, "$n"), "while (i < n)"},
      {cond(std::make_shared<IfClip>(), "i", O::LessorEqual, "3"), "if (i >= 3)"},
      {cond(std::make_shared<IfClip>(), "i", static_cast<O>(6), "3"), "if (i  3)"},
      {mute, "mute(x > y)"},
      {unmute, "unmute(true)"},
      {repeat, "repeat (n)"},
      {jump, "->top"},
      {assign, "a = b"},
      {calc, "a %= 3"},
      {bad, "a  3"},
      {cast, "a = (double)$b"},
      {badCast, "a = ()1"},
      {fn, "Attack()"},
      {noFn, "-"},
      {wait, "[A] Wait Idle"},
      {play, "[A] Play Open"},
      {param, "[A] speed = $v"},
      {log, "Log(msg)"},
      {std::make_shared<EventClip>(), "None Event"},
      {std::make_shared<ChangeRectTransform>(), "None Target"},
      {std::make_shared<MaterialAnimationClip>(), "None Material"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op->DisplayName(clip), c.caption);
}

TEST_F(OperatorTest, ConditionsCompareInTheLeftValuesType) {
  using O = ConditionClip::OperatorType;
  // The rows read i as 7: Greater against 8 holds because 7 < 8, and Lesser against 3 because 7 >
  // 3. A left side of "-" holds even with NotEqual, an object is not equal to empty text, and an
  // operator outside the enum gives false.
  struct Case {
    std::string left;
    O op;
    std::string right;
    bool result;
  } cases[] = {
      {"i", O::Greater, "8", true},   // Greater holds when left < right
      {"i", O::Greater, "7", false},  {"i", O::GreaterEqual, "7", true}, {"i", O::Lesser, "3", true},
      {"i", O::LessorEqual, "7", true}, {"i", O::NotEqual, "7", false},  {"i", O::Equal, " 7 ", true},
      {"i", O::Equal, "x", false},    // unparsable text converts to 0
      {"f", O::Equal, "1.5", true},   {"d", O::Lesser, "$d", false},     {"b", O::Equal, "true", true},
      {"b", O::Greater, "False", false},
      {"s", O::Equal, "abc", true},   {"s", O::Lesser, "", true},  // none sorts first
      {"s", O::Greater, "あ", true},  // Latin before kana in the Japanese order
      {"o", O::Equal, "", false},     {"-", O::NotEqual, "", true}, {"i", static_cast<O>(9), "7", false},
  };
  // One clip serves the whole table, since Compare reads Left, Op and Right anew at each call.
  auto op = Build(std::make_shared<IfClip>());
  for (const Case& c : cases) {
    op->Left = c.left;
    op->Op = c.op;
    op->Right = c.right;
    EXPECT_EQ(op->Compare(), c.result) << c.left << " " << op->GetOperatorString() << " " << c.right;
  }
  // Values of two types, or an undeclared right variable, are errors for value types.
  for (const char* right : {"$f", "$ghost", "$s"}) {
    // Op still holds the 9 of the last table row. The throw therefore shows that mismatched kinds
    // are refused even when the operator itself is not a known one.
    op->Left = "i";
    op->Right = right;
    EXPECT_THROW(op->Compare(), core::program::ProgramError) << right;
  }
  op->Left = "s";
  op->Right = "$i";
  EXPECT_THROW(op->Compare(), core::program::ProgramError);
  // An undeclared variable on the left is logged and makes the condition false, while one on the
  // right of a value type throws, as "$ghost" did above.
  op->Left = "ghost";
  op->Right = "1";
  EXPECT_FALSE(op->Compare());
  EXPECT_TRUE(LoggedHas("This VariableDeclaration is not defined. (ghost)"));
  EXPECT_TRUE(LoggedHas("This variable is not defined. (ghost)"));
}

TEST_F(OperatorTest, CalculationsPerType) {
  using O = CalcClip::OperatorType;
  // Integer division truncates toward zero (7 / -2 is -3), division by zero gives 0, and a
  // remainder by zero leaves the 7. The wrapping row is 7000000000 less 2 * 4294967296, which is
  // -1589934592. Floats follow IEEE rules instead and reach Infinity. Subtracting text leaves the
  // string as it was, and assigning empty text leaves a value of kind None.
  struct Case {
    std::string dst;
    O op;
    std::string src;
    std::string result;  // text of the new value
    ValueKind kind;
  } cases[] = {
      {"i", O::Add, "3", "10", ValueKind::Int},          {"i", O::Subtract, "10", "-3", ValueKind::Int},
      {"i", O::Multiply, "3", "21", ValueKind::Int},     {"i", O::Divide, "2", "3", ValueKind::Int},
      {"i", O::Divide, "-2", "-3", ValueKind::Int},      {"i", O::Divide, "0", "0", ValueKind::Int},
      {"i", O::Remainder, "-4", "3", ValueKind::Int},    {"i", O::Remainder, "0", "7", ValueKind::Int},
      {"i", O::Multiply, "1000000000", "-1589934592", ValueKind::Int},  // wraps
      {"i", O::Assign, "$i", "7", ValueKind::Int},       {"i", static_cast<O>(8), "1", "0", ValueKind::Int},
      {"f", O::Divide, "2", "0.75", ValueKind::Float},   {"f", O::Remainder, "1", "0.5", ValueKind::Float},
      {"f", O::Divide, "0", "Infinity", ValueKind::Float}, {"d", O::Multiply, "2", "5", ValueKind::Double},
      {"d", O::Remainder, "1", "0.5", ValueKind::Double}, {"s", O::Add, "def", "abcdef", ValueKind::String},
      {"s", O::Subtract, "c", "abc", ValueKind::String}, {"s", O::Assign, "", "", ValueKind::None},
      {"b", O::Add, "False", "True", ValueKind::Bool},   {"b", O::Subtract, "False", "False", ValueKind::Bool},
      {"b", O::Multiply, "False", "False", ValueKind::Bool}, {"b", O::Divide, "False", "True", ValueKind::Bool},
      {"b", O::Remainder, "False", "True", ValueKind::Bool}, {"o", O::Add, "1", "", ValueKind::None},
  };
  for (const Case& c : cases) {
    // Start writes its result back into the variable, so each row needs freshly declared values.
    // Without the reset, the second row would begin with i = 10 instead of 7.
    SetUp();
    auto op = Build(std::make_shared<CalcClip>());
    op->Dst = c.dst;
    op->Op = c.op;
    op->Src = c.src;
    EXPECT_TRUE(op->Start());
    VariableValue v = Var(c.dst);
    EXPECT_EQ(KindOf(v), c.kind) << c.dst << op->GetOperatorString() << c.src;
    EXPECT_EQ(core::program::ToText(v), c.result) << c.dst << op->GetOperatorString() << c.src;
    TearDown();
  }
  // The last row ended with TearDown, so the fixture must be set up again before anything is
  // built. This also leaves a live fixture for the framework's own TearDown.
  SetUp();
  auto op = Build(std::make_shared<CalcClip>());
  op->Dst = "f";
  op->Src = "$d";  // a double read as a float
  EXPECT_THROW(op->Start(), core::program::ProgramError);
  // Src is still "$d" and Op still Assign. An undeclared destination does not stop the program:
  // Start answers true and leaves two log entries.
  op->Dst = "ghost";
  EXPECT_TRUE(op->Start());
  EXPECT_EQ(Logged(), (Strings{"This VariableDeclaration is not defined. (ghost)",
                               "This VariableDeclaration is not defined. (ghost)"}));
}

// Only a literal is converted to the destination's type. A variable is stored with the kind it
// has, so after i = $s the variable i holds a string.
TEST_F(OperatorTest, AssignmentsAndCastsKeepTheDestinationsType) {
  auto assign = Build(std::make_shared<AssignClip>());
  struct Case {
    std::string dst, src, result;
    ValueKind kind;
  } cases[] = {
      {"i", "42", "42", ValueKind::Int},   {"i", "4.5", "0", ValueKind::Int},  // the literal takes the int type
      {"i", "$s", "abc", ValueKind::String},  // a variable is taken as stored
      {"b", "false", "False", ValueKind::Bool},
  };
  // The rows are not isolated: i holds 42 when "4.5" is assigned, so the 0 expected there is a
  // newly written value and not a leftover.
  for (const Case& c : cases) {
    assign->Dst = c.dst;
    assign->Src = c.src;
    assign->Start();
    EXPECT_EQ(KindOf(Var(c.dst)), c.kind) << c.src;
    EXPECT_EQ(core::program::ToText(Var(c.dst)), c.result) << c.src;
  }
  // Src is still the literal "false" from the last row; text aimed at an object variable throws.
  assign->Dst = "o";
  EXPECT_THROW(assign->Start(), core::program::ProgramError);

  // The table left i holding a string and b holding False. The casts below rely on the declared
  // values, b = True among them, hence the new fixture.
  TearDown();
  SetUp();
  auto cast = Build(std::make_shared<CastClip>());
  cast->Type = CastClip::CastType::String;  // only the caption
  cast->Dst = "i";
  cast->Src = "$f";  // "1.5" does not convert to an int
  cast->Start();
  EXPECT_EQ(std::get<std::int32_t>(Var("i")), 0);
  // Type is still String and Src still "$f", yet d receives the double 1.5: the kind of the result
  // comes from the destination variable.
  cast->Dst = "d";
  cast->Start();
  EXPECT_EQ(std::get<double>(Var("d")), 1.5);
  cast->Dst = "s";
  cast->Src = "$b";
  cast->Start();
  EXPECT_EQ(std::get<std::string>(Var("s")), "True");
  // A cast to an undeclared variable throws, unlike a calculation, which logs and answers true.
  cast->Dst = "ghost";
  EXPECT_THROW(cast->Start(), core::program::ProgramError);
}

TEST_F(OperatorTest, MuteOperatorsRunOnMutedTracksAndFindGroups) {
  auto& own = Track("own");
  own.SetMuted(true);
  // Left keeps its default "-", so the condition holds and the operator acts whenever it starts.
  // The same goes for the two mute clips below.
  auto unmute = Add<MuteClip>(own, 0.25, 0.3);
  unmute->UnMute = true;
  Add<MarkClip>(own, 0.25, 0.3, "own");
  auto& group = asset->AddTrack<engine::timeline::GroupTrack>("fx");
  auto& a = group.AddTrack<ProgrammableTrack>("a");
  Add<MarkClip>(a, 0.75, 0.8, "a");
  auto& b = group.AddTrack<ProgrammableTrack>("b");
  Add<MarkClip>(b, 0.75, 0.8, "b");
  auto muteGroup = Add<MuteClip>(own, 0.5, 0.6);
  muteGroup->Target = "fx/*";
  // A path that matches no group must have no effect: the run goes on, and own, which is where
  // this clip sits, stays unmuted.
  auto none = Add<MuteClip>(own, 0.5, 0.6);
  none->Target = "nothing/here";
  Add<MarkClip>(own, 0.5, 0.6, "own2");
  Add<MarkClip>(own, 3, 3.1, "pad");
  Play();
  // Ends at time 1, past the group's marks at 0.75 and short of the pad at 3. Marks a and b would
  // be in the list if the group had not been muted at 0.5.
  Frames(4, 0.25);
  // The pass's selection was made before the unmute ran: its instant stays muted, the next
  // instant runs; the group's tracks are muted before their marks.
  EXPECT_EQ(Take(), (Strings{"own2@0.5"}));
  EXPECT_FALSE(own.Muted());
  EXPECT_TRUE(a.Muted());
  EXPECT_TRUE(b.Muted());
}

// A component whose methods the timeline may call.
class Fleet : public engine::CloneableComponent<Fleet> {
 public:
  std::string calls;
  // Takes a number, an object and a text, one of each way an argument can be supplied. Doubling
  // the power lets the test tell the stored result from the argument.
  int Attack(int power, engine::Node* target, std::string tag) {
    calls += "Attack(" + std::to_string(power) + "," + (target ? target->Name() : "null") + "," + tag + ")";
    return power * 2;
  }
  void Fail() { throw std::runtime_error("fleet failure"); }
  int Hidden() { return 1; }  // not registered: out of reach
};

// Fixes the names by which a clip can reach the methods, such as "Fleet/Attack". More than one
// test calls it, so it can run repeatedly in one process.
void RegisterFleet() {
  engine::timeline::RegisterSceneTypes();
  engine::reflect::Register<Fleet>("Fleet")
      .Base<engine::Component>()
      .Method("Attack", &Fleet::Attack)
      .Method("Fail", &Fleet::Fail);
}

TEST_F(OperatorTest, FunctionClipsCallRegisteredMethodsWithTextAndObjectArguments) {
  RegisterFleet();
  auto* fleet = node->AddComponent<Fleet>();
  engine::Node* enemy = engine::Node::Create("enemy");
  director->SetReferenceValue("enemyRef", enemy);
  auto fn = std::make_shared<FunctionClip>();
  fn->Function.Method = "Fleet/Attack";
  // Text arguments are matched by parameter position, so the node parameter in the middle still
  // takes up a slot and "alpha" must stay third. The node itself comes from ObjectArguments0, the
  // first object reference, and not from slot 1.
  fn->Function.Arguments = {"$i", "ignored", "alpha"};
  fn->Function.ObjectArguments0.exposedName = "enemyRef";
  // The same variable is both argument and result: Attack reads 7, and 14 is stored after it
  // returns.
  fn->Function.Return = "i";
  Build(fn, true);
  // Stops at 1.25, after the clip's start at 1 and before its end at 2, so exactly one call is
  // expected.
  Frames(5, 0.25);
  EXPECT_EQ(fleet->calls, "Attack(7,enemy,alpha)");
  EXPECT_EQ(std::get<std::int32_t>(Var("i")), 14);

  struct Case {
    std::string method;
    std::vector<std::string> arguments;
    std::string logged;
    bool throws;
  } cases[] = {
      {"Fleet/Hidden", {}, "", false},                          // not callable: nothing
      {"Armada/Attack", {"1", "", "x"}, "Target is already destroyed.", false},
      {"Fleet", {}, "", false},                                 // no method part: nothing
      {"Fleet/Attack", {"1"}, "", true},                        // fewer arguments than parameters
      {"Fleet/Fail", {}, "", true},                             // the method's own error
  };
  auto& ctx = *Context();
  for (const Case& c : cases) {
    fn->Function.Method = c.method;
    fn->Function.Arguments = c.arguments;
    fleet->calls.clear();
    if (c.throws) {
      EXPECT_ANY_THROW(fn->Function.Invoke(node, ctx, *director)) << c.method;
    } else {
      fn->Function.Invoke(node, ctx, *director);
      if (!c.logged.empty()) {
        EXPECT_TRUE(LoggedHas(c.logged)) << c.method;
      }
    }
    // Checked for the throwing rows too: with too few arguments the error comes before Attack is
    // entered, so no partial call is recorded.
    EXPECT_EQ(fleet->calls, "") << c.method;
  }
  fn->Function.Method = "Fleet/Hidden";
  EXPECT_EQ(fn->Function.GetMethod(), nullptr);
  fn->Function.Method = "Fleet/Attack";
  EXPECT_NE(fn->Function.GetMethod(), nullptr);

  // A clip whose graph is gone answers false with a warning.
  auto orphan = std::make_shared<FunctionClip>();
  EXPECT_FALSE(orphan->Start());
  EXPECT_TRUE(LoggedHas("FunctionClip is invalid."));
}

TEST_F(OperatorTest, EventClipsAddTheirEntryAndInvokeItsBindings) {
  RegisterFleet();
  auto* fleet = node->AddComponent<Fleet>();
  EventClip::SeedKeys(7);
  auto event = Build(std::make_shared<EventClip>(), true);
  // The test adds no event data itself. Building the graph gave the node this component, with one
  // entry under the key the clip received.
  auto* data = node->GetComponent<scenes::timeline::TimelineEventData>();
  // Must be an assertion that ends the test, since the lines below dereference the component and
  // index its first entry.
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->TimelineEvents.size(), 1u);
  EXPECT_EQ(data->TimelineEvents[0].Name, event->EventKey);
  EXPECT_FALSE(event->EventKey.empty());
  Frames(5, 0.25);  // an empty event: nothing happens
  data->TimelineEvents[0].Event.AddPersistentListener(fleet, "Fail");
  // Captions are made during a build, so the new listener shows only after a rebuild. The operator
  // is the first clip added to the track, hence index 0.
  director->RebuildGraph();
  EXPECT_EQ(asset->RootTracks()[0]->Clips()[0]->caption, "!Fail");
  // An exception from a listener passes through the event and out of Start unchanged.
  EXPECT_THROW(event->Start(), std::runtime_error);
  // An entry no event operator uses is dropped by the maintenance step.
  data->TimelineEvents.push_back({"stale", {}});
  event->EventDestroyCheck();
  EXPECT_EQ(data->TimelineEvents.size(), 1u);
}

class AnimatorHoldTest : public OperatorTest {
 protected:
  // Attack has an exit transition back to Idle, so the animator leaves it by itself as time
  // passes. That return is what ends the hold in the play test.
  engine::media::Animator* MakeAnimator() {
    auto* a = node->AddComponent<engine::media::Animator>();
    a->AddState(0, {"Idle", 1, true});
    a->AddState(0, {"Attack", 0.5f, false});
    engine::media::Animator::Transition back;
    back.from = "Attack";
    back.to = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    a->AddTransition(0, back);
    a->Update(0);
    return a;
  }
};

// Idle is already the current state when the clip starts. The hold lasts because Attack is played
// first, so the wait begins only once Idle has been left.
TEST_F(AnimatorHoldTest, APlayClipHoldsTheDirectorUntilTheStateIsReached) {
  MakeAnimator();
  auto play = std::make_shared<AnimatorPlayClip>();
  play->PlayState = "Attack";
  play->WaitState = "Idle";
  Build(play, true);
  Frames(4, 0.25);  // reaches 1: plays Attack and pauses
  EXPECT_FALSE(director->IsPlaying());
  EXPECT_DOUBLE_EQ(director->time(), 1);
  // One more second covers the 0.5 of Attack and leaves frames for the director to move on. The
  // exact time depends on the frame in which Idle is reached, so the check is only that it passed
  // 1.
  Frames(4, 0.25);
  EXPECT_TRUE(director->IsPlaying());
  EXPECT_GT(director->time(), 1);
}

TEST_F(AnimatorHoldTest, AWaitForTheCurrentStateResumesAtOnceAndADeactivatedHostEndsTheHold) {
  MakeAnimator();
  auto wait = std::make_shared<AnimatorWaitClip>();
  wait->WaitState = "Idle";
  Build(wait, true);
  Frames(4, 0.25);
  EXPECT_TRUE(director->IsPlaying());
  EXPECT_DOUBLE_EQ(director->time(), 1);

  for (bool destroy : {false, true}) {
    TearDown();
    SetUp();
    // The animator sits on a node other than the director's, so that destroying or deactivating it
    // leaves the director running and able to resume.
    engine::Node* actor = engine::Node::Create("actor");
    auto* a = actor->AddComponent<engine::media::Animator>();
    a->AddState(0, {"Idle", 1, true});
    a->AddState(0, {"Attack", 1, true});
    a->Play("Attack");
    a->Update(0);
    auto hold = std::make_shared<AnimatorWaitClip>();
    // Names a state the animator does not have, so only the loss of its host can end this hold.
    hold->WaitState = "Never";
    auto& t = Track();
    t.AddClip(1, 2, hold);
    Add<MarkClip>(t, 3, 3.1, "pad");
    // Must come before Play, because a clip is handed its target when the graph is created.
    director->SetBinding(&t, actor);
    Play();
    Frames(4, 0.25);
    EXPECT_FALSE(director->IsPlaying());
    if (destroy) {
      engine::Object::Destroy(actor);
    } else {
      actor->SetActive(false);
    }
    Frames(2, 0.25);
    EXPECT_TRUE(director->IsPlaying()) << destroy;
  }
}

TEST_F(AnimatorHoldTest, ParameterClipsSetTheirParameterAndMissingAnimatorsGoOn) {
  auto* a = MakeAnimator();
  auto param = Build(std::make_shared<AnimatorParameterClip>());
  // An empty wait state means there is nothing to hold for, so Start can be called repeatedly
  // without pausing the director.
  param->WaitState = "";
  struct Case {
    AnimatorParameterClip::ParameterType type;
    std::string key, value;
  } cases[] = {{AnimatorParameterClip::ParameterType::Float, "speed", "$f"},
               {AnimatorParameterClip::ParameterType::Integer, "count", "$i"},
               {AnimatorParameterClip::ParameterType::Bool, "on", "true"},
               {AnimatorParameterClip::ParameterType::Trigger, "go", "$b"}};
  for (const Case& c : cases) {
    param->Type = c.type;
    param->Key = c.key;
    param->Value = c.value;
    EXPECT_TRUE(param->Start());
  }
  EXPECT_EQ(a->GetFloat("speed"), 1.5f);
  EXPECT_EQ(a->GetInteger("count"), 7);
  EXPECT_TRUE(a->GetBool("on"));
  EXPECT_TRUE(a->IsTriggerSet("go"));
  param->Type = AnimatorParameterClip::ParameterType::Float;
  // A literal is converted to the parameter's type, but a variable must already hold that kind, so
  // the 2.5 in d is refused.
  param->Value = "$d";  // a double is not a float
  EXPECT_THROW(param->Start(), core::program::ProgramError);

  engine::Object::DestroyImmediate(a);
  // Value is still the "$d" that has just thrown. Start answers true here, so without an animator
  // the value is not converted at all.
  EXPECT_TRUE(param->Start());  // no animator: true without waiting
  auto wait = std::make_shared<AnimatorWaitClip>();
  EXPECT_FALSE(wait->Start());  // a plain wait without an animator answers false
}

TEST_F(OperatorTest, ProcessAnimationsFollowTheirCurves) {
  engine::Node* to = engine::Node::Create("goal");
  to->AddComponent<engine::RectTransform>();
  // The node starts from zero in position and size, so the expected values are plain fractions of
  // these goals: halfway, x is 5 and the width is 50.
  to->SetPosition({10, 20, 0});
  to->SetLocalScale({2, 2, 2});
  to->GetRectTransform()->SetSizeDelta({100, 50});
  node->AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
  director->SetReferenceValue("goal", to);
  auto move = std::make_shared<ChangeRectTransform>();
  move->Recttransform.exposedName = "goal";
  move->changeRotation = false;
  auto material = std::make_shared<engine::media::Material>();
  auto fade = std::make_shared<MaterialAnimationClip>();
  fade->Material = material;
  // Only the active property is written. If the inactive one were animated too, _Off would read
  // 5.5 at the midpoint instead of 0.
  fade->ShaderAnimationProperties = {{true, "_Alpha", 0, 1}, {false, "_Off", 5, 6}};
  auto& t = Track();
  t.AddClip(1, 2, move);
  t.AddClip(1, 2, fade);
  Add<MarkClip>(t, 3, 3.1, "pad");
  Play();
  EXPECT_EQ(t.Clips()[0]->caption, "None Target");  // resolved only when the playables are made
  // At 1.5 the clip spanning 1 to 2 is half done, and the linear curve gives 0.5 for the transform
  // and the material alike.
  Frames(6, 0.25);  // 1.5
  EXPECT_FLOAT_EQ(node->Position().x, 5);
  EXPECT_FLOAT_EQ(node->GetRectTransform()->SizeDelta().x, 50);
  EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Off"), 0);
  Frames(2, 0.25);  // the end entry sets the end values
  EXPECT_FLOAT_EQ(node->Position().y, 20);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 2);
  EXPECT_FALSE(move->initialize);
  // The first build left the clip with its resolved node, so the captions made by this second
  // build can show the node's name.
  director->RebuildGraph();
  EXPECT_EQ(t.Clips()[0]->caption, "goal");
}

// The first body runs and the repeat goes back with _index at 1. The second body jumps to "out" at
// 3, past the repeat's end at 2, so _index is neither advanced nor reset.
TEST_F(OperatorTest, ARepeatLeftByAJumpKeepsItsCount) {
  auto& t = Track();
  Label(t, 3, "out");
  auto repeat = Add<RepeatClip>(t, 1, 2);
  repeat->Count = "3";
  int bodies = 0;
  auto body = Add<MarkClip>(t, 1.5, 1.6, "body");
  body->onStart = [&] {
    // Jumps on the second body only. The bodies after the rewind count 3 and 4, so the repeat can
    // then finish normally.
    if (++bodies == 2) Context()->Jump("out");
  };
  Add<MarkClip>(t, 4, 4.1, "pad");
  Play();
  Frames(12, 0.25);
  EXPECT_EQ(bodies, 2);
  EXPECT_EQ(repeat->_index, 1);
  // Moving the time back does not clear the count: _index goes from 1 to 2 after the third body,
  // and the fourth completes the three and resets it to 0.
  director->SetTime(0);
  Frames(20, 0.25);
  EXPECT_EQ(bodies, 4);  // two more passes finish the count of three
  EXPECT_EQ(repeat->_index, 0);
}

TEST_F(OperatorTest, LogClipsResolveTheirText) {
  auto log = Build(std::make_shared<LogClip>());
  struct Case {
    std::string text, resolved;
  } cases[] = {{"hello", "hello"}, {"$i", "7"}, {"$b", "True"}, {"$f", "1.5"}, {"$ghost", "ghost"}};
  // Resolved is rewritten by each Start from the current Log text. An undeclared variable does not
  // fail; it gives its name without the "$".
  for (const Case& c : cases) {
    log->Log = c.text;
    log->Start();
    EXPECT_EQ(log->Resolved, c.resolved);
  }
}

}  // namespace
}  // namespace programmable_timeline::testing
