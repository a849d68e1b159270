#include "shell/layout_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/binding_test_support.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {
namespace {

using core::binding::DataBinding;

// A list row: its button says which row it is.
class TappedRow : public engine::CloneableComponent<TappedRow, core::repeater::RepeatItem> {
 public:
  static std::vector<int>& Taps() {
    static std::vector<int> taps;
    return taps;
  }
  void Tapped() { Taps().push_back(Index); }
};

class LayoutGroupsTest : public core::binding::testing::BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::AttachToMainLoop();
    TappedRow::Taps().clear();
    root = ScreenRoot("Screen");
    root->SetActive(true);
  }
  void TearDown() override {
    engine::ui::UISystem::Reset();
    BindingTest::TearDown();
  }
  // A row template under `content`, its button wired to the row.
  static TappedRow* RowTemplate(engine::Node* content) {
    engine::Node* row = Rect("Row", content, {0, 0}, {600, 100});
    row->SetActive(false);
    auto* item = row->AddComponent<TappedRow>();
    Button("Pick", row, {200, 0}, {160, 80}, item, &TappedRow::Tapped);
    return item;
  }
  static void Frame() {
    engine::MainLoop::Tick(1.0 / 60);
    Pass();
    DataBinding::LastLateUpdate();
  }
  engine::Node* root = nullptr;
};

TEST_F(LayoutGroupsTest, EveryRowOfARepeatedColumnStandsApartAndActsOnItsOwnRow) {
  PublishUser();
  engine::Node* column = Column("Rows", root, {0, 0}, {600, 800}, 10);
  Repeat(column, "User.Units", RowTemplate(column));
  Frame();
  Frame();

  // The template is the first row; the copies follow it.
  ASSERT_EQ(column->ChildCount(), 3);
  engine::ui::testing::Pointer pointer([](double) { Frame(); });
  std::vector<float> tops;
  for (int i = 0; i < 3; ++i) {
    engine::Node* pick = column->GetChild(i)->Find("Pick");
    tops.push_back(engine::ui::testing::CentreOf(*pick).y);
    ASSERT_TRUE(pointer.Tap(pick)) << i;
  }
  EXPECT_EQ(TappedRow::Taps(), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(tops[0] - tops[1], 110);
  EXPECT_FLOAT_EQ(tops[1] - tops[2], 110);
}

TEST_F(LayoutGroupsTest, ARepeatOnANodeThatPlacesNothingIsRefused) {
  engine::Node* plain = Rect("Rows", root, {0, 0}, {600, 800});
  EXPECT_THROW(Repeat(plain, "User.Units", RowTemplate(plain)), UnplacedRepeatError);
  engine::Node* row = Row("Tabs", root, {0, 0}, {600, 100});
  EXPECT_NE(Repeat(row, "User.Units", RowTemplate(row)), nullptr);
}

}  // namespace
}  // namespace kavro::scenes::layout
