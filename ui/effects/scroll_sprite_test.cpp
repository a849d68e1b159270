/*
 * Builds strips from small generated sprites and checks the tiles' names, positions and mirroring,
 * the release of replaced sprites, and the wrap in both directions. The fixture makes a strip node
 * with a template child, and each test loads addresses through one helper before looking at the
 * result. Scrolling is driven by frames of chosen length, so the expected positions can be worked
 * out by hand.
 */
#include "ui/effects/scroll_sprite.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "framework/addressables_util.h"
#include "ui/effects/effects_test_support.h"

namespace {

using kavro::addressable::AddressablesUtil;

class ScrollSpriteTest : public kavro::testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    for (const char* a : {"sky/1", "sky/2", "sky/3"}) content.AddSprite(a, 2, 2, {0, 0, 255, 255});
    strip = engine::Node::Create("strip");
    engine::Node* base = engine::Node::Create("01", strip);
    base->AddComponent<engine::ui::SpriteRenderer>();
    scroll = strip->AddComponent<ScrollSprite>();
    scroll->BaseSprite = base;
  }
  // Loading is asynchronous, so up to ten frames of zero length are run for it; no time passes and
  // the strip does not move.
  void Build(std::vector<std::string> addresses) {
    auto task = scroll->LoadScrollSprite(std::move(addresses));
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frame(0);
    ASSERT_TRUE(task.IsCompleted());
  }
  // Name, x and mirrored of every tile, in creation order.
  std::vector<std::tuple<std::string, float, bool>> Tiles() const {
    std::vector<std::tuple<std::string, float, bool>> out;
    for (const auto& r : scroll->SpriteRenderers()) {
      // Mirroring is read from the half turn about y, not from `flipX`.
      out.emplace_back(r->GetNode()->Name(), r->GetNode()->LocalPosition().x,
                       std::abs(r->GetNode()->LocalEulerAngles().y - 180) < 0.01f);
    }
    return out;
  }

  engine::Node* strip = nullptr;
  ScrollSprite* scroll = nullptr;
};

TEST_F(ScrollSpriteTest, TilesWithAndWithoutFlipSide) {
  scroll->Speed = 0;
  Build({"sky/1", "sky/2", "sky/3"});
  using T = std::tuple<std::string, float, bool>;
  // Steps of 45, with the extra tiles one step outside the row at -45 and 3 * 45 = 135.
  EXPECT_EQ(Tiles(), (std::vector<T>{{"01", 0, false}, {"02", 45, false}, {"03", 90, false},
                                     {"Left", -45, false}, {"Right", 135, false}}));
  // The left tile repeats the last sprite and the right tile the first.
  EXPECT_EQ(scroll->SpriteRenderers()[3]->sprite, scroll->Sprites()[2]);
  EXPECT_EQ(scroll->SpriteRenderers()[4]->sprite, scroll->Sprites()[0]);

  scroll->IsFlipSide = true;
  scroll->AssetScale = 2;
  Build({"sky/1", "sky/2", "sky/3"});
  // Flipping doubles the step to 90 and puts each mirrored tile 45 after its partner; the right
  // tile stands at 3 * 90 = 270.
  EXPECT_EQ(Tiles(), (std::vector<T>{{"01", 0, false},
                                     {"01_Reverse", 45, true},
                                     {"02", 90, false},
                                     {"02_Reverse", 135, true},
                                     {"03", 180, false},
                                     {"03_Reverse", 225, true},
                                     {"Left", -90, false},
                                     {"Left_Reverse", -45, true},
                                     {"Right", 270, false},
                                     {"Right_Reverse", 315, true}}));
  EXPECT_EQ(scroll->SpriteRenderers()[9]->GetNode()->LocalScale(), (engine::Vector3{2, 2, 1}));
  // The second build left only the template and the new tiles.
  Frame(0);
  // The template and nine clones; the clones of the first build are gone after the frame.
  EXPECT_EQ(strip->ChildCount(), 10);
}

TEST_F(ScrollSpriteTest, RebuildReleasesTheEarlierSprites) {
  Build({"sky/1", "sky/2"});
  // A copy of the list, so the pointers can still be looked up after the strip drops its own.
  const auto first = scroll->Sprites();
  EXPECT_EQ(AddressablesUtil::CountOf(first[0].get()), 1);
  Build({"sky/3"});
  EXPECT_LE(AddressablesUtil::CountOf(first[0].get()), 0);
  EXPECT_LE(AddressablesUtil::CountOf(first[1].get()), 0);
  Frame(0);
  EXPECT_EQ(strip->ChildCount(), 3);  // template, Left, Right
}

TEST_F(ScrollSpriteTest, ScrollsAndWraps) {
  Build({"sky/1", "sky/2", "sky/3"});
  strip->SetLocalPosition({-134.98f, 0, 0});
  // Speed 2 for 0.015 s moves 0.03, from -134.98 to -135.01; adding the period of 135 gives -0.01.
  Frame(0.015);
  EXPECT_NEAR(strip->LocalPosition().x, -0.01f, 1e-3);
  for (const auto& r : scroll->SpriteRenderers()) EXPECT_TRUE(r->flipX);

  scroll->direction = true;
  strip->SetLocalPosition({-0.01f, 0, 0});
  Frame(0.015);
  // The other way, -0.01 + 0.03 passes 0 by 0.02 and the period is taken off.
  EXPECT_NEAR(strip->LocalPosition().x, 0.02f - 135, 1e-3);

  // Below the threshold of 0.001, so even a whole second leaves the position exactly as set.
  scroll->Speed = 0.0005f;
  strip->SetLocalPosition({-10, 0, 0});
  Frame(1);
  EXPECT_EQ(strip->LocalPosition().x, -10);
}

}  // namespace
