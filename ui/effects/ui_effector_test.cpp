/*
 * Exercises the text effects through the vertex stream they produce: a case makes a text, adds an
 * effect to its node, sets the effect's fields and reads the stream back. The stream holds six
 * vertices per character, so quad q starts at index q * 6. A hidden character stays in the stream
 * with its six corners on one point, which keeps the indices of the later ones valid. Separate
 * cases cover the vertex rectangle helper, the values the outline effect writes to a material, and
 * the object pool.
 */
#include "ui/effects/ui_effector.h"

#include <gtest/gtest.h>

#include "ui/effects/effects_test_support.h"

namespace kavro::uieffector {
namespace {

using engine::ui::UIVertex;

class UIEffectorTest : public testing::EffectsTest {};

// A quad of six vertices from the four glyph corners, as a text stream holds them.
bool Collapsed(const std::vector<UIVertex>& s, int quad) {
  // The caller must make sure that the stream holds at least (quad + 1) * 6 vertices, since
  // operator[] does not check the index.
  for (int i = 0; i < 6; ++i) {
    // Equality is exact, without a tolerance. Six equal positions leave both triangles without
    // area, so nothing of the glyph is drawn.
    if (!(s[static_cast<size_t>(quad * 6 + i)].position == s[static_cast<size_t>(quad * 6)].position)) return false;
  }
  return true;
}

TEST_F(UIEffectorTest, VertexRectCornersAndSizing) {
  std::vector<UIVertex> stream(6);
  // Two triangles share the diagonal, so entries 1 and 2 and entries 4 and 5 run along the edges
  // while 0 and 5, and 2 and 3, repeat a corner.
  const engine::Vector3 corners[6] = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}};
  for (int i = 0; i < 6; ++i) stream[static_cast<size_t>(i)].position = corners[i];
  UIVertexRect rect(&stream, 0);
  EXPECT_EQ(rect.CenterPosition(), (engine::Vector3{5, 5, 0}));
  // Scaling works about the centre (5, 5): the half size grows from 5 to 10, so the corners move
  // from 0 and 10 to -5 and 15. Duplicate corners must move together, which the checks on stream
  // entries 3 and 5 cover.
  rect.MultipleSize(2);
  EXPECT_EQ(rect.LeftTop(), (engine::Vector3{-5, 15, 0}));
  EXPECT_EQ(stream[3].position, (engine::Vector3{-5, 15, 0}));
  EXPECT_EQ(stream[5].position, (engine::Vector3{15, -5, 0}));
  // A factor of 0 puts the six vertices on the centre, the collapsed state that the effect cases
  // look for.
  rect.MultipleSize(0);
  for (const auto& v : stream) EXPECT_EQ(v.position, (engine::Vector3{5, 5, 0}));
  EXPECT_THROW(rect[6], std::out_of_range);

  UIVertexRects rects(&stream);
  EXPECT_EQ(rects.Count(), 1);
  // The quad added comes from the same stream that grows, from 6 to 12 vertices.
  rects.Add(rects[0]);
  EXPECT_EQ(rects.Count(), 2);
  EXPECT_EQ(stream.size(), 12u);
}

TEST_F(UIEffectorTest, TypingSkipsTagsAndCountsLetters) {
  auto* text = MakeText("<b>AB</b>C");
  auto* typing = text->GetNode()->AddComponent<TextTypingEffect>();
  typing->LetterCount = 2;
  const auto stream = StreamOf(*text);
  // The string has 10 characters, and those of the tags have quads too: 3 for the opening tag, A,
  // B, 4 for the closing tag, then C.
  ASSERT_EQ(stream.size(), 10u * 6);
  for (int q = 0; q < 10; ++q) {
    // Tag characters do not use up LetterCount: with a count of 2, A at quad 3 and B at quad 4
    // show, while C at quad 9 is the third letter and stays hidden.
    const bool visible = q == 3 || q == 4;  // A and B
    EXPECT_EQ(Collapsed(stream, q), !visible) << q;
  }
  typing->LetterCount = 0;
  const auto none = StreamOf(*text);
  for (int q = 0; q < 10; ++q) EXPECT_TRUE(Collapsed(none, q));
}

