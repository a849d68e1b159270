// The result screen in the battle scene, driven by taps on the screen and frames: the page
// order, the experience page's steps, the level-up announcements and the booty page.
#include "scenes/battle/hud/result/battle_result_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "engine/content/content_system.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/task/when_all.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/sound_test_support.h"
#include "scenes/battle/battle_scene_test_support.h"

namespace kavro::scenes::battle::ui::battleresult {
namespace {

using State = script::ExperimentsController::ExperimentControllerState;
using Announcement = script::levelup::LevelUpAdmiral;

// SetUp makes this the flagship's only "BattleWin" voice, so whichever entry is picked, the trace
// holds exactly this path.
constexpr const char* kVoice = "Voice/Admiral/001/BattleWin_01";

// `meters` must not be empty, since the levels come from its first and last entries. They are read
// before the list is moved away.
std::shared_ptr<ExperimentData> Gauge(std::vector<ExperimentMeterData> meters, std::string levelText) {
  auto g = std::make_shared<ExperimentData>();
  g->StartLevel = meters.front().Level();
  g->EndLevel = meters.back().Level();
  g->ExperimentMeters = std::move(meters);
  g->StrBeforeLevelText = std::move(levelText);
  return g;
}

// Results as the battle builds them: the player's gauge over one level, each admiral's
// experience and bond gauges over one level, and the rises given.
struct Results {
  // Both parts are held by shared_ptr, and Initialized takes its own copies, so a temporary
  // Results may end with the Start call while the screen goes on using the data.
  std::shared_ptr<MasterBattleResult> master = std::make_shared<MasterBattleResult>();
  std::shared_ptr<AdmiralsBattleResult> admirals = std::make_shared<AdmiralsBattleResult>();

  explicit Results(int admiralCount) {
    master->ExpData = std::make_shared<ExperimentsData>();
    // Level 5, running from 120 to 150: the tests expect the slider to stop at 150 and the gain
    // text to read 30.
    master->ExpData->NormalExperiment = Gauge({{5, 200, 100, 120, 150, 0}}, "");
    master->ExpData->FaceImageString = "Battle/Hallam/Default/";
    // The player's level-up data is present even without a rise. Its empty Details are what keeps
    // an announcement from being made for it.
    master->LvData = std::make_shared<LevelUpData>();
    master->LvData->AdmiralType = AdmiralType::Master;
    for (int i = 0; i < admiralCount; ++i) {
      auto panel = std::make_shared<ExperimentsData>();
      panel->IsUnit = true;
      // The first admiral is the flagship, and no other is.
      panel->IsFlagShip = i == 0;
      panel->NormalExperiment = Gauge({{3, 100, 0, 40, 70, 0}}, "LV.");
      panel->BondsExperiment = Gauge({{2, 50, 0, 10, 20, 0}}, "絆LV.");
      panel->CharacterName = "Admiral " + std::to_string(i);
      admirals->ExpList.push_back(panel);
    }
  }
  Results& PlayerRose(std::vector<LevelUpDetailData> lines, std::vector<std::string> texts = {}) {
    // Replaces the player's lines, whereas AdmiralRose appends one more rise per call, so the
    // order of the AdmiralRose calls is the order of the slots.
    master->LvData->Details = std::move(lines);
    master->LvData->DetailTexts = std::move(texts);
    return *this;
  }
  Results& AdmiralRose(std::vector<LevelUpDetailData> lines) {
    auto rise = std::make_shared<LevelUpData>();
    rise->Details = std::move(lines);
    rise->StandingImageString = "Admiral/001/Default/";
    admirals->LevelUpList.push_back(rise);
    return *this;
  }
};

class BattleResultTest : public scenes::battle::testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    // Half-second clips stand under the names of the result sounds, so that the gauge sound, for
    // one, can really be seen playing on its channel.
    auto catalog = std::make_shared<engine::content::Catalog>("result sounds");
    for (const char* se : {"BSE08_001", "BSE08_002", "BSE08_003", "BSE08_005", "BSE08_006"}) {
      catalog->Add(std::string("SE/") + se + ".wav", engine::media::AssetType::AudioClip,
                   [] { return std::make_shared<engine::media::AudioClip>(0.5f); });
    }
    engine::content::ContentSystem::AddLocator(catalog);
    BattleScene::Trace() = [this](const std::string& what) { trace.push_back(what); };
    scene = Open(NewBattle(101));
    ASSERT_NE(scene, nullptr);
    scene->Pause();
    // Sixteen channels, because GaugeSoundPlays looks at channel 15.
    channels = std::make_unique<kavro::testing::SoundChannels>(16);
    scene->BattleSystem->PlayerFleet->FlagShipUnitStatus()->BattleVoicePaths["BattleWin"] = {kVoice};
    screen = scene->BattleResultController;
    // Opening the battle may have traced sounds and voices too; the counts in the tests must cover
    // the result screen alone.
    trace.clear();
  }
  void TearDown() override {
    // The trace function holds this fixture's pointer, so it has to be removed before the fixture
    // goes.
    BattleScene::Trace() = nullptr;
    engine::ui::UISystem::Reset();
    engine::ui::EventSystem::Reset();
    channels.reset();
    BattleSceneTest::TearDown();
  }

