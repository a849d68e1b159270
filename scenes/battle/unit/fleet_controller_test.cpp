/*
 * Plays the fleet and unit views over a real battle system with a fake master and host, stepping
 * frames by hand and checking times, hit points and animator flags. FleetTest builds the stage,
 * and Bind gives it a battle and binds both fleets; a test that looks units up by position needs
 * that done first. Most tests then put hand-made shots into the views' Attacks or Hits and let
 * ScheduleShots or Defence work on them. SeededBattleTest instead plays whole turns through Attack
 * and Defence, records each as text and compares the texts between runs.
 */
#include "scenes/battle/unit/fleet_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_test_util.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/unit_layout.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::Node;
using Shot = UnitController::Shot;
namespace bt = battle_system::testing;
namespace master = api::types::master;

// The battle stage of a scene: both fleet views over a six-against-six battle.
class FleetTest : public kavro::testing::EffectsTest {
 protected:
  // Builds the parts of the scene by hand and leaves the fleet views unbound, since a battle
  // exists only after Bind or Start. The scene's Instance is set last, when all its references are
  // filled.
  void SetUp() override {
    EffectsTest::SetUp();
    Node* root = Node::Create("BattleScene");
    scene = root->AddComponent<battle::BattleScene>();
    scene->Strategy = Node::Create("Strategy", root)->AddComponent<battle::ui::Strategy>();
    scene->Strategy->PlayerDamageFlashEffect = Node::Create("P", root)->AddComponent<battle::ui::DamageFlashEffect>();
    scene->Strategy->EnemyDamageFlashEffect = Node::Create("E", root)->AddComponent<battle::ui::DamageFlashEffect>();
    scene->Strategy->PlayerUnitBuffs = Node::Create("PB", root)->AddComponent<engine::media::Animator>();
    scene->Strategy->EnemyUnitBuffs = Node::Create("EB", root)->AddComponent<engine::media::Animator>();
    scene->PlayerFleetController = BuildFleetLayout(root, "PlayerFleet", nullptr);
    scene->EnemyFleetController = BuildFleetLayout(root, "EnemyFleet", nullptr);
    player = scene->PlayerFleetController;
    enemy = scene->EnemyFleetController;
    battle::BattleScene::Instance = scene;
  }
  void TearDown() override {
    // Instance is static and would outlive this test's scene, so it is cleared before the base
    // fixture takes its own things down.
    battle::BattleScene::Instance = nullptr;
    EffectsTest::TearDown();
  }
  // A battle of six against six, both views bound.
  void Bind(int enemies = 6) {
    auto players = bt::MakeSide("P", 6, 60, 10, 5000);
    system = std::make_shared<battle_system::BattleSystem>(
        players, 0, -1, battle_system::BattleServices{&master, &host, nullptr}, 7);
    // The wave comes before the two Initialize calls, because the enemy view is bound to the fleet
    // that the wave brings in.
    system->NextWave(bt::WaveParameter(0), bt::MakeSide("E", enemies, 50, 10, 5000), 0);
    scene->BattleSystem = system;
    Run(player->Initialize(scene, system->PlayerFleet));
    Run(enemy->Initialize(scene, system->EnemyFleet));
  }
  // Steps frames of 1/60 s until the task ends; the default 200 frames give it about 3.3 s. A
  // faulted task's exception is thrown again so that the test fails with its message. The ASSERT
  // leaves only this helper, so after a timeout the calling test still goes on.
  template <class T>
  void Run(engine::Task<T> task, int frames = 200) {
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) Frame(1.0 / 60);
    ASSERT_TRUE(task.IsCompleted());
    if (task.IsFaulted()) std::rethrow_exception(task.Exception());
  }
  // A hand-made shot of the unit at `from` of the player's fleet at the enemy's unit `to`.
  Shot MakeShot(int from, int to, int damage, bool firstHalf, bool skill = false, int delay = 0, bool miss = false) {
    // The shot always goes from the player's fleet to the enemy's and is put in no list; the test
    // does that itself. Both numbers index Units, while View searches by Position. The two agree
    // until a row swap, after which Units[0] stands at position 3.
    auto shot = std::make_shared<battle_system::BattleAttackInfo>();
    shot->Attacker = system->PlayerFleet->Units[static_cast<size_t>(from)];
    shot->Defender = system->EnemyFleet->Units[static_cast<size_t>(to)];
    shot->Damage = damage;
    shot->isFirstHalf = firstHalf;
    shot->isSkill = skill;
    shot->delayMilliSecond = delay;
    shot->Miss = miss;
    shot->Hit = !miss;
    return shot;
  }
  // Reads BattleUnit of the views without a null check, so the fleet must be bound. It gives
  // nullptr when no unit stands at the position.
  UnitController* View(FleetController* fleet, int position) const {
    for (UnitController* v : fleet->UnitControllers) {
      if (v->BattleUnit->Position == position) return v;
    }
    return nullptr;
  }

  bt::FakeMaster master;
  bt::FakeHost host;
  std::shared_ptr<battle_system::BattleSystem> system;
  battle::BattleScene* scene = nullptr;
  FleetController* player = nullptr;
  FleetController* enemy = nullptr;
};