TEST_F(UIEffectorTest, FadeProgressPerGlyph) {
  // Earlier glyphs run ahead of later ones by 1/6 each here: at time 0.5 glyph 0 stands at 5/6,
  // glyph 2 at 3/6 and glyph 4 at 1/6.
  EXPECT_NEAR(GlyphProgress(0, 5, 0.5f, 6, 1), 0.8333f, 1e-4);
  EXPECT_NEAR(GlyphProgress(2, 5, 0.5f, 6, 1), 0.5f, 1e-6);
  EXPECT_NEAR(GlyphProgress(4, 5, 0.5f, 6, 1), 0.1667f, 1e-4);
  // Outside its own window a glyph sits exactly at 0 or 1, hence the exact comparisons here.
  EXPECT_EQ(GlyphProgress(2, 5, 0.2f, 6, 1), 0.0f);
  EXPECT_EQ(GlyphProgress(2, 5, 0.8f, 6, 1), 1.0f);

  auto* text = MakeText("abcde");
  text->color = {1, 1, 1, 1};
  auto* fade = text->GetNode()->AddComponent<TextFadeEffect>();
  fade->time = 0.5f;
  const auto stream = StreamOf(*text);
  // The component's own defaults must give the same progress as the direct calls above, as only
  // its time is set. Alpha is compared within 1 because it is stored as a whole number.
  EXPECT_NEAR(stream[0].color.a, 255 * 0.8333, 1);
  EXPECT_NEAR(stream[2 * 6 + 5].color.a, 255 * 0.5, 1);
  EXPECT_NEAR(stream[4 * 6].color.a, 255 * 0.1667, 1);
  // Corners of one glyph share one alpha, so the fade steps from glyph to glyph and not across a
  // glyph.
  EXPECT_EQ(stream[4 * 6].color.a, stream[4 * 6 + 3].color.a);
}

TEST_F(UIEffectorTest, FlashPhasesInSinglePrecision) {
  struct Case {
    int flashCount;
    float time;  // one glyph: progress = time
    bool shown;
  };
  // The phase is progress times the flash count, less its whole part. With 3 flashes at time 1,
  // the float nearest to 1/3 lies slightly above it, so only two whole periods fit into 1 and
  // nearly a full one remains: shown. 1/4 and 1/2 are exact, so nothing remains: hidden. Double
  // precision could change the first result.
  const Case cases[] = {
      {3, 0.1f, false},  // phase 0.3
      {3, 0.2f, true},   // phase 0.6
      {3, 1.0f, true},   // the modulo comes out just under 1/3
      {4, 1.0f, false},  // a power of two: the modulo is 0
      {2, 1.0f, false},
  };
  for (const auto& c : cases) {
    auto* text = MakeText("a");
    auto* flash = text->GetNode()->AddComponent<TextFlashEffect>();
    flash->FlashCount = c.flashCount;
    flash->AnimationTime = 1;
    flash->NextTime = 1;
    flash->time = c.time;
    EXPECT_EQ(Collapsed(StreamOf(*text), 0), !c.shown) << c.flashCount << " at " << c.time;
    auto* fadeFlash = MakeText("a");
    auto* ff = fadeFlash->GetNode()->AddComponent<TextFadeFlashEffect>();
    ff->FlashCount = c.flashCount;
    ff->AnimationTime = 1;
    ff->NextTime = 1;
    ff->time = c.time;
    const auto s = StreamOf(*fadeFlash);
    EXPECT_EQ(Collapsed(s, 0), !c.shown);
    if (c.shown) {
      // The expected alpha goes through the same colour conversion as the text, so rounding cannot
      // make the two differ.
      EXPECT_EQ(s[0].color.a, engine::ui::ToColor32({1, 1, 1, c.time}).a);
    }
  }
}

