// The battle played by pointer against the devserver: the loss and its paid continue, the
// beaten fleet, leaving mid-volley, an early end from Home, the battle's dialog template, the
// menu's sound sliders and the booty page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "binding/data_binding.h"
#include "binding/repeat_item.h"
#include "engine/content/content_system.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/bgm_controller.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "framework/sound_test_support.h"
#include "framework/user_settings_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/booty_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/hud/strategy_skill_button.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::battle::testing {
namespace {

using Shots = std::vector<std::shared_ptr<battle_system::BattleAttackInfo>>;

class BattlePlayTest : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
    BattleScene::Trace() = [this](const std::string& what) { trace.push_back(what); };
    api::DataManager::User()->Config()->Items().insert_or_assign("System_Tutorial_Main", "210");
  }
  void TearDown() override {
    BattleScene::Trace() = nullptr;
    BattleSceneTest::TearDown();
  }

  static void Tap(engine::Node* node) {
    auto corners = node->GetRectTransform()->GetWorldCorners();
    engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::ui::EventSystem::Press(at);
    engine::ui::EventSystem::Release(at);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(0.016);
  }
  static bool CutinShown(BattleScene* scene) { return scene->AdvCutinWindow->TapButton->GetNode()->ActiveInHierarchy(); }
  static bool AtStrategy(BattleScene* scene) {
    return scene->Strategy->CommandState() == 2 && !scene->PlayableDirector()->IsPlaying() && !scene->Busy() &&
           !scene->Attack;
  }
  // Taps the cut-ins away until the strategy step holds the asset.
  void UntilStrategy(BattleScene* scene) {
    RunUntil([&] {
      if (CutinShown(scene)) Tap(scene->AdvCutinWindow->TapButton->GetNode());
      return Current() != "Battle" || (AtStrategy(scene) && !CutinShown(scene));
    });
  }
  BattleScene* OpenAtStrategy(int stage = 101) {
    BattleScene* scene = Open(NewBattle(stage));
    if (!scene) return nullptr;
    UntilStrategy(scene);
    return AtStrategy(scene) ? scene : nullptr;
  }
  static engine::media::Animator* ContinuePanel(BattleScene* scene) {
    return scene->ContinueController->GetNode()->GetComponent<engine::media::Animator>();
  }
  // Attacks with a fleet of one hit point until the continue offer shows.
  void LoseTo(BattleScene* scene) {
    RunUntil([&] {
      if (ContinuePanel(scene)->GetBool("Show")) return true;
      if (CutinShown(scene)) Tap(scene->AdvCutinWindow->TapButton->GetNode());
      if (AtStrategy(scene)) {
        scene->BattleSystem->PlayerFleet->Hp = 1;
        Tap(scene->CommandButtons->BattleStartButton->GetNode());
      }
      return false;
    }, std::chrono::seconds(40));
    Frames(30);  // the panel's opening
  }
  int Seen(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }
  api::testing::FakeShell::Dialog* LastDialog() { return shell->dialogs.empty() ? nullptr : shell->dialogs.back().get(); }

  std::vector<std::string> trace;
};

TEST_F(BattlePlayTest, APaidContinuePlaysOnInTheSameWaveAndTheBeatenFleetWaitsForIt) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  LoseTo(scene);
  ASSERT_TRUE(ContinuePanel(scene)->GetBool("Show"));
  const int32_t wave = scene->BattleSystem->Wave;
  const int32_t turn = scene->BattleSystem->Turn;
  const int32_t enemyHp = scene->BattleSystem->EnemyFleet->Hp;
  ASSERT_GT(enemyHp, 0);

  // The beaten fleet does not attack while the offer shows.
  trace.clear();
  Tap(scene->CommandButtons->BattleStartButton->GetNode());
  Frames(60);
  EXPECT_EQ(Seen("se:BSE06_005"), 0);
  EXPECT_FALSE(scene->Busy());

  // The continue, by the panel's button and the boxes' answers, on the battle's template.
  Tap(scene->ContinueController->Content->GetNode()->Find("Continue"));
  Frames(2);
  ASSERT_NE(LastDialog(), nullptr);
  EXPECT_EQ(LastDialog()->spec.message, "コンティニューしますか？");
  ASSERT_NE(scene->DialogPrefab, nullptr);
  EXPECT_EQ(LastDialog()->spec.prefab.Get(), scene->DialogPrefab);
  ASSERT_TRUE(LastDialog()->Press("はい"));
  RunUntil([&] { return LastDialog() && LastDialog()->spec.message == "コンティニューしました"; });
  ASSERT_EQ(LastDialog()->spec.message, "コンティニューしました");
  EXPECT_EQ(LastDialog()->spec.prefab.Get(), scene->DialogPrefab);
  trace.clear();
  ASSERT_TRUE(LastDialog()->Press("閉じる"));

  // The timeline plays on into the same wave's next strategy step.
  UntilStrategy(scene);
  ASSERT_EQ(Current(), "Battle");
  EXPECT_TRUE(AtStrategy(scene));
  EXPECT_EQ(scene->BattleSystem->Wave, wave);
  EXPECT_EQ(scene->BattleSystem->Turn, turn + 1);  // the interrupted turn was ended
  EXPECT_EQ(scene->BattleSystem->EnemyFleet->Hp, enemyHp);
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Hp, scene->BattleSystem->PlayerFleet->MaxHp);
  EXPECT_EQ(Seen("clip:BattleClear"), 0);
  EXPECT_EQ(scene->ContinueCount, 1);

  // The paid fleet attacks again.
  trace.clear();
  Tap(scene->CommandButtons->BattleStartButton->GetNode());
  Frames(2);
  EXPECT_EQ(Seen("se:BSE06_005"), 1);
  EXPECT_TRUE(scene->Attack);
}

