/*
 * Checks the two kinds of moving layers on hand-built nodes. The sky tests attach only some
 * strips, run the loading, and compare the pictures made with the strips present. The scroll tests
 * advance the clock by known steps and compare the material offsets with values worked out from
 * the absolute time, then look at what destruction leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "scenes/battle/field/sky_controller.h"
#include "scenes/battle/field/uv_scroll.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::fields {
namespace {

using engine::Node;

// All ten pictures are registered, so what is missing from `loads` was not asked for or was
// already held, never unavailable.
class SkyTest : public kavro::testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    Node* node = Node::Create("Noon");
    sky = node->AddComponent<SkyController>();
    sky->SkyPath = "Sky/Noon/";
    for (const char* name : {"00", "0a", "0b", "01", "02", "03", "04", "05", "06", "07"}) {
      const std::string address = std::string("Sky/Noon/") + name + ".png";
      content.catalog->Add(address, engine::media::AssetType::Sprite, [this, address] {
        loads.push_back(address);
        auto sprite = kavro::testing::ContentFixture::MakeSprite(2, 2, {1, 1, 1, 255});
        // The name is set to the address so that a test can read from a strip which picture it
        // holds, even when no new load was recorded.
        sprite->SetName(address);
        return sprite;
      });
    }
  }
  // Makes a child with a strip and one tile "01" as its base. The caller must store the result in
  // one of the sky's fields; the sky loads only through those.
  ScrollSprite* Strip(const char* name) {
    Node* node = Node::Create(name, sky->GetNode());
    auto* strip = node->AddComponent<ScrollSprite>();
    Node* tile = Node::Create("01", node);
    tile->AddComponent<engine::ui::SpriteRenderer>();
    strip->BaseSprite = tile;
    return strip;
  }
  void Run() {
    // Cleared on each run, so a second run lists only pictures made anew.
    loads.clear();
    auto task = sky->Initialize();
    Frames(10, 0);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }

  SkyController* sky = nullptr;
  std::vector<std::string> loads;
};

// The number in a file name comes from the field, not from a count of present strips: with C1, C3
// and C4 unset, C2 and C5 still take "02" and "05". On the second run these two are held and not
// made again, yet C5 must still show its picture.
TEST_F(SkyTest, OnePieceOrTwoAndOnlyThePresentLayersInOrder) {
  sky->C0_a = Strip("C0_a");
  sky->C0_b = Strip("C0_b");
  sky->C2 = Strip("C2");
  sky->C5 = Strip("C5");
  Run();
  EXPECT_EQ(loads, (std::vector<std::string>{"Sky/Noon/00.png", "Sky/Noon/02.png", "Sky/Noon/05.png"}));
  EXPECT_FALSE(sky->C0_b->GetNode()->ActiveSelf());
  sky->Exist0bSprite = true;
  Run();
  EXPECT_EQ(loads, (std::vector<std::string>{"Sky/Noon/0a.png", "Sky/Noon/0b.png"}));  // the others are held
  EXPECT_EQ(sky->C0_a->Sprites().at(0)->Name(), "Sky/Noon/0a.png");
  EXPECT_EQ(sky->C5->Sprites().at(0)->Name(), "Sky/Noon/05.png");
  EXPECT_TRUE(sky->C0_b->GetNode()->ActiveSelf());

  sky->SetDirection(false);
  EXPECT_TRUE(sky->C0_a->direction && sky->C0_b->direction && sky->C2->direction && sky->C5->direction);
  sky->SetDirection(true);
  EXPECT_FALSE(sky->C0_a->direction || sky->C0_b->direction || sky->C2->direction || sky->C5->direction);
}

// Both C0 fields are unset, but only C0_b is reported, hence one log line; the layers after it
// must still load.
TEST_F(SkyTest, AMissingSecondPieceIsLoggedAndTheLayersStillLoad) {
  sky->C1 = Strip("C1");
  Run();
  EXPECT_EQ(loads, (std::vector<std::string>{"Sky/Noon/01.png"}));
  EXPECT_EQ(content.CrashLog().size(), 1u);
}

using sandbox::seatest::scripts::UvScroll;

class UvScrollTest : public kavro::testing::EffectsTest {};

TEST_F(UvScrollTest, OffsetsWrapAtTwoAndOneAndAreResetOnDestruction) {
  Node* node = Node::Create("Sea");
  // The object stays inactive until its materials, sprite and start offset are in place, because
  // Awake sets the wrap mode on the sprite's texture and Start reads the offset.
  node->SetActive(false);
  auto material = std::make_shared<engine::media::Material>();
  auto* renderer = node->AddComponent<engine::ui::SpriteRenderer>();
  renderer->SetSharedMaterial(material);
  renderer->sprite = kavro::testing::ContentFixture::MakeSprite(2, 2, {0, 0, 0, 255});
  // Starts from Clamp so that the change to Repeat can be seen.
  renderer->sprite->texture->wrapMode = engine::media::TextureWrapMode::Clamp;
  auto imageMaterial = std::make_shared<engine::media::Material>();
  node->AddComponent<engine::ui::Image>()->material = imageMaterial;
  auto* scroll = node->AddComponent<UvScroll>();
  scroll->_initOffsetY = 0.25f;
  node->SetActive(true);
  EXPECT_EQ(renderer->sprite->texture->wrapMode, engine::media::TextureWrapMode::Repeat);
  Frame(0);
  const float start = engine::Time::time();
  Frames(15, 1.0);  // the update runs each frame at the frame's time
  const float t = engine::Time::time();
  ASSERT_FLOAT_EQ(t - start, 15);
  auto expect = [&](float x, float y) {
    const auto offset = material->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, x, 1e-4);
    EXPECT_NEAR(offset.y, y, 1e-4);
    EXPECT_NEAR(imageMaterial->GetTextureOffset("_MainTex").x, x, 1e-4);
  };
  // With t = 15, x is 1.5 and stays below its wrap at 2, while y is 1.5 + 0.25 = 1.75 and wraps at
  // 1 to 0.75.
  expect(std::fmod(t * 0.1f, 2.0f), std::fmod(t * 0.1f + 0.25f, 1.0f));
  // Called twice because a second call must not turn the speed back.
  scroll->SetReverseX(true);
  scroll->SetReverseX(true);
  EXPECT_FLOAT_EQ(scroll->_scrollSpeedX, -0.1f);
  Frame(1.0);
  const float t2 = engine::Time::time();
  // fmod keeps the sign of a negative value, so the wrap is written with floor: at t = 16, -1.6 +
  // 2 gives 0.4.
  const float x = t2 * -0.1f - std::floor(t2 * -0.1f / 2) * 2;
  expect(x, std::fmod(t2 * 0.1f + 0.25f, 1.0f));
  scroll->SetReverseX(false);
  EXPECT_FLOAT_EQ(scroll->_scrollSpeedX, 0.1f);
  // The local pointers keep both materials alive past the node, so the reset can be read.
  engine::Object::DestroyImmediate(node);
  EXPECT_EQ(material->GetTextureOffset("_MainTex").x, 0);
  EXPECT_EQ(imageMaterial->GetTextureOffset("_MainTex").y, 0);
}

// With neither renderer nor image, waking, updating and destruction all have to pass without a
// target.
TEST_F(UvScrollTest, AnObjectWithNothingToScrollIsLeftAlone) {
  Node* node = Node::Create("Empty");
  node->AddComponent<UvScroll>();
  Frames(3);
  engine::Object::DestroyImmediate(node);
}

}  // namespace
}  // namespace kavro::scenes::battle::fields
