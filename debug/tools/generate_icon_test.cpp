// The icon and blur tools in their scenes over a synthetic tree of 2048-wide standing pictures
// (left half red, right half blue): the written pictures decoded and compared, what is skipped
// and why, the pivot copied into the blurred pictures' metadata on a later run, a missing root,
// and the unit's loads given back.
#include "debug/tools/generate_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "debug/tools/tools_test_support.h"
#include "engine/content/content_system.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/media/png.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "shell/game_scene.h"
#include "shell/menu.h"
#include "shell/spacer.h"

namespace kavro::tools::generateicon {
namespace {

namespace fs = std::filesystem;
using engine::media::Pixel;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kClear{0, 0, 0, 0};

class GenerateIconTest : public testing::ProjectTreeTest {
 protected:
  void SetUp() override {
    ProjectTreeTest::SetUp();
    RegisterGenerateIconScenes();
  }
  // A standing picture `width` wide and 8 high, with its metadata file.
  void Standing(const std::string& unit, int width = kStandingWidth) {
    engine::media::Texture2D picture(width, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, x < width / 2 ? kRed : kBlue);
    }
    const std::vector<uint8_t> png = engine::media::EncodePng(picture);
    Put("AddressableResources/" + unit + "/UI/Standing.png", std::string(png.begin(), png.end()));
    Put("AddressableResources/" + unit + "/UI/Standing.png.meta",
        "  alignment: 9\n  spritePivot: {x: 0.5, y: 0.1}\n");
  }
  // Opens the tool's scene over the tree as it stands and lets it work.
  void Open(const char* scene) {
    if (auto catalog = engine::content::Catalog::FromFiles(data / "AddressableResources")) {
      engine::content::ContentSystem::AddLocator(catalog);
    }
    engine::SceneManager::LoadSceneAsync(scene);
    Frames(40);
  }
  engine::media::Texture2DPtr Picture(const std::string& path) const {
    const std::string bytes = Read("AddressableResources/" + path);
    return engine::media::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  template <class T>
  static T* Tool() {
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
      for (engine::Node* root : scene->RootNodes()) {
        if (T* tool = root->GetComponentInChildren<T>(true)) return tool;
      }
    }
    return nullptr;
  }
};

TEST_F(GenerateIconTest, AdmiralIconsAreTheirFramesOfTheScreenWithThePictureOnItsPivot) {
  Standing("Admiral/a01/Default");
  Standing("Admiral/a02/Default", 1024);
  Put("AddressableResources/Admiral/a01/Default/UI/Card.jpg", "jpg");
  base::LogCapture log;
  Open("GenerateAdmiralIcon");

  const struct {
    const char* file;
    int width, height;
  } outputs[] = {{"UI/Icon.png", 256, 256}, {"Battle/CircleIcon.png", 256, 256}, {"Battle/Thumbnail.png", 512, 256}};
  for (const auto& o : outputs) {
    auto picture = Picture(std::string("Admiral/a01/Default/") + o.file);
    ASSERT_TRUE(picture) << o.file;
    ASSERT_EQ(picture->width(), o.width) << o.file;
    ASSERT_EQ(picture->height(), o.height) << o.file;
    // The picture's pivot (0.5, 0.1) sits on the frame's centre: its 8 rows are h/2 - 1 up to
    // h/2 + 6, halves split at the centre.
    const int mid = o.width / 2, row = o.height / 2;
    EXPECT_EQ(picture->GetPixel(mid - 1, row + 6), kRed) << o.file;
    EXPECT_EQ(picture->GetPixel(mid, row - 1), kBlue) << o.file;
    EXPECT_EQ(picture->GetPixel(0, row + 3), kRed) << o.file;
    EXPECT_EQ(picture->GetPixel(mid, row + 7), kClear) << o.file;
    EXPECT_EQ(picture->GetPixel(mid, row - 2), kClear) << o.file;
  }
  EXPECT_FALSE(fs::exists(data / "AddressableResources/Admiral/a01/Default/UI/Card.png")) << "its .jpg twin exists";
  EXPECT_FALSE(fs::exists(data / "AddressableResources/Admiral/a02/Default/UI/Icon.png")) << "not 2048 wide";
  for (const char* unit : {"a01/Army", "a02/Army"}) {
    EXPECT_TRUE(log.Contains(base::Level::kWarning, std::string("Not found: Admiral/") + unit + "/UI/Standing.png"));
  }
  EXPECT_EQ(log.Count(base::Level::kWarning), 8u) << "four elements for each missing unit";
  EXPECT_EQ(log.Count(base::Level::kError), 0u);
  addressable::AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 0) << "each unit's loads are given back";

  // Force rewrites what exists, never what has a .jpg twin.
  Put("AddressableResources/Admiral/a01/Default/Battle/Thumbnail.png", "old");
  Put("AddressableResources/Admiral/a01/Default/UI/Icon.png", "old");
  Put("AddressableResources/Admiral/a01/Default/UI/Icon.jpg", "jpg");
  auto* first = Tool<GenerateAdmiralIcon>();
  ASSERT_NE(first, nullptr);
  auto* again = Place<GenerateAdmiralIcon>();
  again->Icon = first->Icon;
  again->Thumbnail = first->Thumbnail;
  again->Force = true;
  Frames(40);
  EXPECT_EQ(Read("AddressableResources/Admiral/a01/Default/UI/Icon.png"), "old");
  ASSERT_TRUE(Picture("Admiral/a01/Default/Battle/Thumbnail.png"));
}