  void Start(const Results& r) {
    closed = 0;
    // The closing action only counts its runs, which lets a test tell "not yet", "once" and
    // "twice" apart.
    engine::Forget(screen->Initialized(r.master, r.admirals, [this] { ++closed; }));
    Frame();
  }
  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done` holds (at most `bound`); false when it never did.
  static bool Until(const std::function<bool()>& done, int bound = 3000) {
    // The condition is tested before each frame and once more at the end, so it must have no side
    // effects and must still hold when asked again. The default bound is 3000 / 60 = 50 seconds of
    // game time.
    for (int i = 0; i < bound && !done(); ++i) Frame();
    return done();
  }
  // A tap on the middle of the screen.
  static void Tap(engine::Vector2 at = {960, 540}) {
    // The pointer's waits ignore the requested time and run one frame each, so a tap itself moves
    // the screen on a little.
    engine::ui::testing::Pointer([](double) { Frame(); }).TapAt(at);
  }
  int Seen(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }

  script::ExperimentsController* Experiments() const { return screen->ExperimentsDisplayController.Get(); }
  script::levelup::LevelUpsController* LevelUps() const { return screen->LevelUpsController.Get(); }
  State ExpState() const { return Experiments()->CurrentState(); }
  // The running gauges' sound: on battle channel 15, repeating until stopped.
  static bool GaugeSoundPlays() {
    core::SoundController* channel = core::SoundManager::GetBattleSE(15);
    auto* source = channel ? channel->GetComponent<engine::media::AudioSource>() : nullptr;
    return source && source->isPlaying() && source->clip && source->clip->Name() == "BSE08_002" &&
           channel->RepeatMax() < 0;
  }
  // A negative slot means the player's panel. That panel has no bonds gauge, so asking for one
  // there gives null.
  script::ExperimentDetail* Gauge(int slot, bool bonds = false) const {
    auto& unit = slot < 0 ? Experiments()->MasterAdmiral : Experiments()->Admirals[static_cast<size_t>(slot)];
    return (bonds ? unit->BondsDetail : unit->NormalDetail).Get();
  }
  // Taps until the level-up page is reached.
  void ToLevelUps() {
    // Each step can need one tap to skip it and another to leave it, so the loop keeps tapping and
    // waits up to 20 frames after each tap. It stops at the page change, so no further tap reaches
    // the first announcement.
    for (int i = 0; i < 40 && screen->CurrentPage() == PageType::Experiment; ++i) {
      Tap();
      Until([&] { return screen->CurrentPage() != PageType::Experiment; }, 20);
    }
    ASSERT_EQ(screen->CurrentPage(), PageType::LevelUp);
  }
  // The index is not checked. Initialized shortens the list to the slots in use, so only rises
  // that were given have a slot.
  Announcement* Slot(int i) const { return LevelUps()->LevelUps[static_cast<size_t>(i)].Get(); }
  // A state that has run out keeps its name in the animator, so the time is needed to tell a
  // finished "Show" from a running one.
  static std::string StateOf(const Announcement* a) {
    auto info = a->Animator->GetCurrentAnimatorStateInfo(0);
    return info.name + (info.normalizedTime >= 1 ? " ended" : " playing");
  }
  script::booty::BootyController* Booty() const { return screen->BootyController.Get(); }
  bool BootyOpened() const { return script::booty::BootyController::CheckAnimationEnd(BootyAnimator(), "Show"); }
  engine::media::Animator* BootyAnimator() const { return Booty()->GetComponent<engine::media::Animator>(); }

  std::unique_ptr<kavro::testing::SoundChannels> channels;
  std::vector<std::string> trace;
  BattleScene* scene = nullptr;
  BattleResultController* screen = nullptr;
  int closed = 0;
};

TEST_F(BattleResultTest, ThePagesMoveOnByThemselvesWhereTheyMayAndWaitForATapWhereTheyMust) {
  Start(Results(2));
  EXPECT_TRUE(screen->GetNode()->ActiveSelf());
  EXPECT_EQ(screen->GetComponent<engine::ui::CanvasGroup>()->alpha, 1);
  EXPECT_EQ(screen->CurrentPage(), PageType::Experiment);
  EXPECT_EQ(ExpState(), State::Show);
  EXPECT_EQ(screen->TouchScreenAnimator->GetCurrentAnimatorStateInfo(0).name, "Show");
  // The unused panels stay out; the level-up page has nothing.
  EXPECT_FALSE(Experiments()->Admirals[2].Get());
  EXPECT_TRUE(LevelUps()->LevelUps.empty());
  EXPECT_FALSE(Booty()->GetComponent<engine::media::Animator>()->Enabled());

  // The opening ends on its own with the flagship's voice; the gauges run with their sound.
  ASSERT_TRUE(Until([&] { return ExpState() == State::NormalMove; }));
  EXPECT_EQ(Seen("voice:" + std::string(kVoice)), 1);
  // Waiting for the sound to start comes first. Otherwise the wait for silence below would succeed
  // at once, before the gauges had begun.
  EXPECT_TRUE(Until(GaugeSoundPlays, 20));
  ASSERT_TRUE(Until([] { return !GaugeSoundPlays(); }));
  EXPECT_EQ(Gauge(0)->Slider->Value(), 70);
  EXPECT_EQ(Gauge(-1)->Slider->Value(), 150);
  // One second without input shows that the finished phase does not move on alone.
  Frames(60);
  EXPECT_EQ(ExpState(), State::NormalMove);  // complete: waits for a tap

  // The tap after the phase turns the panels to their bonds, which then run by themselves.
  Tap();
  EXPECT_EQ(ExpState(), State::Bonds);
  ASSERT_TRUE(Until([&] { return ExpState() == State::BondsMove; }));
  EXPECT_TRUE(Until(GaugeSoundPlays, 20));
  ASSERT_TRUE(Until([] { return !GaugeSoundPlays(); }));
  EXPECT_EQ(Gauge(1, true)->Slider->Value(), 20);
  Frames(60);
  EXPECT_EQ(ExpState(), State::BondsMove);

  // The leaving hands over to the level-up page, which has nothing and opens the booty page.
  Tap();
  EXPECT_EQ(ExpState(), State::End);
  ASSERT_TRUE(Until([&] { return screen->CurrentPage() == PageType::Booty; }));
  EXPECT_FALSE(Experiments()->GetNode()->ActiveSelf());
  // With no rises IsSkip is already true, so Next passes from the level-up page to the booty page
  // without a tap.
  EXPECT_TRUE(LevelUps()->IsSkip());
  EXPECT_FALSE(LevelUps()->GetNode()->ActiveSelf());
  EXPECT_EQ(Seen("se:BSE08_003"), 0);
  ASSERT_TRUE(Until([&] { return BootyOpened(); }));
  // The booty page, unlike the empty level-up page, has to wait: a second after it has opened the
  // action has still not run.
  Frames(60);
  EXPECT_EQ(closed, 0);

  Tap();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_EQ(screen->TouchScreenAnimator->GetCurrentAnimatorStateInfo(0).name, "Hide");
  // The screen is still on the booty page, so this tap goes through Next again. The action was
  // given up on its first run, and the count must stay at 1.
  Tap();
  Frames(60);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Seen("se:BSE08_001"), 1);
  // Once for the experience gauges and once for the bonds.
  EXPECT_EQ(Seen("se:BSE08_002"), 2);
  EXPECT_EQ(Seen("se:BSE08_006"), 2);  // the accepted taps of the experience page
}

TEST_F(BattleResultTest, ATapSkipsTheRunningStepToItsEndAndTheNextMovesOn) {
  Start(Results(2).PlayerRose({{"マスターレベル", 5, 6}}).AdmiralRose({{"アドミラルレベル", 3, 4}}));
  // During the opening: the skip ends it without the voice.
  Tap();
  EXPECT_EQ(Seen("se:BSE08_006"), 1);
  Tap();  // taken by nothing while the skip runs
  EXPECT_EQ(Seen("se:BSE08_006"), 1);
  // Reaching the state is not enough, as the page may not take taps yet; IsTap says when the next
  // one will count.
  ASSERT_TRUE(Until([&] { return ExpState() == State::NormalMove && Experiments()->IsTap(); }));
  EXPECT_EQ(Seen("voice:" + std::string(kVoice)), 0);
  EXPECT_GE(Experiments()->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);

  // While the gauges run: the first tap stops the sound and sets them to their end.
  Frames(3);
  ASSERT_TRUE(GaugeSoundPlays());
  // The flagship's gauge runs from 40 to 70. A value below 70 proves that it is still moving, so
  // the next tap is a skip and not a step on.
  EXPECT_LT(Gauge(0)->Slider->Value(), 70);
  Tap();
  EXPECT_FALSE(GaugeSoundPlays());
  ASSERT_TRUE(Until([&] { return Experiments()->IsTap(); }, 60));
  Frames(2);
  EXPECT_EQ(Gauge(0)->Slider->Value(), 70);
  EXPECT_EQ(Gauge(1)->Slider->Value(), 70);
  EXPECT_EQ(Gauge(-1)->Slider->Value(), 150);
  // The gain shown after a skip is the full one, 150 - 120 = 30.
  EXPECT_EQ(Gauge(-1)->ExpTexts.front()->text, "30");
  EXPECT_EQ(ExpState(), State::NormalMove);
  // The second starts the turn to bonds; a tap there ends the turn, then one skips the bonds.
  Tap();
  EXPECT_EQ(ExpState(), State::Bonds);
  Frames(2);
  Tap();
  ASSERT_TRUE(Until([&] { return ExpState() == State::BondsMove && Experiments()->IsTap(); }, 120));
  Frames(3);
  Tap();
  ASSERT_TRUE(Until([&] { return Experiments()->IsTap(); }, 60));
  Frames(2);
  EXPECT_EQ(Gauge(0, true)->Slider->Value(), 20);

  // A tap during the leaving opens the level-up page at once; the page's own end never comes.
  Tap();
  EXPECT_EQ(ExpState(), State::End);
  // "End" lasts 0.3 seconds, about 18 frames, so after two frames the next tap still falls within
  // it.
  Frames(2);
  Tap();
  EXPECT_EQ(screen->CurrentPage(), PageType::LevelUp);
  EXPECT_FALSE(Experiments()->GetNode()->ActiveSelf());
  EXPECT_EQ(Seen("se:BSE08_003"), 1);
  // Two seconds are far longer than the 0.3 second leaving. A late end of the experience page
  // would have started the announcements again and raised the count to 2.
  Frames(120);
  EXPECT_EQ(Seen("se:BSE08_003"), 1);
  EXPECT_EQ(LevelUps()->PlayCount(), 0);
  EXPECT_EQ(StateOf(Slot(0)), "Show ended");
}

TEST_F(BattleResultTest, LevelUpAnnouncementsOneByOneThenTheBootyPage) {
  Start(Results(2)
            .PlayerRose({{"マスターレベル", 7, 12}, {"AP", 120, 130}, {"COST", 60, 64}}, {"AP が全回復しました"})
            .AdmiralRose({{"絆レベル", 2, 3}}));
  ToLevelUps();
  ASSERT_EQ(LevelUps()->LevelUps.size(), 2u);
  // The player's three lines in the three-line block; the admiral's one in the one-line block.
  auto* block = Slot(0)->LevelUpDetails[2].Get();
  EXPECT_TRUE(block->GetNode()->ActiveSelf());
  EXPECT_FALSE(Slot(0)->LevelUpDetails[0]->GetNode()->ActiveSelf());
  EXPECT_EQ(block->LevelUpDetails[0]->UpdateName->text, "マスターレベル");
  // Levels are padded to three digits.
  EXPECT_EQ(block->LevelUpDetails[0]->BeforeText->text, "007");
  EXPECT_EQ(block->LevelUpDetails[0]->AfterText->text, "012");
  EXPECT_EQ(block->LevelUpDetails[2]->UpdateName->text, "COST");
  EXPECT_EQ(block->DetailText->text, "AP が全回復しました");
  EXPECT_TRUE(Slot(1)->LevelUpDetails[0]->GetNode()->ActiveSelf());
  EXPECT_EQ(Slot(1)->LevelUpDetails[0]->LevelUpDetails[0]->UpdateName->text, "絆レベル");
  EXPECT_EQ(Seen("se:BSE08_003"), 1);
  EXPECT_EQ(LevelUps()->SkipAnimator->GetCurrentAnimatorStateInfo(0).name, "Show");

  // A tap while "Show" plays only completes it.
  EXPECT_EQ(StateOf(Slot(0)), "Show playing");
  Tap();
  Frames(2);
  EXPECT_EQ(StateOf(Slot(0)), "Show ended");
  EXPECT_EQ(Slot(0)->CurrentState, Announcement::State::Show);
  // The next closes it and opens the admiral's.
  Tap();
  EXPECT_EQ(Slot(0)->CurrentState, Announcement::State::Hide);
  // PlayCount follows the announcement being shown, counted from 0: it reads 1 once the admiral's
  // has taken over.
  ASSERT_TRUE(Until([&] { return LevelUps()->PlayCount() == 1; }));
  EXPECT_EQ(Slot(0)->CurrentState, Announcement::State::Idle);
  EXPECT_EQ(Slot(1)->CurrentState, Announcement::State::Show);
  ASSERT_TRUE(Until([&] { return StateOf(Slot(1)) == "Show ended"; }));
  // The last one's close ends the page and opens the booty page without a tap.
  Tap();
  ASSERT_TRUE(Until([&] { return screen->CurrentPage() == PageType::Booty; }));
  EXPECT_TRUE(LevelUps()->IsSkip());
  EXPECT_EQ(LevelUps()->SkipAnimator->GetCurrentAnimatorStateInfo(0).name, "Hide");
  EXPECT_FALSE(LevelUps()->GetNode()->ActiveSelf());
  ASSERT_TRUE(Until([&] { return BootyOpened(); }));
  // This sound belongs to the skip button, which was not pressed here.
  EXPECT_EQ(Seen("se:BSE08_005"), 0);
}

TEST_F(BattleResultTest, TheSkipButtonOnTheSecondOfThreeGoesStraightToTheBootyPage) {
  Start(Results(2)
            .PlayerRose({{"マスターレベル", 5, 6}}, {"AP が全回復しました", "COST が増えました"})
            .AdmiralRose({{"アドミラルレベル", 3, 4}, {"絆レベル", 2, 3}})
            .AdmiralRose({{"アドミラルレベル", 8, 9}}));
  ToLevelUps();
  // Several detail texts are joined with a line break tag; a rise without any leaves the text
  // empty.
  EXPECT_EQ(Slot(0)->LevelUpDetails[0]->DetailText->text, "AP が全回復しました<br>COST が増えました");
  EXPECT_EQ(Slot(1)->LevelUpDetails[1]->DetailText->text, "");
  ASSERT_TRUE(Until([&] { return StateOf(Slot(0)) == "Show ended"; }));
  Tap();
  ASSERT_TRUE(Until([&] { return LevelUps()->PlayCount() == 1; }));
  EXPECT_TRUE(Slot(1)->LevelUpDetails[1]->GetNode()->ActiveSelf());  // two lines
  // The point is the button's centre, converted from the layout's offset to {1760, 80}. The
  // full-screen tap area lies under it, but the button is above and takes the tap.
  Tap({800 + 960, 540 - 460});  // the skip button
  EXPECT_EQ(Seen("se:BSE08_005"), 1);
  EXPECT_TRUE(LevelUps()->IsSkip());
  ASSERT_TRUE(Until([&] { return screen->CurrentPage() == PageType::Booty; }));
  EXPECT_EQ(Slot(1)->Animator->GetCurrentAnimatorStateInfo(0).name, "Hide");
  // The third announcement was skipped before its turn, so it never left its first state.
  EXPECT_EQ(Slot(2)->CurrentState, Announcement::State::None);
  ASSERT_TRUE(Until([&] { return BootyOpened(); }));
  Tap();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
}

TEST_F(BattleResultTest, RisesBeyondTheSlotsOrBlocksAreLeftOutAndLogged) {
  Results r(6);
  r.PlayerRose({{"マスターレベル", 5, 6}});
  // Seven admiral rises and the player's make eight for seven slots. Counted from 0, the one left
  // over is number 7, as the log says.
  for (int i = 0; i < 7; ++i) r.AdmiralRose({{"アドミラルレベル", i, i + 1}});
  // Four lines: no block holds them.
  r.admirals->LevelUpList[0]->Details.push_back({"A", 1, 2});
  r.admirals->LevelUpList[0]->Details.push_back({"B", 1, 2});
  r.admirals->LevelUpList[0]->Details.push_back({"C", 1, 2});
  Start(r);
  ASSERT_TRUE(Until([&] { return screen->CurrentPage() == PageType::Experiment && Experiments()->IsTap(); }));
  EXPECT_EQ(LevelUps()->LevelUps.size(), 7u);
  // Slot 0 is the player's, so slot 1 holds the first admiral with 1 + 3 = 4 lines. The slot is
  // kept, but none of its three blocks is shown.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(1)->LevelUpDetails[static_cast<size_t>(i)]->GetNode()->ActiveSelf());
  std::vector<std::string> errors;
  for (const auto& rec : engine::platform::AnalyticsSink::Records()) {
    if (rec.kind == engine::platform::AnalyticsRecord::Kind::CrashLog) errors.push_back(rec.name);
  }
  auto logged = [&](const std::string& part) {
    // Matching a part is enough, so the log entries may carry more text around it.
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != e.npos; });
  };
  EXPECT_TRUE(logged("no slot for level-up 7"));
  EXPECT_TRUE(logged("no block for 4 lines"));
}

TEST_F(BattleResultTest, AWonBattlesPagesShowItsReportedBootyAndLeaveForHome) {
  Call(scene, "OnResultWin");
  RunUntil([&] { return screen->Shown(); });
  ASSERT_TRUE(screen->Shown());
  ASSERT_TRUE(scene->afterBattleStatus);
  // Read while the battle is still open, since the last tap leaves the scene for Home.
  const std::string points = std::to_string(scene->afterBattleStatus->RewardAdmiralPoint());
  // The loop ends as soon as the booty page is current. One tap more could close that page before
  // its text is checked.
  for (int i = 0; i < 60 && screen->CurrentPage() != PageType::Booty; ++i) {
    Tap();
    Frames(20);
  }
  ASSERT_EQ(screen->CurrentPage(), PageType::Booty);
  ASSERT_TRUE(Until([&] { return BootyOpened(); }));
  EXPECT_EQ(points, "100");
  EXPECT_EQ(Booty()->GetNode()->Find("AdmiralPoint/Value")->GetComponent<engine::ui::Text>()->text, points);
  Tap();
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Current(), "Home");
  // The battle was opened on stage 101, and Home is handed 102 after the win.
  EXPECT_EQ(Arrived()->GetInt("StageID"), 102);
}

TEST_F(BattleResultTest, StatesOutsideTheirRangeAreErrors) {
  EXPECT_THROW(Experiments()->StartCoroutineProcess(static_cast<State>(8)), std::out_of_range);
  // The gauge kinds are 0 and 1, so 2 is the first value outside. It has to throw rather than pick
  // one of the two gauges.
  EXPECT_THROW(Experiments()->Admirals[0]->SelectMoveGauge(static_cast<AdmiralExperienceType>(2)), std::out_of_range);
}

}  // namespace
}  // namespace kavro::scenes::battle::ui::battleresult
