// The experience gauges and panel pictures of the result screen's layout, stepped frame by frame.
#include "scenes/battle/hud/result/experiment_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/task/when_all.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/experiment_unit.h"
#include "scenes/battle/hud/result/level_up_admiral.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

// The fields follow the argument order of ExperimentMeterData, with the range's top before its
// bottom: {3, 100, 0, 40, 70, 5} is level 3 on a range of 0 to 100, running from 40 to 70 with a
// bonus of 5.
struct Seg {
  int32_t level;
  float max, min, init, end, bonus;
};

// `segs` must hold at least one segment, since the start and end levels are read from its front
// and back.
std::shared_ptr<ExperimentData> GaugeData(const std::vector<Seg>& segs, std::string levelText) {
  auto g = std::make_shared<ExperimentData>();
  for (const auto& s : segs) g->ExperimentMeters.emplace_back(s.level, s.max, s.min, s.init, s.end, s.bonus);
  g->StartLevel = segs.front().level;
  g->EndLevel = segs.back().level;
  g->StrBeforeLevelText = std::move(levelText);
  return g;
}

// The gauges come from the layout that BuildScreen makes, so the tests also cover the references
// between panels, gauges, sliders and texts.
class ExperimentGaugeTest : public kavro::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    screen = BattleResultController::BuildScreen(canvasNode);
    // Screen and page both have to be active, because a gauge stops its routines when it is
    // disabled.
    screen->GetNode()->SetActive(true);
    page = screen->ExperimentsDisplayController.Get();
    page->GetNode()->SetActive(true);
  }
  ExperimentDetail* AdmiralGauge(int slot = 0) const { return page->Admirals[static_cast<size_t>(slot)]->NormalDetail.Get(); }
  ExperimentDetail* PlayerGauge() const { return page->MasterAdmiral->NormalDetail.Get(); }
  static std::string Shown(const std::vector<engine::Ref<engine::ui::Text>>& texts) { return texts.front()->text; }
  // Level, gain, still needed and bonus texts.
  static std::vector<std::string> Texts(ExperimentDetail* d) {
    // A gauge may have no bonus text; an empty entry then takes its place, so the list keeps its
    // four positions.
    return {Shown(d->LvTexts), Shown(d->ExpTexts), Shown(d->NextExpTexts), d->BonusText ? d->BonusText->text : ""};
  }
  // Runs the gauge; the frames until its completion callback.
  static int RunToEnd(ExperimentDetail* d, int bound = 1000) {
    int calls = 0;
    d->MoveSlideValueLoop([&calls] { ++calls; });
    int frames = 0;
    // The bound ends a run that never calls back, and the check on `calls` then fails.
    while (calls == 0 && frames < bound) {
      Frame();
      ++frames;
    }
    // Three more frames, so that a second call of the callback would be counted too.
    Frames(3);
    EXPECT_EQ(calls, 1);
    return frames;
  }

  static void Await(const engine::Task<void>& task) {
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) Frame();
    // On failure ASSERT_TRUE leaves only this helper, and the calling test still runs on.
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }

  BattleResultController* screen = nullptr;
  ExperimentsController* page = nullptr;
};

