// Slot placement, saved state, show, erase, deferred actions and the slot manager, frame by
// frame.
#include "scenes/story/presentation/bustshot_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/story/presentation/bustshot_test_support.h"
#include "story/script_parser.h"

namespace adv {
namespace {


// The tests drive a stage frame by frame and read the slot between frames. Several expectations
// count frames, so a change to the frame step or to the load time of a picture can break them.
class BustshotTest : public testing::BustshotFixture {
 protected:
  // The raw node position, with Y up, where script coordinates have Y down: script (100, 50) at
  // depth 0 is local (100, -50).
  static engine::Vector3 Local(const BustshotController* slot) { return slot->GetNode()->LocalPosition(); }
};

// Builds the stage by hand, because the slot has to be looked at before its first frame: until
// then it is active but transparent and not yet known to the manager.
TEST_F(BustshotTest, SlotsAreMadeTransparentAndOnTheirFirstFrameRegisterAndHide) {
  manager::ResourceManager::LoadAddressableFileList();
  Start("bgm hold\n");
  stage = engine::Node::Create("Stage", root);
  stage->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
  slots = BuildBustshots(stage, 1, 1);
  BustshotController* slot = slots->_bustshots[0].Get();
  EXPECT_TRUE(slot->IsActive());
  EXPECT_FLOAT_EQ(slot->Alpha(), 0);
  EXPECT_EQ(slot->Image->material, slot->Material);
  EXPECT_EQ(slot->Material->shader()->Name(), "Adv/Bustshot");
  EXPECT_EQ(slot->Text->material->shader()->Name(), "Adv/BustshotText");
  // With a shared material, a change made for one text would also show on the other.
  EXPECT_NE(slot->Text->material, slot->PrevText->material);
  // Counts entries rather than looking for one, so a slot registered twice fails as well.
  const auto registered = [&] {
    return std::count(manager->MessageReceivers.begin(), manager->MessageReceivers.end(),
                      static_cast<commands::IMessageReceiver*>(slot));
  };
  EXPECT_EQ(registered(), 0);
  Frames(1, testing::kSlotDt);
  EXPECT_FALSE(slot->IsActive());
  EXPECT_EQ(registered(), 1);
  EXPECT_EQ(std::count(manager->ADVMaterials.begin(), manager->ADVMaterials.end(), slot->Material), 1);
  // No frame runs between this and the check, so the slot has to leave the receiver list during
  // its destruction and not at some later update.
  engine::Object::DestroyImmediate(stage);
  EXPECT_EQ(registered(), 0);
}

TEST_F(BustshotTest, ScriptCoordinatesPlaceAndReadBackOverAnchorsAndDepths) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  auto* rect = slot->GetNode()->GetRectTransform();
  rect->SetSizeDelta({300, 600});
  struct Case {
    engine::Vector2 anchor;
    int z;
    engine::Vector2 local;
  };
  // At depth 0 the scale is 1 and both anchors expect the same place; only a scaled slot tells
  // them apart. With s = 1 the last case's formulas give 640 - 540 = 100 and -540 + 490 = -50, the
  // depth 0 place again.
  const float s = ScriptParser::ConvertZtoScale(1000);
  for (const Case& c : {Case{{0.5f, 0.5f}, 0, {100, -50}}, Case{{0.5f, 0.5f}, 1000, {100 * s, -50 * s}},
                        // Anchored at the top-left corner: depth scales toward that corner.
                        Case{{0, 1}, 0, {100, -50}}, Case{{0, 1}, 1000, {640 * s - 540, -540 + 490 * s}}}) {
    rect->SetAnchorMin(c.anchor);
    rect->SetAnchorMax(c.anchor);
    slot->SetScale(c.z);
    slot->SetPosition(100, 50, c.z, {0.2f, 0.9f});
    EXPECT_NEAR(Local(slot).x, c.local.x, 1e-3) << c.anchor.x << " " << c.z;
    EXPECT_NEAR(Local(slot).y, c.local.y, 1e-3) << c.anchor.x << " " << c.z;
    // The position getters work from the saved state, so the placement is saved before it is read
    // back. They return whole pixels, hence the tolerance of 1.
    slot->SaveState();
    EXPECT_NEAR(slot->GetPositionX(), 100, 1) << c.anchor.x << " " << c.z;
    EXPECT_NEAR(slot->GetPositionY(), 50, 1) << c.anchor.x << " " << c.z;
  }
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  slot->SetScale(0);
  slot->SetPosition(100, 50, 0, slot->Pivot());
  slot->SaveState();
  // Writing back the value just read must not shift the slot; a sign or rounding slip between
  // getter and setter would show here.
  slot->SetPosY(slot->PosY());
  EXPECT_EQ(Local(slot).y, -50);
  slot->SetPosZ(500);  // same script place, farther away
  slot->SaveState();
  EXPECT_EQ(slot->PosZ(), 500);
  EXPECT_NEAR(Local(slot).x, 100 * ScriptParser::ConvertZtoScale(500), 1e-3);
  EXPECT_NEAR(slot->GetPositionX(), 100, 1);
  EXPECT_NEAR(slot->GetPositionY(), 50, 1);
  // Two routes of +100 each from depth 0 save a place 200 to the right.
  slot->SetPosZ(0);
  BustshotController::Control step;
  // A route's position is an offset, not a target: starting from 100, two steps of 100 save 300.
  step.position = {100, 0, 0};
  slot->SaveState(std::vector<BustshotController::Control>{step, step});
  EXPECT_EQ(slot->GetPositionX(), 300);
}

TEST_F(BustshotTest, DepthsBeyondTheLimitAreTakenAsTheLimit) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  slot->SetPosZ(2500);
  EXPECT_EQ(slot->PosZ(), BustshotController::kMaxDepth);
  EXPECT_TRUE(CrashLogHas("depth 2500 is beyond 2000"));
  auto a = Args(std::vector<std::string>{"base"}, 0, 0, 0);
  // The start depth alone is within the limit, but 1500 + 1000 = 2500 is not, so the end of the
  // move has to be capped as well as its start.
  a.iz = 1500;
  a.dz = 1000;  // the move's end is capped too
  ShowNow(slot, a);
  EXPECT_EQ(slot->PosZ(), 2000);
  EXPECT_EQ(slot->lastScale_z(), 2000);
  EXPECT_GT(slot->GetNode()->LocalScale().x, 0);
}

