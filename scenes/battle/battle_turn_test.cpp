// The battle's turns through its timeline asset, against the devserver: the attack button
// tapped by pointer input, the trace of the scene's sounds, clips, camera moves, director holds
// and label jumps read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "api/data_manager.h"
#include "engine/content/content_system.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/bgm_controller.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "framework/sound_test_support.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/camera_quake.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "ui/effects/transitions.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle::testing {
namespace {

using CameraPosition = BattleScene::CameraPosition;

class BattleTurnTest : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
    BattleScene::Trace() = [this](const std::string& what) { trace.push_back(what); };
    SetTutorialStep(210);  // past the tutorial: no battle stories
  }
  static void SetTutorialStep(int step) {
    api::DataManager::User()->Config()->Items().insert_or_assign("System_Tutorial_Main", std::to_string(step));
  }
  void TearDown() override {
    BattleScene::Trace() = nullptr;
    BattleSceneTest::TearDown();
  }

  static void TapNode(engine::Node* node) {
    auto corners = node->GetRectTransform()->GetWorldCorners();
    engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::ui::EventSystem::Press(at);
    engine::ui::EventSystem::Release(at);
  }
  static bool Paused(BattleScene* scene) { return !scene->PlayableDirector()->IsPlaying(); }
  // The strategy step: the asset stands at its pause with the command state 2.
  static bool AtStrategy(BattleScene* scene) {
    return scene->Strategy->CommandState() == 2 && Paused(scene) && !scene->Busy() && !scene->Attack;
  }
  void UntilStrategy(BattleScene* scene) {
    RunUntil([&] {
      if (CutinShown(scene)) TapNode(scene->AdvCutinWindow->TapButton->GetNode());
      return Current() != "Battle" || (AtStrategy(scene) && !CutinShown(scene));
    });
    if (!AtStrategy(scene)) {
      std::string all;
      for (const auto& t : trace) all += t + " ";
      ADD_FAILURE() << "not at strategy: time " << scene->PlayableDirector()->time() << " playing "
                    << scene->PlayableDirector()->IsPlaying() << " command " << scene->Strategy->CommandState()
                    << " trace " << all;
    }
  }
  static bool CutinShown(BattleScene* scene) {
    return scene->AdvCutinWindow->TapButton->GetNode()->ActiveInHierarchy();
  }
  // Taps the cut-in when shown and the attack button at each strategy step until the battle
  // leaves its screen; the turns tapped.
  int PlayToTheEnd() {
    int turns = 0;
    RunUntil([&] {
      BattleScene* scene = BattleScene::Instance;
      if (Current() != "Battle" || !scene) return Current() != "Battle";
      if (scene->BattleResultController->Shown()) {
        scene->BattleResultController->LastAction();  // the pages' last tap
      } else if (CutinShown(scene)) {
        TapNode(scene->AdvCutinWindow->TapButton->GetNode());
      } else if (AtStrategy(scene)) {
        TapNode(scene->CommandButtons->BattleStartButton->GetNode());
        ++turns;
      }
      return false;
    }, std::chrono::seconds(40));
    return turns;
  }
  int Seen(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }
  size_t Index(const std::string& what, size_t from = 0) const {
    auto it = std::find(trace.begin() + static_cast<long>(std::min(from, trace.size())), trace.end(), what);
    return static_cast<size_t>(it - trace.begin());
  }

  std::vector<std::string> trace;
};

