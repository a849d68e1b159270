/*
 * These tests build widgets on a test canvas, drive them through their setters, binders or
 * simulated pointer events, and check what the images, texts and meshes then hold. Images and
 * labels are wired by hand, as a layout would do it. Widgets that redraw in their setters are
 * checked at once, while the radar chart, the number text and the volume glide need Frame or Run
 * first. Several cases feed empty or zero settings just to show that the widget survives them.
 */
#include "ui/widgets/infinite_progress_image.h"
#include "ui/widgets/infinite_slider.h"
#include "ui/widgets/number_text.h"
#include "ui/widgets/progress_image.h"
#include "ui/widgets/radar_chart.h"
#include "ui/widgets/volume_slider.h"

#include <gtest/gtest.h>

#include "binding/data_binding.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls {
namespace {

using engine::Color;
constexpr Color A{1, 0, 0, 1}, B{0, 1, 0, 1}, C{0, 0, 1, 1}, Back{0.2f, 0.2f, 0.2f, 1};

class ProgressTest : public testing::WidgetTest {
 protected:
  engine::ui::Image* NewImage(const std::string& name) { return engine::Node::Create(name, canvasNode)->AddComponent<engine::ui::Image>(); }
};

TEST_F(ProgressTest, AFullBarTakesItsColourOnlyAtTheMaximum) {
  auto* bar = canvasNode->AddComponent<progressimage::ProgressImage>();
  bar->Fill = NewImage("Fill");
  bar->IsMaxValueFillColorChange = true;
  bar->MaxValueFillColor = A;
  // The maximum is left at its default, which this test relies on being 100.
  bar->SetValue(100);
  EXPECT_FLOAT_EQ(bar->Fill->fillAmount, 1);
  EXPECT_EQ(bar->Fill->color, A);
  // Just below the maximum is enough to bring back white, so the full colour does not stick.
  bar->SetValue(99.9f);
  EXPECT_EQ(bar->Fill->color, (Color{1, 1, 1, 1}));
  bar->MaxValue = 0;  // layout fault: skipped
  bar->UpdateValue();
}

TEST_F(ProgressTest, LapsIncludeTheMaximumInTheFirstAndStopAtTheLastColour) {
  auto* image = canvasNode->AddComponent<infiniteprogressimage::InfiniteProgressImage>();
  image->Fill = NewImage("Fill");
  image->BackgroundFill = NewImage("Back");
  image->ValueText = engine::Node::Create("Label", canvasNode)->AddComponent<engine::ui::Text>();
  image->Colors = {A, B, C};
  image->SetBackGroundColor(Back);
  struct Case {
    // Front is the colour of the current lap; back is that of the lap before, or the set
    // background during the first lap.
    float value, stored, fill;
    Color front, back;
    std::string label;
  };
  // Each colour covers 100, so three colours cap the value at 300. 100 still counts as a full
  // first lap, yet 200 already opens the third lap at fill 0. 1000 is stored as 300 and shows the
  // last colour full. -5 is stored unchanged, but fill and label show 0. Labels drop the fraction:
  // 100.5 reads "100".
  const Case cases[] = {
      {100, 100, 1, A, Back, "100"},   {100.5f, 100.5f, 0.005f, B, A, "100"}, {150, 150, 0.5f, B, A, "150"},
      {200, 200, 0, C, B, "200"},      {1000, 300, 1, C, B, "300"},           {-5, -5, 0, A, Back, "0"},
  };
  for (const Case& c : cases) {
    image->SetValue(c.value);
    EXPECT_FLOAT_EQ(image->Value(), c.stored) << c.value;
    EXPECT_NEAR(image->Fill->fillAmount, c.fill, 1e-4) << c.value;
    EXPECT_EQ(image->Fill->color, c.front) << c.value;
    EXPECT_EQ(image->BackgroundFill->color, c.back) << c.value;
    EXPECT_EQ(image->ValueText->text, c.label) << c.value;
  }
  auto* setter = canvasNode->AddComponent<infiniteprogressimage::ProgressValueSetter>();
  setter->MaxValue = 300;
  // The fraction is scaled by MaxValue and cut to a whole number: 0.999 * 300 = 299.7 gives 299,
  // not 300.
  for (auto [fraction, expected] : {std::pair{0.5f, 150.0f}, {0.999f, 299.0f}}) {
    setter->SetValue(fraction);
    setter->UpdateValue();
    EXPECT_FLOAT_EQ(image->Value(), expected);
  }
  image->Colors.clear();  // layout fault: skipped, no read
  image->SetValue(50);
}

TEST_F(ProgressTest, TheSliderStartsItsSecondLapAtItsMaximum) {
  engine::Node* node = engine::Node::Create("Slider", canvasNode);
  auto* slider = node->AddComponent<engine::ui::Slider>();
  slider->SetMaxValue(100);
  auto* laps = node->AddComponent<infiniteslider::InfiniteSlider>();
  laps->Fill = NewImage("Fill");
  laps->BackgroundFill = NewImage("Back");
  laps->Overflow = NewImage("Overflow");
  laps->Colors = {A, B, C};
  laps->SetValue(99);
  EXPECT_FLOAT_EQ(slider->Value(), 99);
  // In the first lap there is no earlier colour to show behind the fill, so the background is off
  // and the overflow image is grey.
  EXPECT_FALSE(laps->BackgroundFill->Enabled());
  EXPECT_EQ(laps->Overflow->color, (Color{0.443f, 0.443f, 0.443f, 1}));
  // Unlike InfiniteProgressImage, exactly 100 already belongs to the second lap: the slider
  // returns to 0 and the first colour moves to the background.
  laps->SetValue(100);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_TRUE(laps->BackgroundFill->Enabled());
  EXPECT_EQ(laps->Fill->color, B);
  EXPECT_EQ(laps->BackgroundFill->color, A);
  EXPECT_EQ(laps->Overflow->color, B);
  // Three colours of 100 each cap the value at 300, and the last colour stays.
  laps->SetValue(1000);
  EXPECT_FLOAT_EQ(laps->Value(), 300);
  EXPECT_EQ(laps->Fill->color, C);
}

TEST_F(ProgressTest, TheVolumeHandleShowsTwoDigitsAndAReleaseSnapsToAWholeNumber) {
  engine::Node* node = Target("Volume", {500, 500}, {200, 20});
  // The node stays inactive while it is wired, so that Awake finds the handle graphic and its
  // text. ShowValue takes the first child of the handle's node, hence the text is created directly
  // under it.
  node->SetActive(false);
  auto* handleText = engine::Node::Create("Text", node)->AddComponent<engine::ui::Text>();
  auto* slider = node->AddComponent<configslider::HandleChangeVolumeSlider>();
  slider->targetGraphic = node->GetComponent<engine::ui::Image>();
  slider->SetMaxValue(5);
  node->SetActive(true);
  // Halves round to the even neighbour: 2.5 shows "02" and 3.5 shows "04".
  for (auto [value, shown] : {std::pair{2.5f, "02"}, {3.5f, "04"}, {0.0f, "00"}}) {
    slider->SetValue(value);
    EXPECT_EQ(handleText->text, shown);
  }
  int reported = -1;
  slider->OnVolumeChanged = [&](int v) { reported = v; };
  // The track runs from x 400 to 600, so 525 lies at 125 / 200 = 0.625 of the range.
  engine::ui::EventSystem::Press({525, 500});  // 3.125 of 5
  engine::ui::EventSystem::Release({525, 500});
  Frame();
  EXPECT_FLOAT_EQ(slider->Value(), 3.125f);
  // Longer than the 0.1 s glide, so the value has reached 3 and the report has been made.
  Run(0.2);
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  EXPECT_EQ(reported, 3);
  EXPECT_EQ(handleText->text, "03");

  // A value set within the glide after a release (a reset pressed at once) stays; the glide
  // reports nothing.
  reported = -1;
  engine::ui::EventSystem::Press({525, 500});
  engine::ui::EventSystem::Release({525, 500});
  Frame();
  // 5 differs from what the glide last wrote, so its next step returns false and Snap leaves
  // before calling OnVolumeChanged.
  slider->SetValue(5);
  Run(0.2);
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  EXPECT_EQ(reported, -1);
  EXPECT_EQ(handleText->text, "05");
}

TEST_F(ProgressTest, TheRadarPolygonStartsAtTheTopAndClosesOnItself) {
  engine::Node* node = Box("Radar", {500, 500}, {200, 200});
  auto* chart = node->AddComponent<radarchart::RadarChartFill>();
  const std::vector<float> ones(5, 1.0f);
  chart->SetParameter(&ones);
  chart->SetParameter(nullptr);  // ignored
  Frame();
  const auto& mesh = chart->mesh;
  // One centre vertex plus one rim vertex for each of the five values.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  EXPECT_NEAR(mesh.vertices[1].x, 0, 1e-4);
  // A value of 1 reaches the rim, half of the 200 high box above the centre.
  EXPECT_NEAR(mesh.vertices[1].y, 100, 1e-4);
  EXPECT_LT(mesh.vertices[2].x, 0);  // counter-clockwise
  ASSERT_EQ(mesh.triangles.size(), 15u);
  // Five triangles share centre 0; the last joins rim vertex 5 back to rim vertex 1.
  EXPECT_EQ((std::vector<int>(mesh.triangles.end() - 3, mesh.triangles.end())), (std::vector<int>{0, 5, 1}));

  const std::vector<float> none;
  chart->SetParameter(&none);  // no values: nothing drawn, no read
  Frame();
  EXPECT_TRUE(chart->mesh.vertices.empty());

  auto* binder = node->AddComponent<core::binder::RadarChartFillBinder>();
  core::binding::DataBinding::Set("Stats", engine::reflect::Value::List({engine::reflect::Value(0.5), engine::reflect::Value(1.0), engine::reflect::Value(0.25)}));
  binder->SetParameters("Stats");
  // Rebuilding by hand and taking the result applies the binding at once, without waiting for a
  // frame.
  binder->RebuildAsync().Result();
  EXPECT_EQ(chart->Parameter(), (std::vector<float>{0.5f, 1, 0.25f}));
}

TEST_F(ProgressTest, BindersFeedTheBarsFromTheirPathsAndNumberTextShowsNegatives) {
  auto* bar = canvasNode->AddComponent<progressimage::ProgressImage>();
  bar->Fill = NewImage("Fill");
  auto* binder = canvasNode->AddComponent<progressimage::ProgressImageBinder>();
  core::binding::DataBinding::Set("Exp", engine::reflect::Value(30.0));
  // A path may be a plain number: no data is set under "60", and 30 / 60 gives the half-filled
  // bar.
  binder->SetMaxValue("60");
  binder->SetValue("Exp");
  binder->RebuildAsync().Result();
  EXPECT_FLOAT_EQ(bar->Fill->fillAmount, 0.5f);

  auto* text = engine::Node::Create("Number", canvasNode);
  auto* label = text->AddComponent<engine::ui::Text>();
  text->AddComponent<kavro::text::NumberText>()->Number = -7;
  Frame();
  EXPECT_EQ(label->text, "-7");
}

}  // namespace
}  // namespace kavro::controls
