/*
 * Runs the image, raw image, web image and audio binders against a fake loader that records the
 * requested addresses and counts the assets on loan. The fixture installs the loader and sets
 * "Unit" to 12, so a template such as "Icon/{Unit}" resolves to "Icon/12". A test then runs a
 * pass, or starts a rebuild and completes its load by hand, and checks what is shown. HeldCount
 * ties the tests together: it rises when the loader hands out an asset and falls when a binder
 * gives one back.
 */
#include "binding/image_binder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "binding/binding_test_support.h"
#include "framework/framework_services.h"

namespace core::binder {
namespace {

using binding::DataBinding;
using binding::testing::BindingTest;
using engine::media::SpritePtr;
using engine::media::TexturePtr;
using engine::reflect::Value;

// Loads complete when the test says so (or at once with `immediate`); counts what is held.
class FakeLoader : public FrameworkServices {
 public:
  // Affects sprites only; textures, downloads and clips complete at once either way.
  bool immediate = true;
  std::vector<std::string> requests;
  // Sources of unfinished sprite loads by full address, extension included. Two waiting requests
  // for one address share a source.
  std::map<std::string, engine::TaskCompletionSource<SpritePtr>> pendingSprites;
  // Loans per asset: plus one when handed out, minus one when given back.
  std::map<const void*, int> held;

  // An address containing "missing" yields a null sprite at once, even with `immediate` off. A
  // waiting load counts as nothing held until Complete creates its sprite.
  engine::Task<SpritePtr> LoadSprite(const std::string& address) override {
    requests.push_back(address);
    if (address.find("missing") != std::string::npos) return engine::TaskFromResult(SpritePtr());
    if (immediate) return engine::TaskFromResult(MakeSprite(address));
    return pendingSprites[address].GetTask();
  }
  // The source is copied and erased before SetResult, because setting the result can resume the
  // waiting rebuild inside this call, and that code may ask for the same address again. The
  // address must be pending, or `at` throws.
  void Complete(const std::string& address) {
    auto source = pendingSprites.at(address);
    pendingSprites.erase(address);
    source.SetResult(MakeSprite(address));
  }
  engine::Task<TexturePtr> LoadTexture(const std::string& address) override {
    requests.push_back(address);
    auto t = std::make_shared<engine::media::Texture2D>(64, 32);
    t->SetName(address);
    ++held[t.get()];
    return engine::TaskFromResult(TexturePtr(t));
  }
  void ReleaseSprite(const SpritePtr& sprite) override { --held[sprite.get()]; }
  void ReleaseTexture(const TexturePtr& texture) override { --held[texture.get()]; }
  // Downloads are not counted, since WebImageBinder owns its texture and returns nothing to the
  // services.
  engine::Task<TexturePtr> DownloadTexture(const std::string& uri) override {
    requests.push_back(uri);
    if (uri.find("offline") != std::string::npos) return engine::TaskFromResult(TexturePtr());
    return engine::TaskFromResult(TexturePtr(std::make_shared<engine::media::Texture2D>(8, 4)));
  }
  engine::Task<engine::media::AudioClipPtr> LoadAudioClip(const std::string& address) override {
    requests.push_back(address);
    auto clip = std::make_shared<engine::media::AudioClip>();
    ++held[clip.get()];
    return engine::TaskFromResult(engine::media::AudioClipPtr(clip));
  }
  void ReleaseAudioClip(const engine::media::AudioClipPtr& clip) override { --held[clip.get()]; }
  int HeldCount() const {
    int n = 0;
    for (auto& [p, c] : held) n += c;
    return n;
  }

 private:
  // The size of 40 by 20 and the pivot differ from each other and from zero, so a test can tell
  // that both reached the rectangle. The name carries the address, which shows which load won.
  SpritePtr MakeSprite(const std::string& address) {
    auto s = engine::media::Sprite::Create(nullptr, {0, 0, 40, 20}, {0.25f, 0.5f});
    s->SetName(address);
    ++held[s.get()];
    return s;
  }
};

class ImageBinderTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    SetFrameworkServices(&loader);
    DataBinding::Set("Unit", Value(12));
  }
  // The services point at a member of this fixture, so the pointer is withdrawn before the fixture
  // goes away.
  void TearDown() override {
    SetFrameworkServices(nullptr);
    BindingTest::TearDown();
  }
  // The colour is set before the binder is added because the binder's initialisation reads it as
  // the layout colour. Path and name must be filled in before the first pass resolves them.
  ImageBinder* MakeImage(const std::string& path, const std::string& name, engine::Color color = {1, 1, 1, 1}) {
    engine::Node* node = engine::Node::Create("Icon");
    node->AddComponent<engine::RectTransform>();
    image = node->AddComponent<engine::ui::Image>();
    image->color = color;
    auto* binder = node->AddComponent<ImageBinder>();
    binder->AssetPath = path;
    binder->AssetName = name;
    return binder;
  }
  void NextFrame() {
    DataBinding::LastLateUpdate();
    Pass();
  }
  FakeLoader loader;
  engine::ui::Image* image = nullptr;
};