TEST_F(BattleTurnTest, AWonBattlePlaysThroughItsLabelsToTheResultAndHome) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr) << Current();
  const int turns = PlayToTheEnd();
  // The battle left for the home screen after its result pages.
  ASSERT_NE(Current(), "Battle") << "turns " << turns;
  EXPECT_GT(turns, 1);
  EXPECT_EQ(Seen("jump:WaveEndLabel"), 1);
  EXPECT_EQ(Seen("jump:BattleEndLabel"), 1);
  EXPECT_EQ(Seen("clip:BattleClear"), 1);
  EXPECT_EQ(Seen("clip:MissionComplete"), 1);
  EXPECT_EQ(Seen("clip:BattleStart"), 2);  // each wave's start
  EXPECT_EQ(Seen("clip:BossAlert"), 1);    // the second wave is a boss wave
  EXPECT_EQ(Seen("cutin:Player"), 1);      // first wave, first turn
  EXPECT_EQ(Seen("clip:ExplosionA"), 2);   // each wave's end effect 1
  // The attack sound opens each turn; the ends of the strategy steps sound once per turn.
  EXPECT_GE(Seen("se:BSE06_005"), turns);
  EXPECT_EQ(Seen("se:BSE06_001"), turns);
  auto ends = Sent("ActionBattleEnd");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].find("score: BATTLE_SCORE_A"), std::string::npos) << ends[0];
  EXPECT_NE(ends[0].find("wave: 2"), std::string::npos) << ends[0];
}

TEST_F(BattleTurnTest, ATurnRunsItsStepsInOrderWithTheDirectorHeld) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  ASSERT_TRUE(AtStrategy(scene));
  // The first turn at long range: nobody can fire.
  trace.clear();
  TapNode(scene->CommandButtons->BattleStartButton->GetNode());
  RunUntil([&] { return scene->Busy(); });
  EXPECT_TRUE(scene->Attack);
  EXPECT_EQ(scene->Strategy->CommandState(), 1);
  RunUntil([&] { return !scene->Busy(); });
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
            (std::vector<std::string>{"se:BSE06_005", "se:BSE07_007", "clip:OutOfRange", "pause"}));
  EXPECT_EQ(Seen("voice:Voice/Admiral/001/Battle/AttackStart_01.wav"), 0);
  EXPECT_LT(Index("camera:Enemy/Default"), Index("camera:Player/Default"));
  EXPECT_EQ(Seen("se:BSE06_005"), 1);  // the enemy does not fire either
  EXPECT_EQ(trace.back(), "resume");
  EXPECT_FALSE(scene->Attack);
  EXPECT_EQ(scene->BattleSystem->Turn, 2);
  // The asset goes on to the approach and back to the next strategy step.
  UntilStrategy(scene);
  // The first move after the wave's start steps the meter twice.
  EXPECT_EQ(scene->DistanceScript->DistanceIndex, 0);
  EXPECT_FALSE(scene->DistanceScript->init);

  // Closer in, the player's shots land on the enemy side after the wind wipe.
  const int32_t enemyHp = scene->BattleSystem->EnemyFleet->Hp;
  for (int turn = 0; turn < 3 && scene->BattleSystem->EnemyFleet->Hp == enemyHp; ++turn) {
    trace.clear();
    TapNode(scene->CommandButtons->BattleStartButton->GetNode());
    RunUntil([&] { return scene->Busy(); });
    RunUntil([&] { return !scene->Busy(); });
    UntilStrategy(scene);
  }
  EXPECT_LT(scene->BattleSystem->EnemyFleet->Hp, enemyHp);
  EXPECT_LT(Index("camera:Enemy/Wind"), trace.size());
  for (auto* view : scene->PlayerFleetController->UnitControllers) {
    for (const auto& shot : view->Attacks) EXPECT_TRUE(shot->isEndHitAnimation);
  }
}

TEST_F(BattleTurnTest, TheAttackCommandIsIgnoredWhileSomethingElseHoldsTheBattle) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  struct Case {
    const char* what;
    std::function<void()> hold;
    std::function<void()> release;
  };
  std::unique_ptr<core::ActionLock> lock;
  const std::vector<Case> cases = {
      {"the navigator's lock", [&] { lock = std::make_unique<core::ActionLock>(); }, [&] { lock.reset(); }},
      {"a skill effect", [&] { scene->SkillEffectController->Effecting = true; },
       [&] { scene->SkillEffectController->Effecting = false; }},
      {"a withdrawal", [&] { scene->BattleSystem->IsWithdraw = true; },
       [&] { scene->BattleSystem->IsWithdraw = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    c.hold();
    Run(scene->BattleStart());
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(scene->Attack);
    c.release();
  }
  // A second command while a turn runs.
  engine::Forget(scene->BattleStart());
  ASSERT_TRUE(scene->Busy());
  trace.clear();
  Run(scene->BattleStart());
  EXPECT_EQ(Seen("se:BSE06_005"), 0);
}

TEST_F(BattleTurnTest, AnAttackFromTheEnemySideFirstReturnsTheCameraWithAHeldTransition) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  Run(scene->SwitchFieldCamera(BattleTransition::TransitionType::Default));
  ASSERT_EQ(scene->CurrentCameraPosition, CameraPosition::Enemy);
  trace.clear();
  engine::Forget(scene->BattleStart());
  RunUntil([&] { return Index("camera:Enemy/Wind") < trace.size(); });
  const std::vector<std::string> opening(trace.begin(), trace.begin() + 5);
  EXPECT_EQ(opening,
            (std::vector<std::string>{"se:BSE06_005", "camera:Player/Default", "se:BSE05_005", "pause", "resume"}));
  RunUntil([&] { return !scene->Busy(); });
}