// Follows one slot through three shows in a row: a move left to run out, a move cut short by a
// tap, and one with no duration. The counter runs on across them, so each continuation must add
// exactly one.
TEST_F(BustshotTest, AShowMovesAndFadesFromItsStartAndContinuesOnceAtItsEnd) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  int done = 0;
  auto a = Args(std::vector<std::string>{"base", "face"}, 100, 0, 0.5f);
  // dx is relative to the start: the slot goes from 100 to 300.
  a.dx = 200;
  a.onNext = [&] { ++done; };
  slot->SetAlpha(0);
  engine::Forget(slot->Show(a));
  // What each frame draws (after its updates).
  std::vector<float> xs, alphas;
  // Samples in LateUpdate, after the frame's updates. The subscription is declared after the two
  // vectors it fills, so it ends before they are destroyed.
  engine::ScopedSubscription drawn(engine::MainLoop::Subscribe(engine::Phase::LateUpdate, 0, [&] {
    // While the picture is still being prepared the slot is hidden; skipping those frames makes
    // the first sample the first visible one.
    if (!slot->IsActive()) return;
    xs.push_back(Local(slot).x);
    alphas.push_back(slot->Alpha());
  }));
  for (int i = 0; i < 20 && done == 0; ++i) Frames(1, testing::kSlotDt);
  ASSERT_EQ(done, 1);
  // Stops the test here if too few frames were drawn, since the checks below index into the
  // samples.
  ASSERT_GE(xs.size(), 10u);
  // The saved end state applied before the first step is never seen: the first frame drawn
  // shows the start.
  EXPECT_FLOAT_EQ(xs[0], 100);
  EXPECT_FLOAT_EQ(alphas[0], 0);
  // Five frames after the start is 0.25 s of the 0.5 s move, so x is 100 + 200 / 2.
  EXPECT_FLOAT_EQ(xs[5], 200);  // linear, half way
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  EXPECT_FLOAT_EQ(xs.back(), 300);
  EXPECT_FLOAT_EQ(slot->Alpha(), 1);
  EXPECT_EQ(slot->GetPositionX(), 300);
  EXPECT_EQ(slot->GetTextureFileName()[1], "face");
  Frames(3, testing::kSlotDt);
  EXPECT_EQ(done, 1);

  // A tap halfway: the end state at once, the continuation once.
  auto back = Args(std::nullopt, 300, 0, 1);
  // With the start coordinates marked as not set, the move begins where the last one ended, at
  // 300, and ends at 300 - 300 = 0.
  back.isSetX = back.isSetY = back.isSetZ = false;
  back.dx = -300;
  back.onNext = [&] { ++done; };
  ShowNow(slot, back, 6);
  EXPECT_GT(Local(slot).x, 0);
  EXPECT_LT(Local(slot).x, 300);
  EXPECT_TRUE(slots->MovingByLastEvent());
  slots->LastEventSkip();
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(Local(slot).x, 0);
  EXPECT_EQ(slot->GetTextureFileName()[1], "face");  // no names: the layers stay
  // Runs well past the 1 s the move would have taken, to show that the skipped tween does not fire
  // its continuation a second time.
  Frames(30, testing::kSlotDt);
  EXPECT_EQ(done, 2);

  // Duration 0: the end state on the first step, the continuation with it.
  auto now = Args(std::nullopt, 50, 0, 0);
  now.onNext = [&] { ++done; };
  ShowNow(slot, now);
  EXPECT_EQ(done, 3);
  EXPECT_FLOAT_EQ(Local(slot).x, 50);
}

