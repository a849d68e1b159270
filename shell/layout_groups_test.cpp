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

// A repeated row renamed by its binder tells the rows apart by their data, in the list's order.
TEST_F(LayoutGroupsTest, ARowNameNamesEachRepeatedRowAfterItsData) {
  PublishUser();
  engine::Node* column = Column("Rows", root, {0, 0}, {600, 800}, 10);
  TappedRow* row = RowTemplate(column);
  row->GetNode()->AddComponent<RowName>()->Template = "Unit{*.Id}";
  Repeat(column, "User.Units", row);
  Frame();
  Frame();
  std::vector<std::string> names;
  for (engine::Node* child : column->Children()) names.push_back(child->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Unit1001", "Unit1002", "Unit1003"}));
}

// A run places the children made inside it, from its start on, and passes over an inactive one;
// the children made before and after it stay where they were put, and a change of the node's
// size moves none of them.
TEST_F(LayoutGroupsTest, ARunPlacesOnlyItsOwnChildrenOfANode) {
  struct Case {
    bool vertical;
    // The run's children along its axis, their leading edges from the node's edge (330 above
    // its centre, 480 left of it).
    std::vector<float> edges;
  };
  for (const Case& c : {Case{true, {20, 150, 280}}, Case{false, {20, 230, 440}}}) {
    SCOPED_TRACE(c.vertical ? "column" : "row");
    engine::Node* window = Rect("Window", root, {0, 0}, {1000, 700});
    engine::Node* before = Rect("Before", window, {-300, 200}, {100, 100});
    std::vector<engine::Node*> rows;
    auto build = [&] {
      for (int i = 0; i < 4; ++i) rows.push_back(Rect("Row", window, {50, -10}, {200, 100}));
      rows[1]->SetActive(false);
    };
    RunLayout* run = c.vertical ? ColumnRun(window, 330, 30, build) : RowRun(window, -480, 10, build);
    engine::Node* after = Rect("After", window, {300, -200}, {100, 100});
    EXPECT_EQ(run->count, 4);
    window->GetRectTransform()->SetSizeDelta({600, 300});
    Frame();
    window->GetRectTransform()->SetSizeDelta({1000, 700});

    auto lead = [&](engine::Node* n) {
      const engine::Rect r = n->GetRectTransform()->GetRect();
      return c.vertical ? 350 - (n->LocalPosition().y + r.y + r.height) : n->LocalPosition().x + r.x + 500;
    };
    EXPECT_FLOAT_EQ(lead(rows[0]), c.edges[0]);
    EXPECT_FLOAT_EQ(lead(rows[2]), c.edges[1]);
    EXPECT_FLOAT_EQ(lead(rows[3]), c.edges[2]);
    // The cross axis is the row's own.
    EXPECT_FLOAT_EQ(c.vertical ? rows[3]->LocalPosition().x : rows[3]->LocalPosition().y, c.vertical ? 50 : -10);
    EXPECT_EQ(before->GetRectTransform()->AnchoredPosition(), (engine::Vector2{-300, 200}));
    EXPECT_EQ(after->GetRectTransform()->AnchoredPosition(), (engine::Vector2{300, -200}));
    engine::Node::DestroyImmediate(window);
  }
}

}  // namespace
}  // namespace kavro::scenes::layout
