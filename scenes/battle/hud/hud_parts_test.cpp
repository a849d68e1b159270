// The HUD's parts that need no battle: the distance meter's marks and labels, the effect detail
// placement and the row's expand control, the hit flashes, the blackout, the camera helpers and
// the command buttons' interactable switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/loop/time.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_test_support.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/screen_effects.h"

namespace kavro::scenes::battle::ui {
namespace {

using distance::script::DistanceScript;
using engine::Node;
using engine::RectTransform;

// Shared fixture for the HUD part tests. The cases below build nodes in code and drive them with
// stepped frames, without loading a layout or a battle.
class HudPartsTest : public engine::ui::testing::UITest {
 protected:
  // The time scale and the screen size are static state that outlives a test. The flash test
  // leaves the scale at 0.5 and the camera tests leave a changed screen size, so both are put back
  // here or later tests would run at the wrong speed or size.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::ui::Screen::Reset();
  }
  // Advances `ms` of real time in 1 ms frames.
  static void Millis(int ms) { Frames(ms, 0.001); }

  struct MeterFixture {
    DistanceScript* meter;
    std::vector<engine::ui::Text*> labels;
  };

  // Builds a meter whose distance i has its mark at x = marks[i]. The six labels are created
  // whatever the number of marks, so a test can ask for a distance that has a label but no mark.
  static MeterFixture Meter(Node* canvas, std::vector<float> marks) {
    Node* node = Box(canvas, "Distance", {960, 540}, {1920, 100});
    auto* meter = node->AddComponent<DistanceScript>();
    meter->PlayerMarker = Box(node, "P", {960, 540}, {10, 30})->GetRectTransform();
    meter->EnemyMarker = Box(node, "E", {960, 540}, {10, 30})->GetRectTransform();
    for (size_t i = 0; i < marks.size(); ++i) {
      // The widths grow with the index (40, 50, 60), so a marker's width afterwards tells which
      // mark it was fitted to.
      auto* mark = Box(node, "M", {960, 540}, {40.0f + 10 * i, 20})->GetRectTransform();
      mark->SetAnchoredPosition({marks[i], 0});
      meter->DistanceItem.emplace_back(mark);
    }
    MeterFixture f{meter, {}};
    for (int i = 0; i < 6; ++i) {
      f.labels.push_back(Box(node, "L", {960, 540}, {10, 10})->AddComponent<engine::ui::Text>());
      meter->DistanceItemLabels.emplace_back(f.labels.back());
    }
    return f;
  }
};

// Copies the texts into one list, so a single comparison covers the six labels and a failure
// prints them together.
std::vector<std::string> Texts(const std::vector<engine::ui::Text*>& labels) {
  std::vector<std::string> out;
  for (auto* l : labels) out.push_back(l->text);
  return out;
}

TEST_F(HudPartsTest, TheMeterPlacesMarkersAndNumbersLabelsFromItsIndex) {
  auto [meter, labels] = Meter(canvasNode, {-100, -200, -300});
  EXPECT_EQ(meter->GetWidth(2), 3160);
  EXPECT_EQ(meter->GetWidth(0), 9522);
  EXPECT_EQ(meter->GetWidth(7), 0);  // a layout without that width reads none

  struct Case {
    int index;
    std::vector<std::string> labels;
  };
  // The third label shows DistanceIndex itself and label i shows DistanceIndex + i - 2, held at 0.
  // With index 0 the first two would be -2 and -1 and read 0; with index 2 the row runs from 0 to
  // 5 without clamping.
  for (const Case& c : {Case{0, {"DISTANCE 0", "DISTANCE 0", "DISTANCE 0", "DISTANCE 1", "DISTANCE 2", "DISTANCE 3"}},
                        Case{2, {"DISTANCE 0", "DISTANCE 1", "DISTANCE 2", "DISTANCE 3", "DISTANCE 4", "DISTANCE 5"}}}) {
    meter->DistanceIndex = c.index;
    // The labels follow DistanceIndex, not the mark placed.
    meter->SetDistanceMarker(1, meter->DistanceItem, meter->PlayerMarker, meter->EnemyMarker);
    EXPECT_EQ(Texts(labels), c.labels) << c.index;
  }
  EXPECT_EQ(meter->PlayerMarker->AnchoredPosition().x, 200);  // the absolute position
  EXPECT_EQ(meter->EnemyMarker->AnchoredPosition().x, -200);
  // Mark 1 is 40 + 10 = 50 wide and the marker started at 10, so the marker took its width from
  // the mark.
  EXPECT_EQ(meter->PlayerMarker->RectSize().x, 50);

  // A distance without a mark changes nothing.
  meter->DistanceIndex = 0;
  meter->SetDistanceMarker(5, meter->DistanceItem, meter->PlayerMarker, meter->EnemyMarker);
  EXPECT_EQ(labels[0]->text, "DISTANCE 0");
  EXPECT_EQ(meter->PlayerMarker->AnchoredPosition().x, 200);

  // The per-frame fit uses the mark's own (negative) position, and runs once after it ends.
  meter->DistanceIndex = 2;
  meter->FitMarkerWidthOnEveryFrame();
  Frame();
  // Mark 2 lies at -300. Here the player takes that value and the enemy its opposite, the reverse
  // of the signs SetDistanceMarker gives them.
  EXPECT_EQ(meter->PlayerMarker->AnchoredPosition().x, -300);
  EXPECT_EQ(meter->EnemyMarker->AnchoredPosition().x, 300);
  meter->EndFitMarkerWidth();
  // The index changes between the end call and the next frame, so the closing fit shows up as
  // -100; without it the marker would still be at -300.
  meter->DistanceIndex = 0;
  Frame();
  EXPECT_EQ(meter->PlayerMarker->AnchoredPosition().x, -100);
  // A fit that was still running would move the marker to -200 here.
  meter->DistanceIndex = 1;
  Frame();
  EXPECT_EQ(meter->PlayerMarker->AnchoredPosition().x, -100);
}

TEST_F(HudPartsTest, TheMeterStepsDownToZeroAndPlaysOnlyWhileThereIsAMoveToShow) {
  auto [meter, labels] = Meter(canvasNode, {-100, -200, -300});
  auto* director = meter->GetNode()->AddComponent<engine::timeline::Director>();
  director->SetAsset(DistanceScript::CreateTimeline());
  meter->DistanceMeter = director;
  meter->DistanceIndex = 1;
  meter->NextDistance();
  EXPECT_EQ(meter->DistanceIndex, 0);
  // BDistance holds the index from before the step, so 1 against 0 is a move still to be shown.
  EXPECT_EQ(meter->BDistance, 1);
  // Stepping at 0 leaves the index alone but brings BDistance down to 0 as well. The playback
  // checks below depend on this state, in which there is no move left.
  meter->NextDistance();
  EXPECT_EQ(meter->DistanceIndex, 0);
  EXPECT_EQ(meter->BDistance, 0);
  // Right after an initialisation the move plays even at 0.
  meter->init = true;
  meter->MoveDistancePlayableDirector();
  EXPECT_TRUE(director->IsPlaying());
  // Stopped first, so that the next check reads the effect of the second call and not playback
  // left over from the first.
  director->Stop();
  meter->init = false;
  meter->MoveDistancePlayableDirector();
  EXPECT_FALSE(director->IsPlaying());
}

TEST_F(HudPartsTest, TheRangeKeepsHalfItsReferenceWidthOnlyAboveOneUnit) {
  // A width of exactly 1 is the boundary: the range keeps its own 300 instead of shrinking to 0.5.
  Node* reference = Box(canvasNode, "Ref", {960, 540}, {1, 10});
  Node* node = Box(canvasNode, "Range", {960, 540}, {300, 10});
  node->AddComponent<DistanceMakerRangeScript>()->Rect = reference->GetRectTransform();
  Frame();
  EXPECT_EQ(node->GetRectTransform()->RectSize().x, 300);
  // The reference is resized after the range has already run a frame, which shows that the width
  // is read again later: 800 / 2 = 400.
  reference->GetRectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 800);
  Frame();
  EXPECT_EQ(node->GetRectTransform()->RectSize().x, 400);
}