TEST_F(FleetTest, AFleetOfAnotherSizeIsRefusedBeforeAnyViewIsBound) {
  // The views are first bound to a fitting fleet. The null checks at the end therefore show that
  // the refused call also dropped the old binding.
  Bind();
  auto fewer = std::make_shared<battle_system::BattleSystem>(bt::MakeSide("P", 5, 60, 10, 500), 0, -1,
                                                             battle_system::BattleServices{&master, &host, nullptr}, 7);
  // Five units meet six views. The task is already faulted when the call returns, with no frame
  // played, so the count is checked before the first wait.
  auto task = player->Initialize(scene, fewer->PlayerFleet);
  ASSERT_TRUE(task.IsFaulted());
  try {
    std::rethrow_exception(task.Exception());
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Units length is wrong");
  }
  for (UnitController* view : player->UnitControllers) EXPECT_EQ(view->BattleUnit, nullptr);
}

TEST_F(FleetTest, ShotTimesFollowTheTableTheRowsAndTheSkillPushBack) {
  Bind();
  struct Case {
    const char* name;
    bool skills;
    std::vector<std::pair<int, int>> want;  // (fire, landing) of the four normal shots
  } cases[] = {
      // front 0 (first half, at 0 and 500), rear 4 (first half), front 1 (second half)
      {"no skill", false, {{0, 0}, {500, 500}, {630, 1796 - 0}, {1213, 1213}}},
      // pushed back by 160, then all shifted by the first skill shot's 93
      {"two skill units push normal shots back by 160", true, {{67, 67}, {567, 567}, {697, 1863}, {1280, 1280}}},
  };
  // Without skills the rear shot fires at 630 and lands 1166 ms later, at 1796, while front shots
  // land as they fire. With two skill units each normal time moves by 160 - 93 = 67: 0 becomes 67,
  // 500 becomes 567, 630 becomes 697 and 1213 becomes 1280. The rear flight stays 1166, so that
  // shot lands at 1863.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shots left from the previous case would be scheduled again and change the count of skill
    // units.
    for (UnitController* v : player->UnitControllers) v->Attacks.clear();
    // The shots are made anew for each case, since ScheduleShots writes its result over the
    // delayMilliSecond it reads.
    std::vector<Shot> normal{MakeShot(0, 0, 10, true, false, 0), MakeShot(0, 0, 10, true, false, 500),
                             MakeShot(4, 1, 10, true), MakeShot(1, 2, 10, false)};
    View(player, 0)->Attacks = {normal[0], normal[1]};
    View(player, 4)->Attacks = {normal[2]};
    View(player, 1)->Attacks = {normal[3]};
    if (c.skills) {
      View(player, 2)->Attacks.push_back(MakeShot(2, 3, 50, true, true, 0));
      View(player, 5)->Attacks.push_back(MakeShot(5, 3, 50, true, true, 0));
    }
    player->ScheduleShots(FleetController::AttackTable());
    std::vector<std::pair<int, int>> got;
    for (const Shot& s : normal) got.emplace_back(s->delayMilliSecond, s->delayMilliSecondHit);
    EXPECT_EQ(got, c.want);
    if (c.skills) {
      // Skill shots fire at their own time plus their unit's table delay, and come first.
      EXPECT_EQ(View(player, 2)->Attacks.back()->delayMilliSecond, 0);
      // A rear skill shot: 676 before the shift, 1166 of flight, less the 93 taken off every shot,
      // so it lands at 1749.
      EXPECT_EQ(View(player, 5)->Attacks.back()->delayMilliSecondHit, 676 + 1166 - 93);
      // The index counts only the units that fire a skill: position 2 is the first and position 5
      // the second, hence 1. A unit without one gets -1.
      EXPECT_EQ(player->GetSkillAttackUnitIndex(View(player, 5)), 1);
      EXPECT_EQ(player->GetSkillAttackUnitIndex(View(player, 0)), -1);
    }
  }
}

