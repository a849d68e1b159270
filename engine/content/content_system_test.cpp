/*
 * Exercises the content system through its public static calls, with catalogs built in memory or
 * read from a temporary folder. Each test registers a catalog through AddLocator first, since
 * loads, existence checks and label queries go through registered locators. Results are taken
 * right after the call, with no frames run in between, which relies on loads that have no delay
 * set. The registry and reference counts are static state behind ContentSystem, not members of the
 * fixture.
 */
#include "engine/content/content_system.h"
#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/media/audio_clip.h"
#include "engine/media/png.h"
#include "engine/media/sprite.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "engine/platform/scoped_data_root.h"

namespace engine::content {
namespace {

class ContentSystemTest : public ::testing::Test {
 protected:
};

TEST_F(ContentSystemTest, LoadsAreSharedAndCountedUntilTheLastRelease) {
  auto catalog = std::make_shared<Catalog>("mem");
  // The third argument is a factory that runs on load, not a ready asset; the last one lists the
  // labels that AddressesWithLabel searches.
  catalog->Add("SE/a.wav", AssetType::AudioClip, [] { return std::make_shared<media::AudioClip>(2.0f); }, {"se"});
  ContentSystem::AddLocator(catalog);

  EXPECT_TRUE(ContentSystem::Exists("SE/a.wav", AssetType::AudioClip));
  // Any matches an entry of whatever type, while a concrete type must equal the entry's own.
  EXPECT_TRUE(ContentSystem::Exists("SE/a.wav", AssetType::Any));
  EXPECT_FALSE(ContentSystem::Exists("SE/a.wav", AssetType::Sprite));
  EXPECT_EQ(ContentSystem::AddressesWithLabel("se"), std::vector<std::string>{"SE/a.wav"});

  auto a = ContentSystem::LoadAssetAsync<media::AudioClip>("SE/a.wav", AssetType::AudioClip).Result();
  auto b = ContentSystem::LoadAssetAsync<media::AudioClip>("SE/a.wav", AssetType::AudioClip).Result();
  ASSERT_TRUE(a);
  // The second load hands back the same object and only raises the count, so two loads need two
  // releases.
  EXPECT_EQ(a, b);
  // The asset's name is the address without folder and extension: "SE/a.wav" gives "a".
  EXPECT_EQ(a->Name(), "a");
  EXPECT_EQ(ContentSystem::ReferenceCount(a.get()), 2);
  ContentSystem::Release(a.get());
  EXPECT_FALSE(a->IsDestroyed());
  ContentSystem::Release(a.get());
  // Release destroys the asset at count zero, yet the shared pointers held here keep its memory
  // valid, so it can still be asked.
  EXPECT_TRUE(a->IsDestroyed());
  ContentSystem::Release(a.get());  // ignored
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);