TEST_F(ExperimentGaugeTest, GaugesStepOnePercentAFrameAndEndWithTheirTexts) {
  // The first row, traced: one step is 1 % of 100, so 40 to 70 takes 30 steps. The gain is 70 - 40
  // - 5 = 25 from the start, while the points still needed fall from 100 - 40 = 60 to 100 - 70 =
  // 30. The player's row differs: its gain starts at 0 and ends at 260 - 150 = 110, with the bonus
  // of 10 not taken off.
  struct Case {
    const char* name;
    MoveType kind;
    std::vector<Seg> segs;
    std::vector<std::string> start;  // level, gain, still needed, bonus
    int frames;                      // -1: not counted
    std::vector<std::string> end;
    float value;
  } cases[] = {
      // 30 steps, a frame before the final state and the one-segment frame.
      {"admiral, one segment", MoveType::Admiral, {{3, 100, 0, 40, 70, 5}}, {"LV.3", "25", "60", "5"}, 31,
       {"LV.3", "25", "30", "5"}, 70},
      {"a segment already at its end", MoveType::Admiral, {{5, 100, 0, 50, 50, 0}}, {"LV.5", "0", "50", "0"}, 2,
       {"LV.5", "0", "50", "0"}, 50},
      // The first segment passes in the frame it starts; no extra frame for two segments.
      {"a full first segment", MoveType::Admiral, {{1, 100, 0, 100, 100, 0}, {2, 100, 0, 0, 2, 0}},
       {"LV.1", "2", "0", "0"}, 2, {"LV.2", "2", "98", "0"}, 2},
      // The gain counts both levels' points (90 to 100, then 0 to 15), less the bonus.
      {"admiral across a level-up", MoveType::Admiral, {{10, 100, 0, 90, 100, 4}, {11, 120, 0, 0, 15, 4}},
       {"LV.10", "21", "10", "4"}, -1, {"LV.11", "21", "105", "4"}, 15},
      {"fractional points", MoveType::Admiral, {{1, 100, 0, 10.5f, 20, 0}}, {"LV.1", "9.5", "89.5", "0"}, -1,
       {"LV.1", "9.5", "80", "0"}, 20},
      // A unit at its top level: an empty range ends at once.
      {"an empty range", MoveType::Admiral, {{99, 100, 100, 100, 100, 0}}, {"LV.99", "0", "0", "0"}, 2,
       {"LV.99", "0", "0", "0"}, 100},
      // An end above the range: the bar stops at its top and the gauge still ends.
      {"an end above the range", MoveType::Admiral, {{3, 100, 0, 90, 130, 0}}, {"LV.3", "40", "10", "0"}, 11,
       {"LV.3", "40", "-30", "0"}, 100},
      // The player's total: the whole gain across both levels.
      {"player over two levels", MoveType::Master, {{5, 250, 100, 150, 250, 10}, {6, 350, 250, 250, 260, 10}},
       {"5", "0", "100", ""}, -1, {"6", "110", "90", ""}, 260},
  };
  // Rows of one kind run on the same gauge, so each row after the first also needs Initialize to
  // start afresh after a finished run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentDetail* d = c.kind == MoveType::Master ? PlayerGauge() : AdmiralGauge();
    d->Initialize(GaugeData(c.segs, c.kind == MoveType::Master ? "" : "LV."), c.kind);
    std::vector<std::string> start = c.start;
    // Texts gives an empty entry for a gauge without a bonus text, so the expected start is
    // blanked to match.
    if (!d->BonusText) start[3] = "";
    EXPECT_EQ(Texts(d), start);
    const int frames = RunToEnd(d);
    if (c.frames >= 0) {
      EXPECT_EQ(frames, c.frames);
    }
    EXPECT_EQ(Texts(d), c.end);
    // The value is held to the range while the texts are not: an end of 130 on a range up to 100
    // leaves the bar at 100 but shows -30 points still needed.
    EXPECT_FLOAT_EQ(d->Slider->Value(), c.value);
    EXPECT_TRUE(d->IsFinish());
    EXPECT_FALSE(d->IsAnimationNow);
    EXPECT_EQ(d->GetValueFill->color.a, 0);  // the gain bar hidden at the end
  }
}