TEST_F(FleetTest, DisplayVolleysByPositionHalfAndSkills) {
  Bind();
  auto times = [](const std::vector<Shot>& volley) {
    std::vector<int> out;
    for (const Shot& s : volley) out.push_back(s->delayMilliSecond);
    return out;
  };
  // The single shot, whose own delay is 0, is shown as three, 333 ms apart: 483, 816 and 1149. The
  // times come from the position and the half, not from the shot.
  View(player, 4)->Attacks = {MakeShot(4, 0, 10, true)};
  EXPECT_EQ(times(View(player, 4)->DisplayVolley(true)), (std::vector<int>{483, 816, 1149}));
  View(player, 1)->Attacks = {MakeShot(1, 0, 10, false)};
  EXPECT_EQ(times(View(player, 1)->DisplayVolley(false)), (std::vector<int>{1233, 1566, 1899}));
  // A unit with only skill shots fires one skill animation and no volley.
  View(player, 0)->Attacks = {MakeShot(0, 0, 10, true, true)};
  // This unit has both kinds, so its skill animation comes first at 66, and the three volley shots
  // follow 460 ms later than they otherwise would, at 593, 926 and 1259.
  View(player, 2)->Attacks = {MakeShot(2, 0, 10, true, true), MakeShot(2, 1, 10, true)};
  EXPECT_EQ(times(View(player, 0)->DisplayVolley(true)), (std::vector<int>{0}));
  EXPECT_EQ(times(View(player, 2)->DisplayVolley(true)), (std::vector<int>{66, 133 + 460, 466 + 460, 799 + 460}));
  EXPECT_TRUE(View(player, 2)->DisplayVolley(true).front()->isSkill);
}