TEST_F(ImageBinderTest, LoadsTheResolvedAddressOnceAndHidesWhileIncomplete) {
  auto* binder = MakeImage("Icon/", "{Unit}", {0.2f, 0.4f, 0.6f, 1});
  Pass();
  EXPECT_THAT(loader.requests, ::testing::ElementsAre("Icon/12.png"));
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));

  NextFrame();
  binder->SetDirty(false);
  NextFrame();  // same address: nothing loaded again
  EXPECT_EQ(loader.requests.size(), 1u);

  // Without a value the template cannot be resolved, so the rebuild returns the sprite and hides
  // the image without asking the loader; the request count stays at one.
  DataBinding::Unset("Unit");
  DataBinding::Notify("Unit");
  NextFrame();
  EXPECT_FALSE(image->sprite);
  EXPECT_TRUE(engine::ui::ColorsEqual(image->color, ImageBinder::kClearColor));
  EXPECT_EQ(loader.HeldCount(), 0);
  EXPECT_EQ(loader.requests.size(), 1u);
}

// The dot in "face.jpg" suppresses ".png", and an image laid out in the marker colour comes up
// white once its sprite is loaded.
TEST_F(ImageBinderTest, ExplicitExtensionsAndMarkerLayoutColours) {
  MakeImage("Icon/", "face.jpg", ImageBinder::kClearColor);
  Pass();
  EXPECT_THAT(loader.requests, ::testing::ElementsAre("Icon/face.jpg"));
  EXPECT_EQ(image->color, engine::ui::kWhite);
}

TEST_F(ImageBinderTest, ReleaseWithClearGivesBackAndTheNextRebuildLoadsAgain) {
  auto* binder = MakeImage("Icon/", "{Unit}");
  binder->NativeSize = true;
  binder->CustomPivot = true;
  Pass();
  auto* rect = binder->GetNode()->GetRectTransform();
  EXPECT_EQ(rect->RectSize(), (engine::Vector2{40, 20}));
  EXPECT_EQ(rect->Pivot(), (engine::Vector2{0.25f, 0.5f}));
  // The recorded address is still "Icon/12" after this call. Only the missing sprite makes the
  // later rebuild load again, hence two requests but one sprite held.
  binder->Release(true);
  EXPECT_EQ(loader.HeldCount(), 0);
  EXPECT_FALSE(image->sprite);
  NextFrame();
  binder->SetDirty(false);
  NextFrame();
  EXPECT_EQ(loader.requests.size(), 2u);
  EXPECT_EQ(loader.HeldCount(), 1);
}

// Two rebuilds overlap: the first waits for 12, then the value changes and the second waits for
// 13. The requested address is now "Icon/13", so the sprite for 12 is handed back when it arrives
// and one loan remains.
TEST_F(ImageBinderTest, AnOlderSlowerLoadIsDroppedForTheLatestAddress) {
  loader.immediate = false;
  auto* binder = MakeImage("Icon/", "{Unit}");
  engine::Task<void> first = DataBinding::RebuildAsync(false);
  ASSERT_EQ(loader.requests.size(), 1u);
  DataBinding::LastLateUpdate();
  DataBinding::Set("Unit", Value(13));
  engine::Task<void> second = DataBinding::RebuildAsync(false);
  ASSERT_THAT(loader.requests, ::testing::ElementsAre("Icon/12.png", "Icon/13.png"));

  loader.Complete("Icon/13.png");
  loader.Complete("Icon/12.png");  // arrives last, but is no longer wanted
  EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->Name(), "Icon/13.png");
  // The recorded address has no extension; that is added only in the call to the loader.
  EXPECT_EQ(*binder->CurrentAssetAddress(), "Icon/13");
  EXPECT_EQ(loader.HeldCount(), 1);
}

