/*
 * Checks how a track name becomes a clip, using a master table built in the test and clips of
 * different lengths, so that the length tells which address was loaded.
 */
#include "framework/master_bgm.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "framework/asset_test_support.h"
#include "kavro/types/master.msg.h"

namespace core {
namespace {

namespace master = kavro::api::types::master;

engine::media::AudioClipPtr Load(const std::string& name) {
  auto task = LoadMasterBgmAudioClip(name, true);
  // The load must finish without a frame being run; Result is read only when it has.
  EXPECT_TRUE(task.IsCompleted());
  return task.IsCompleted() ? task.Result() : nullptr;
}

TEST(MasterBgmTest, TheFirstRowWithTheFileSuppliesTheAddress) {
  kavro::testing::ContentFixture content;
  content.AddClip("Sound/Bgm/M03_long.wav", 3);
  content.AddClip("Sound/Bgm/other.wav", 5);
  content.AddClip("Bgm/M54.wav", 7);
  auto all = std::make_shared<master::All>();
  auto row = [&](const char* file, const char* address) {
    auto b = std::make_shared<master::Bgm>();
    b->SetFile(file);
    b->SetAddress(address);
    all->MutableBgms().Items().push_back(b);
  };
  row("M03", "Sound/Bgm/M03_long.wav");
  // A duplicate file name: if the later row won, the length would be 5 instead of 3.
  row("M03", "Sound/Bgm/other.wav");
  row("Silent", "");
  kavro::data::ScopedDataContext context(all);

  auto clip = Load("M03");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->Length(), 3);
  EXPECT_EQ(Load("Silent"), nullptr);  // a row without an address gives no clip
  auto fallback = Load("M54");         // no row: the music folder
  ASSERT_TRUE(fallback);
  EXPECT_FLOAT_EQ(fallback->Length(), 7);
  // Without a master the lookup skips the table, and no clip was added under the fallback address.
  context.SetMaster(nullptr);
  EXPECT_FALSE(Load("M03"));  // before the master sync "Bgm/M03.wav" is looked for
}

}  // namespace
}  // namespace core
