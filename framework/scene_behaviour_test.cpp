#include "framework/scene_behaviour.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "framework/addressables_util.h"
#include "framework/asset_test_support.h"
#include "framework/framework_services.h"
#include "kavro/types/master.msg.h"

namespace core {
namespace {

namespace master = kavro::api::types::master;

// The story loader of the music lookup's last step: answers "Story" only, noting each name.
struct StoryLoader : FrameworkServices {
  std::vector<std::string> asked;
  ClipTask LoadStoryResourceClip(std::string name, bool) override {
    asked.push_back(name);
    co_return name == "Story" ? std::make_shared<engine::media::AudioClip>(9.0f) : nullptr;
  }
};

engine::media::AudioClipPtr Load(const std::string& name) {
  auto task = SceneBehaviour::LoadBgmAudioClip(name, true);
  EXPECT_TRUE(task.IsCompleted());
  return task.IsCompleted() ? task.Result() : nullptr;
}

TEST(LoadBgmAudioClipTest, MasterRowThenMusicFolderThenStoryLoader) {
  kavro::testing::ContentFixture content;
  content.AddClip("Sound/Bgm/M03_long.wav", 3);
  content.AddClip("Sound/Bgm/other.wav", 5);
  content.AddClip("Bgm/M54.wav", 7);
  content.AddClip("Bgm/M03.wav", 11);
  auto all = std::make_shared<master::All>();
  auto row = [&](const char* file, const char* address) {
    auto b = std::make_shared<master::Bgm>();
    b->SetFile(file);
    b->SetAddress(address);
    all->MutableBgms().Items().push_back(b);
  };
  row("M03", "Sound/Bgm/M03_long.wav");
  row("M03", "Sound/Bgm/other.wav");
  row("Silent", "");
  kavro::data::ScopedDataContext context(all);
  StoryLoader story;
  ScopedFrameworkServices services(&story);

  auto clip = Load("M03");  // the first row with the file supplies the address
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->Length(), 3);
  EXPECT_EQ(Load("Silent"), nullptr);  // a row without an address: no clip, no fallback
  auto folder = Load("M54");           // no row: the music folder
  ASSERT_TRUE(folder);
  EXPECT_FLOAT_EQ(folder->Length(), 7);
  EXPECT_TRUE(story.asked.empty());
  auto fromStory = Load("Story");  // neither: the story loader
  ASSERT_TRUE(fromStory);
  EXPECT_FLOAT_EQ(fromStory->Length(), 9);
  EXPECT_EQ(story.asked, std::vector<std::string>{"Story"});
  context.SetMaster(nullptr);
  auto beforeSync = Load("M03");  // before the master sync "Bgm/M03.wav" is looked for
  ASSERT_TRUE(beforeSync);
  EXPECT_FLOAT_EQ(beforeSync->Length(), 11);
  // The clip comes out of the loader's counting: it belongs to the caller.
  EXPECT_EQ(kavro::addressable::AddressablesUtil::CountOf(beforeSync.get()), -1);
}

}  // namespace
}  // namespace core