// The rotation of a show is a target angle. A slot that was hidden takes it at once, while a
// visible one turns to it from its present angle over the duration.
TEST_F(BustshotTest, ShowRotationTurnsAVisibleSlotAndStartsAHiddenOneTurned) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  auto a = Args(std::vector<std::string>{"base"}, 0, 0, 0.5f);
  a.rotation = 30;
  engine::Forget(slot->Show(a));
  Frames(3, testing::kSlotDt);
  EXPECT_FLOAT_EQ(slot->Rotate().z, 30);  // the first frame: already turned
  Frames(12, testing::kSlotDt);
  auto b = Args(std::nullopt, 0, 0, 0);
  b.rotation = 10;
  ShowNow(slot, b);
  ASSERT_FLOAT_EQ(slot->Rotate().z, 10);
  auto c = Args(std::nullopt, 0, 0, 0.5f);
  c.rotation = 30;
  engine::Forget(slot->Show(c));
  // The same three frames as in the first show, but now the slot was visible, so the tween's first
  // step still shows the old 10 degrees.
  Frames(3, testing::kSlotDt);
  EXPECT_FLOAT_EQ(slot->Rotate().z, 10);
  Frames(12, testing::kSlotDt);
  EXPECT_FLOAT_EQ(slot->Rotate().z, 30);
  // An erase by position turns it back while it fades, and it ends hidden.
  int done = 0;
  // Erasing at the slot's own position leaves only the turn to 0 and the fade to be seen. Six
  // frames fall inside the 0.5 s, and ten more go past its end.
  slot->EraseAt(slot->PosX(), slot->PosY(), 0.5f, 0, false, 0, [&] { ++done; });
  Frames(6, testing::kSlotDt);
  EXPECT_LT(slot->Rotate().z, 30);
  EXPECT_GT(slot->Rotate().z, 0);
  EXPECT_LT(slot->Alpha(), 1);
  Frames(10, testing::kSlotDt);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(slot->IsActive());
}

// A slot is reused by later commands, so nothing of the last show may remain once it is hidden:
// place, angle, flip, texts, layer names and render target all go back.
TEST_F(BustshotTest, HiddenSlotsRestInTheirResetState) {
  SetUpStage();
  for (BustshotController* slot : {Portrait(0), Sprite(0)}) {
    auto a = Args(std::vector<std::string>{"base"}, 100, 100, 0);
    a.rotation = 20;
    a.flipType = 1;
    ShowNow(slot, a);
    slot->Text->SetText("t");
    slot->PrevText->SetText("p");
    int done = 0;
    manager::BustshotEraseArgs e;
    e.duration = 0;
    e.onNext = [&] { ++done; };
    slot->Erase(e);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(slot->IsActive());
    // The resting pivot depends on the kind of slot: a sprite rests on its centre, a portrait on
    // the middle of its bottom edge.
    const engine::Vector2 pivot = slot->isSprite ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0.5f, 0};
    EXPECT_EQ(slot->Pivot(), pivot);
    EXPECT_EQ(slot->lastPivot, pivot);
    // The z of the scale carries the depth step, so this means full size at depth 0.
    EXPECT_EQ(slot->GetNode()->LocalScale(), (engine::Vector3{1, 1, 0}));
    EXPECT_EQ(slot->GetNode()->LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(slot->Rotate(), (engine::Vector3{0, 0, 0}));
    // Unset layers are read back as empty names, so the list has eight entries even when nothing
    // is shown.
    EXPECT_EQ(slot->GetTextureFileName(), std::vector<std::string>(8));
    EXPECT_EQ(slot->FlipType(), 0);
    EXPECT_EQ(slot->Text->text, "");
    EXPECT_EQ(slot->PrevText->text, "");
    EXPECT_FALSE(slot->Texture);
    // Erasing it again: the story goes on at once and it stays hidden.
    slot->Erase(e);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(slot->IsActive());
  }
}