TEST_F(HudPartsTest, TheEffectDetailStaysInsideTheHudAboveTheRow) {
  Node* node = Box(canvasNode, "Detail", {960, 540}, {400, 100});
  auto* detail = node->AddComponent<::EffectDetail>();
  node->SetActive(false);
  struct Case {
    float x;
    float expected;
  };
  // The detail is 400 wide, so a centre at 220 or 1700 leaves 20 units between its edge and 0 or
  // 1920. 900 lies between those limits and passes unchanged. The height goes from 300 to 330 in
  // the three cases.
  for (const Case& c : {Case{100, 220}, Case{1800, 1700}, Case{900, 900}}) {
    detail->ShowEffectDetail({c.x, 300, 7});
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(node->GetRectTransform()->AnchoredPosition(), (engine::Vector2{c.expected, 330})) << c.x;
  }
  detail->HideEffectDetail();
  EXPECT_FALSE(node->ActiveSelf());

  auto* icon = Box(canvasNode, "Icon", {0, 0}, {10, 10})->AddComponent<::BattleConditionIcon>();
  // An icon that has been given no condition reads 10, not 0.
  EXPECT_EQ(icon->Index(), 10);
}

TEST_F(HudPartsTest, ARowCollapsesWhenItsObjectIsShownAgain) {
  Node* row = Box(canvasNode, "Row", {960, 540}, {400, 60});
  auto* animator = row->AddComponent<engine::media::Animator>();
  auto* condition = row->AddComponent<condition::Condition>();
  condition->OnTapExpandButton();
  EXPECT_TRUE(animator->GetBool("Expand"));
  // Switching the object off and on is what resets the flag; the row's own button is not pressed
  // again.
  row->SetActive(false);
  row->SetActive(true);
  EXPECT_FALSE(animator->GetBool("Expand"));
}