int FailingRecordRename(const char*, const char*) {
  errno = EIO;
  return -1;
}
int FailingRecordFsync(int) {
  errno = EIO;
  return -1;
}

// The record of a continue that cannot be written does not hold the continue back.
TEST_F(BattlePlayTest, AContinueWhoseRecordCannotBeWrittenPlaysOn) {
  const struct {
    const char* name;
    engine::platform::FileSyscalls calls;
  } faults[] = {
      {"no space", {.write = &engine::platform::testing::NoSpaceWrite, .pwrite = &engine::platform::testing::NoSpacePwrite}},
      {"a failed rename", {.rename = &FailingRecordRename}},
      {"a failed flush", {.fsync = &FailingRecordFsync}},
      {"short writes", {.write = &engine::platform::testing::ShortWrite, .pwrite = &engine::platform::testing::ShortPwrite}},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    BattleScene* scene = OpenAtStrategy();
    ASSERT_NE(scene, nullptr);
    LoseTo(scene);
    ASSERT_TRUE(ContinuePanel(scene)->GetBool("Show"));
    const int32_t wave = scene->BattleSystem->Wave;
    const int32_t turn = scene->BattleSystem->Turn;
    engine::platform::AnalyticsSink::Clear();
    {
      engine::platform::ScopedSyscalls seam(fault.calls);
      Tap(scene->ContinueController->Content->GetNode()->Find("Continue"));
      Frames(2);
      ASSERT_NE(LastDialog(), nullptr);
      ASSERT_TRUE(LastDialog()->Press("はい"));
      RunUntil([&] { return LastDialog() && LastDialog()->spec.message == "コンティニューしました"; });
      ASSERT_EQ(LastDialog()->spec.message, "コンティニューしました");
      ASSERT_TRUE(LastDialog()->Press("閉じる"));
      UntilStrategy(scene);
    }
    bool logged = false;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      logged |= r.name.find("Save file LastBattle.sav could not be written") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    ASSERT_EQ(Current(), "Battle");
    EXPECT_TRUE(AtStrategy(scene));
    EXPECT_EQ(scene->BattleSystem->Wave, wave);
    EXPECT_EQ(scene->BattleSystem->Turn, turn + 1);
    EXPECT_EQ(scene->BattleSystem->PlayerFleet->Hp, scene->BattleSystem->PlayerFleet->MaxHp);
    EXPECT_EQ(scene->ContinueCount, 1);
    Run(core::GameManager::ChangeScene("Home", nullptr));
    Settle();
  }
}

// The battle menu's sliders as a player uses them: the menu opens on the stored volumes, a tap
// or a drag on a track sets its volume where the finger is, and closing the menu stores them.
TEST_F(BattlePlayTest, TheMenusSoundSlidersTakeTapsAndDragsAndTheMenuStoresThemOnClosing) {
  // The shell's settings, which outlive the screens.
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game"));
  auto* settings = engine::Node::Create("Settings")->AddComponent<core::UserSettingsManager>();
  engine::SceneManager::SetActiveScene(active);
  settings->SetNormalizedBGMVolume(0.2f);
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  engine::ui::testing::Pointer pointer;
  EXPECT_TRUE(pointer.Tap(scene->CommandButtons->MenuButton->GetNode()));
  Frames(30);
  ASSERT_TRUE(scene->MenuDialog->IsOpen());
  EXPECT_FLOAT_EQ(scene->BgmSlider->NormalizedValue(), 0.2f);
  EXPECT_FLOAT_EQ(scene->SESlider->NormalizedValue(), 1.0f);

  // The point `at` of the way along a slider's track, at its height.
  auto along = [](engine::ui::Slider* slider, float at) {
    const auto corners = slider->GetNode()->GetRectTransform()->GetWorldCorners();
    return engine::Vector2{corners[0].x + at * (corners[2].x - corners[0].x), (corners[0].y + corners[2].y) / 2};
  };
  ASSERT_EQ(pointer.Unreachable(scene->BgmSlider->GetNode()), "");
  pointer.TapAt(along(scene->BgmSlider, 0.8f));
  pointer.DragAt(along(scene->SESlider, 0.5f), along(scene->SESlider, 0.3f));
  pointer.TapAt(along(scene->VoiceSlider, 0.4f));
  EXPECT_NEAR(settings->NormalizedBGMVolume(), 0.8f, 1e-6);
  EXPECT_NEAR(settings->NormalizedBattleSEVolume(), 0.3f, 1e-3);
  EXPECT_NEAR(settings->NormalizedVoiceVolume(), 0.4f, 1e-6);

  EXPECT_TRUE(pointer.Tap(scene->MenuDialog->CloseButton->GetNode()));
  Frames(30);
  EXPECT_FALSE(scene->MenuDialog->IsOpen());
  EXPECT_EQ(engine::platform::PreferenceStore::GetInt("BGMVolume", -1), 4);
  EXPECT_EQ(engine::platform::PreferenceStore::GetInt("VoiceVolume", -1), 2);
}

