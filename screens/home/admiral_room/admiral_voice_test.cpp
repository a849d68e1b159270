/*
 * Plays through the voice gallery as a player would, from the Mission screen and back, with user
 * records and clips made up for the run. The fixture adds a catalog of two half-second clips,
 * opens the screen, chooses an admiral and steps frames. The tests then read the gallery's state,
 * its items' icons, the voice channel and the last dialog. Each test calls Open before it chooses,
 * since the records, the sound channels and the screen come in there.
 */
#include <gtest/gtest.h>

#include "binding/data_binding.h"

#include "engine/content/content_system.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/admiral_voice_clip.h"
#include "framework/sound_test_support.h"
#include "screens/home/admiral_room/admiral_voice_scene.h"
#include "screens/home/home_sub_test_support.h"

namespace kavro::scenes::admiral_room::admiral_voice {
namespace {

using home::testing::HomeSubScreenTest;
using kavro::addressable::AddressablesUtil;

// Admiral 1 has unlocked its battle and home lines (only the battle line's file exists), admiral
// 2 its battle line.
const std::string kRecords =
    "unlock { admiral { id: 1 } admiral { id: 2 } } voice { items { admiral_id: 1 normal { no: 1 type: "
    "ADMIRAL_VOICE_TYPE_BATTLE } normal { no: 1 type: ADMIRAL_VOICE_TYPE_HOME } } items { admiral_id: 2 normal { no: 1 "
    "type: ADMIRAL_VOICE_TYPE_BATTLE } } }";
constexpr const char* kBattleLine = "Voice/Admiral/001/Battle/BattleStart_01.wav";
constexpr const char* kOtherLine = "Voice/Admiral/002/Battle/BattleStart_01.wav";

class AdmiralVoiceTest : public HomeSubScreenTest {
 public:
  // The catalog is added after the base fixture is up. TearDown runs the other way round: the
  // sound channels and the locator go while the base fixture still stands.
  void SetUp() override {
    HomeSubScreenTest::SetUp();
    catalog = std::make_shared<engine::content::Catalog>("voices");
    for (const char* address : {kBattleLine, kOtherLine})
      catalog->Add(address, engine::media::AssetType::AudioClip, [] { return std::make_shared<engine::media::AudioClip>(0.5f); });
    engine::content::ContentSystem::AddLocator(catalog);
  }
  void TearDown() override {
    sound.reset();
    engine::content::ContentSystem::RemoveLocator(catalog);
    HomeSubScreenTest::TearDown();
  }
  // Mission arrives first, so it is the screen a back from the gallery returns to. The ASSERT at
  // the end leaves just this function when it fails; the calling test still goes on.
  void Open() {
    Arrive("Mission", kRecords);
    sound = std::make_unique<kavro::testing::SoundChannels>(2);
    sound->root->SetParent(NodeAt("Game", "GameScene"));
    Run(core::GameManager::NextScene("AdmiralVoice", nullptr, core::GameManager::LoadingType::Fast));
    Settle();
    ASSERT_EQ(Current(), "AdmiralVoice");
  }
  static AdmiralVoiceScene* Gallery() { return Screen<AdmiralVoiceScene>("AdmiralVoice"); }
  // Null for an admiral outside the unlock list. kRecords unlocks 1 and 2, and Choose hands the
  // result on without a check.
  static std::shared_ptr<api::types::user::UnlockAdmiral> Entry(int32_t id) {
    for (const auto& e : api::DataManager::User()->Unlock()->Admiral())
      if (e->Id() == id) return e;
    return nullptr;
  }
  void Choose(int32_t id) {
    Run(Gallery()->Select(Entry(id)));
    Settle();
  }
  // The shown voice items, in list order.
  static std::vector<VoiceListItem*> Lines() {
    // Hidden items are left out, so the size of the result is the number of lines on show.
    std::vector<VoiceListItem*> out;
    for (auto* item : All<VoiceListItem>("AdmiralVoice"))
      if (item->GetNode()->ActiveSelf()) out.push_back(item);
    return out;
  }
  // Both icons are read, so an item that shows the two at once does not pass as playing.
  static bool Playing(VoiceListItem* item) { return item->PlayingIcon->ActiveSelf() && !item->PlayIcon->ActiveSelf(); }
  static bool VoicePlaying() { return core::SoundManager::GetVoice(0)->isPlaying(); }