TEST_F(HudPartsTest, HitFlashesTakeFreeLayersAndRestartTheFirstWhenAllAreBusy) {
  Node* node = Box(canvasNode, "Flash", {960, 540}, {10, 10});
  auto* flash = node->AddComponent<damageeffect::DamageFlashEffect>();
  std::vector<Node*> layers;
  for (int i = 0; i < 2; ++i) {
    layers.push_back(Box(node, "Layer", {960, 540}, {10, 10}));
    flash->EffectImages.emplace_back(layers.back()->AddComponent<engine::ui::Image>());
    // An inactive layer is a free one, so both must start switched off.
    layers.back()->SetActive(false);
  }
  auto shown = [&] { return std::vector<bool>{layers[0]->ActiveSelf(), layers[1]->ActiveSelf()}; };
  // One flash lasts 84 ms of scaled time. The hits at 0 and 30 ms therefore end at 84 and 114 ms,
  // and the third, which starts its layer again at 76 ms, ends at 160 ms.
  flash->Damage();  // 0 ms
  Millis(30);
  flash->Damage();  // 30 ms, the second layer
  EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
  Millis(30);
  flash->Damage();  // 60 ms: both busy, the first restarts after 16 ms
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  // Now at 80 ms, after the restart at 76 and before the first hit's end at 84, so the first layer
  // is lit.
  Millis(20);
  EXPECT_TRUE(layers[0]->ActiveSelf());
  Millis(10);  // 90 ms: the first hit's own step turns it off
  EXPECT_FALSE(layers[0]->ActiveSelf());
  Millis(80);  // 170 ms: everything is off again
  EXPECT_EQ(shown(), (std::vector<bool>{false, false}));

  // Under a time scale of 0.5 one flash stays on 168 ms of real time.
  engine::Time::SetTimeScale(0.5f);
  flash->Damage();
  // 160 ms of real time is 80 ms scaled, just short of the 84; the 12 ms that follow bring it to
  // 86.
  Millis(160);
  EXPECT_TRUE(layers[0]->ActiveSelf());
  Millis(12);
  EXPECT_FALSE(layers[0]->ActiveSelf());
}

TEST_F(HudPartsTest, TheBlackoutStartsOpaqueBlackAndHoldsItsAnimationsLastFrame) {
  Node* node = Box(canvasNode, "BlackOut", {960, 540}, {1920, 1080});
  // The node stays off until the image, the animator and its states are in place, so the fade
  // finds them when it is switched on.
  node->SetActive(false);
  auto* image = node->AddComponent<engine::ui::Image>();
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.1f, true});
  animator->AddState(0, {"FadeIn", 0.2f});
  auto* fade = node->AddComponent<blackout::FadeOut>();
  node->SetActive(true);
  EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 1}));
  auto run = fade->StartAnimation("FadeIn");
  Frames(30);
  ASSERT_TRUE(run.IsCompleted());
  // Further frames after completion show that the animator stays in FadeIn, with its normalized
  // time at or past 1, and does not go back to Idle.
  Frames(5);
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.name, "FadeIn");
  EXPECT_GE(info.normalizedTime, 1);
}