// The first layer name must not be empty. Such a show is refused as a whole, leaving layers and
// position alone, but its continuation still runs, or the script would wait forever.
TEST_F(BustshotTest, AShowWithoutABaseLayerWarnsAndLetsTheStoryGoOn) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  int done = 0;
  auto a = Args(std::vector<std::string>{"", "face"}, 100, 0, 0.5f);
  a.onNext = [&] { ++done; };
  ShowNow(slot, a);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(CrashLogHas("no base texture"));
  EXPECT_EQ(slot->GetTextureFileName(), std::vector<std::string>(8));
  EXPECT_NE(slot->GetPositionX(), 100);
}

// An async show or erase only stores its action and continues at once; Execute prepares the stored
// actions, starts them together and continues once after the longest.
TEST_F(BustshotTest, ExecuteRunsTheDeferredActionsTogether) {
  SetUpStage();
  int next = 0;
  engine::Forget(slots->Execute([&] { ++next; }));
  EXPECT_EQ(next, 1);  // nothing deferred

  BustshotController* a = Portrait(0);
  BustshotController* b = Portrait(1);
  // Holds back the second slot's picture, so that the first, which is ready sooner, has to be seen
  // waiting for it.
  engine::content::ContentSystem::SetLoadDelay("Adv/Bustshot/face.png", 6);
  int continued = 0;
  auto fast = Args(std::vector<std::string>{"base"}, 0, 0, 0.2f);
  fast.isAsync = true;
  fast.onNext = [&] { ++continued; };
  auto slow = Args(std::vector<std::string>{"face"}, 0, 0, 0.5f);
  slow.isAsync = true;
  slow.onNext = [&] { ++continued; };
  engine::Forget(a->Show(fast));
  engine::Forget(b->Show(slow));
  EXPECT_EQ(continued, 2);  // at once, nothing changed yet
  Frames(5, testing::kSlotDt);
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(a->GetTextureFileName()[0], "");
  EXPECT_TRUE(a->isAsync);

  engine::Forget(slots->Execute([&] { ++next; }));
  // -1 means not seen yet; the loop notes the first frame of each event and gives up after 40.
  int shownA = -1, shownB = -1, ended = -1;
  for (int i = 0; i < 40 && ended < 0; ++i) {
    Frames(1, testing::kSlotDt);
    if (shownA < 0 && a->IsActive()) shownA = i;
    if (shownB < 0 && b->IsActive()) shownB = i;
    if (next == 2) ended = i;
  }
  EXPECT_GE(shownA, 6);  // waited for the slow picture
  EXPECT_EQ(shownA, shownB);
  EXPECT_GE(ended - shownA, 10);  // the longer tween: 0.5 s
  EXPECT_LE(ended - shownA, 12);
  EXPECT_FALSE(slots->MovingByLastEvent());  // a tap does not finish executed tweens
  EXPECT_FALSE(a->isAsync);

  // A deferred erase with a deferred show: both run, and the story goes on after both.
  manager::BustshotEraseArgs erase;
  erase.duration = 0.3f;
  erase.isAsync = true;
  a->Erase(erase);
  auto move = Args(std::nullopt, 100, 0, 0.2f);
  move.isAsync = true;
  engine::Forget(b->Show(move));
  engine::Forget(slots->Execute([&] { ++next; }));
  Frames(20, testing::kSlotDt);
  // One continuation for the whole Execute, not one for each action: the count goes from 2 to 3.
  EXPECT_EQ(next, 3);
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(b->PosX(), 100);
}