  auto again = ContentSystem::LoadAssetAsync("SE/a.wav", AssetType::AudioClip).Result();
  // Holding the old pointer also makes this comparison sound: its memory cannot be reused for the
  // new asset while `a` lives.
  EXPECT_NE(again.get(), a.get());
}

TEST_F(ContentSystemTest, MissingAddressOrBadDataFailsTheLoad) {
  auto catalog = std::make_shared<Catalog>("mem");
  // The explicit return type is needed because a lambda that only throws would deduce void and not
  // convert to the factory type.
  catalog->Add("bad", AssetType::TextAsset, []() -> AssetPtr { throw std::runtime_error("corrupt"); });
  ContentSystem::AddLocator(catalog);
  auto missing = ContentSystem::LoadAssetAsync("nope", AssetType::TextAsset);
  // The failure is stored in the task rather than thrown by the call; Result() rethrows it.
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.Result(), InvalidKeyError);
  auto bad = ContentSystem::LoadAssetAsync("bad", AssetType::TextAsset);
  // The factory's runtime_error reaches the caller as InvalidKeyError, so callers handle one type
  // for both causes.
  EXPECT_THROW(bad.Result(), InvalidKeyError);
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

TEST_F(ContentSystemTest, FolderCatalogReadsEntriesAndSkipsFilesOutsideTheFolder) {
  platform::ScopedDataRoot root;
  auto folder = root.path() / "content";
  platform::WriteText(folder / "hello.txt", "hi");
  platform::WriteText(root.path() / "secret.txt", "no");
  media::Texture2D sheet(4, 2);
  sheet.Fill({0, 0, 255, 255});
  // One red pixel in the far corner of a blue 4x2 sheet shows later whether rects and pixels line
  // up.
  sheet.SetPixel(3, 1, {255, 0, 0, 255});
  platform::WriteBytes(folder / "ui" / "sheet.png", media::EncodePng(sheet));
  platform::Json catalog = {
      {"entries",
       {{{"address", "Text/hello.txt"}, {"type", "TextAsset"}, {"file", "hello.txt"}, {"labels", {"greet"}}},
        {{"address", "Bgm/x.wav"}, {"type", "AudioClip"}, {"length", 3.5}},
        {{"address", "Movie/op.mp4"}, {"type", "VideoClip"}, {"frameRate", 24}, {"frameCount", 48}},
        {{"address", "Movie/bad.mp4"}, {"type", "VideoClip"}, {"frameRate", 0}},
        {{"address", "up"}, {"type", "TextAsset"}, {"file", "../secret.txt"}},
        {{"address", "abs"}, {"type", "TextAsset"}, {"file", (root.path() / "secret.txt").string()}},
        {{"address", "odd"}, {"type", "Mesh"}, {"file", "hello.txt"}},
        {{"address", "UI/sheet.png"}, {"type", "Sprite"}, {"file", "ui/sheet.png"}, {"rect", {2, 0, 2, 2}}},
        {{"address", "UI/pack.spriteatlas"},
         {"type", "SpriteAtlas"},
         {"file", "ui/sheet.png"},
         {"sprites", {{{"name", "corner"}, {"rect", {3, 1, 1, 1}}}}}}}}};
  platform::WriteJsonFile(folder / "catalog.json", catalog);

  // The capture must exist before FromFolder runs, as the warnings are logged while the catalog is
  // read.
  base::LogCapture log;
  auto loaded = Catalog::FromFolder(folder);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Keys(),
            (std::vector<std::string>{"Text/hello.txt", "Bgm/x.wav", "Movie/op.mp4", "Movie/bad.mp4", "UI/sheet.png",
                                      "UI/pack.spriteatlas"}));
  // Nine entries go in and six keys come out: "up" climbs out of the folder, "abs" is an absolute
  // path and "odd" has an unknown type.
  EXPECT_EQ(log.Count(base::Level::kWarning), 3u);
  ContentSystem::AddLocator(loaded);

  auto text = ContentSystem::LoadAssetAsync<media::TextAsset>("Text/hello.txt", AssetType::TextAsset).Result();
  EXPECT_EQ(text->Text(), "hi");
  auto clip = ContentSystem::LoadAssetAsync<media::AudioClip>("Bgm/x.wav", AssetType::AudioClip).Result();
  EXPECT_FLOAT_EQ(clip->Length(), 3.5f);
  auto movie = ContentSystem::LoadAssetAsync<media::VideoClip>("Movie/op.mp4", AssetType::VideoClip).Result();
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->Name(), "op");
  EXPECT_EQ(movie->frameCount, 48);
  EXPECT_DOUBLE_EQ(movie->frameRate, 24);
  // A description without a frame rate does not load.
  auto bad = ContentSystem::LoadAssetAsync("Movie/bad.mp4", AssetType::VideoClip);
  // The entry is still listed in Keys() without a warning, because its data is checked only on
  // load.
  EXPECT_THROW(bad.Result(), InvalidKeyError);
  EXPECT_EQ(ContentSystem::AddressesWithLabel("greet"), std::vector<std::string>{"Text/hello.txt"});

  auto sprite = ContentSystem::LoadAssetAsync<media::Sprite>("UI/sheet.png", AssetType::Sprite).Result();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect, (Rect{2, 0, 2, 2}));
  // The sprite keeps the whole sheet as its texture, so the pixel is read in sheet coordinates,
  // not relative to the rect's corner at (2, 0).
  EXPECT_EQ(sprite->texture->GetPixel(3, 1), (media::Pixel{255, 0, 0, 255}));
  auto atlas = ContentSystem::LoadAssetAsync<media::SpriteAtlas>("UI/pack.spriteatlas", AssetType::SpriteAtlas).Result();
  ASSERT_TRUE(atlas);
  auto corner = atlas->GetSprite("corner");
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->textureRect, (Rect{3, 1, 1, 1}));
  EXPECT_FALSE(Catalog::FromFolder(root.path() / "none"));
}

}  // namespace
}  // namespace engine::content
