/*
 * Checks the sprite effects end to end: timing, pooling, scaling and asset counts. The fixture
 * builds a small scene with one effect, "Hit", and the tests start it through Start, advance the
 * clock with Frame and then read the Playing, Pool and Configs views.
 */
#include "ui/effects/sprite_effect.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::controls::spriteeffect {
namespace {

using addressable::AddressablesUtil;

// Holds the scene shared by the tests: an effect with empty Config and Contents nodes, plus one
// template of each kind. Reserve stays 0, so display objects are made on demand unless a test
// raises it.
class SpriteEffectTest : public testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    for (const char* a : {"fx/a0", "fx/a1", "fx/a2", "fx/s0"}) content.AddSprite(a, 2, 2, {255, 0, 0, 255});
    root = engine::Node::Create("effects");
    effect = root->AddComponent<SpriteEffect>();
    effect->Config = engine::Node::Create("Config", root);
    effect->Contents = engine::Node::Create("Contents", root);
    // Templates live outside the scene tree that the effect searches.
    engine::Node* templates = engine::Node::Create("templates");
    engine::Node* objectNode = engine::Node::Create("object", templates);
    // The main renderer sits on the object's own node, where Renderer() looks for it; the screen
    // layer needs a child node so that it can be switched off separately.
    objectNode->AddComponent<engine::ui::SpriteRenderer>();
    engine::Node* screenNode = engine::Node::Create("screen", objectNode);
    auto* object = objectNode->AddComponent<SpriteEffectObject>();
    object->ScreenSpriteRenderer = screenNode->AddComponent<engine::ui::SpriteRenderer>();
    effect->EffectObjectTemplate = object;
    engine::Node* configNode = engine::Node::Create("Hit", templates);
    auto* config = configNode->AddComponent<SpriteEffectConfig>();
    config->BaseAddress = "fx/";
    config->SpriteAddress = {"a0", "a1", "a2"};
    // One screen frame against three main frames lets a test see the screen layer run out early.
    // Interval keeps its default of 0.1.
    config->ScreenSpriteAddress = {"s0"};
    effect->EffectConfigTemplates = {config};
  }

  // Runs an effect to its first frame.
  void Start(const std::string& name, std::optional<engine::Vector3> scale = std::nullopt) {
    auto run = effect->Run(name, {1, 2, 3}, {0, 0, 90}, scale, 100, true);
    // The tiny steps let the loads finish while the clock stays well inside the first 0.1 second
    // frame; the bound of ten stops a run that never completes.
    for (int i = 0; i < 10 && !run.IsCompleted(); ++i) Frame(0.001);
    ASSERT_TRUE(run.IsCompleted());
  }

  engine::Node* root = nullptr;
  SpriteEffect* effect = nullptr;
};

TEST_F(SpriteEffectTest, FramesFollowTheClockAndReturnToThePool) {
  Start("Hit");
  ASSERT_EQ(effect->Playing().size(), 1u);
  SpriteEffectObject* object = effect->Playing()[0].Get();
  auto* main = object->GetComponent<engine::ui::SpriteRenderer>();
  auto* screen = object->ScreenSpriteRenderer.Get();
  EXPECT_EQ(object->GetNode()->Name(), "Hit");
  EXPECT_TRUE(main->flipX);
  EXPECT_EQ(main->sortingOrder, 100);
  EXPECT_EQ(object->GetNode()->LocalPosition(), (engine::Vector3{1, 2, 3}));
  const auto* config = effect->Configs()->at("Hit").Get();
  EXPECT_EQ(main->sprite, (*config->Sprites)[0]);
  EXPECT_TRUE(screen->GetNode()->ActiveSelf());

  // One interval per step, so the index goes up by one each time.
  Frame(0.1);
  EXPECT_EQ(object->Index(), 1);
  EXPECT_EQ(main->sprite, (*config->Sprites)[1]);
  // The screen layer is shorter: past its end its object is inactive.
  EXPECT_FALSE(screen->GetNode()->ActiveSelf());
  Frame(0.1);
  EXPECT_EQ(object->Index(), 2);
  EXPECT_EQ(effect->Playing().size(), 1u);
  // The third interval gives index 3 of 3 frames, so Update releases the object and returns it to
  // the pool.
  Frame(0.1);
  EXPECT_TRUE(effect->Playing().empty());
  ASSERT_EQ(effect->Pool().size(), 1u);
  EXPECT_FALSE(object->GetNode()->ActiveSelf());
  EXPECT_EQ(main->sprite, nullptr);

  // The next run reuses the pooled object and the prepared configuration.
  Start("Hit");
  // The pool held just this one object, so the second run must get the same pointer.
  EXPECT_EQ(effect->Playing()[0].Get(), object);
  EXPECT_EQ(effect->Configs()->size(), 1u);
  EXPECT_EQ(effect->Config->ChildCount(), 1);
}

TEST_F(SpriteEffectTest, ScaleMultipliesConfigurationAndTemplate) {
  // Both scales are set before the first Start, because the configuration copy made there takes
  // its scale from the template.
  effect->EffectConfigTemplates[0]->GetNode()->SetLocalScale({2, 2, 1});
  effect->EffectObjectTemplate->GetNode()->SetLocalScale({0.5f, 0.5f, 1});
  Start("Hit");
  // 2 * 0.5 = 1 on x and y, with no scale requested.
  EXPECT_EQ(effect->Playing()[0]->GetNode()->LocalScale(), (engine::Vector3{1, 1, 1}));
  // The first instance is still playing and the pool is empty, so this run makes a second object,
  // found at index 1. Its x scale is 3 * 2 * 0.5 = 3.
  Start("Hit", engine::Vector3{3, 1, 1});
  EXPECT_EQ(effect->Playing()[1]->GetNode()->LocalScale(), (engine::Vector3{3, 1, 1}));
}

TEST_F(SpriteEffectTest, UnknownEffectShowsNothingAndRemoveAllStopsEverything) {
  auto unknown = effect->Prepare("Nope");
  // One frame is enough, as an unknown name returns false without loading anything.
  Frame();
  ASSERT_TRUE(unknown.IsCompleted());
  EXPECT_FALSE(unknown.Result());
  Start("Hit");
  // Two instances of one effect play side by side, each with its own display object.
  Start("Hit");
  EXPECT_EQ(effect->Playing().size(), 2u);
  effect->RemoveAll();
  EXPECT_TRUE(effect->Playing().empty());
  EXPECT_EQ(effect->Pool().size(), 2u);
  for (const auto& o : effect->Pool()) EXPECT_FALSE(o->GetNode()->ActiveSelf());
}

TEST_F(SpriteEffectTest, ReserveAndReleaseCountEveryLoad) {
  effect->Reserve = 3;
  auto load = effect->LoadAsync();
  Frame();
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(effect->Pool().size(), 3u);
  Start("Hit");
  // Copies the list itself, not the shared pointer: ReleaseAsync empties the configuration's list
  // in place, and the sprites are still needed for the count below.
  const auto sprites = *effect->Configs()->at("Hit")->Sprites;
  // The single count belongs to the configuration; showing the sprite on a display object adds
  // none.
  EXPECT_EQ(AddressablesUtil::CountOf(sprites[0].get()), 1);
  auto release = effect->ReleaseAsync();
  Frame();
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_TRUE(effect->Pool().empty());
  EXPECT_EQ(effect->Configs()->size(), 0u);
  EXPECT_LE(AddressablesUtil::CountOf(sprites[0].get()), 0);
}

}  // namespace
}  // namespace kavro::controls::spriteeffect
