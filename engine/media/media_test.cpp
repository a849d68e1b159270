/*
 * Exercises PNG coding, textures, CPU drawing, atlases, audio, curves and animators through their
 * public calls. Tests that draw through the active target set it, load a matrix, draw, and call
 * Graphics::Reset, because that state is static and would reach the next test; they then read the
 * pixels from the target they still hold. Audio and animator tests move time by hand with
 * MainLoop::Tick or Animator::Update, so the expected times are plain sums of the steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/animation_curve.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/graphics.h"
#include "engine/media/png.h"
#include "engine/media/sprite.h"

namespace engine::media {
namespace {

TEST(PngTest, DecodesRowsBottomUpAndRejectsGarbage) {
  // The rows differ in colour, so a flip on one side of the round trip would swap them; alpha 128
  // shows that partial transparency survives.
  const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 128};
  Texture2D source(2, 2);
  source.Fill(blue);
  source.SetPixel(0, 1, red);
  source.SetPixel(1, 1, red);
  auto bytes = EncodePng(source);
  auto texture = DecodePng(bytes);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->GetPixel(0, 0), blue);
  EXPECT_EQ(texture->GetPixel(1, 1), red);

  // Half a file, three stray bytes and no bytes must each give null, not a partly filled texture.
  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
  EXPECT_FALSE(DecodePng(truncated));
  EXPECT_FALSE(DecodePng(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(DecodePng({}));
}

TEST(TextureTest, UnreadableOrReleasedPixelsRaise) {
  RenderTexture rt(4, 4);
  // A new render texture can be read before anything is drawn; only Release makes the same call
  // throw.
  EXPECT_NO_THROW(rt.GetPixel(0, 0));
  rt.Release();
  EXPECT_THROW(rt.GetPixel(0, 0), UnreadableTextureError);
  Texture2D t(1, 1);
  t.SetReadable(false);
  EXPECT_THROW(t.GetPixel(0, 0), UnreadableTextureError);
}

TEST(TextureTest, ReadPixelsCopiesARectangleOfTheActiveTargetAndAnRgbTextureReadsOpaque) {
  auto target = std::make_shared<RenderTexture>(4, 3);
  // Each pixel encodes its own position, red as 10 times x and green as y, so a copied pixel tells
  // where it came from.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) target->SetPixel(x, y, {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(y), 0, 7});
  Graphics::SetActiveRenderTexture(target);
  Texture2D rgb(2, 2, TextureFormat::RGB24);
  // The rectangle starts at (1, 1), so destination (1, 1) gets target pixel (2, 2): red 20, green
  // 2. The target's alpha 7 must read as 255 in the RGB24 texture.
  rgb.ReadPixels({1, 1, 2, 2}, 0, 0);
  EXPECT_EQ(rgb.GetPixel(0, 0), (Pixel{10, 1, 0, 255}));
  EXPECT_EQ(rgb.GetPixel(1, 1), (Pixel{20, 2, 0, 255}));
  // Past the target's edge and at an offset: only what both hold is written.
  Texture2D rgba(3, 3);
  // The target is 4 by 3, so from (2, 2) only two pixels of row 2 exist. Column offset 1 puts them
  // at (1, 0) and (2, 0); the rest keeps its default value.
  rgba.ReadPixels({2, 2, 3, 3}, 1, 0);
  EXPECT_EQ(rgba.GetPixel(1, 0), (Pixel{20, 2, 0, 7}));
  EXPECT_EQ(rgba.GetPixel(2, 0), (Pixel{30, 2, 0, 7}));
  EXPECT_EQ(rgba.GetPixel(1, 1), (Pixel{}));
  EXPECT_EQ(rgba.GetPixel(0, 0), (Pixel{}));
  // No target: the headless screen reads black.
  Graphics::Reset();
  rgb.ReadPixels({0, 0, 2, 2}, 0, 0);
  // This pixel held red 20 from the first read, so black proves it was overwritten and not left
  // alone.
  EXPECT_EQ(rgb.GetPixel(1, 1), (Pixel{0, 0, 0, 255}));
}

TEST(GraphicsTest, DrawTextureWithPixelMatrixIsUprightAndClipped) {
  // A 2x2 source: top row white, bottom row black.
  Texture2D source(2, 2);
  source.SetPixel(0, 1, {255, 255, 255, 255});
  source.SetPixel(1, 1, {255, 255, 255, 255});
  source.SetPixel(0, 0, {0, 0, 0, 255});
  source.SetPixel(1, 0, {0, 0, 0, 255});
  auto target = std::make_shared<RenderTexture>(4, 4);
  Graphics::SetActiveRenderTexture(target);
  // Bottom is 4 and top is 0, so y 0 is the target's upper edge: a rectangle over y 0 to 2 lands
  // on pixel rows 3 and 2.
  Graphics::LoadPixelMatrix(0, 4, 4, 0);
  // Drawn at the top-left 2x2 corner, y growing downwards; a second copy hangs off the edge.
  Graphics::DrawTexture({0, 0, 2, 2}, source, {0, 0, 1, 1}, 0, 0, 0, 0, nullptr);
  // Covers 3 to 5 on both axes, of which only one cell lies inside the target: column 3, pixel row
  // 0.
  Graphics::DrawTexture({3, 3, 2, 2}, source, {0, 0, 1, 1}, 0, 0, 0, 0, nullptr);
  Graphics::Reset();
  EXPECT_EQ(target->GetPixel(0, 3).r, 255);  // top-left: the source's top row
  EXPECT_EQ(target->GetPixel(0, 2).r, 0);
  // The alpha tells drawn black from an untouched pixel, whose alpha is 0.
  EXPECT_EQ(target->GetPixel(0, 2).a, 255);
  EXPECT_EQ(target->GetPixel(2, 2).a, 0);  // untouched
  EXPECT_EQ(target->GetPixel(3, 0), (Pixel{255, 255, 255, 255}));  // only the copy's top-left texel fits

  // Bounds running right to left and bottom to top mirror the picture on both axes.
  Texture2D corner(2, 2);
  corner.SetPixel(0, 1, {255, 0, 0, 255});  // top left red, the rest black
  corner.SetPixel(1, 1, {0, 0, 0, 255});
  corner.SetPixel(0, 0, {0, 0, 0, 255});
  corner.SetPixel(1, 0, {0, 0, 0, 255});
  auto mirrored = std::make_shared<RenderTexture>(2, 2);
  Graphics::SetActiveRenderTexture(mirrored);
  // Here x 0 is the right edge and y 0 the bottom edge. The source's top-left texel goes to the
  // low x, low y corner, which is pixel (1, 0).
  Graphics::LoadPixelMatrix(2, 0, 0, 2);
  Graphics::DrawTexture({0, 0, 2, 2}, corner, {0, 0, 1, 1}, 0, 0, 0, 0, nullptr);
  Graphics::Reset();
  EXPECT_EQ(mirrored->GetPixel(1, 0).r, 255);  // now bottom right
  EXPECT_EQ(mirrored->GetPixel(0, 1).r, 0);
}

// Every blend rounds its exact formula, on rows read straight along the source and on rows
// read through a column lookup (mirrored): 256 alphas and colours over 256 destinations.
TEST(GraphicsTest, BlendsRoundTheirExactFormulasOnEveryRowKind) {
  // Round half up of num / den (never a half here: the divisors are odd).
  auto rounded = [](long num, long den) { return static_cast<int>((2 * num + den) / (2 * den)); };
  // Multiplying by 37, an odd number, modulo 256 gives each alpha from 0 to 255 exactly once over
  // the 256 columns; column 7 gives 259 & 255 = 3.
  auto source = [](int x) {
    return Pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(x / 2),
                 static_cast<std::uint8_t>((x * 37) & 255)};
  };
  // The destination's alpha is mixed towards 255 by the source alpha. With source alpha 51 over
  // destination alpha 100: (255 * 51 + 100 * 204) / 255 = 131.
  auto alpha = [&](Pixel d, Pixel s) {
    auto mix = [&](int sc, int dc) { return static_cast<std::uint8_t>(rounded(sc * s.a + dc * (255 - s.a), 255)); };
    return Pixel{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a)};
  };
  // The factor 1 - a + c * a is scaled by 255 * 255 = 65025 to stay in integers. Source alpha 0
  // leaves the colour as it was; a black source with alpha 255 gives 0. The destination's alpha is
  // kept.
  auto multiply = [&](Pixel d, Pixel s) {
    auto mul = [&](int sc, int dc) {
      return static_cast<std::uint8_t>(rounded(static_cast<long>(dc) * (65025 - 255 * s.a + sc * s.a), 65025));
    };
    return Pixel{mul(s.r, d.r), mul(s.g, d.g), mul(s.b, d.b), d.a};
  };
  // All rows of the picture are alike while each destination row has its own colour, so one draw
  // pairs each source column with each destination row.
  Texture2D picture(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) picture.SetPixel(x, y, source(x));
  const Material multiplied(Shader::Find("Addressable/Multiply"));
  struct Case {
    const char* name;
    const Material* material;
    bool mirrored;
  };
  for (const Case& c : {Case{"alpha", nullptr, false}, Case{"alpha mirrored", nullptr, true},
                        Case{"multiply", &multiplied, false}, Case{"multiply mirrored", &multiplied, true}}) {
    SCOPED_TRACE(c.name);
    auto target = std::make_shared<RenderTexture>(256, 256);
    auto destination = [](int y) {
      return Pixel{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(255 - y), static_cast<std::uint8_t>(y),
                   static_cast<std::uint8_t>(y)};
    };
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) target->Pixels()[static_cast<std::size_t>(y) * 256 + x] = destination(y);
    Graphics::SetActiveRenderTexture(target);
    if (c.mirrored) {
      // Swapping left and right makes target column x show source column 255 - x. Both matrices
      // put y 0 at the bottom, which turns the picture upside down, but its equal rows hide that.
      Graphics::LoadPixelMatrix(256, 0, 0, 256);
    } else {
      Graphics::LoadPixelMatrix(0, 256, 0, 256);
    }
    Graphics::DrawTexture({0, 0, 256, 256}, picture, {0, 0, 1, 1}, 0, 0, 0, 0, c.material);
    Graphics::Reset();
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const Pixel s = source(c.mirrored ? 255 - x : x);
        const Pixel want = c.material ? multiply(destination(y), s) : alpha(destination(y), s);
        // Counts each mismatch but prints only the first three, so a broken formula does not flood
        // the log with up to 65536 failures.
        if (!(target->Pixels()[static_cast<std::size_t>(y) * 256 + x] == want) && ++wrong <= 3)
          ADD_FAILURE() << "at " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// An enlarged blit repeats each source row over the target rows it covers.
TEST(GraphicsTest, BlitEnlargesByRepeatingRowsAndColumns) {
  Texture2D small(2, 2);
  small.SetPixel(0, 0, {1, 0, 0, 255});
  small.SetPixel(1, 0, {2, 0, 0, 255});
  small.SetPixel(0, 1, {3, 0, 0, 255});
  small.SetPixel(1, 1, {4, 0, 0, 255});
  RenderTexture large(4, 6);
  // The target is passed directly, so no active target or matrix is needed. Each texel covers 2
  // columns and 3 rows: target rows 0 to 2 read 1 1 2 2 and rows 3 to 5 read 3 3 4 4.
  Graphics::Blit(small, large);
  std::vector<int> rows;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) rows.push_back(large.Pixels()[static_cast<std::size_t>(y) * 4 + x].r);
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4}));
}

TEST(SpriteAtlasTest, HandsOutANewSpritePerRequest) {
  SpriteAtlas atlas;
  auto texture = std::make_shared<Texture2D>(8, 8);
  atlas.Add("a", *Sprite::Create(texture, {0, 0, 4, 4}));
  auto first = atlas.GetSprite("a");
  auto second = atlas.GetSprite("a");
  ASSERT_TRUE(first && second);
  // The sprites are separate objects, so renaming one leaves the other alone, yet both point to
  // the one texture.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Name(), "a");
  EXPECT_EQ(first->texture, texture);
  EXPECT_FALSE(atlas.GetSprite("b"));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The audio source's time moves through MainLoop::Tick, so the world is attached before each
  // test of this fixture.
  void SetUp() override {
    World::AttachToMainLoop();
  }
};

TEST_F(AudioSourceTest, AdvancesWithTheFrameClockAndStopsOrLoopsAtTheEnd) {
  auto* source = Node::Create("a")->AddComponent<AudioSource>();
  source->clip = std::make_shared<AudioClip>(1.0f);
  source->Play();
  MainLoop::Tick(0.25);
  MainLoop::Tick(0.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  // The sum is 1.25 s, past the end of the 1 s clip: without looping the source stops and its time
  // returns to 0.
  MainLoop::Tick(0.5);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);

  source->loop = true;
  source->Play();
  MainLoop::Tick(0.75);
  // The same 1.25 s now wraps around to 0.25.
  MainLoop::Tick(0.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.25f);

  source->Pause();
  // A tick while paused must not move the time.
  MainLoop::Tick(0.5);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine::media

namespace engine::media {
namespace {

TEST(AnimationCurveTest, HermiteSegmentsHoldTheEndsAndStepOnInfiniteTangents) {
  // The slope is 2, so time 1 gives 2. Times before the first key or after the last hold that
  // key's value.
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(3), 4);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat tangents at both ends give 3t^2 - 2t^3, about 0.028 at 0.1, well below the straight line.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  // A tangent of pi/2 at the start, flat at the end: decelerates.
  const AnimationCurve decel({{0, 0, 0, 1.5707964f}, {1, 1, 0, 0}});
  // The start tangent adds about 0.221 and the end value about 0.156, so the curve is near 0.377
  // here.
  EXPECT_GT(decel.Evaluate(0.25f), 0.25f);
  // An infinite outgoing tangent holds the first value up to the next key.
  AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  // AddKey returns the new key's index; time 0.5 sorts between the two existing keys, so it is 1.
  EXPECT_EQ(step.AddKey(0.5f, 3), 1);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

// What code asks of an animator that it lacks: a parameter nothing reads, a state waited for or
// played that its layer does not have; each once. Read and declared parameters are no fault.
TEST(AnimatorTransitionTest, SetsAndWaitsOnWhatItLacksAreReported) {
  World::Reset();
  Animator animator;
  animator.AddState(0, {"Close", 1});
  animator.AddState(0, {"Open", 1});
  using Mode = Animator::Condition::Mode;
  // The condition's "Open" is a parameter, separate from the state of that name; being read here
  // is what makes SetBool("Open") acceptable below.
  animator.AddTransition(0, {"Close", "Open", {{Mode::If, "Open", 0}}});
  // No transition reads this one, so declaring it is what keeps it off the list.
  animator.AddParameter("WithAnimation");
  animator.SetBool("Open", true);
  animator.SetBool("WithAnimation", true);
  animator.ExpectState(0, "Open");
  animator.Play("Close");
  EXPECT_TRUE(animator.Lacks().empty());
  animator.SetTrigger("InitOpen");
  animator.SetTrigger("InitOpen");
  animator.ExpectState(0, "TextClose");
  // States belong to a layer: "Open" exists on layer 0 but not on layer 1.
  animator.ExpectState(1, "Open");
  animator.Play("Shown");
  // The entries come in the order of the calls, and the trigger set twice appears once.
  EXPECT_EQ(animator.Lacks(), (std::vector<std::string>{"sets \"InitOpen\"", "waits for state \"TextClose\"",
                                                        "waits for state \"Open\"", "plays state \"Shown\""}));
}

TEST(AnimatorTransitionTest, ConditionsExitTimeAndBlendingDecideTheState) {
  World::Reset();
  Animator animator;
  animator.AddState(0, {"Idle", 1});
  animator.AddState(0, {"Open", 0.5f});
  animator.AddState(0, {"TextClose", 1});
  using Mode = Animator::Condition::Mode;
  // Blends for 0.2 s and does not wait for an exit time.
  animator.AddTransition(0, {"Idle", "Open", {{Mode::If, "Open", 0}}, false, 1, 0.2f});
  // Waits until the state has played once through, then switches with no blend.
  animator.AddTransition(0, {"Open", "TextClose", {{Mode::IfNot, "Open", 0}}, true, 1, 0});
  // An empty source name lets the transition start from whichever state is current.
  animator.AddTransition(0, {"", "Idle", {{Mode::If, "Reset", 0}}, false, 1, 0});

  animator.Update(0);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Idle");
  animator.SetBool("Open", true);
  // A zero step evaluates the conditions without moving time. While blending, the current state is
  // still the old one and the target is reported as next.
  animator.Update(0);
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "Open");
  // Outlasts the 0.2 s blend. "Open" has run since the blend began, so 0.25 s of its 0.5 s length
  // is 0.5.
  animator.Update(0.25f);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Open");
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);

  // The bool drops, but the state must play through first.
  animator.SetBool("Open", false);
  // Now 0.35 s of 0.5 s, or 0.7, so the exit time of 1 is not reached; the next 0.2 s brings it to
  // 1.1.
  animator.Update(0.1f);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Open");
  animator.Update(0.2f);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "TextClose");

  animator.SetTrigger("Reset");
  animator.Update(0);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Idle");
  // Taking the transition uses up the trigger.
  EXPECT_FALSE(animator.IsTriggerSet("Reset"));
  World::Reset();
}

}  // namespace
}  // namespace engine::media