TEST_F(FleetTest, OneDamageNumberPerAttackerAtItsLastLandingShot) {
  Bind();
  UnitController* target = View(enemy, 0);
  Shot a1 = MakeShot(0, 0, 100, true), a2 = MakeShot(0, 0, 70, true, false, 0, true), a3 = MakeShot(0, 0, 30, true);
  Shot skillLate = MakeShot(0, 0, 500, true, true, 80), skillEarly = MakeShot(0, 0, 400, true, true, 10);
  Shot b1 = MakeShot(1, 0, 5, true);
  // The order is mixed on purpose: the shot expected to carry the number, skillLate, is second,
  // and the other attacker's shot stands between. Being last in the list must not decide.
  target->Hits = {a1, skillLate, b1, a2, skillEarly, a3};
  // With equal landing times the choice falls to something else: of the two skill shots, the one
  // with delay 80 must win over the one with delay 10.
  for (const Shot& s : target->Hits) s->delayMilliSecondHit = 100;
  auto defence = target->Defence();
  EXPECT_TRUE(a2->isStartHitAnimation);  // the miss at once
  EXPECT_FALSE(a1->isStartHitAnimation);
  // Read after Defence has started but before a frame runs. The drop checked below includes the
  // miss's 70, so no damage may have been applied by the call itself.
  const int hp = system->EnemyFleet->Hp;
  Run(std::move(defence));
  EXPECT_EQ(a1->PopUpDamage, 0);
  EXPECT_EQ(a3->PopUpDamage, 0);
  EXPECT_EQ(skillEarly->PopUpDamage, 0);
  // The four shots of the first attacker that hit add up to 1030. The miss's 70 is left out of the
  // number shown, though it is taken from the hit points.
  EXPECT_EQ(skillLate->PopUpDamage, 100 + 30 + 400 + 500);
  EXPECT_EQ(b1->PopUpDamage, 5);
  // Every shot applied its damage, the miss too.
  EXPECT_EQ(system->EnemyFleet->Hp, hp - (100 + 70 + 30 + 500 + 400 + 5));
  for (const Shot& s : target->Hits) EXPECT_TRUE(s->isEndHitAnimation);
  // Six shots landed and one of them missed, so the screen flashes five times.
  EXPECT_EQ(scene->Strategy->EnemyDamageFlashEffect->Flashes(), 5);
}

TEST_F(FleetTest, AVolleyLandsShotByShotAtItsLandingTimes) {
  Bind();
  engine::Time::SetTimeScale(2);  // the landing waits ignore it
  // Units at positions 0 and 3 fire: the rear shots land 1166 ms after the front ones.
  View(player, 0)->Attacks = {MakeShot(0, 0, 100, true)};
  View(player, 3)->Attacks = {MakeShot(3, 1, 40, true)};
  player->ScheduleShots(FleetController::AttackTable());
  for (UnitController* v : player->UnitControllers) {
    // The same shot object is put in the target's Hits, so Defence sees the times that
    // ScheduleShots has just written.
    for (const Shot& s : v->Attacks) View(enemy, s->Defender->Position)->Hits.push_back(s);
  }
  const int hp = system->EnemyFleet->Hp;
  const float start = engine::Time::realtimeSinceStartup();
  auto defence = enemy->Defence();
  std::vector<std::pair<int, int>> drops;  // (ms since start, hit points)
  int last = hp;
  for (int i = 0; i < 300 && !defence.IsCompleted(); ++i) {
    Frame(1.0 / 60);
    // A drop is noted once per frame, so the two shots must land in different frames to give two
    // entries.
    if (system->EnemyFleet->Hp != last) {
      last = system->EnemyFleet->Hp;
      drops.emplace_back(static_cast<int>((engine::Time::realtimeSinceStartup() - start) * 1000), last);
    }
  }
  // Set back before the first ASSERT, which would leave the test and keep the doubled scale for
  // the tests after it.
  engine::Time::SetTimeScale(1);
  ASSERT_TRUE(defence.IsCompleted());
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].second, hp - 100);
  EXPECT_EQ(drops[1].second, hp - 140);
  EXPECT_NEAR(drops[0].first, 0, 20);
  // The rear shot fires at 583 and lands at 1749. The 20 ms allowed cover one frame of about 17
  // ms.
  EXPECT_NEAR(drops[1].first, 583 + 1166, 20);
}