TEST_F(UIEffectorTest, FlashDirtiesItsMeshEveryFrame) {
  auto* text = MakeText("ab");
  text->GetNode()->AddComponent<TextFlashEffect>();
  // One frame passes before the baseline is taken, so that the first build of the mesh is not
  // counted among the three rebuilds.
  Frame();
  const int before = text->RebuildCount();
  Frames(3);
  EXPECT_EQ(text->RebuildCount(), before + 3);
}

TEST_F(UIEffectorTest, GachaLabelSweep) {
  auto* text = MakeText("abcd");
  auto* label = text->GetNode()->AddComponent<GachaLabelEffect>();
  label->time = 0;
  auto hidden = StreamOf(*text);
  ASSERT_EQ(hidden.size(), 24u);
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(Collapsed(hidden, q));
  label->time = 1;
  auto shown = StreamOf(*text);
  ASSERT_EQ(shown.size(), 24u);  // no copy appended
  for (int q = 0; q < 4; ++q) EXPECT_FALSE(Collapsed(shown, q));
  // Mid-sweep a glyph in the window gets a copy and a white, enlarged highlight.
  label->time = 0.5f;
  // With the gap at 0 the test needs no particular number of copies, only that the stream grows
  // beyond its 24 vertices.
  label->gap = 0;
  auto mid = StreamOf(*text);
  EXPECT_GT(mid.size(), 24u);
  // Index 12 is the first vertex of the third quad; 128 is half of 255, rounded up.
  EXPECT_EQ(mid[2 * 6].color, (engine::Color32{255, 255, 255, 128}));
}

TEST_F(UIEffectorTest, EmptyStreamUnchangedByEveryMember) {
  auto* text = MakeText("");
  // The five effects sit on one node, so the empty stream meets them together and must come out
  // with no vertices added.
  text->GetNode()->AddComponent<TextTypingEffect>();
  text->GetNode()->AddComponent<TextFadeEffect>();
  text->GetNode()->AddComponent<TextFlashEffect>();
  text->GetNode()->AddComponent<TextFadeFlashEffect>();
  text->GetNode()->AddComponent<GachaLabelEffect>();
  EXPECT_TRUE(StreamOf(*text).empty());
}

TEST_F(UIEffectorTest, OutlineEffectFeedsRectToMaterial) {
  auto* image = Target(canvasNode, "img", {100, 100}, {200, 50});
  image->material = std::make_shared<engine::media::Material>();
  // The two pivot values differ from each other and from the centre, so swapped axes would fail
  // the test.
  image->GetNode()->GetRectTransform()->SetPivot({0.25f, 0.75f});
  image->GetNode()->AddComponent<OutlineEffect>();
  image->Rebuild();
  EXPECT_EQ(image->material->GetFloat("RenderingWidth"), 200);
  EXPECT_EQ(image->material->GetFloat("RenderingHeight"), 50);
  EXPECT_EQ(image->material->GetFloat("pivotx"), 0.25f);
  EXPECT_EQ(image->material->GetFloat("pivoty"), 0.75f);
}

TEST_F(UIEffectorTest, PoolReportsReleaseOfTheTopElement) {
  effects::ObjectPool<int> pool;
  auto a = pool.Get();
  auto b = pool.Get();
  EXPECT_EQ(pool.CountAll(), 2);
  EXPECT_EQ(pool.CountActive(), 2);
  pool.Release(a);
  // The second release leaves the inactive count at 1 and writes one message to the log.
  pool.Release(a);  // a is on top: reported, not pushed twice
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(testing::ContentFixture::CrashLog(),
            (std::vector<std::string>{"Internal error. Trying to destroy object that is already released to pool."}));
  pool.Release(b);
  // The pool hands out the element released last: b went in after a, so b comes back first.
  EXPECT_EQ(pool.Get(), b);
}

}  // namespace
}  // namespace kavro::uieffector