// The binder (and with it the image) is destroyed while its picture loads: its rebuild goes on
// in the kept storage and gives the picture back, whether the node or the binder alone went.
TEST_F(ImageBinderTest, APictureArrivingForADestroyedBinderIsGivenBack) {
  loader.immediate = false;
  for (bool wholeNode : {true, false}) {
    SCOPED_TRACE(wholeNode ? "node destroyed" : "binder destroyed");
    loader.requests.clear();
    auto* binder = MakeImage("Icon/", "{Unit}");
    engine::ui::Image* shown = image;
    engine::Task<void> rebuild = DataBinding::RebuildAsync(false);
    ASSERT_EQ(loader.requests.size(), 1u);
    engine::Object::DestroyImmediate(wholeNode ? static_cast<engine::Object*>(binder->GetNode()) : binder);
    // Completing creates a sprite with one loan after the binder is destroyed, so a count of zero
    // proves that the resumed rebuild returned it.
    loader.Complete("Icon/12.png");
    EXPECT_TRUE(rebuild.IsCompletedSuccessfully());
    EXPECT_EQ(loader.HeldCount(), 0);
    // The image outlives the binder only in this case, so `shown` may be read and its node still
    // has to be destroyed. In the other case the pointer must not be touched.
    if (!wholeNode) {
      EXPECT_FALSE(shown->sprite);
      engine::Object::DestroyImmediate(shown->GetNode());
    }
  }
}

// Unloading swaps the grey for the marker colour, and releasing brings the grey back, takes the
// sprite off and returns the loan.
TEST_F(ImageBinderTest, ReleaseStepRestoresTheLayoutColour) {
  auto* binder = MakeImage("Icon/", "{Unit}", {0.5f, 0.5f, 0.5f, 1});
  Pass();
  engine::Forget(binder->UnloadAsync());
  EXPECT_TRUE(engine::ui::ColorsEqual(image->color, ImageBinder::kClearColor));
  engine::Forget(binder->ReleaseAsync());
  EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(image->sprite);
  EXPECT_EQ(loader.HeldCount(), 0);
}

TEST_F(ImageBinderTest, RawImagePrefixesEveryLayerAndShowsTheComposedTexture) {
  engine::Node* node = engine::Node::Create("Face");
  node->AddComponent<engine::RectTransform>();
  auto* raw = node->AddComponent<engine::ui::RawImage>();
  auto* binder = node->AddComponent<RawImageBinder>();
  binder->AssetPath = "Face/";
  binder->AssetName = "body+eyes{Unit}";
  binder->NativeSize = true;
  // The path is repeated per layer before values are filled in; the pass then turns "{Unit}" into
  // 12 and adds a single ".png".
  EXPECT_EQ(binder->AssetAddress(), "Face/body+Face/eyes{Unit}");
  Pass();
  EXPECT_THAT(loader.requests, ::testing::ElementsAre("Face/body+Face/eyes12.png"));
  ASSERT_TRUE(raw->texture);
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(node->GetRectTransform()->RectSize(), (engine::Vector2{64, 32}));
}

TEST_F(ImageBinderTest, WebImageShowsTheDownloadAndNothingOnFailure) {
  DataBinding::Set("Url", Value("http://127.0.0.1/a.png"));
  engine::Node* node = engine::Node::Create("Web");
  auto* img = node->AddComponent<engine::ui::Image>();
  auto* binder = node->AddComponent<WebImageBinder>();
  binder->Uri = "{Url}";
  Pass();
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->rect, (engine::Rect{0, 0, 8, 4}));
  DataBinding::LastLateUpdate();
  // An address containing "offline" yields a null texture, so the earlier 8 by 4 picture must
  // vanish from both the image and the binder.
  DataBinding::Set("Url", Value("http://offline/b.png"));
  Pass();
  EXPECT_FALSE(img->sprite);
  EXPECT_FALSE(binder->Downloaded());
}

TEST_F(ImageBinderTest, AudioBinderHoldsOneClipAndKeepsItsObjectActive) {
  engine::Node* node = engine::Node::Create("Voice");
  auto* data = node->AddComponent<core::audio::AudioData>();
  auto* binder = node->AddComponent<AudioDataBinder>();
  binder->AssetPath = "Voice/";
  binder->AssetName = "{Unit}";
  Pass();
  EXPECT_THAT(loader.requests, ::testing::ElementsAre("Voice/12.ogg"));
  EXPECT_TRUE(data->AudioClip);
  EXPECT_TRUE(node->ActiveSelf());
  DataBinding::LastLateUpdate();
  DataBinding::Set("Unit", Value(13));
  Pass();
  // The clip for 12 was returned when the one for 13 arrived, so two loads leave one loan.
  EXPECT_EQ(loader.HeldCount(), 1);
  engine::Forget(binder->ReleaseAsync());
  EXPECT_FALSE(data->AudioClip);
  EXPECT_EQ(loader.HeldCount(), 0);
}

}  // namespace
}  // namespace core::binder