  std::shared_ptr<engine::content::Catalog> catalog;
  std::unique_ptr<kavro::testing::SoundChannels> sound;
};

TEST_F(AdmiralVoiceTest, AChoiceListsTheUnlockedLinesWithTheirClipsLoadedInTurn) {
  Open();
  Choose(1);
  auto* g = Gallery();
  EXPECT_TRUE(g->IsSelect());
  ASSERT_TRUE(g->SelectAdmiral);
  EXPECT_EQ(g->SelectAdmiral->Id(), 1);
  ASSERT_EQ(g->SelectedAdmiralVoice.size(), 2u);
  // The battle line's clip is there; the home line's file is missing and it has none.
  EXPECT_TRUE(api::types::master::GetAdmiralVoiceData(*g->SelectedAdmiralVoice[0]));
  EXPECT_FALSE(api::types::master::GetAdmiralVoiceData(*g->SelectedAdmiralVoice[1]));
  // Two lines but one clip: the line whose file is missing adds no reference.
  EXPECT_EQ(g->HeldClips().size(), 1u);
  EXPECT_EQ(Lines().size(), 2u);
  // A line without its clip only says so.
  Run(Lines()[1]->Play());
  EXPECT_EQ(LastDialog()->spec.message, "ボイスデータが存在しません。");
  EXPECT_EQ(LastDialog()->spec.parent.Get(), g->Dialogs.Get());
  EXPECT_FALSE(VoiceListItem::LastPlayItem());
}

TEST_F(AdmiralVoiceTest, LinesPlayOneAtATimeEndOnTheirOwnAndPlayAgain) {
  Open();
  Choose(1);
  auto* line = Lines()[0];
  // The task lasts as long as the line. It is kept and the frames are stepped by hand, because
  // running it to its end would leave nothing playing to look at.
  auto first = line->Play();
  Frames(2);
  EXPECT_TRUE(Playing(line));
  EXPECT_TRUE(VoicePlaying());
  EXPECT_EQ(VoiceListItem::LastPlayItem(), line);
  auto again = line->Play();  // the playing line: nothing
  EXPECT_TRUE(again.IsCompleted());
  Frames(60);  // the half-second line ends
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(Playing(line));
  EXPECT_FALSE(VoiceListItem::LastPlayItem());
  // The gallery still holds the clip: a second tap plays it, not the missing-data message.
  const size_t dialogs = shell->dialogs.size();
  auto second = line->Play();
  Frames(2);
  EXPECT_TRUE(VoicePlaying());
  EXPECT_EQ(shell->dialogs.size(), dialogs);
  // A stop cuts it off: its wait stays pending and resets nothing later.
  line->Stop();
  EXPECT_FALSE(VoicePlaying());
  Frames(60);
  EXPECT_FALSE(second.IsCompleted());
}

TEST_F(AdmiralVoiceTest, BackLeavesTheVoiceListFirstStoppingTheLineThenTheScreen) {
  Open();
  Choose(1);
  engine::Forget(Lines()[0]->Play());
  Frames(2);
  Run(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
  Settle();
  EXPECT_EQ(Current(), "AdmiralVoice");
  EXPECT_FALSE(Gallery()->IsSelect());
  EXPECT_FALSE(VoicePlaying());
  // By now the trigger may still be set or already taken by the animator, so either state passes.
  EXPECT_TRUE(Gallery()->AdmiralVoiceAnimator->IsTriggerSet("Back") ||
              Gallery()->AdmiralVoiceAnimator->GetCurrentAnimatorStateInfo(0).IsName("Back"));
  // This copy keeps the clip alive after the gallery is gone, so its address still names the same
  // clip when the count is asked for below.
  auto clip = Gallery()->HeldClips().front();
  Run(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
  Settle();
  EXPECT_EQ(Current(), "Mission");
  // The gallery's references went with it.
  EXPECT_EQ(AddressablesUtil::CountOf(clip.get()), -1);
}

TEST_F(AdmiralVoiceTest, AChoiceWhileClipsLoadReplacesTheListAtOnce) {
  Open();
  Choose(1);
  // The delay has to outlast the 2 frames before the checks and end within the 40 after them.
  engine::content::ContentSystem::SetLoadDelay(kOtherLine, 30);
  auto choice = Gallery()->Select(Entry(2));
  Frames(2);
  ASSERT_FALSE(choice.IsCompleted());
  // The list goes from admiral 1's two lines to admiral 2's one while the load still runs.
  ASSERT_EQ(Gallery()->SelectedAdmiralVoice.size(), 1u);
  // The shown line now reads the new admiral's row, whose clip is not loaded yet.
  Run(Lines()[0]->Play());
  EXPECT_EQ(LastDialog()->spec.message, "ボイスデータが存在しません。");
  Frames(40);
  EXPECT_TRUE(choice.IsCompleted());
  EXPECT_EQ(Gallery()->SelectAdmiral->Id(), 2);
  EXPECT_TRUE(api::types::master::GetAdmiralVoiceData(*Gallery()->SelectedAdmiralVoice[0]));
}

}  // namespace
}  // namespace kavro::scenes::admiral_room::admiral_voice