TEST_F(GenerateIconTest, BlurredPicturesTakeThePivotIntoTheirMetadataOnceItExists) {
  Standing("Battleark/s01");
  Put("AddressableResources/Battleark/s01/Battle/Body.png", "x");
  base::LogCapture log;
  Open("GenerateBattlearkBlur");

  for (const char* file : {"StandingBlur.png", "StandingOutline.png"}) {
    auto picture = Picture(std::string("Battleark/s01/UI/") + file);
    ASSERT_TRUE(picture) << file;
    ASSERT_EQ(picture->width(), 3072);
    ASSERT_EQ(picture->height(), 3072);
    // The 3072 x 12 blurred picture lies across the frame's middle rows.
    const Pixel left = picture->GetPixel(1000, 1536), right = picture->GetPixel(2000, 1536);
    EXPECT_EQ(left.r, 255) << file;
    EXPECT_EQ(left.b, 0) << file;
    EXPECT_GT(left.a, 0) << file;
    EXPECT_EQ(right.b, 255) << file;
    EXPECT_EQ(right.r, 0) << file;
    EXPECT_EQ(picture->GetPixel(1000, 1400), kClear) << file;
    EXPECT_FALSE(fs::exists(data / "AddressableResources/Battleark/s01/UI" / (std::string(file) + ".meta")));
  }
  // The blur tool tries the unit's own sub-folders too, for both passes.
  for (const char* folder : {"s01/Battle", "s01/UI"}) {
    EXPECT_TRUE(log.Contains(base::Level::kWarning, std::string("Not found: Battleark/") + folder + "/UI/Standing.png"));
  }
  EXPECT_EQ(log.Count(base::Level::kWarning), 4u);
  addressable::AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), 0) << "both passes' loads are given back";

  // Imported: the metadata files exist now. Without Force the pictures stay, the pivot moves.
  const std::string dir = "AddressableResources/Battleark/s01/UI/";
  for (const char* file : {"StandingBlur.png", "StandingOutline.png"}) {
    Put(dir + file, "kept");
    Put(dir + file + ".meta", "  spritePivot: {x: 0, y: 0}\n  alignment: 0\n  other: 1\n");
  }
  fs::permissions(data / dir / "StandingBlur.png.meta", fs::perms(0640), fs::perm_options::replace);
  auto* first = Tool<GenerateBattlearkBlur>();
  ASSERT_NE(first, nullptr);
  auto* again = Place<GenerateBattlearkBlur>();
  again->Blur = first->Blur;
  again->Outline = first->Outline;
  again->BlurShader = first->BlurShader;
  Frames(40);
  for (const char* file : {"StandingBlur.png", "StandingOutline.png"}) {
    EXPECT_EQ(Read(dir + file), "kept");
    EXPECT_EQ(Read(dir + file + ".meta"), "  spritePivot: {x: 0.5, y: 0.2333333}\n  alignment: 9\n  other: 1\n");
  }
  EXPECT_EQ(fs::status(data / dir / "StandingBlur.png.meta").permissions(), fs::perms(0640));
}

TEST_F(GenerateIconTest, BattlearkIconsSkipFoldersNamedLikeTheirParts) {
  Standing("Battleark/s01");
  Standing("Battleark/s01/Battle/Deep");
  base::LogCapture log;
  Open("GenerateBattlearkIcon");
  auto icon = Picture("Battleark/s01/UI/Icon.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->GetPixel(127, 130), kRed);
  EXPECT_FALSE(fs::exists(data / "AddressableResources/Battleark/s01/Battle/Deep/UI/Icon.png"));
  EXPECT_EQ(log.Count(base::Level::kWarning), 0u);
}

TEST_F(GenerateIconTest, TheToolScreenHidesTheHeaderAndTheLetterbox) {
  auto* shell = engine::Node::Create("GameScene")->AddComponent<scenes::game::GameScene>();
  shell->Spacer = engine::Node::Create("Spacer", shell->GetNode())->AddComponent<scenes::game::Spacer>();
  engine::Node* bar = engine::Node::Create("Menu", shell->GetNode());
  auto* animator = bar->AddComponent<engine::media::Animator>();
  auto* menu = bar->AddComponent<scenes::game::Menu>();
  menu->Mask = engine::Node::Create("Mask", bar);
  animator->SetBool("IsShow", true);
  animator->SetBool("WithAnimation", true);
  base::LogCapture log;  // the tool itself stops: no tree here
  Open("GenerateBattlearkIcon");
  auto* screen = Tool<GenerateIconScene>();
  ASSERT_NE(screen, nullptr);
  auto init = screen->InitializeAsync();
  Frames(1);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_FALSE(animator->GetBool("IsShow"));
  EXPECT_FALSE(animator->GetBool("WithAnimation"));
  EXPECT_FALSE(menu->Mask->ActiveSelf());
  EXPECT_FALSE(shell->Spacer->GetNode()->ActiveSelf());
}

TEST_F(GenerateIconTest, AMissingRootStopsTheToolWithALoggedError) {
  base::LogCapture log;
  Open("GenerateAdmiralBlur");
  EXPECT_EQ(log.Count(base::Level::kError), 1u);
  EXPECT_FALSE(fs::exists(data / "AddressableResources"));
}

}  // namespace
}  // namespace kavro::tools::generateicon