TEST_F(FleetTest, HitPointsNotifyTheirDisplayHitPointsAndDefeatInOrder) {
  Bind();
  std::vector<std::string> trace;
  // The hook holds a reference to the local trace, so it must be taken off again before the test
  // returns.
  battle::BattleScene::Trace() = [&trace](const std::string& what) { trace.push_back(what); };
  auto paths = [](const std::string& fleet) {
    return std::vector<std::string>{"notify:BattleSystem." + fleet + ".HpDisplay", "notify:BattleSystem." + fleet + ".Hp",
                                    "notify:BattleSystem." + fleet + ".IsDead"};
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* fleet;
  };
  const Case cases[] = {
      {"a shot landing on the enemy", [&] { enemy->Damage(30); }, "EnemyFleet"},
      {"a shot landing on the player", [&] { player->Damage(30); }, "PlayerFleet"},
      {"the enemy's hit step", [&] { Run(scene->OnEnemyHit()); }, "EnemyFleet"},
      {"the player's hit step", [&] { Run(scene->OnPlayerHit()); }, "PlayerFleet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    c.act();
    EXPECT_EQ(trace, paths(c.fleet));
  }
  // Each fleet had one Damage(30) and one hit step. A total loss of 30 shows that the hit step
  // notifies without lowering the hit points.
  EXPECT_EQ(system->EnemyFleet->Hp, system->EnemyFleet->MaxHp - 30);
  EXPECT_EQ(system->PlayerFleet->Hp, system->PlayerFleet->MaxHp - 30);
  battle::BattleScene::Trace() = nullptr;
}

TEST_F(FleetTest, ASwapRunsOnceAndTellsThePanel) {
  Bind();
  // The first call sets the swapping state before its first wait, so the second finds it set and
  // ends at once without a second swap.
  auto first = player->SwapOrder();
  auto second = player->SwapOrder();
  EXPECT_TRUE(second.IsCompleted());
  Run(std::move(first));
  EXPECT_EQ(system->PlayerFleet->Units[0]->Position, 3);
  EXPECT_FALSE(scene->Strategy->PlayerUnitBuffs->GetBool("IsFront"));
  EXPECT_FALSE(player->Animator()->GetBool("IsFront"));
  // Unit 0 now stands in the rear of the first column, whose order is 100; in front it was 150.
  EXPECT_EQ(player->UnitControllers[0]->SortingGroup()->sortingOrder, 100);
  Run(enemy->SwapOrder());
  EXPECT_FALSE(scene->Strategy->EnemyUnitBuffs->GetBool("IsFront"));
}

TEST_F(FleetTest, BreakdownKeepsTheBrokenEnemiesAndTheOthersRetreatInTurn) {
  Bind();
  auto wave = std::make_shared<master::StageWave>();
  using Set = void (master::StageWave::*)(std::shared_ptr<master::StageWaveEnemy>);
  // Entry i is the setter of enemy i + 1, which lets the loop fill the six separately named slots.
  const Set slots[] = {&master::StageWave::SetEnemy1, &master::StageWave::SetEnemy2, &master::StageWave::SetEnemy3,
                       &master::StageWave::SetEnemy4, &master::StageWave::SetEnemy5, &master::StageWave::SetEnemy6};
  for (int i = 0; i < 6; ++i) {
    auto e = std::make_shared<master::StageWaveEnemy>();
    e->SetBreakDown(i == 1 || i == 4 ? master::BreakDownStatus::BreakDown : master::BreakDownStatus::NotBreakDown);
    ((*wave).*slots[i])(e);
  }
  scene->Wave = wave;
  enemy->SetBreakdown(true);
  std::vector<int> retreatAt(6, -1);
  for (int ms = 0; ms <= 1500; ms += 10) {
    Frame(0.01);
    for (int i = 0; i < 6; ++i) {
      // Only the first frame with the flag set is kept. A view that never retreats within the 1.5
      // s keeps -1.
      if (retreatAt[i] < 0 && enemy->UnitControllers[i]->Animator()->GetBool("Retreat")) retreatAt[i] = ms;
    }
  }
  EXPECT_NEAR(retreatAt[0], 200, 20);
  EXPECT_EQ(retreatAt[1], -1);
  // Retreats start at 200 ms and follow every 250 ms. Unit 1 stays and uses up no step, so unit 2
  // leaves at 450 and not at 700.
  EXPECT_NEAR(retreatAt[2], 450, 20);
  EXPECT_NEAR(retreatAt[3], 700, 20);
  EXPECT_EQ(retreatAt[4], -1);
  EXPECT_NEAR(retreatAt[5], 950, 20);
  EXPECT_TRUE(enemy->UnitControllers[1]->BreakdownLeft->Enabled());
  EXPECT_FALSE(enemy->UnitControllers[0]->BreakdownRight->Enabled());
  for (UnitController* v : enemy->UnitControllers) EXPECT_TRUE(v->Animator()->GetBool("Breakdown"));
  enemy->SetBreakdown(false);
  EXPECT_FALSE(enemy->UnitControllers[0]->Animator()->GetBool("Retreat"));
  player->SetBreakdown(true);
  // The wave marks entry 0 as not broken down, yet the player's first view shows it: the wave's
  // marks apply to the enemy only.
  EXPECT_TRUE(player->UnitControllers[0]->BreakdownLeft->Enabled());
}

}  // namespace
}  // namespace kavro::scenes::battle::unit

