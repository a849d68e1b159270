#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::UITest;

class TextLayoutTest : public UITest {
 protected:
  // Overflow keeps a line from wrapping at the box's width, so the line feeds in `value` alone
  // decide where lines break.
  Text* MakeText(const std::string& value, Vector2 size = {100, 40}) {
    Node* node = Box(canvasNode, "text", {0, 0}, size);
    auto* text = node->AddComponent<Text>();
    text->fontSize = 10;
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->SetText(value);
    return text;
  }
};

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheLinesInTheRectangle) {
  // "ab\nc" at size 10: lines 10 and 5 wide, 20 high, in a 100 by 40 rectangle centred on 0.
  struct Case {
    TextAnchor anchor;
    float firstLeft, secondLeft, top;
  };
  // In the right column the lines start at 50 - 10 = 40 and 50 - 5 = 45. A 20 high block in the 40
  // high box has its top at 20, 10 or 0.
  for (const Case& c : std::vector<Case>{{TextAnchor::UpperLeft, -50, -50, 20},
                                         {TextAnchor::UpperCenter, -5, -2.5f, 20},
                                         {TextAnchor::UpperRight, 40, 45, 20},
                                         {TextAnchor::MiddleLeft, -50, -50, 10},
                                         {TextAnchor::MiddleCenter, -5, -2.5f, 10},
                                         {TextAnchor::MiddleRight, 40, 45, 10},
                                         {TextAnchor::LowerLeft, -50, -50, 0},
                                         {TextAnchor::LowerCenter, -5, -2.5f, 0},
                                         {TextAnchor::LowerRight, 40, 45, 0}}) {
    Text* text = MakeText("ab\nc");
    text->alignment = c.anchor;
    std::vector<Vector3> corners;
    text->GetGlyphCorners(corners);
    ASSERT_EQ(corners.size(), 16u);
    EXPECT_EQ(corners[0], (Vector3{c.firstLeft, c.top, 0})) << static_cast<int>(c.anchor);
    // Four corners per character, line feed included, put "c" at 3 * 4 = 12.
    EXPECT_EQ(corners[12], (Vector3{c.secondLeft, c.top - 10, 0})) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, GlyphCornersRunClockwiseFromTopLeftAndKeepLineFeedsWhileTheMeshCanDropThem) {
  Text* text = MakeText("a\nb");
  std::vector<Vector3> corners;
  text->GetGlyphCorners(corners);
  ASSERT_EQ(corners.size(), 12u);
  EXPECT_EQ(corners[0], (Vector3{-50, 20, 0}));
  EXPECT_EQ(corners[1], (Vector3{-45, 20, 0}));
  EXPECT_EQ(corners[2], (Vector3{-45, 10, 0}));
  EXPECT_EQ(corners[3], (Vector3{-50, 10, 0}));
  EXPECT_EQ(corners[8], (Vector3{-50, 10, 0}));  // "b" starts the second line
  text->Rebuild();
  EXPECT_EQ(text->mesh.vertices.size(), 12u);
  text->lineBreakQuads = false;
  text->Rebuild();
  ASSERT_EQ(text->mesh.vertices.size(), 8u);
  // Vertex 6 is the third of the second quad, so mesh quads start at a different corner from
  // GetGlyphCorners, which gives the top left first.
  EXPECT_EQ(text->mesh.vertices[6], (Vector3{-50, 10, 0}));  // "b"'s top left
  EXPECT_FLOAT_EQ(text->preferredHeight(), 20);
}

TEST_F(TextLayoutTest, AColumnGivesTextsTheirHeightsAndFitsWhatItHolds) {
  Node* column = Box(canvasNode, "column", {0, 0}, {100, 0});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->controlChildHeight = true;
  group->fitContentHeight = true;
  group->spacing = 2;
  group->padding = {0, 3, 0, 5};
  Node* inner = Box(column, "inner", {0, 0}, {100, 0});
  auto* innerGroup = inner->AddComponent<VerticalLayoutGroup>();
  innerGroup->controlChildHeight = true;
  innerGroup->fitContentHeight = true;
  Node* a = Box(inner, "a", {0, 0}, {100, 0});
  a->AddComponent<Text>()->text = "x\ny\nz";
  a->GetComponent<Text>()->fontSize = 10;
  Node* fixed = Box(column, "fixed", {0, 0}, {100, 7});
  (void)fixed;
  // Both groups start at height 0, so this one call has to settle the inner column before the
  // outer one can add it up.
  LayoutRebuilder::ForceRebuildLayoutImmediate(column->GetRectTransform());
  EXPECT_FLOAT_EQ(inner->GetRectTransform()->RectSize().y, 30);
  // Padding 3 and 5, the inner column's three lines, one gap of 2 and the fixed box's 7 make 47.
  // The fixed box keeps its height although the group controls child heights.
  EXPECT_FLOAT_EQ(column->GetRectTransform()->RectSize().y, 3 + 5 + 30 + 2 + 7);
}

}  // namespace
}  // namespace engine::ui
