// The asset loader and the sound manager at a real screen change.
#include <gtest/gtest.h>

#include "framework/addressables_util.h"
#include "framework/asset_test_support.h"
#include "framework/navigator_test_support.h"

namespace core {
namespace {

using engine::media::AudioClip;
using kavro::addressable::AddressablesUtil;

// Adds a catalog with a single clip to the navigator fixture, so that a screen's load script can
// fetch an asset during a real change.
class ScreenChangeAssetsTest : public testing::NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    catalog = std::make_shared<engine::content::Catalog>("test");
    catalog->Add("Voice/hello.wav", engine::media::AssetType::AudioClip, [] { return std::make_shared<AudioClip>(1.0f); });
    engine::content::ContentSystem::AddLocator(catalog);
  }
  void TearDown() override {
    // The navigator goes down first, while content and loader state still exist; resetting those
    // afterwards keeps this test's clip out of the next one.
    NavigatorTest::TearDown();
    engine::content::ContentSystem::Reset();
    AddressablesUtil::Reset();
  }
  std::shared_ptr<engine::content::Catalog> catalog;
};

TEST_F(ScreenChangeAssetsTest, AssetsLeftCountedAreReportedAndReleasedAtTheNextChange) {
  Boot();
  engine::media::AudioClipPtr held;
  testing::Scripts()["A"].load = [&](SceneState&) -> engine::Task<void> {
    // The script never releases the clip, so its count is still open when screen A is left.
    held = co_await AddressablesUtil::LoadAsset<AudioClip>("Voice/hello.wav");
  };
  Run(GameManager::ChangeScene("A"));
  ASSERT_TRUE(held);
  // A separate pointer to the first clip: returning to A runs the script again and overwrites
  // `held`.
  const auto first = held;
  engine::platform::AnalyticsSink::Clear();
  Run(GameManager::ChangeScene("B"));
  auto log = kavro::testing::ContentFixture::CrashLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "!!! Leak Addressable Assets (1) !!!\nhello"), log.end());
  EXPECT_EQ(AddressablesUtil::CountOf(held.get()), -1);
  // Handed back by the next immediate release: the next screen change.
  Run(GameManager::ChangeScene("A"));
  EXPECT_TRUE(first->IsDestroyed());
}

}  // namespace
}  // namespace core