TEST_F(BattleTurnTest, AFailingStepEndsTheTurnButLetsLaterAttacksIn) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  // The first camera move of the fire step fails.
  BattleScene::Trace() = [](const std::string& what) {
    if (what.rfind("camera:", 0) == 0) throw std::runtime_error("the wipe broke");
  };
  engine::Forget(scene->BattleStart());
  RunUntil([&] { return !scene->Busy(); }, std::chrono::seconds(5));
  EXPECT_FALSE(scene->Busy());
  EXPECT_TRUE(Paused(scene));  // the director as the failed step left it
  BattleScene::Trace() = [this](const std::string& what) { trace.push_back(what); };
  engine::Forget(scene->BattleStart());
  EXPECT_EQ(Seen("se:BSE06_005"), 1);
  RunUntil([&] { return !scene->Busy(); });
}

TEST_F(BattleTurnTest, TheDefeatChecksJumpToTheirLabels) {
  struct Case {
    const char* what;
    bool enemyBeaten;
    int wave;
    const char* label;
    bool turnAppended;
  };
  const Case cases[] = {
      {"the enemy in an earlier wave", true, 1, "WaveEndLabel", false},
      {"the enemy in the last wave", true, 2, "BattleEndLabel", true},
      {"the player", false, 1, "BattleFailedLabel", false},
  };
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    scene->BattleSave->Turn.clear();
    scene->BattleSystem->PlayerFleet->Hp = scene->BattleSystem->PlayerFleet->MaxHp;
    scene->BattleSystem->EnemyFleet->Hp = scene->BattleSystem->EnemyFleet->MaxHp;
    scene->BattleSystem->Wave = c.wave;
    scene->PlayableDirector()->Pause();
    EXPECT_FALSE(scene->CheckEnemyDead());
    EXPECT_FALSE(scene->CheckPlayerDead());
    (c.enemyBeaten ? scene->BattleSystem->EnemyFleet : scene->BattleSystem->PlayerFleet)->Hp = 0;
    EXPECT_TRUE(c.enemyBeaten ? scene->CheckEnemyDead() : scene->CheckPlayerDead());
    EXPECT_EQ(Seen(std::string("jump:") + c.label), 1);
    EXPECT_EQ(scene->BattleSave->Turn.empty(), !c.turnAppended);
  }
}

TEST_F(BattleTurnTest, AStrategyStepReachedAfterTheCommandDoesNotHoldTheDirector) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  scene->Resume();
  scene->BattleStartFlag = true;
  trace.clear();
  Run(scene->OnPlayerStrategy());
  EXPECT_FALSE(scene->BattleStartFlag);
  EXPECT_EQ(Seen("pause"), 0);
  EXPECT_EQ(scene->Strategy->CommandState(), 2);
  Run(scene->OnPlayerStrategy());
  EXPECT_EQ(Seen("pause"), 1);
  scene->SetAuto(true);
  scene->ToggleAuto();
  EXPECT_FALSE(scene->Auto);
  EXPECT_FALSE(scene->CanUseAutoMode());
}

