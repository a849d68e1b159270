/*
 * Checks the mesh effects by rebuilding real graphics and reading back their vertices, and the
 * outline and colour binding by reading the settings they write. Expected counts follow from the
 * geometry: six stream vertices per glyph, two vertices per curve column, four per quad. Most
 * cases go through components on nodes, while the single-layer shadow function is also called
 * directly on a hand-made vertex.
 */
#include "ui/effects/mesh_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::coreui {
namespace {

using engine::ui::UIVertex;

class MeshEffectsTest : public testing::EffectsTest {};

TEST_F(MeshEffectsTest, DropShadowLayers) {
  struct Case {
    int divisions;
    float distance;
    size_t multiple;  // vertex count / glyph vertex count
  };
  // Divisions 8, 1 and 2 put 196, 4 and 12 points in the disc besides the centre, and the original
  // adds one. Zero divisions or zero distance leaves the text alone.
  const Case cases[] = {{8, 4, 197}, {1, 4, 5}, {0, 4, 1}, {8, 0, 1}, {2, 1, 13}};
  for (const auto& c : cases) {
    auto* text = MakeText("ab");
    auto* shadow = text->GetNode()->AddComponent<DropShadow>();
    shadow->SetDivisions(c.divisions);
    shadow->SetDistance(c.distance);
    const auto stream = StreamOf(*text);
    // Two glyphs of six stream vertices each make the 12.
    EXPECT_EQ(stream.size(), 12 * c.multiple) << c.divisions << " " << c.distance;
    // The glyphs come last, untouched.
    EXPECT_EQ(stream.back().color.a, 255);
  }
}

TEST_F(MeshEffectsTest, DropShadowFadesWithDistanceAndVertexAlpha) {
  auto* text = MakeText("a");
  auto* shadow = text->GetNode()->AddComponent<DropShadow>();
  shadow->SetDivisions(1);  // four neighbours at distance 1: alpha 0 under the linear curve
  // Four layers of six vertices come before the glyph itself.
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(StreamOf(*text)[i].color.a, 0);

  std::vector<UIVertex> verts(1);
  verts[0].color = {10, 20, 30, 128};
  verts[0].position = {1, 1, 0};
  // The shadow alpha is 64 * 128 / 255, rounded down to 32, and the position (1, 1) moves by (2,
  // -3). The appended copy keeps its alpha of 128.
  DropShadow::ApplyShadow(verts, {0, 0, 0, 64}, 0, 1, 2, -3);
  ASSERT_EQ(verts.size(), 2u);
  EXPECT_EQ(verts[0].color, (engine::Color32{0, 0, 0, 32}));
  EXPECT_EQ(verts[0].position, (engine::Vector3{3, -2, 0}));
  EXPECT_EQ(verts[1].color.a, 128);

  // A layer halfway out has half the shadow's alpha, first row drawn first.
  shadow->SetDivisions(2);
  shadow->SetEffectColor({0, 0, 0, 1});
  const auto stream = StreamOf(*text);
  EXPECT_EQ(stream[0].color.a, 0);                                  // (0, -2): f = 1
  // Row -2 holds a single point, as (-1, -2) has f = 1.25, so the second layer is the first point
  // of row -1 inside the disc, with f = 0.5.
  EXPECT_EQ(stream[6 * 1].color.a, engine::ui::ToColor32({0, 0, 0, 1 - std::sqrt(0.5f)}).a);  // (-1, -1)
}

TEST_F(MeshEffectsTest, DisabledDropShadowLeavesMeshAlone) {
  auto* text = MakeText("a");
  auto* shadow = text->GetNode()->AddComponent<DropShadow>();
  shadow->SetEnabled(false);
  // One glyph without any layers.
  EXPECT_EQ(StreamOf(*text).size(), 6u);
  EXPECT_TRUE(text->IsVerticesDirty() || text->RebuildCount() > 0);
}

TEST_F(MeshEffectsTest, ScanQuad) {
  auto* image = Box(canvasNode, "scan", {960, 540}, {0, 0})->AddComponent<engine::ui::RawImage>();
  image->GetNode()->AddComponent<materials::ui::ScanEffect>();
  const auto& mesh = Rebuilt(*image);
  ASSERT_EQ(mesh.vertices.size(), 8u);  // the graphic's own quad, then the scan quad
  EXPECT_EQ(mesh.vertices[4], (engine::Vector3{-960, -540, 0}));
  EXPECT_EQ(mesh.vertices[6], (engine::Vector3{960, 540, 0}));
  EXPECT_EQ(mesh.uvs[0][5], (engine::Vector4{0, 1, 0, 0}));
  EXPECT_EQ(mesh.uvs[1][7], (engine::Vector4{1, 0, 0, 0}));
  EXPECT_EQ(mesh.normals[4], (engine::Vector3{0, 0, 0}));
  const std::vector<int> tail(mesh.triangles.end() - 6, mesh.triangles.end());
  // The indices start at 4, which shows that the scan quad is offset past the graphic's own
  // vertices.
  EXPECT_EQ(tail, (std::vector<int>{4, 5, 6, 6, 7, 4}));
}

TEST_F(MeshEffectsTest, CurveDepthFollowsHalfEllipse) {
  // The image is as wide as the span of the ellipse, so its outer columns fall exactly on the
  // edge, where the depth is 0.
  auto* image = Box(canvasNode, "curve", {960, 540}, {1920, 100})->AddComponent<materials::_3d::CurveImage>();
  image->sprite = testing::ContentFixture::MakeSprite(4, 4, {255, 255, 255, 255});
  const auto& mesh = Rebuilt(*image);
  // Ten segments need 11 columns of two vertices, and two triangles each, hence 60 indices.
  ASSERT_EQ(mesh.vertices.size(), 22u);
  EXPECT_EQ(mesh.triangles.size(), 60u);
  EXPECT_FLOAT_EQ(mesh.vertices[10].z, 100);  // centre column
  EXPECT_FLOAT_EQ(mesh.vertices[0].z, 0);     // 960 units to the side
  EXPECT_FLOAT_EQ(mesh.vertices[21].z, 0);
  // The second column lies at -960 + 192 = -768, or 0.8 of the half width, so its depth is 60.
  EXPECT_NEAR(mesh.vertices[2].z, 100 * std::sqrt(1 - 0.8 * 0.8), 1e-3);

  // Layout data that is not a whole number of segments draws the plain image.
  image->Accuracy = 2.5f;
  // Four vertices are the plain quad, against 22 for the curve.
  EXPECT_EQ(Rebuilt(*image).vertices.size(), 4u);
  image->Accuracy = 0;
  EXPECT_EQ(Rebuilt(*image).vertices.size(), 4u);
}

TEST_F(MeshEffectsTest, OutlineAnimatorColourAlphaAndBlurOverFrames) {
  engine::Node* node = Box(canvasNode, "outline", {960, 540}, {100, 100});
  auto* effect = node->AddComponent<engine::ui::ShadowOutline>();
  effect->shadowBlur = 0.4f;
  effect->additionalShadows.resize(1);
  effect->additionalShadows[0].blur = 0.8f;
  auto* animator = node->AddComponent<OutlineAnimator>();
  animator->Color = "#ff0000";
  animator->Alpha = "0.5";
  animator->blur = 0.1f;
  animator->size = 2;
  animator->outlineSize = {1.5f, 3};
  // Many frames are run so that a blur multiplied into its own last result would shrink towards
  // zero and fail below.
  Frames(30);
  EXPECT_EQ(effect->shadowColor.r, 1);
  // 0.5 from `Alpha`, times 0.1 * 5 for the small blur.
  EXPECT_FLOAT_EQ(effect->shadowColor.a, 0.25f);
  // The blur is the layout's blur times `blur`, not compounded frame after frame.
  EXPECT_FLOAT_EQ(effect->shadowBlur, 0.04f);
  EXPECT_FLOAT_EQ(effect->additionalShadows[0].blur, 0.08f);
  // Each outline size is multiplied by `size`: 1.5 * 2 and 3 * 2.
  EXPECT_EQ(effect->effectDistance, (engine::Vector2{3, 3}));
  EXPECT_EQ(effect->additionalShadows[0].effectDistance, (engine::Vector2{6, 6}));
  // More sizes than shadows: the missing one is skipped.
  animator->outlineSize = {1, 1, 1};
  // Three sizes ask for two additional shadows where one exists; the update must stop there
  // without growing the list.
  Frame();
  EXPECT_EQ(effect->additionalShadows.size(), 1u);
}

TEST_F(MeshEffectsTest, DropShadowColourBinder) {
  engine::Node* node = Box(canvasNode, "shadow", {960, 540}, {100, 100});
  node->AddComponent<engine::ui::Text>();
  auto* shadow = node->AddComponent<DropShadow>();
  auto* binder = node->AddComponent<::core::binder::DropShadowColorBinder>();
  binder->Color = "#00ff00";
  EXPECT_TRUE(binder->RebuildAsync().IsCompleted());
  // The alpha of 0.5 is the shadow's default, kept because alpha is not bound yet.
  EXPECT_EQ(shadow->EffectColor(), (engine::Color{0, 1, 0, 0.5f}));
  binder->IsBindAlpha = true;
  EXPECT_TRUE(binder->RebuildAsync().IsCompleted());
  // Now the alpha of 1 comes from the bound colour, which names none of its own.
  EXPECT_EQ(shadow->EffectColor(), (engine::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace kavro::coreui