// The message step is the fallback for a script that defers an action and never executes it.
// OnMessageNext leaves the action waiting; OnMessageShow logs a warning and runs it.
TEST_F(BustshotTest, AForgottenDeferredShowRunsAtTheNextMessage) {
  SetUpStage();
  BustshotController* slot = Portrait(0);
  auto a = Args(std::vector<std::string>{"base"}, 40, 0, 0);
  a.isAsync = true;
  engine::Forget(slot->Show(a));
  slot->OnMessageNext();
  EXPECT_FALSE(slot->IsActive());
  slot->OnMessageShow();
  EXPECT_TRUE(CrashLogHas("no execute command"));
  EXPECT_FALSE(slot->isAsync);
  // The deferred flag is already cleared, but the picture still needs some frames before the slot
  // appears.
  Frames(4, testing::kSlotDt);
  EXPECT_TRUE(slot->IsActive());
  EXPECT_EQ(slot->PosX(), 40);
  EXPECT_FALSE(slots->MovingByLastEvent());  // its handle is not kept
}

TEST_F(BustshotTest, ASceneChangeHidesVisibleSlotsAndShowsDeferredOnesInTheirEndState) {
  SetUpStage();
  BustshotController* visible = Portrait(0);
  BustshotController* deferred = Portrait(1);
  ShowNow(visible, Args(std::vector<std::string>{"base"}, 0, 0, 0));
  auto a = Args(std::vector<std::string>{"face"}, 100, 0, 1);
  a.dx = 200;
  a.isAsync = true;
  // Starting transparent makes the full alpha below proof that the end state was applied.
  deferred->SetAlpha(0);
  engine::Forget(deferred->Show(a));
  auto scene = slots->Scene(0);
  // Checked before any frame runs: the visible slot is hidden within the call, while the deferred
  // one appears only once its picture is ready.
  EXPECT_FALSE(visible->IsActive());
  Frames(3, testing::kSlotDt);
  ASSERT_TRUE(scene.IsCompleted());
  EXPECT_TRUE(deferred->IsActive());
  // The end of the move, 100 + 200, although only three frames of the 1 s duration have passed.
  EXPECT_EQ(deferred->PosX(), 300);
  EXPECT_FLOAT_EQ(deferred->Alpha(), 1);
}

TEST_F(BustshotTest, SortDrawsByOrderKeysStablyHiddenSlotsToo) {
  SetUpStage();
  // Holders sharing a parent: sprite 0 joins the portraits' layer.
  Sprite(0)->GetNode()->Parent()->SetParent(slots->Bustshots.Get(), false);
  Portrait(0)->SetOrder(3);
  Portrait(1)->SetOrder(1);
  Sprite(0)->SetOrder(1);
  Sprite(1)->SetOrder(0);
  slots->Sort();
  std::vector<std::string> names;
  for (engine::Node* child : slots->Bustshots->Children()) names.push_back(child->Name());
  // Bustshot1 and Sprite0 share key 1 and keep their earlier order, the sprite's holder having
  // been added last. Sprite 1 has the lowest key but sits under another parent, so it is not in
  // this list.
  EXPECT_EQ(names, (std::vector<std::string>{"Bustshot1", "Sprite0", "Bustshot0"}));
}

TEST_F(BustshotTest, ATapFinishesPortraitsOnlyWhileASpriteFadesToo) {
  SetUpStage();
  BustshotController* portrait = Portrait(0);
  BustshotController* sprite = Sprite(0);
  ShowNow(sprite, Args(std::vector<std::string>{"base"}, 0, 0, 0));
  sprite->EraseAt(0, 0, 1, 0, false, 0, nullptr);
  Frames(3, testing::kSlotDt);
  // A fading sprite alone counts as moving.
  EXPECT_TRUE(slots->MovingByLastEvent());
  auto a = Args(std::vector<std::string>{"base"}, 0, 0, 1);
  a.dx = 100;
  ShowNow(portrait, a, 6);
  slots->LastEventSkip();
  // The tap brings the portrait to its end, while the sprite, about halfway through its 1 s fade,
  // carries on undisturbed.
  EXPECT_EQ(portrait->PosX(), 100);
  EXPECT_TRUE(sprite->IsActive());
  EXPECT_GT(sprite->Alpha(), 0);
  EXPECT_LT(sprite->Alpha(), 1);
  // The handle stays after the end; a tap then only clears it.
  ShowNow(portrait, Args(std::nullopt, 100, 0, 0.2f), 30);
  EXPECT_FALSE(sprite->IsActive());
  EXPECT_TRUE(slots->MovingByLastEvent());
  slots->LastEventSkip();
  EXPECT_FALSE(portrait->MovingByLastEvent());
  EXPECT_EQ(portrait->PosX(), 100);
}

}  // namespace
}  // namespace adv