TEST_F(BattleTurnTest, TheTutorialsBattleStoriesOpenAtTheirStepWaveAndTurn) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  struct Case {
    int step;
    int wave;
    int turn;
    const char* script;  // none: no story
    int written;         // the step its exit writes
  };
  const Case cases[] = {{209, 1, 1, "tutorial11", 110}, {210, 1, 1, nullptr, 0},          {209, 1, 2, "tutorial12", 120},
                        {209, 2, 1, "tutorial13", 130}, {209, 2, 2, nullptr, 0},          {209, 3, 1, "tutorial14", 140}};
  auto& skill = *scene->BattleSystem->PlayerFleet->Units[0]->Skills[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.wave) + "/" + std::to_string(c.turn));
    SetTutorialStep(c.step);
    core::AdvStartFields::Get().StartScript.clear();
    scene->BattleSystem->Wave = c.wave;
    scene->BattleSystem->Turn = c.turn;
    skill.Sp = skill.MaxSp - 100;
    trace.clear();
    auto strategy = scene->OnPlayerStrategy();
    RunUntil([&] { return strategy.IsCompleted(); });
    ASSERT_TRUE(strategy.IsCompleted());
    EXPECT_EQ(core::AdvStartFields::Get().StartScript, c.script ? c.script : "");
    // Only the story's load is awaited: the step ends, with its sound, while the story runs.
    EXPECT_EQ(Seen("se:BSE06_001"), 1);
    EXPECT_EQ(engine::SceneManager::IsSceneLoaded(core::GameManager::kAdvSceneName), c.script != nullptr);
    // The second turn of the first wave charges every skill by a full gauge, capped at its maximum.
    EXPECT_EQ(skill.Sp, c.written == 120 ? skill.MaxSp : skill.MaxSp - 100);
    if (c.script) {
      server->ClearRecords();
      Run(core::GameManager::UnloadADVScene());  // the story's exit writes its step
      const auto sent = Sent("UpdateUserConfig");
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_NE(sent[0].find(std::to_string(c.written)), std::string::npos) << sent[0];
    }
  }
}

TEST_F(BattleTurnTest, CutInsShowForTheirFlagshipOnAFirstTurnAndHoldTheDirectorUntilTapped) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  using WaveType = api::types::master::StageWaveType;
  struct Case {
    const char* type;
    int wave;
    int turn;
    WaveType waveType;
    bool shown;
  };
  const Case cases[] = {{"Player", 1, 1, WaveType::Normal, true},  {"Player", 2, 1, WaveType::Boss, false},
                        {"Player", 1, 2, WaveType::Normal, false}, {"Enemy", 1, 1, WaveType::Normal, false},
                        {"Enemy", 2, 1, WaveType::Boss, true},     {"Enemy", 2, 1, WaveType::Speech, true},
                        {"Enemy", 2, 2, WaveType::Boss, false}};
  auto wave = std::make_shared<api::types::master::StageWave>(*scene->Wave);
  scene->Wave = wave;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.wave) + "/" + std::to_string(c.turn));
    scene->Resume();
    scene->BattleSystem->Wave = c.wave;
    scene->BattleSystem->Turn = c.turn;
    wave->SetType(c.waveType);
    trace.clear();
    scene->OnAdvCutin(c.type);
    // The hold comes at once; the window once the picture is loaded.
    EXPECT_EQ(Paused(scene), c.shown);
    EXPECT_EQ(Seen(std::string("cutin:") + c.type), c.shown ? 1 : 0);
    if (!c.shown) continue;
    RunUntil([&] { return CutinShown(scene); }, std::chrono::seconds(5));
    ASSERT_TRUE(CutinShown(scene));
    EXPECT_TRUE(Paused(scene));
    EXPECT_FALSE(scene->AdvCutinWindow->Message().empty());
    TapNode(scene->AdvCutinWindow->TapButton->GetNode());
    RunUntil([&] { return !CutinShown(scene); });
    EXPECT_FALSE(Paused(scene));
    EXPECT_FALSE(scene->AdvCutinAnimator->GetBool("PlayerAppear"));
    EXPECT_FALSE(scene->AdvCutinAnimator->GetBool("EnemyAppear"));
  }
  // A flagship without battle-start lines: no cut-in, no pause and no voice.
  scene->BattleSystem->Wave = 1;
  scene->BattleSystem->Turn = 1;
  scene->BattleSystem->PlayerFleet->FlagShipUnitStatus()->SetBattleStartAdmiralVoices({});
  trace.clear();
  scene->Resume();
  trace.clear();
  scene->OnAdvCutin("Player");
  EXPECT_FALSE(Paused(scene));
  EXPECT_TRUE(trace.empty());
  for (int i = 0; i < 30; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_FALSE(CutinShown(scene));
}