TEST_F(BattlePlayTest, TheBattlesMessageBoxesUseItsTemplate) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->DialogPrefab, nullptr);
  EXPECT_FALSE(scene->DialogPrefab->ActiveInHierarchy());
  // A charged skill asks first.
  controls::battleui::StrategySkillButton* button = nullptr;
  for (auto& admiral : scene->Strategy->StrategyAdmiralsController->Admiral) {
    for (auto* b : {admiral->LeftButton, admiral->RightButton}) {
      if (!button && b->Skill && b->GetNode()->ActiveInHierarchy()) button = b;
    }
  }
  ASSERT_NE(button, nullptr);
  button->Skill->Charge(1000);
  button->ShowUpdate();
  Tap(button->GetNode());
  Frames(2);
  ASSERT_NE(LastDialog(), nullptr);
  EXPECT_EQ(LastDialog()->spec.message, "スキルを発動しますか？");
  EXPECT_EQ(LastDialog()->spec.prefab.Get(), scene->DialogPrefab);
  ASSERT_TRUE(LastDialog()->Press("キャンセル"));
  Frames(30);
  // The withdraw question of the battle menu.
  Tap(scene->CommandButtons->MenuButton->GetNode());
  Frames(30);
  ASSERT_TRUE(scene->MenuDialog->IsOpen());
  ASSERT_FALSE(scene->MenuDialog->Buttons.empty());
  Tap(scene->MenuDialog->Buttons.front()->GetNode());
  Frames(2);
  EXPECT_EQ(LastDialog()->spec.message, "バトルから撤退しますか？");
  EXPECT_EQ(LastDialog()->spec.prefab.Get(), scene->DialogPrefab);
}

