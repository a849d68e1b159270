/*
 * Exercises counted asset loading from first load to final hand-back, comparing the helper's own
 * counts with the references the content system still holds. A release lowers the helper's count
 * at once but only queues the hand-back, so the two numbers differ until a flush. The tests play
 * the end of a frame by calling LastLateUpdate and a screen change by calling ReleaseResources.
 * The counts, the release queue and the crash log are static state, so the order of calls within a
 * test matters.
 */
#include "framework/addressables_util.h"

#include <gtest/gtest.h>

#include "engine/loop/main_loop.h"
#include "framework/asset_test_support.h"

namespace kavro::addressable {
namespace {

using engine::content::ContentSystem;
using engine::media::AudioClip;
using engine::media::Pixel;
using engine::media::Sprite;
using engine::media::Texture;

class AddressablesUtilTest : public ::testing::Test {
 protected:
  testing::ContentFixture content;

  template <class T>
  static std::shared_ptr<T> Load(const std::string& key, const SpriteAtlasList* list = nullptr) {
    // Takes the result without ticking the main loop, which suits addresses that have no load
    // delay; a delayed one has to be held as a task and ticked.
    return AddressablesUtil::LoadAsset<T>(key, list).Result();
  }
};

TEST_F(AddressablesUtilTest, ReleasesWaitForAZeroCountAtTheEndOfTheFrame) {
  content.AddClip("a", 1);
  content.AddClip("b", 1);
  auto a = Load<AudioClip>("a");
  // The second load must give the same object while adding its own count, which makes 2 below.
  ASSERT_EQ(a, Load<AudioClip>("a"));
  EXPECT_EQ(AddressablesUtil::CountOf(a.get()), 2);
  AddressablesUtil::ReleaseAsset(a);
  EXPECT_EQ(AddressablesUtil::CountOf(a.get()), 1);
  EXPECT_EQ(AddressablesUtil::PendingReleaseCount(), 1);

  AddressablesUtil::LastLateUpdate();  // nothing at zero: the release stays queued
  // The content system still holds 2 references against a count of 1; the queued release is the
  // difference.
  EXPECT_EQ(ContentSystem::ReferenceCount(a.get()), 2);

  auto b = Load<AudioClip>("b");
  AddressablesUtil::ReleaseAsset(b);
  // Only the first of these two releases takes effect, so b is queued for hand-back once.
  AddressablesUtil::ReleaseAsset(b);  // already at zero: ignored
  AddressablesUtil::LastLateUpdate();
  // b reaching zero flushes the whole queue, including a's waiting release, although a itself is
  // still counted: 2 references become 1.
  EXPECT_EQ(ContentSystem::ReferenceCount(a.get()), 1);
  EXPECT_TRUE(b->IsDestroyed());
  EXPECT_EQ(AddressablesUtil::CountOf(b.get()), -1);
  EXPECT_EQ(AddressablesUtil::CountOf(a.get()), 1);

  // A load while the entry waits at zero brings it back.
  AddressablesUtil::ReleaseAsset(a);
  // The count goes 1, 0, 1 before the end of the frame, so the update below finds nothing at zero
  // and a survives.
  EXPECT_EQ(Load<AudioClip>("a"), a);
  AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(AddressablesUtil::CountOf(a.get()), 1);
  EXPECT_FALSE(a->IsDestroyed());
}

TEST_F(AddressablesUtilTest, ADelayedAddressLoadsAfterItsFramesAndOthersAtOnce) {
  content.AddClip("a", 1);
  content.AddClip("b", 1);
  ContentSystem::SetLoadDelay("a", 3);
  auto a = AddressablesUtil::LoadAsset<AudioClip>("a");
  EXPECT_TRUE(AddressablesUtil::LoadAsset<AudioClip>("b").IsCompleted());
  for (int frame = 0; frame < 3; ++frame) {
    // Checked before each tick: the load is still pending after 0, 1 and 2 ticks, and the third
    // completes it.
    EXPECT_FALSE(a.IsCompleted()) << frame;
    engine::MainLoop::Tick(1.0 / 60);
  }
  ASSERT_TRUE(a.IsCompleted());
  ASSERT_TRUE(a.Result());
  // The count is there once the delayed load has finished, just as for an immediate one.
  EXPECT_EQ(AddressablesUtil::CountOf(a.Result().get()), 1);
}

TEST_F(AddressablesUtilTest, ScreenChangeReportsLeaksAndReleasesEachOutstandingCount) {
  AddressablesUtil::ReleaseResources();
  EXPECT_TRUE(content.CrashLog().empty());  // nothing counted: no report

  content.AddClip("Bgm/a.wav", 1);
  content.AddText("b.txt");
  auto a = Load<AudioClip>("Bgm/a.wav");
  Load<AudioClip>("Bgm/a.wav");
  auto b = Load<engine::media::TextAsset>("b.txt");
  AddressablesUtil::ReleaseResources();
  // The number in the report is of distinct assets, not of loads: a was loaded twice and b once,
  // which gives 2. Names appear without folder or extension.
  EXPECT_EQ(content.CrashLog(), std::vector<std::string>{"!!! Leak Addressable Assets (2) !!!\na\nb"});
  EXPECT_EQ(AddressablesUtil::CountOf(a.get()), -1);
  // One release is queued per outstanding count, 2 for a and 1 for b, while the entries themselves
  // are already forgotten.
  EXPECT_EQ(AddressablesUtil::PendingReleaseCount(), 3);
  AddressablesUtil::ReleaseResourcesImmediate();
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_TRUE(b->IsDestroyed());

  // Entries whose objects were destroyed elsewhere still give a report, with no names.
  engine::platform::AnalyticsSink::Clear();
  auto again = Load<AudioClip>("Bgm/a.wav");
  // Destroyed directly, without passing through the helper, so its entry stays counted and the
  // screen change still finds it.
  again->Destroy();
  AddressablesUtil::ReleaseResources();
  EXPECT_EQ(content.CrashLog(), std::vector<std::string>{"!!! Leak Addressable Assets (0) !!!\n"});
  EXPECT_EQ(AddressablesUtil::PendingReleaseCount(), 0);
}

TEST_F(AddressablesUtilTest, DelegatedAssetsLeaveTheCounting) {
  content.AddClip("a", 1);
  auto a = Load<AudioClip>("a");
  // A clip that was never loaded through the helper has no count to give up, hence false.
  EXPECT_FALSE(AddressablesUtil::DelegateAsset(std::make_shared<AudioClip>(1)));
  Load<AudioClip>("a");
  Load<AudioClip>("a");
  // One call drops the whole entry, all 3 counts, and queues nothing; that is why no leak is
  // reported afterwards.
  EXPECT_TRUE(AddressablesUtil::DelegateAsset(a));
  AddressablesUtil::ReleaseResources();
  EXPECT_TRUE(content.CrashLog().empty());
  EXPECT_EQ(ContentSystem::ReferenceCount(a.get()), 3);  // the caller's to give back
}

TEST_F(AddressablesUtilTest, MissingAddressesAndFailedLoads) {
  const int before = ContentSystem::LoadRequests();
  EXPECT_EQ(Load<AudioClip>("none"), nullptr);
  // The address is checked for existence first, so a missing one costs no load request and logs
  // nothing.
  EXPECT_EQ(ContentSystem::LoadRequests(), before);  // not even asked
  EXPECT_EQ(Load<Sprite>("none"), nullptr);
  EXPECT_TRUE(content.CrashLog().empty());

  // This address exists, so the load is really attempted; the exception must end as a null result
  // and one log entry instead of reaching the caller.
  content.catalog->Add("broken", engine::media::AssetType::AudioClip,
                       []() -> engine::media::AssetPtr { throw std::runtime_error("bad data"); });
  EXPECT_EQ(Load<AudioClip>("broken"), nullptr);
  ASSERT_EQ(content.CrashLog().size(), 1u);
  EXPECT_NE(content.CrashLog()[0].find("bad data"), std::string::npos);
}

TEST_F(AddressablesUtilTest, SpritesFromAtlasesAreCountedOnTheAtlas) {
  const Pixel red{255, 0, 0, 255};
  content.AddAtlas("Adv/empty.spriteatlas", {}, red);
  content.AddAtlas("Adv/bg.spriteatlas", {"bg_01"}, red);
  // Candidates are tried in order: the first atlas loads but lacks the sprite, the second has no
  // address, and the third supplies it.
  SpriteAtlasList list{{"bg_", {"Adv/empty.spriteatlas", "Adv/missing.spriteatlas", "Adv/bg.spriteatlas"}}};

  auto sprite = Load<Sprite>("Adv/bg/bg_01.png", &list);
  EXPECT_EQ(sprite, nullptr);  // the list is consulted by the whole key's prefixes only
  sprite = Load<Sprite>("bg_01", &list);
  ASSERT_TRUE(sprite);
  const auto* atlas = AddressablesUtil::AtlasOf(sprite.get());
  ASSERT_TRUE(atlas);
  EXPECT_EQ(AddressablesUtil::CountOf(atlas), 1);
  // The sprite itself carries no count; its holder is counted on the atlas, which has to stay
  // loaded for as long as the sprite is used.
  EXPECT_EQ(AddressablesUtil::CountOf(sprite.get()), -1);
  AddressablesUtil::LastLateUpdate();  // the lacking first atlas was released and is handed back
  EXPECT_EQ(ContentSystem::LoadedCount(), 1);

  AddressablesUtil::ReleaseAsset(sprite);
  // Releasing the sprite lowers the atlas's count from 1 to 0. The link from sprite to atlas goes
  // only when the atlas is handed back.
  EXPECT_EQ(AddressablesUtil::CountOf(atlas), 0);
  AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(AddressablesUtil::AtlasOf(sprite.get()), nullptr);
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

TEST_F(AddressablesUtilTest, PackAtlasOfTheKeysFolderAndExistenceLeaveNoCount) {
  // No list is needed here: for "Icon/unit/u1.png" the atlas is pack.spriteatlas in the same
  // folder, and the sprite is looked up as "u1".
  content.AddAtlas("Icon/unit/pack.spriteatlas", {"u1"}, {0, 255, 0, 255});
  EXPECT_TRUE(AddressablesUtil::ExistAsync<Sprite>("Icon\\unit/u1.png").Result());  // folder separators unified
  EXPECT_TRUE(AddressablesUtil::ExistAsync<Sprite>("Icon/unit/u1.png").Result());
  EXPECT_FALSE(AddressablesUtil::ExistAsync<Sprite>("Icon/unit/u2.png").Result());
  AddressablesUtil::LastLateUpdate();
  // Looking inside the atlas loads it for a moment; each check gives its count back, so the update
  // leaves nothing loaded.
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
  auto sprite = Load<Sprite>("Icon/unit/u1.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Name(), "u1");
}

TEST_F(AddressablesUtilTest, LayeredTexturesComposeBaseBlitMultiplyAndAlphaLayers) {
  content.AddSprite("a", 4, 2, {200, 100, 50, 255});
  content.AddSprite("b", 2, 2, {128, 255, 0, 255});
  content.AddSprite("c", 1, 1, {0, 0, 255, 255});
  auto previous = std::make_shared<engine::media::RenderTexture>(1, 1);
  // A render target is made active beforehand to prove that composing puts it back afterwards.
  engine::media::Graphics::SetActiveRenderTexture(previous);

  auto texture = AddressablesUtil::LoadTexture("a+*b+c").Result();
  ASSERT_TRUE(texture);
  EXPECT_EQ(engine::media::Graphics::ActiveRenderTexture(), previous);
  // The canvas takes the size of the base layer a, 4 by 2; the smaller layers cover only part of
  // it.
  ASSERT_EQ(texture->width(), 4);
  ASSERT_EQ(texture->height(), 2);
  // Layers sit at the top left of the base canvas; y = 1 is the top row.
  EXPECT_EQ(texture->GetPixel(0, 1), (Pixel{0, 0, 255, 255}));    // c over the others
  // Per channel, product over 255: 200 * 128 / 255 is about 100, 100 * 255 / 255 is 100, and 50 *
  // 0 is 0. Column 1 lies inside b but outside the one-pixel c.
  EXPECT_EQ(texture->GetPixel(1, 1), (Pixel{100, 100, 0, 255}));  // a multiplied by b
  // Column 3 is beyond b's width of 2, so nothing is multiplied here.
  EXPECT_EQ(texture->GetPixel(3, 0), (Pixel{200, 100, 50, 255})); // a alone
  AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);  // the sprites were given back
  EXPECT_TRUE(AddressablesUtil::OwnsRenderTexture(texture.get()));

  // Without a, b is the base and is copied, not multiplied.
  auto withoutBase = AddressablesUtil::LoadTexture("x+*b").Result();
  ASSERT_TRUE(withoutBase);
  EXPECT_EQ(withoutBase->GetPixel(0, 0), (Pixel{128, 255, 0, 255}));
  // With no layer found, or an empty key, there is no base to size a canvas from, and the result
  // is null.
  EXPECT_EQ(AddressablesUtil::LoadTexture("x+y").Result(), nullptr);
  EXPECT_EQ(AddressablesUtil::LoadTexture("").Result(), nullptr);
  // One part is loaded as written.
  EXPECT_EQ(AddressablesUtil::LoadTexture("*a").Result(), nullptr);

  AddressablesUtil::ReleaseAsset(texture);
  // An owned render texture is destroyed at once, without waiting for the end of the frame as
  // content assets do.
  EXPECT_TRUE(texture->IsDestroyed());
  AddressablesUtil::ReleaseRenderTextures();
  // withoutBase was never released singly, so it is still owned and goes with the rest.
  EXPECT_TRUE(withoutBase->IsDestroyed());
  // An unowned render texture is an ordinary release, which does nothing.
  AddressablesUtil::ReleaseAsset(previous);
  EXPECT_FALSE(previous->IsDestroyed());
}

TEST_F(AddressablesUtilTest, RectanglesOfPackedSprites) {
  auto texture = std::make_shared<engine::media::Texture2D>(64, 32);
  Sprite sprite;
  sprite.texture = texture;
  sprite.rect = {0, 0, 20, 30};
  sprite.textureRect = {16, 8, 10, 12};
  sprite.textureRectOffset = {3, 4};
  // The packed rectangle divided by the texture size: 16 / 64 and 8 / 32 both give 0.25.
  EXPECT_EQ(AddressablesUtil::GetTextureRect(sprite), (engine::Rect{0.25f, 0.25f, 10 / 64.0f, 12 / 32.0f}));
  // x is the trim offset 3. y is turned to count from the top of the untrimmed sprite: 30 - 4 - 12
  // = 14.
  EXPECT_EQ(AddressablesUtil::GetScreenRect(sprite), (engine::Rect{3, 14, 10, 12}));
}

}  // namespace
}  // namespace kavro::addressable