// The fade at a wave's end: the next wave's music when a wave follows, else a 2 s fade to silence.
TEST_F(BattleTurnTest, TheWaveEndFadeChangesToTheNextWavesMusicOrFadesItOutAfterTheLast) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  ASSERT_EQ(scene->Waves.size(), 2u);
  kavro::testing::SoundChannels sound(1);
  auto catalog = std::make_shared<engine::content::Catalog>("music");
  for (const char* address : {"Bgm/M03", "Bgm/M54short"}) {
    catalog->Add(address, engine::media::AssetType::AudioClip, [] { return std::make_shared<engine::media::AudioClip>(60); });
  }
  engine::content::ContentSystem::AddLocator(catalog);
  core::BGMController* music = core::SoundManager::GetBGM(0);
  ASSERT_NE(music, nullptr);
  auto playing = [&] {
    auto& clip = music->audioSource->clip;
    return music->IsPlaying() && clip ? clip->Name() : std::string("-");
  };
  // After the first wave: the second wave's (the boss's) music.
  scene->BattleSystem->Wave = 1;
  Run(scene->FadeOut());
  EXPECT_EQ(playing(), "M54short");
  // After the last one nothing follows: the music fades out over 2 s.
  scene->BattleSystem->Wave = 2;
  Run(scene->FadeIn());
  auto last = scene->FadeOut();
  EXPECT_TRUE(music->FadingOut);
  for (int i = 0; i < 110; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_TRUE(music->FadingOut);
  for (int i = 0; i < 20; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_FALSE(music->FadingOut);
  EXPECT_EQ(playing(), "-");
  Run(std::move(last));
  engine::content::ContentSystem::RemoveLocator(catalog);
}

// A screen torn down while its cut-in waits, for the flagship's picture or for the animator to
// bring the picture in: the cut-in stops there, with no voice and no window.
TEST_F(BattleTurnTest, ACutInStopsWhenItsScreenIsTornDownWhileItWaits) {
  for (bool duringLoad : {true, false}) {
    SCOPED_TRACE(duringLoad ? "picture load" : "animator");
    BattleScene* scene = Open(NewBattle(101));
    ASSERT_NE(scene, nullptr);
    UntilStrategy(scene);
    engine::Node* root = scene->GetNode();
    auto* flagship = scene->BattleSystem->PlayerFleet->FlagShipUnitStatus();
    // The picture's load tears the screen down before it answers.
    auto catalog = std::make_shared<engine::content::Catalog>("cut-in picture");
    catalog->Add(flagship->AdmiralImageId + "UI/Standing", engine::media::AssetType::Sprite, [root, duringLoad] {
      if (duringLoad) engine::Object::DestroyImmediate(root);
      return engine::media::Sprite::Create(std::make_shared<engine::media::Texture2D>(4, 8), {0, 0, 4, 8});
    });
    engine::content::ContentSystem::AddLocator(catalog);
    scene->BattleSystem->Wave = 1;
    scene->BattleSystem->Turn = 1;
    scene->Resume();
    trace.clear();
    scene->OnAdvCutin("Player");
    ASSERT_EQ(Seen("cutin:Player"), 1);
    if (!duringLoad) {
      ASSERT_TRUE(scene->AdvCutinAnimator->GetBool("PlayerAppear"));
      engine::Object::Destroy(root);
    }
    for (int i = 0; i < 120; ++i) engine::MainLoop::Tick(0.016);
    engine::content::ContentSystem::RemoveLocator(catalog);
    EXPECT_EQ(BattleScene::Instance, nullptr);
    for (const auto& t : trace) EXPECT_NE(t.rfind("voice:", 0), 0u) << t;
    Run(core::GameManager::ChangeScene("Title"));
    Settle();
  }
}

TEST_F(BattleTurnTest, ExplosionsSidesQuakesAndFades) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  UntilStrategy(scene);
  auto wave = std::make_shared<api::types::master::StageWave>(*scene->Wave);
  scene->Wave = wave;
  auto broken = [](FleetController* fleet) {
    for (auto* view : fleet->UnitControllers) {
      if (!view->Animator()->GetBool("Breakdown")) return false;
    }
    return true;
  };
  // The wave's end effect picks the enemy's explosion; any other value plays none, and the
  // beaten fleet breaks down all the same.
  const std::pair<int, std::vector<std::string>> explosions[] = {{1, {"se:BSE04_001", "clip:ExplosionA"}},
                                                                 {2, {"se:BSE04_002", "clip:ExplosionB"}},
                                                                 {3, {"se:BSE04_003", "clip:ExplosionC"}},
                                                                 {0, {}},
                                                                 {4, {}}};
  scene->BattleSystem->EnemyFleet->Hp = 0;
  for (const auto& [effect, expected] : explosions) {
    SCOPED_TRACE(effect);
    wave->SetEndEffect(effect);
    scene->EnemyFleetController->SetBreakdown(false);
    trace.clear();
    Run(scene->OnEnemyDeadFromLastAttack());
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(broken(scene->EnemyFleetController));
  }
  // The player's destruction: mirrored, then the defeat music, and straight again.
  scene->BattleSystem->PlayerFleet->Hp = 0;
  trace.clear();
  auto dead = scene->OnPlayerDeadFromLastAttack();
  EXPECT_FLOAT_EQ(scene->BattleEffect->GetNode()->LocalEulerAngles().y, 180);
  Run(std::move(dead));
  EXPECT_EQ(trace, (std::vector<std::string>{"se:BSE04_003", "clip:ExplosionC", "bgm:M57"}));
  EXPECT_TRUE(broken(scene->PlayerFleetController));
  EXPECT_NEAR(scene->BattleEffect->GetNode()->LocalEulerAngles().y, 0, 1e-3);

  // A side set without a transition: the fleets and the field turn at once, with no sound.
  trace.clear();
  scene->SetFieldCamera(CameraPosition::Enemy);
  EXPECT_FLOAT_EQ(scene->Fleets->Position().x, -40);
  EXPECT_FALSE(scene->CommandButtons->IsPlayer());
  scene->SetFieldCamera(CameraPosition::Player);
  EXPECT_FLOAT_EQ(scene->Fleets->Position().x, 0);
  EXPECT_TRUE(trace.empty());
  // Back to the player side at a wave's start: the flag cleared, nothing else when already there.
  scene->alreadyWaveStartChangeField = true;
  scene->ChangePlayerFieldCameraFromWaveStart();
  EXPECT_FALSE(scene->alreadyWaveStartChangeField);
  EXPECT_TRUE(trace.empty());

  // A second quake during the first restarts its time.
  auto* quake = scene->Camera->GetNode()->GetComponent<battlecamera::CameraQuake>();
  ASSERT_NE(quake, nullptr);
  scene->QuakeCamera();
  RunUntil([&] { return quake->QuakeTime() > 0.15f; });
  scene->QuakeCamera();
  EXPECT_EQ(quake->QuakeTime(), 0);
  RunUntil([&] { return !quake->IsQuake(); });
  EXPECT_FALSE(quake->IsQuake());

  // The field fades only when the last distance step moved.
  auto* fieldFade = scene->FieldFadeEffect->GetNode()->GetComponent<engine::media::Animator>();
  ASSERT_NE(fieldFade, nullptr);
  fieldFade->ResetTrigger("FadeInOutEffect");
  scene->DistanceScript->BDistance = 0;
  Run(scene->FadeInOut());
  EXPECT_FALSE(fieldFade->IsTriggerSet("FadeInOutEffect"));
  scene->DistanceScript->BDistance = 2;
  Run(scene->FadeInOut());
  EXPECT_TRUE(fieldFade->IsTriggerSet("FadeInOutEffect"));
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
