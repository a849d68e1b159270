/*
 * Checks rotation math, the placement of nodes in a tree and the layout of rect transforms against
 * values worked out by hand. The quaternion tests need no world, while the others build on
 * WorldTest because they create nodes. RectTest supplies a 1280x720 canvas with one child rect;
 * its tests change anchors, pivot, size or parent and read the outcome back as rects, offsets,
 * positions or notifications. ExpectNear allows 1e-4 per component, since rotations go through
 * trigonometry and rarely come out exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core_test_support.h"
#include "engine/core/rect_transform.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Angles read back between 0 and 360, so -30 becomes 330 and 370 becomes 10. At x = 90 only the
  // difference y - z is left: y 0 with z 30 gives -30, which reads as y 330 with z 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      {{0, 0, -90}, {0, 0, 270}},
      {{10, 370, 0}, {10, 10, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{90, 30, 0}, {90, 30, 0}},  // gimbal lock keeps x, folds z into y
      {{90, 0, 30}, {90, 330, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out);
  }
}

// In the order check, x turns (0,1,0) into (0,0,1) and y then turns that into (1,0,0). With y
// first, the vector would stay put and x would end at (0,0,1).
TEST(QuaternionTest, RotatesVectorsAboutEachAxis) {
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, "z");
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0}, "y");
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, {0, 0, 1}, "x");
  // z first, then x, then y.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3{0, 1, 0}, {1, 0, 0}, "order");
  Quaternion q = Quaternion::Euler(20, 40, 60);
  ExpectNear(q.Inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3}, "inverse");
  EXPECT_TRUE(ApproximatelySame(q * q.Inverse(), Quaternion::Identity()));
}

TEST(QuaternionTest, LookRotationAimsForwardAndKeepsUp) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
      {{-3, 4, 2}, {0, 1, 0}}, {{0, 5, 0}, {0, 1, 0}},  // up along forward: any valid roll
      {{1, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // The forward vectors need not have unit length, so the expected value is normalized here.
    ExpectNear(q * Vector3{0, 0, 1}, c.forward / c.forward.Magnitude(), "forward");
    Vector3 up = q * Vector3{0, 1, 0};
    // A tilted forward rules out reaching the requested up exactly. It is enough that the result
    // does not point away from it and is perpendicular to forward. With up along forward the dot
    // product is 0, hence the small negative tolerance.
    EXPECT_GE(Vector3::Dot(up, c.up), -1e-4f);
    EXPECT_NEAR(Vector3::Dot(up, q * Vector3{0, 0, 1}), 0, 1e-4f);
  }
  // A zero vector has no direction to aim at, so the result is no rotation.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

class TransformTest : public testing::WorldTest {};

TEST_F(TransformTest, WorldPlacementComposesDownTheTree) {
  Node* parent = Node::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  Node* child = Node::Create("child", parent);
  child->SetLocalPosition({1, 0, 0});
  child->SetLocalEulerAngles({0, 0, 30});

  // Scale, rotate, then move: (1,0,0) becomes (2,0,0), the 90 degree turn makes it (0,2,0), and
  // the parent's position gives (10,2,0). The angles add up to 90 + 30 = 120.
  ExpectNear(child->Position(), {10, 2, 0});
  ExpectNear(child->EulerAngles(), {0, 0, 120});
  EXPECT_FLOAT_EQ(child->LossyScale().x, 2);
  ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, 4, 5})), {3, 4, 5});

  // The same steps undone: (10,6,0) less the parent's position is (0,6,0), turned back it is
  // (6,0,0), and divided by 2 it is (3,0,0).
  child->SetPosition({10, 6, 0});
  ExpectNear(child->LocalPosition(), {3, 0, 0});
  child->SetRotation(Quaternion::Euler(0, 0, 45));
  // The world angle 45 under a parent at 90 is -45 locally, read back as 315.
  ExpectNear(child->LocalEulerAngles(), {0, 0, 315});
  child->Rotate({0, 0, 45});
  ExpectNear(child->EulerAngles(), {0, 0, 90});

  child->LookAt(child->Position() + Vector3{0, 0, -2});
  ExpectNear(child->Forward(), {0, 0, -1});
  ExpectNear(child->Up(), {0, 1, 0});
}

TEST_F(TransformTest, HasChangedFollowsOwnAndAncestorMoves) {
  Node* parent = Node::Create("parent");
  Node* child = Node::Create("child", parent);
  Node* other = Node::Create("other");
  // Clear the flags first, so that only the scale change below can set them.
  for (Node* n : {parent, child, other}) n->SetHasChanged(false);
  parent->SetLocalScale({2, 1, 1});
  EXPECT_TRUE(parent->HasChanged());
  EXPECT_TRUE(child->HasChanged());
  EXPECT_FALSE(other->HasChanged());
}

class RectTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    canvas = Node::Create("canvas");
    canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->SetSizeDelta({1280, 720});
    node = Node::Create("item", canvas);
    rect = node->AddComponent<RectTransform>();
  }
  // The nodes own their components and the world owns the nodes; these pointers only observe them.
  Node* canvas = nullptr;
  RectTransform* canvasRect = nullptr;
  Node* node = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(RectTest, RectFollowsAnchorsPivotAndParentSize) {
  // With the pivot in the middle, the rect starts at minus half its size: -640 and -360.
  EXPECT_EQ(canvasRect->GetRect(), (Rect{-640, -360, 1280, 720}));

  // Stretched horizontally with insets, pinned to the top.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({-20, 100});
  rect->SetAnchoredPosition({0, -10});
  // The width is the full anchor span plus the size delta, 1280 - 20 = 1260, and starts at -0.5 *
  // 1260 = -630. A pivot at the top puts the whole height of 100 below it.
  EXPECT_EQ(rect->GetRect(), (Rect{-630, -100, 1260, 100}));
  // The top edge of the canvas is at y = 360, and the anchored offset of -10 gives 350.
  EXPECT_EQ(node->LocalPosition(), (Vector3{0, 350, 0}));
  // The corner offsets are the anchored position less the size delta times the pivot: 0 + 10 and
  // -10 - 100.
  EXPECT_EQ(rect->OffsetMin(), (Vector2{10, -110}));
  EXPECT_EQ(rect->OffsetMax(), (Vector2{-10, -10}));

  // The same item follows a resized parent.
  canvasRect->SetSizeDelta({1000, 500});
  // 1000 - 20 = 980, and the position becomes 250 - 10 = 240.
  EXPECT_EQ(rect->RectSize(), (Vector2{980, 100}));
  EXPECT_EQ(node->LocalPosition(), (Vector3{0, 240, 0}));

  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_EQ(rect->RectSize(), (Vector2{300, 100}));
  // The anchors still span 1000, so a width of 300 needs a delta of 300 - 1000 = -700.
  EXPECT_EQ(rect->SizeDelta(), (Vector2{-700, 100}));

  // Moving one corner leaves the other in place.
  EXPECT_EQ(rect->OffsetMax(), (Vector2{-350, -10}));
  rect->SetOffsetMin({0, -200});
  EXPECT_EQ(rect->OffsetMin(), (Vector2{0, -200}));
  EXPECT_EQ(rect->OffsetMax(), (Vector2{-350, -10}));
}

TEST_F(RectTest, LocalPositionAndWorldCornersAgree) {
  rect->SetSizeDelta({200, 100});
  rect->SetPivot({0, 0});
  node->SetLocalPosition({50, 20, 7});
  // The anchors sit at the middle of the canvas, which is its local origin, so x and y agree with
  // the local position. The z value is kept beside the layout.
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{50, 20}));
  EXPECT_EQ(node->LocalPosition(), (Vector3{50, 20, 7}));

  canvas->SetLocalPosition({640, 360, 0});
  canvas->SetLocalScale({0.5f, 0.5f, 1});
  auto corners = rect->GetWorldCorners();
  // The local corner (50,20) is halved to (25,10) and moved by (640,360) to (665,370).
  ExpectNear(corners[0], {665, 370, 7}, "bottom-left");
  ExpectNear(corners[1], {665, 420, 7}, "top-left");
  ExpectNear(corners[2], {765, 420, 7}, "top-right");
  ExpectNear(corners[3], {765, 370, 7}, "bottom-right");

  // A copy keeps its placement under another parent of the same size.
  Node* copy = Node::Instantiate(*node, canvas);
  EXPECT_EQ(copy->GetRectTransform()->AnchoredPosition(), (Vector2{50, 20}));
  EXPECT_EQ(copy->LocalPosition(), (Vector3{50, 20, 7}));
}

class SizeListener : public CloneableComponent<SizeListener> {
 public:
  void OnRectSizeChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(RectTest, SizeChangesReachTheNodesWhoseSizeChanged) {
  auto* own = node->AddComponent<SizeListener>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  Node* fixed = Node::Create("fixed", node);
  fixed->AddComponent<RectTransform>();
  auto* fixedListener = fixed->AddComponent<SizeListener>();
  // Forget whatever the set-up raised, so the counts below belong to single steps.
  own->changes = 0;

  canvasRect->SetSizeDelta({800, 600});  // the stretched item follows, the fixed one does not
  EXPECT_EQ(own->changes, 1);
  EXPECT_EQ(fixedListener->changes, 0);
  // Neither a move nor setting the size it already has is a size change, so the count stays at 1.
  rect->SetAnchoredPosition({5, 5});
  canvasRect->SetSizeDelta({800, 600});
  EXPECT_EQ(own->changes, 1);
  fixed->GetRectTransform()->SetSizeDelta({1, 1});
  EXPECT_EQ(fixedListener->changes, 1);
  // Moving under a parent of another size is a change too.
  fixed->SetParent(canvas, false);
  // The item filled the canvas, so both parents measure 800x600, and the fixed rect keeps its own
  // 1x1 anyway.
  EXPECT_EQ(fixedListener->changes, 1);
  // The new parent has no rect to stretch over, so the item loses its 800x600 size.
  node->SetParent(Node::Create("loose"), false);
  EXPECT_EQ(own->changes, 2);
}

}  // namespace
}  // namespace engine
