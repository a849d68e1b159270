// The story's sounds: "ADV" sounds stop when a story runs or exits; a resume restores music,
// the looping sound and the voices at its target.
#include <gtest/gtest.h>

#include "engine/platform/scoped_data_root.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/adv_start_fields.h"
#include "framework/save_manager.h"
#include "framework/sound_test_support.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/recording_presentation.h"
#include "scenes/story/resource_manager.h"
#include "scenes/story/story_services.h"

namespace adv::manager {
namespace {

// Runs a real ADVManager against test sound clips. Members are destroyed in reverse order, so the
// services declared first outlast the sound fixture and the presentation.
class StorySoundTest : public ::testing::Test {
 protected:
  StoryServices storyServices;
  core::ScopedFrameworkServices services{&storyServices};

  // The managers keep static state, so it is cleared here as well as in the destructor; a test
  // then neither inherits nor leaves any.
  StorySoundTest() {
    core::AdvStartFields::Reset();
    SaveManager::Reset();
    ResourceManager::Reset();
    sound.AddClip("Adv/Voice/v01.wav", 5);
    sound.AddClip("Adv/Bgm/M01.wav", 30);
    sound.AddClip("Adv/Se/rain.wav", 30);
  }
  ~StorySoundTest() override {
    // The manager holds raw pointers into `rec`, so its node has to go while the members are still
    // alive.
    if (root) engine::Object::DestroyImmediate(root);
    core::AdvStartFields::Reset();
    SaveManager::Reset();
    ResourceManager::Reset();
  }
  void AddScript(const std::string& name, const std::string& text) {
    // The text is captured by copy because the asset is made on demand, after the caller's string
    // may be gone.
    sound.catalog->Add("Adv/Scenario/" + name + ".txt", engine::media::AssetType::TextAsset,
                       [text] { return std::make_shared<engine::media::TextAsset>(text); });
  }
  // Runs no frame itself. Start fields or save data are set before this call, and the test then
  // ticks the frames in which the story starts.
  void Create() {
    root = engine::Node::Create("ADVScene");
    root->SetActive(false);
    root->AddComponent<engine::ui::CanvasGroup>();
    manager = root->AddComponent<ADVManager>();
    manager->presentation = rec.Bundle();
    root->SetActive(true);
  }

  kavro::testing::SoundFixture sound;
  engine::platform::ScopedDataRoot dataRoot;
  RecordingPresentation rec;
  engine::Node* root = nullptr;
  ADVManager* manager = nullptr;
};

// Two voices play the same clip and differ only in their group, "ADV" or "Home", so the group
// alone decides which one stops. The script waits at its select line, which keeps the story
// running for the second half.
TEST_F(StorySoundTest, RunAndExitStopTheStorySoundsOnly) {
  AddScript("s", "select A B\n");
  auto voice = core::SoundManager::GetVoice(0);
  auto other = core::SoundManager::GetVoice(1);
  // Before a story runs, sounds load by address.
  engine::Forget(voice->Play(std::string("Adv/Voice/v01.wav"), 1, 0, std::string("ADV")));
  engine::Forget(other->Play(std::string("Adv/Voice/v01.wav"), 1, 0, std::string("Home")));
  sound.Frames(2);
  ASSERT_TRUE(voice->isPlaying());
  core::AdvStartFields::Get().StartScript = "s";
  Create();
  sound.Frames(3);
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  engine::Forget(voice->Play(std::string("v01"), 1, 0, std::string("ADV")));
  sound.Frames(2);
  // No frame runs between Exit and the check, so the voice has to stop within the call itself.
  manager->Exit("", nullptr);
  EXPECT_FALSE(voice->isPlaying());
}

// No script line names a sound, so whatever plays afterwards came from the saved log entry.
// StartScript is left unset too: the entry names the script.
TEST_F(StorySoundTest, TheResumeTargetRestoresMusicLoopingSoundAndVoices) {
  AddScript("s", "scene room\nfirst line\nselect A B\n");
  auto entry = std::make_shared<LogItem>();
  entry->ScriptFileName = "s";
  entry->LineNumber = 3;
  entry->StartLineNumber = 1;
  entry->BGMState.FileName = "M01";
  entry->BGMState.IsLoop = true;
  entry->streamSEState.FileName = "rain";
  entry->VoiceFileName = {"v01"};
  auto snapshot = std::make_shared<SaveData>();
  snapshot->Log = {entry};
  // Must come before Create, since the story picks its starting point from this data during its
  // first frames.
  ADVManager::SetCurrentSaveData(snapshot);
  Create();
  sound.Frames(6);
  EXPECT_EQ(core::SoundManager::GetBGM(0)->GetBGMState().FileName, "M01");
  EXPECT_EQ(core::SoundManager::GetStreamSE(0)->GetSoundState().FileName, "rain");
  EXPECT_TRUE(core::SoundManager::GetVoice(0)->isPlaying());
}

}  // namespace
}  // namespace adv::manager