TEST_F(ExperimentGaugeTest, ThePlayersGainCountsUpInWholePointsWhileTheGainBarMarksTheSegmentsEnd) {
  // The player's gauge shows points gained so far, unlike an admiral's, which shows the whole gain
  // from the start.
  ExperimentDetail* d = PlayerGauge();
  // Steps of 1.5 points.
  d->Initialize(GaugeData({{5, 250, 100, 150, 250, 0}, {6, 400, 250, 250, 280, 0}}, ""), MoveType::Master);
  EXPECT_EQ(Shown(d->ExpTexts), "0");
  // The first step is taken inside this call, so the texts have already moved before any frame
  // passes.
  d->MoveSlideValueLoop(nullptr);
  EXPECT_EQ(Shown(d->ExpTexts), "1");  // 1.5, cut toward zero
  // The value is now 151.5, and 250 - 151.5 = 98.5 loses its fraction as well.
  EXPECT_EQ(Shown(d->NextExpTexts), "98");
  auto* bar = d->GetValueFill->GetNode()->GetRectTransform();
  // The segment ends at its range's top, so the gain bar spans the full width.
  EXPECT_FLOAT_EQ(bar->AnchorMax().x, 1);
  Frame();
  // Two steps make exactly 3 points: the fractions are kept in the value and cut only in the text.
  EXPECT_EQ(Shown(d->ExpTexts), "3");
  // The range's bottom becomes 250 once the second segment is loaded. The first needs 100 / 1.5,
  // so 67 steps, which the bound of 70 covers.
  for (int i = 0; i < 70 && d->Slider->MinValue() < 250; ++i) Frame();
  EXPECT_EQ(Shown(d->LvTexts), "6");
  EXPECT_FLOAT_EQ(bar->AnchorMax().x, 0.2f);  // (280 - 250) / 150
  EXPECT_FLOAT_EQ(bar->OffsetMax().x, 0);

  // An empty range's bar is full.
  ExperimentDetail* top = AdmiralGauge();
  top->Initialize(GaugeData({{99, 100, 100, 100, 100, 0}}, "LV."), MoveType::Admiral);
  // With top and bottom both at 100 the share of the range would be a division by zero, so this
  // case has its own result.
  top->GetValueBarChange(ExperimentMeterData(99, 100, 100, 100, 100, 0));
  EXPECT_FLOAT_EQ(top->GetValueFill->GetNode()->GetRectTransform()->AnchorMax().x, 1);
}

// The widths are static and shared by the gauges of a kind: the first one initialised stores its
// measure, and later ones leave it alone.
TEST_F(ExperimentGaugeTest, TheFullFillWidthIsMeasuredOncePerKind) {
  EXPECT_EQ(ExperimentDetail::CommonExpFillMaxWidth(), 0);
  AdmiralGauge(0)->Initialize(GaugeData({{1, 100, 0, 0, 10, 0}}, "LV."), MoveType::Admiral);
  EXPECT_FLOAT_EQ(ExperimentDetail::CommonExpFillMaxWidth(), 480);
  // Measuring an admiral's gauge must not fill in the player's width.
  EXPECT_EQ(ExperimentDetail::MasterExpFillMaxWidth(), 0);
  // The value is put back after the measure.
  EXPECT_FLOAT_EQ(AdmiralGauge(0)->Slider->Value(), 0);
  // The second gauge is made narrower first; a repeated measure would then change the stored 480.
  AdmiralGauge(1)->Slider->GetNode()->GetRectTransform()->SetSizeDelta({200, 24});
  AdmiralGauge(1)->Initialize(GaugeData({{1, 100, 0, 0, 10, 0}}, "LV."), MoveType::Admiral);
  EXPECT_FLOAT_EQ(ExperimentDetail::CommonExpFillMaxWidth(), 480);
  PlayerGauge()->Initialize(GaugeData({{1, 100, 0, 0, 10, 0}}, ""), MoveType::Master);
  EXPECT_FLOAT_EQ(ExperimentDetail::MasterExpFillMaxWidth(), 480);
}

TEST_F(ExperimentGaugeTest, ARunStoppedByItsPanelsDeactivationCallsNothingBack) {
  ExperimentDetail* d = AdmiralGauge();
  d->Initialize(GaugeData({{3, 100, 0, 0, 90, 0}}, "LV."), MoveType::Admiral);
  int calls = 0;
  d->MoveSlideValueLoop([&calls] { ++calls; });
  // The run needs 90 steps, so after five frames it is still well short of its end.
  Frames(5);
  const float stopped = d->Slider->Value();
  // Deactivating the page reaches the gauge's OnDisable, which stops its routines; activating it
  // again does not resume them.
  page->GetNode()->SetActive(false);
  page->GetNode()->SetActive(true);
  // Longer than the 90 steps of a whole run, so a run that had gone on would have called back by
  // now.
  Frames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(d->Slider->Value(), stopped);
  // Setting the final state twice gives the same texts.
  d->StartEndSetGauge(nullptr);
  Frames(2);
  const auto once = Texts(d);
  d->StartEndSetGauge(nullptr);
  Frames(2);
  EXPECT_EQ(Texts(d), once);
  // The final state is set from the data and not from where the run stopped, so the bar reaches 90
  // all the same.
  EXPECT_FLOAT_EQ(d->Slider->Value(), 90);
}