TEST_F(HudPartsTest, TheCameraKeepsASixteenByNineWidth) {
  struct Case {
    int width, height;
    float size;
  };
  // The size is 5 * (16/9) / (width/height). At 2400x1080 the ratio is 20/9, giving 5 * 16/20 = 4;
  // at 1440x1080 it is 4/3, giving 6.67; at 16:9 the size is unchanged.
  for (const Case& c : {Case{2400, 1080, 4.0f}, Case{1440, 1080, 6.666667f}, Case{1920, 1080, 5.0f}}) {
    EXPECT_FLOAT_EQ(controls::battleui::CameraSizeFitter::OrthographicSize(5, c.width, c.height), c.size) << c.width;
  }
  Node* node = Node::Create("Camera");
  auto* camera = node->AddComponent<engine::ui::Camera>();
  auto* fitter = node->AddComponent<controls::battleui::CameraSizeFitter>();
  engine::ui::Screen::SetSize(2400, 1080);
  Frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
  EXPECT_EQ(fitter->width, 2400);
}

TEST_F(HudPartsTest, TheCameraTextureFollowsTheScreenSizeAndIsReleasedOnDestroy) {
  Node* image = Box(canvasNode, "View", {960, 540}, {1920, 1080});
  auto* raw = image->AddComponent<engine::ui::RawImage>();
  image->SetActive(false);
  Node* node = Node::Create("Camera");
  // The camera's node is off while RawImage is assigned, because the texture is created and handed
  // to that image on activation, before a frame has run.
  node->SetActive(false);
  auto* camera = node->AddComponent<engine::ui::Camera>();
  auto* renderer = node->AddComponent<controls::battleui::RawImageCameraRenderer>();
  renderer->RawImage = raw;
  node->SetActive(true);
  auto first = renderer->RenderTexture();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 1920);
  // The texture takes its name from the image's node, not from the camera's.
  EXPECT_EQ(first->Name(), "View");
  EXPECT_EQ(camera->targetTexture, first);
  EXPECT_EQ(raw->texture, first);
  EXPECT_TRUE(image->ActiveSelf());
  Frame();
  EXPECT_EQ(renderer->RenderTexture(), first);  // the same size: kept
  engine::ui::Screen::SetSize(1080, 1920);
  Frame();
  auto second = renderer->RenderTexture();
  EXPECT_NE(second, first);
  // The replaced texture is destroyed although the test still holds a handle to it; that handle is
  // what allows the question.
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(second->width(), 1080);
  engine::Object::Destroy(node);
  // The check waits a frame so that the node's destruction, and the texture release that comes
  // with it, has been carried out.
  Frame();
  EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(HudPartsTest, ListedCommandButtonsTakeTheStateAndTheOthersTheOpposite) {
  Node* node = Box(canvasNode, "Commands", {960, 540}, {1920, 1080});
  // The script fills Buttons from the nodes below it when it is activated, so the three buttons
  // must exist before that.
  node->SetActive(false);
  auto* attack = Box(node, "Attack", {0, 0}, {10, 10})->AddComponent<engine::ui::Button>();
  auto* move = Box(node, "Move", {0, 0}, {10, 10})->AddComponent<engine::ui::Button>();
  auto* menu = Box(node, "Menu", {0, 0}, {10, 10})->AddComponent<engine::ui::Button>();
  auto* script = node->AddComponent<CommandButtonsScript>();
  node->SetActive(true);
  ASSERT_EQ(script->Buttons.size(), 3u);
  // A name at the first position counts as listed.
  script->InteractableCommandButtons({"attack", "move"}, false);
  // The lower-case names reach the nodes called Attack and Move. Menu is not listed and gets the
  // opposite of false, so a call sets the unlisted buttons too.
  EXPECT_FALSE(attack->interactable);
  EXPECT_FALSE(move->interactable);
  EXPECT_TRUE(menu->interactable);
}

}  // namespace
}  // namespace kavro::scenes::battle::ui
