/*
 * Checks the status widgets: the gauge's text and overflow fill, the panels that taps cycle
 * through, and the dock list with one open cell. The gauge and panel tests build their nodes under
 * the canvas and mostly read the result right after the call. DocksTest puts user data into the
 * stored RPC result and the data context, binds a list to it, and reads which cell is open from
 * the animators.
 */
#include <gtest/gtest.h>

#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/media/animator.h"
#include "kavro/types/user.msg.h"
#include "shell/home/click_object_change.h"
#include "shell/home/docks.h"
#include "shell/home/home_widget_test_support.h"
#include "shell/home/status_bar.h"

namespace kavro::scenes::home {
namespace {

using controls::statusbar::ClickObjectChange;
using controls::statusbar::SliderExtension;
using controls::statusbar::StatusBar;
using home::statusbar::DockItem;
using home::statusbar::Docks;

class StatusWidgetsTest : public testing::HomeWidgetTest {};

TEST_F(StatusWidgetsTest, TheGaugeTextAndOverflowFill) {
  struct Case {
    StatusBar::StatusType type;
    bool canOver;
    int current, max;
    const char* text;
    float gauge, overflow;
  };
  // The last two numbers are the gauge's value and the overflow fill's scale. 250 of 100 is 1.5
  // over, but the fill stops at 1; 100 of 100 is red with an empty fill.
  const Case cases[] = {
      {StatusBar::StatusType::CurrentMax, true, 120, 100, "<color=\"red\">120</color> / 100", 100, 0.2f},
      {StatusBar::StatusType::CurrentMax, true, 250, 100, "<color=\"red\">250</color> / 100", 100, 1},
      {StatusBar::StatusType::CurrentMax, true, 100, 100, "<color=\"red\">100</color> / 100", 100, 0},
      {StatusBar::StatusType::CurrentMax, false, 120, 100, "120 / 100", 100, 0},
      {StatusBar::StatusType::CurrentMax, true, 99, 100, "99 / 100", 99, 0},
      {StatusBar::StatusType::Percent, false, 45, 100, "45%", 45, 0},
      // A maximum of 0 gives no overflow measure.
      {StatusBar::StatusType::CurrentMax, true, 5, 0, "<color=\"red\">5</color> / 0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Node* node = engine::Node::Create("Bar", canvasNode);
    auto* bar = node->AddComponent<StatusBar>();
    engine::Node* gauge = engine::Node::Create("Gauge", node);
    bar->_gauge = gauge->AddComponent<engine::ui::Slider>();
    // Must share the gauge's node, because the extension looks for its slider there.
    bar->_sliderEx = gauge->AddComponent<SliderExtension>();
    bar->_sliderEx->_fillRect = engine::Node::Create("Over", gauge)->AddComponent<engine::RectTransform>();
    bar->_textValue = node->AddComponent<engine::ui::Text>();
    bar->SetType(c.type);
    // Comes after _sliderEx is set, since the flag is handed on to the extension. The current
    // value goes last because it triggers the redraw.
    bar->SetCanOverValue(c.canOver);
    bar->SetMaxValue(c.max);
    bar->SetCurrentValue(c.current);
    EXPECT_EQ(bar->_textValue->text, c.text);
    EXPECT_FLOAT_EQ(bar->_gauge->Value(), c.gauge);
    EXPECT_FLOAT_EQ(bar->_sliderEx->FillRect()->GetNode()->LocalScale().x, c.overflow);
  }
}

TEST_F(StatusWidgetsTest, TheGaugeColourIsOpaqueAndAGaugeWithoutExtensionKeepsItsValue) {
  engine::Node* node = engine::Node::Create("Bar", canvasNode);
  // Start applies the colour and does nothing without an image, so the bar stays inactive until
  // its fields are set.
  node->SetActive(false);
  auto* bar = node->AddComponent<StatusBar>();
  bar->_gauge = node->AddComponent<engine::ui::Slider>();
  bar->_gaugeImage = node->AddComponent<engine::ui::Image>();
  bar->_gaugeColor = engine::Color{1, 0, 0, 0.2f};
  bar->_gauge->SetValue(0.5f);
  node->SetActive(true);
  Frame();
  EXPECT_EQ(bar->_gaugeImage->color.a, 1);
  EXPECT_EQ(bar->_gaugeImage->color.r, 1);
  bar->SetMaxValue(10);
  bar->SetCurrentValue(7);
  EXPECT_EQ(bar->_gauge->MaxValue(), 10);
  // Only the extension passes the value on: without it the gauge gets the new maximum, but the 7
  // never reaches it.
  EXPECT_EQ(bar->_gauge->Value(), 0.5f);
}

TEST_F(StatusWidgetsTest, TapsCycleThePanels) {
  auto* change = canvasNode->AddComponent<ClickObjectChange>();
  engine::Node* contents = engine::Node::Create("Contents", canvasNode);
  change->_contents = contents->AddComponent<engine::RectTransform>();
  for (int i = 0; i < 3; ++i)
    engine::Node::Create("Panel", contents)->AddComponent<engine::RectTransform>()->SetAnchoredPosition({300.0f * i, 0});
  std::vector<int> shown;
  // One tap more than there are panels, so the wrap from 2 to 0 and the step after it are both
  // seen. The contents move left by 300 for each panel number.
  for (int i = 0; i < 4; ++i) {
    change->ChangeItem();
    shown.push_back(change->ItemNumber());
    EXPECT_EQ(contents->LocalPosition().x, -300.0f * change->ItemNumber());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

// The dock list under the binding key "Docks", one cell per building dock.
class DocksTest : public StatusWidgetsTest {
 protected:
  static std::shared_ptr<api::types::user::ShipbuildingProgress> Dock(int shipNo, bool building) {
    auto d = std::make_shared<api::types::user::ShipbuildingProgress>();
    d->SetShipNo(shipNo);
    d->SetBuildTime(60);
    // Only a building dock gets a start time, 60 seconds before the fixed clock, so the result
    // does not depend on the real time.
    if (building) d->MutableStartBuilding().SetSeconds(base::ToUnixMilliseconds(kNow) / 1000 - 60);
    return d;
  }
  Docks* Load(std::vector<std::shared_ptr<api::types::user::ShipbuildingProgress>> docks) {
    auto user = std::make_shared<api::types::user::All>();
    if (!docks.empty()) {
      user->SetShipbuildingProgresses(std::make_shared<api::types::user::ShipbuildingProgresses>());
      user->ShipbuildingProgresses()->Items() = std::move(docks);
    }
    auto store = std::make_shared<api::types::RpcResult>();
    store->SetUser(user);
    // The same user goes into the RPC result and the context, so both sources agree.
    api::GrpcUtil::SetRpcResult(store);
    context.SetUser(user);
    engine::Node* list = engine::Node::Create("Docks", canvasNode);
    // Inactive until the target key and the cell template are set.
    list->SetActive(false);
    auto* docksComponent = list->AddComponent<Docks>();
    docksComponent->Target = "Docks.ShipbuildingProgresses";
    engine::Node* cell = engine::Node::Create("Cell", list);
    cell->AddComponent<engine::media::Animator>();
    docksComponent->ElementTemplate = cell->AddComponent<DockItem>();
    cell->SetActive(false);
    list->SetActive(true);
    auto load = docksComponent->LoadAsync();
    // The tasks are not awaited; the frames after each call let the loading and the rebuild
    // proceed before the test reads the cells.
    Frames(2);
    auto rebuild = core::binding::DataBinding::RebuildAsync(true);
    Frames(2);
    return docksComponent;
  }
  std::vector<bool> Open(Docks* docks) {
    std::vector<bool> out;
    // Inactive children are skipped, which leaves out the cell template.
    for (engine::Node* child : docks->GetNode()->Children())
      if (child->ActiveSelf()) out.push_back(child->GetComponent<engine::media::Animator>()->GetBool("Open"));
    return out;
  }
  inline static const base::DateTime kNow = base::DateTime(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);
  data::ScopedDataContext context{nullptr, nullptr, kNow};
};

TEST_F(DocksTest, TapsExpandTheNextBuildingDock) {
  Docks* docks = Load({Dock(1, true), Dock(2, false), Dock(3, true), Dock(4, true)});
  EXPECT_FALSE(docks->IsNoDock);
  // Dock 2 is idle and is dropped, so entry 1 holds ship 3. The size is asserted because the next
  // line indexes the list.
  ASSERT_EQ(docks->ShipbuildingProgresses.size(), 3u);
  EXPECT_EQ(docks->ShipbuildingProgresses[1]->ShipNo(), 3);
  EXPECT_EQ(Open(docks), (std::vector<bool>{true, false, false}));
  // Three taps go once round the three building docks and end at the first again; exactly one cell
  // is open each time.
  for (int expected : {1, 2, 0}) {
    docks->NextDock();
    EXPECT_EQ(docks->ActiveIndex, expected);
    std::vector<bool> open(3, false);
    open[expected] = true;
    EXPECT_EQ(Open(docks), open);
  }
}

TEST_F(DocksTest, WithoutABuildingDockTheListIsEmptyAndATapChangesNothing) {
  // One idle dock rather than none, so the empty list has to come from filtering.
  Docks* docks = Load({Dock(1, false)});
  EXPECT_TRUE(docks->IsNoDock);
  EXPECT_TRUE(Open(docks).empty());
  // With no entries there is nothing to step to, and the index must stay at 0.
  docks->NextDock();
  EXPECT_EQ(docks->ActiveIndex, 0);
}

}  // namespace
}  // namespace kavro::scenes::home