namespace kavro::scenes::battle::unit {
namespace {

// Seeded turns played through the views: each side fires, its shots land on the other.
class SeededBattleTest : public FleetTest {
 protected:
  // Rebinds the views already on the stage, so one test can play several battles one after
  // another.
  void Start(std::shared_ptr<battle_system::BattleSystem> battle) {
    system = std::move(battle);
    scene->BattleSystem = system;
    Run(player->Initialize(scene, system->PlayerFleet));
    Run(enemy->Initialize(scene, system->EnemyFleet));
  }
  // Every call uses the same arguments, including the last one, 41, so two battles made here must
  // play out alike.
  std::shared_ptr<battle_system::BattleSystem> NewBattle() {
    auto b = std::make_shared<battle_system::BattleSystem>(bt::MakeSide("P", 6, 60, 10, 3000), 0, -1,
                                                           battle_system::BattleServices{&master, &host, nullptr}, 41);
    b->NextWave(bt::WaveParameter(2), bt::MakeSide("E", 6, 55, 10, 3000), 0);
    return b;
  }
  // One side's volley through the views; the shots and the defender's pool after it.
  std::string Volley(FleetController* from, FleetController* to) {
    // The attack is played to its end before the defence, as the latter needs the shots handed
    // over. Each may take 600 frames, or 10 s.
    Run(from->Attack(), 600);
    Run(to->Defence(), 600);
    std::string out;
    for (UnitController* v : from->UnitControllers) {
      for (const Shot& s : v->Attacks) out += s->ToString() + "\n";
    }
    return out + "hp " + std::to_string(to->BattleFleet->Hp) + "\n";
  }
  std::string Turn() {
    std::string out = Volley(player, enemy);
    // A beaten enemy does not fire back, and the turn is then not counted either.
    if (system->EnemyFleet->IsDead()) return out;
    system->EnemyNextTurn();
    out += Volley(enemy, player);
    system->PlayerNextTurn();
    system->OnCountTurn();
    return out;
  }
};

TEST_F(SeededBattleTest, TheSameShotsOnEveryRunAndAfterAResume) {
  std::vector<std::string> first;
  std::vector<std::string> saves;
  Start(NewBattle());
  for (int t = 0; t < 3; ++t) {
    // Saved before the turn is played, so save k continues with turn k.
    saves.push_back(battle_system::BattleSerializer::Save(*system));
    first.push_back(Turn());
  }
  // Guards against an empty match: equal texts would prove little if no shot had hit.
  EXPECT_NE(first[0].find("[Hit]"), std::string::npos);
  Start(NewBattle());
  for (int t = 0; t < 3; ++t) EXPECT_EQ(Turn(), first[static_cast<size_t>(t)]) << "turn " << t;
  // Save 0 is the state before any turn, which the fresh battle above has covered. Save 1 replays
  // turns 1 and 2, save 2 only turn 2.
  for (size_t k = 1; k < saves.size(); ++k) {
    SCOPED_TRACE(k);
    Start(battle_system::BattleSerializer::Load(saves[k], battle_system::BattleServices{&master, &host, nullptr}));
    for (size_t t = k; t < first.size(); ++t) EXPECT_EQ(Turn(), first[t]) << "turn " << t;
  }
}

}  // namespace
}  // namespace kavro::scenes::battle::unit