// Leaving the screen at each kind of wait of a volley: the lock-on, the fire, the landings, the
// end of the hits, and the enemy's fire and landings.
TEST_F(BattlePlayTest, LeavingMidVolleyStopsEveryStepSafely) {
  auto any = [](const FleetController* fleet, bool hits, auto test) {
    for (const UnitController* view : fleet->UnitControllers) {
      for (const auto& shot : hits ? view->Hits : view->Attacks) {
        if (test(*shot)) return true;
      }
    }
    return false;
  };
  using Info = battle_system::BattleAttackInfo;
  struct Case {
    const char* wait;
    std::function<bool(BattleScene*)> reached;
  };
  const Case cases[] = {
      {"lock-on", [](BattleScene* s) { return s->Attack; }},
      {"fire", [&](BattleScene* s) { return any(s->PlayerFleetController, false, [](const Info& i) { return i.isStartFireAnimation; }); }},
      {"landing", [&](BattleScene* s) { return any(s->EnemyFleetController, true, [](const Info& i) { return i.isStartHitAnimation; }); }},
      {"end of hits", [&](BattleScene* s) { return any(s->PlayerFleetController, false, [](const Info& i) { return i.isEndHitAnimation; }); }},
      {"enemy fire", [&](BattleScene* s) { return any(s->EnemyFleetController, false, [](const Info& i) { return i.isStartFireAnimation; }); }},
      {"enemy landing", [&](BattleScene* s) { return any(s->PlayerFleetController, true, [](const Info& i) { return i.isStartHitAnimation; }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    BattleScene* scene = OpenAtStrategy();
    ASSERT_NE(scene, nullptr);
    scene->BattleSystem->EnemyFleet->Hp = scene->BattleSystem->EnemyFleet->MaxHp;  // the enemy lives to fire
    // A turn out of range fires nothing: the attack goes on turn by turn until the wait is reached.
    RunUntil([&] {
      if (BattleScene::Instance != scene || c.reached(scene)) return true;
      if (CutinShown(scene)) Tap(scene->AdvCutinWindow->TapButton->GetNode());
      if (AtStrategy(scene)) Tap(scene->CommandButtons->BattleStartButton->GetNode());
      return false;
    }, std::chrono::seconds(40));
    ASSERT_EQ(BattleScene::Instance, scene);
    ASSERT_TRUE(c.reached(scene));
    Run(core::GameManager::ChangeScene("Title"));
    Settle();
    Frames(240);
    EXPECT_EQ(Current(), "Title");
    EXPECT_EQ(BattleScene::Instance, nullptr);
  }
}

// A load that ends early leaves for Home also when the battle was opened from Home.
TEST_F(BattlePlayTest, AnEarlyEndReachesHomeWhenTheBattleCameFromHome) {
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  ASSERT_EQ(Current(), "Home");
  ASSERT_EQ(Arrived()->Count(), 0);
  Run(core::GameManager::ChangeScene("Battle", NewBattle(99999)));  // no such stage: "Stage Error"
  Settle();
  RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(Arrived()->GetInt("StageID"), 99999);
}

// A won battle: the stage's music has no row, so the wave's music plays on; the booty page shows
// the drops and every amount of the answer.
TEST_F(BattlePlayTest, AWinKeepsTheWavesMusicAndTheBootyPageShowsTheDropsAndEveryAmount) {
  (*api::DataManager::Master()->Stages())[101]->SetBgm(424242);
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  // The music the second wave starts at the first wave's end.
  kavro::testing::SoundChannels sound(1);
  auto catalog = std::make_shared<engine::content::Catalog>("music");
  for (const char* address : {"Bgm/M03", "Bgm/M54short"}) {
    catalog->Add(address, engine::media::AssetType::AudioClip, [] { return std::make_shared<engine::media::AudioClip>(60); });
  }
  engine::content::ContentSystem::AddLocator(catalog);
  core::BGMController* music = core::SoundManager::GetBGM(0);
  ASSERT_NE(music, nullptr);
  auto* results = scene->BattleResultController;
  // Won by the player's taps, one hit point left to each enemy wave.
  RunUntil([&] {
    if (results->Shown() || Current() != "Battle") return true;
    if (CutinShown(scene)) Tap(scene->AdvCutinWindow->TapButton->GetNode());
    if (AtStrategy(scene)) {
      scene->BattleSystem->EnemyFleet->Hp = 1;
      Tap(scene->CommandButtons->BattleStartButton->GetNode());
    }
    return false;
  }, std::chrono::seconds(40));
  ASSERT_TRUE(results->Shown());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(music->FadingOut);
  // The answer's status with two drops, as a stage with drops answers.
  auto status = api::DataManager::User()->UserApiResponse()->BattleStatus();
  ASSERT_NE(status, nullptr);
  status->SetRewardRedCrest(3);
  status->SetRewardBuildingMaterialC(7);
  for (auto [id, count] : {std::pair{71, 2}, std::pair{13, 5}}) {
    auto drop = std::make_shared<api::types::Reward>();
    drop->SetType(api::types::RewardType::Item);
    drop->SetId(id);
    drop->SetCount(count);
    status->DropItem().push_back(drop);
  }
  core::binding::DataBinding::Notify("User.UserApiResponse.BattleStatus");
  // The pages, each moved on by a tap.
  engine::Node* page = results->BootyController->GetNode();
  RunUntil([&] {
    if (results->CurrentPage() == ui::battleresult::PageType::Booty &&
        results->BootyController->GetNode()->ActiveInHierarchy())
      return true;
    Tap(results->TouchScreenAnimator->GetNode());
    Frames(30);
    return false;
  });
  ASSERT_EQ(results->CurrentPage(), ui::battleresult::PageType::Booty);
  Frames(60);
  auto text = [page](const std::string& path) {
    engine::Node* node = page->Find(path);
    auto* t = node ? node->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : std::string("<missing " + path + ">");
  };
  EXPECT_EQ(text("RedCrest/Value"), "3");
  EXPECT_EQ(text("BuildingMaterialC/Value"), "7");
  // Each row names its reward; the count shows only where the reward says so (a crest, a point
  // item, shows none).
  std::vector<std::string> rows;
  for (auto* row : page->Find("Drops")->GetComponentsInChildren<core::repeater::RepeatItem>(false)) {
    engine::Node* count = row->GetNode()->Find("Count");
    rows.push_back(row->GetNode()->Find("Name")->GetComponent<engine::ui::Text>()->text + " " +
                   (count->ActiveSelf() ? count->GetComponent<engine::ui::Text>()->text : "(no count)"));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"建造資材A ×2", "グリーンクレスト (no count)"}));
  engine::content::ContentSystem::RemoveLocator(catalog);
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
