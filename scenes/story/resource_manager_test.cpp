/*
 * Fills the fake content with keys, builds the index and checks what names resolve to and what the
 * loads return. The tests cover name collisions, atlas prefixes, error reports, layered images and
 * folder loads. Loads are tasks, so frames must run before a result is read.
 */
#include "scenes/story/resource_manager.h"

#include <gtest/gtest.h>

#include "engine/task/when_all.h"
#include "framework/framework_services.h"
#include "scenes/story/story_test_support.h"

namespace adv::manager {
namespace {

using engine::media::AssetType;

class ResourceManagerTest : public testing::StoryFixture {
 protected:
  // Three frames have to be enough for the load to finish, because the result is read right after
  // them.
  template <class T>
  std::shared_ptr<T> Await(engine::Task<std::shared_ptr<T>> task) {
    Frames(3);
    return task.Result();
  }
};

TEST_F(ResourceManagerTest, IndexOfStoryKeys) {
  AddText("Adv/Scenario/a/story01.txt");
  AddText("Adv/Scenario/b/story01.txt");
  AddText("Other/story02.txt");
  AddAtlas("Adv/Atlas/chara_a,chara_b##.spriteatlas", {"chara_a_01"}, {255, 0, 0, 255});
  ResourceManager::Initialize("", true);
  // The flag was passed as true, but an empty folder path turns external reading off.
  EXPECT_FALSE(ResourceManager::ReadExternalResource());
  // Both scenario keys have the stem "story01"; the later one wins, while the folder lists still
  // keep them apart.
  EXPECT_EQ(ResourceManager::ResolveLocation("story01"), "Adv/Scenario/b/story01.txt");
  EXPECT_EQ(ResourceManager::ResolveLocation("story02"), std::nullopt);
  EXPECT_EQ(ResourceManager::AddressableDictionarys().at("a"), std::vector<std::string>{"Adv/Scenario/a/story01.txt"});
  const auto& atlases = ResourceManager::SpriteAtlasLists();
  EXPECT_EQ(atlases.at("chara_a"), std::vector<std::string>{"Adv/Atlas/chara_a,chara_b##.spriteatlas"});
  EXPECT_TRUE(atlases.contains("chara_b"));
  EXPECT_FALSE(ResourceManager::AddressableFiles().contains("chara_a,chara_b##"));
  ResourceManager::Initialize("some/folder", false);
  EXPECT_FALSE(ResourceManager::ReadExternalResource());
}

TEST_F(ResourceManagerTest, MissingResourcesAreReportedExceptVoices) {
  AddScript("s", "bgm hold\n");
  std::vector<std::string> errors;
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  manager->IsDebug = true;
  manager->OnError = [&](std::string message, std::string detail) -> engine::Task<void> {
    errors.push_back(message + "|" + detail);
    return engine::CompletedTask();
  };
  Frames(3);
  EXPECT_EQ(Await(ResourceManager::LoadSE("nothing", true)), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The detail joins the script name and the code of the last command, here the held bgm line.
  EXPECT_EQ(errors[0], "\"nothing\"と言う名前のファイルが見つかりませんでした！|s[1] bgm hold");
  EXPECT_TRUE(CrashLogHas("s : 1 : Resource could not found in any location. filename: nothing"));
  EXPECT_EQ(Await(ResourceManager::LoadSE("nothing", false)), nullptr);
  // Makes a voice command the last one: the same kind of miss, with `showError` true, must now
  // leave the error count at 1.
  auto voice = std::make_shared<ScriptCommand>(2, "voice v01");
  voice->action = "voice";
  manager->LastCommand = voice;
  EXPECT_EQ(Await(ResourceManager::LoadVoice("v01", true)), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ResourceManagerTest, LayeredImageSkipsAMissingLayer) {
  AddSprite("Adv/Bg/base.png", 4, 4, {200, 100, 50, 255});
  AddSprite("Adv/Bg/shade.png", 4, 4, {128, 128, 128, 255});
  ResourceManager::Initialize("", true);
  auto texture = Await(ResourceManager::LoadTextures("base + missing + *shade", false));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 4);
  // Here the missing name is the base itself, so there is no size for a target and the result is
  // null.
  EXPECT_EQ(Await(ResourceManager::LoadTextures("missing", false)), nullptr);
}

TEST_F(ResourceManagerTest, FolderLoadsNeedAFileOfTheName) {
  // This file's stem supplies the "walk" entry that LoadAllResources demands before it reads the
  // folder. "run" has a folder but no such file, so it yields nothing.
  AddText("Adv/Anim/walk.json");
  AddText("Adv/Anim/walk/f1.txt");
  AddText("Adv/Anim/walk/f2.txt");
  // Shares the stem "f1" with the file in "walk" and may take its index entry; the folder list
  // holds full keys, so "walk" still loads both of its own.
  AddText("Adv/Anim/run/f1.txt");
  ResourceManager::Initialize("", true);
  auto frames = ResourceManager::LoadAllResources<engine::media::TextAsset>("walk");
  Frames(3);
  EXPECT_EQ(frames.Result().size(), 2u);
  auto none = ResourceManager::LoadAllResources<engine::media::TextAsset>("run");
  Frames(3);
  EXPECT_TRUE(none.Result().empty());
}

TEST_F(ResourceManagerTest, ImageBindersFindSpritesInTheStoryAtlases) {
  AddAtlas("Adv/Atlas/chara_a.spriteatlas", {"chara_a_01"}, {255, 0, 0, 255});
  // The sprite name is no content key of its own; only the atlas is, so the sprite has to be found
  // through the atlas.
  auto sprite = core::Services().LoadSprite("chara_a_01");
  Frames(3);
  ASSERT_TRUE(sprite.Result());
  EXPECT_EQ(sprite.Result()->Name(), "chara_a_01");
}

}  // namespace
}  // namespace adv::manager