TEST_F(ExperimentGaugeTest, PicturesComeFromTheirPrefixOrTheFallbackAndInvalidKeysAreLogged) {
  // Size and pivot differ from the fallback's, so the checks can tell which picture was loaded and
  // that its own pivot was used.
  sound->catalog->Add("Admiral/007/Default/UI/Icon.png", engine::media::AssetType::Sprite, [] {
    auto texture = std::make_shared<engine::media::Texture2D>(200, 300);
    return engine::media::Sprite::Create(texture, {0, 0, 200, 300}, {0.5f, 0.25f});
  });
  sound->AddSprite("image/hallam/UI/Icon.png", 100, 120, {1, 1, 1, 1});
  sound->AddSprite("Admiral/001/Default/UI/Standing.png", 400, 900, {1, 1, 1, 1});
  struct Case {
    std::string prefix;
    engine::Vector2 size, pivot;
  } faces[] = {
      {"Admiral/007/Default/", {200, 300}, {0.5f, 0.25f - 0.0850463f}},
      {"", {100, 120}, {0.5f, 0.5f - 0.0850463f}},
  };
  // Both rows fill the same panel, so the second also replaces a picture that is already shown.
  for (const auto& c : faces) {
    SCOPED_TRACE(c.prefix);
    auto data = std::make_shared<ExperimentsData>();
    data->FaceImageString = c.prefix;
    data->IsUnit = true;
    ExperimentUnit* unit = page->Admirals[0].Get();
    Await(unit->Initialized(data));
    ASSERT_TRUE(unit->Face->sprite);
    auto* rect = unit->Face->GetNode()->GetRectTransform();
    EXPECT_EQ(rect->SizeDelta(), c.size);
    // For the first row 0.25 - 0.0850463 gives 0.1649537; the tolerance allows for float rounding.
    EXPECT_NEAR(rect->Pivot().y, c.pivot.y, 1e-6);
    // With both anchors on the pivot and a zero position, the picture hangs on one point of its
    // parent and keeps the sprite's own size.
    EXPECT_EQ(rect->AnchorMin(), rect->Pivot());
    EXPECT_EQ(rect->AnchorMax(), rect->Pivot());
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(unit->Face->GetNode()->LocalScale().x, 1.15f);
    EXPECT_FLOAT_EQ(unit->Face->GetNode()->LocalScale().z, 1.15f);
  }

  levelup::LevelUpAdmiral* slot = screen->LevelUpsController->LevelUps[0].Get();
  auto rise = std::make_shared<LevelUpData>();
  rise->Details = {{"絆レベル", 2, 3}};
  Await(slot->Initialized(rise));  // no prefix: the fallback picture
  ASSERT_TRUE(slot->StandingImage->sprite);
  EXPECT_EQ(slot->StandingImage->GetNode()->GetRectTransform()->SizeDelta(), (engine::Vector2{400, 900}));

  // Emptied here so that the line searched for below can only come from the load that follows.
  engine::platform::AnalyticsSink::Clear();
  rise->StandingImageString = "Admiral/404/Default/";
  // Without this the fallback picture of the first load would still be there, and the check for no
  // sprite would fail.
  slot->StandingImage->sprite = nullptr;
  Await(slot->Initialized(rise));
  EXPECT_FALSE(slot->StandingImage->sprite);
  const auto log = sound->CrashLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("invalid key 'Admiral/404/Default/UI/Standing.png'") != std::string::npos;
  }));
  EXPECT_TRUE(slot->LevelUpDetails[0]->GetNode()->ActiveSelf());  // the page goes on
}

}  // namespace
}  // namespace kavro::scenes::battle::ui::battleresult::script
