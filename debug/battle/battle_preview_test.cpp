// The unit and effect preview scenes opened through the navigator on the virtual clock, with the
// devserver's master: the unit preview's index walks, its fixed status, the fire-type search
// over a battleark table whose order differs from `No`, the side swap, shots, hits, lock-on and
// breakdown; the effect preview's runs, their looks and the start times of a run of fires.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/battle_unit.h"
#include "binding/data_binding.h"
#include "data/battle_unit_status.h"
#include "debug/battle/battle_unit_effect_scene.h"
#include "debug/battle/battle_unit_scene.h"
#include "engine/content/content_system.h"
#include "engine/loop/time.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/renderer.h"
#include "engine/ui/ui_system.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::controls {
namespace {

using battleunit::BattleUnitScene;
using battleuniteffect::BattleUnitEffectScene;
using core::binding::DataBinding;
using TagType = api::types::master::TagType;

// Resets the UI system before and after each test, so one test's interface does not carry over
// into the next. Both scenes are registered here, because ChangeScene finds a scene by its name.
class PreviewTest : public scenes::battle::testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    battleunit::RegisterBattleUnitScene();
    battleuniteffect::RegisterBattleUnitEffectScene();
  }
  void TearDown() override {
    engine::ui::UISystem::Reset();
    BattleSceneTest::TearDown();
  }
  // Looks for the component on the scene's root nodes only, not on their children. A scene that
  // did not load gives an empty list, so the loop is skipped, the failure names the scene that is
  // current instead, and the caller gets null. That is why the tests begin with an ASSERT on the
  // pointer.
  template <class T>
  T* Open(const char* name) {
    Run(core::GameManager::ChangeScene(name));
    Settle();
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    for (engine::Node* node : scene ? scene->RootNodes() : std::vector<engine::Node*>{}) {
      if (auto* c = node->GetComponent<T>()) return c;
    }
    ADD_FAILURE() << "at " << Current();
    return nullptr;
  }
  static void Frames(int n, double dt = 0.016) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(dt);
  }
  // Values come back as text whatever their type, so a bound position of 5 is compared with "5".
  static std::string Bound(const char* key) {
    return engine::reflect::ConvertToText(DataBinding::GetValue(key));
  }
};

// The unit preview over a battleark table in an order unlike its numbers (ties included).
class UnitPreviewTest : public PreviewTest {
 protected:
  // The columns the preview works from: `no` gives the walking order, while `fireType` and `size`
  // are what a fire-type step searches by.
  struct Ship {
    const char* name;
    int32_t no;
    int32_t fireType;
    TagType size;
  };
  void SetUp() override {
    PreviewTest::SetUp();
    // Table order; by `No` (ties kept): S2, M3, R3, S3, S5, L4, M1.
    const Ship ships[] = {{"S3", 3, 3, TagType::ShiptypeS}, {"S2", 1, 2, TagType::ShiptypeS},
                          {"M3", 2, 3, TagType::ShiptypeM}, {"M1", 5, 1, TagType::ShiptypeM},
                          {"S5", 4, 5, TagType::ShiptypeS}, {"L4", 4, 4, TagType::ShiptypeL},
                          {"R3", 2, 3, TagType::ShiptypeS}};
    auto& rows = api::DataManager::Master()->Battlearks()->Items();
    // The devserver's battlearks are replaced before the scene opens, because its load already
    // builds units from this table.
    rows.clear();
    for (const Ship& s : ships) {
      auto row = std::make_shared<api::types::master::Battleark>();
      // S3 gets id 33 and S2 gets 12. M3 and R3 share number and fire type, so both get 23; the
      // tests therefore tell rows apart by name.
      row->SetId(s.no * 10 + s.fireType);
      row->SetName(s.name);
      row->SetNo(s.no);
      row->SetFireType(s.fireType);
      row->SetImageId(std::string("Battleark/") + s.name + "/");
      // R3 is small, the same size and fire type as S3. S3 stands first in the table and R3 first
      // by number, so the pair shows which order a search follows.
      row->ShipType() = {s.size};
      rows.push_back(row);
    }
    scene = Open<BattleUnitScene>(BattleUnitScene::kSceneName);
  }
  // Names the battleark of the last finished build, or "-" before there is one. The index field
  // can already be ahead of it, which is why tests check both.
  std::string Ark() const { return scene->BuiltBattleark() ? scene->BuiltBattleark()->Name() : "-"; }
  // Taps the laid-out control of an operation and lets its build end.
  void Press(void (BattleUnitScene::*control)()) {
    using Op = std::pair<void (BattleUnitScene::*)(), const char*>;
    // Pairs each operation with the name of its control under "Ui/". An operation missing from
    // this table fails the test in Press, so a new control needs a row here.
    static const Op controls[] = {
        {&BattleUnitScene::PrevAdmiral, "PrevAdmiral"},       {&BattleUnitScene::NextAdmiral, "NextAdmiral"},
        {&BattleUnitScene::PrevBattleark, "PrevBattleark"},   {&BattleUnitScene::NextBattleark, "NextBattleark"},
        {&BattleUnitScene::PrevPosition, "PrevPosition"},     {&BattleUnitScene::NextPosition, "NextPosition"},
        {&BattleUnitScene::PrevAttackType, "PrevAttackType"}, {&BattleUnitScene::NextAttackType, "NextAttackType"},
        {&BattleUnitScene::ChangeTeam, "ChangeTeam"},         {&BattleUnitScene::Fire, "Fire"},
        {&BattleUnitScene::SkillFire, "SkillFire"},           {&BattleUnitScene::Hit, "Hit"},
        {&BattleUnitScene::SkillHit, "SkillHit"},             {&BattleUnitScene::Lockon, "Lockon"},
        {&BattleUnitScene::Breakdown, "Breakdown"},
    };
    for (const auto& [op, name] : controls) {
      if (op != control) continue;
      // A real tap on the control, not a call of the method, so this also fails when the control
      // is absent or wired to something else.
      EXPECT_TRUE(pointer.Tap(std::string("Ui/") + name, scene->GetNode()));
      Frames(3);
      return;
    }
    ADD_FAILURE() << "no control laid out for the operation";
  }

  BattleUnitScene* scene = nullptr;
  // Tap moves the main loop through this callback, so tapping uses up virtual time even before
  // Press adds its three frames.
  engine::ui::testing::Pointer pointer{[](double dt) { engine::MainLoop::Tick(dt); }};
};

TEST_F(UnitPreviewTest, TheLoadBuildsBothSidesWithTheFixedStatusAndTheThirdViewRepeatsThePlayer) {
  ASSERT_NE(scene, nullptr);
  auto* player = scene->UnitController;
  auto* enemy = scene->EnemyUnitController;
  EXPECT_EQ(player->GetNode()->Name(), "PlayerUnit");
  ASSERT_NE(player->BattleUnit, nullptr);
  ASSERT_NE(enemy->BattleUnit, nullptr);
  EXPECT_NE(player->BattleUnit, enemy->BattleUnit);
  EXPECT_TRUE(enemy->IsEnemy());
  EXPECT_FALSE(player->IsEnemy());
  // Compared by address: the third view holds the very unit of the player's view, not an equal one
  // built beside it.
  EXPECT_EQ(scene->TestUnitController->BattleUnit, player->BattleUnit);
  EXPECT_EQ(scene->BuiltUnit().get(), player->BattleUnit);
  EXPECT_EQ(scene->Team, "Player");
  EXPECT_EQ(scene->EnemyTeam, "Enemy");

  const auto& admiral = *scene->BuiltAdmiral();
  const battle_system::BattleUnitStatus& s = *player->BattleUnit->Status;
  // Battleark index 0 is the lowest `No`, so the load shows S2 although S3 is the table's first
  // row.
  EXPECT_EQ(s.Name, admiral.Name() + " (S2)");
  EXPECT_EQ(s.AdmiralName, admiral.Name());
  EXPECT_EQ(s.AdmiralImageId, admiral.ImageId());
  EXPECT_EQ(s.BattlearkImageId, "Battleark/S2/");
  EXPECT_EQ(s.Hp, 10000);
  EXPECT_EQ(s.Def, 1000);
  EXPECT_EQ(s.Atk, (std::array<int32_t, 3>{1000, 1000, 1000}));
  EXPECT_EQ(s.Acc, (std::array<int32_t, 3>{1000, 1000, 1000}));
  EXPECT_EQ(s.Count, (std::array<double, 3>{3.0, 3.0, 3.0}));
  EXPECT_EQ(s.Avd, 1000);
  EXPECT_EQ(s.Rep, 1000);
  EXPECT_EQ(s.Luk, 0);
  EXPECT_EQ(s.Tags, (std::vector<TagType>{TagType::SexFemale, TagType::Arcana01, TagType::FactionAll}));
  EXPECT_EQ(s.ShipType, std::vector<TagType>{TagType::ShiptypeS});
  EXPECT_EQ(s.FireType, 2);
  EXPECT_EQ(s.AdmiralLevel, admiral.MaxLevel());
  EXPECT_EQ(s.AdmiralRarity, admiral.Rarity());
  EXPECT_EQ(scene->AttackType, 2);
  EXPECT_EQ(player->BattleUnit->Position, 0);
  // The labels' roots.
  EXPECT_EQ(Bound("Unit.Name"), s.Name);
  EXPECT_EQ(Bound("Battleark.Name"), "S2");
  // S2 has fire type 2, which the label shows as the second letter, FireB.
  EXPECT_EQ(Bound("UnitFire"), "FireB");
  EXPECT_EQ(Bound("Team"), "Player");
  EXPECT_EQ(Bound("Position"), "0");

  // The third view shows every part, both at height 0.
  for (auto* renderer : scene->TestUnitController->GetNode()->GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) {
    EXPECT_TRUE(renderer->GetNode()->ActiveSelf()) << renderer->GetNode()->Name();
  }
  EXPECT_EQ(scene->TestUnitController->Admiral->GetNode()->LocalPosition().y, 0);
  EXPECT_EQ(scene->TestUnitController->Battleark->GetNode()->LocalPosition().y, 0);
}

TEST_F(UnitPreviewTest, IndexStepsWrapAroundAndEachBuildIsANewUnit) {
  ASSERT_NE(scene, nullptr);
  // The admirals are the devserver's own, so their count is read here and not written out as it is
  // for the seven battlearks.
  const int32_t admirals = static_cast<int32_t>(api::DataManager::Master()->Admirals()->Items().size());
  const auto* enemyUnit = scene->EnemyUnitController->BattleUnit;
  struct Case {
    void (BattleUnitScene::*control)();
    // A pointer to the index field lets one loop check all three walks.
    int32_t BattleUnitScene::*field;
    int32_t expected;
  };
  const Case cases[] = {
      {&BattleUnitScene::PrevAdmiral, &BattleUnitScene::Admiral, admirals - 1},
      {&BattleUnitScene::NextAdmiral, &BattleUnitScene::Admiral, 0},
      {&BattleUnitScene::PrevBattleark, &BattleUnitScene::Battleark, 6},
      {&BattleUnitScene::NextBattleark, &BattleUnitScene::Battleark, 0},
      {&BattleUnitScene::PrevPosition, &BattleUnitScene::Position, 5},
      {&BattleUnitScene::NextPosition, &BattleUnitScene::Position, 0},
  };
  for (const Case& c : cases) {
    // Each step has to leave a different unit in the view; an index that moved without a build
    // would leave this pointer unchanged.
    const auto* before = scene->UnitController->BattleUnit;
    Press(c.control);
    EXPECT_EQ(scene->*c.field, c.expected);
    EXPECT_NE(scene->UnitController->BattleUnit, before);
  }
  // The highest `No` and the lowest: the admiral at the last index, the battleark back at S2.
  Press(&BattleUnitScene::PrevBattleark);
  // Index 0 minus one wraps to 6, the last of seven by number, which is M1 with fire type 1. The
  // attack type follows the battleark shown.
  EXPECT_EQ(Ark(), "M1");
  EXPECT_EQ(scene->AttackType, 1);
  Press(&BattleUnitScene::NextBattleark);
  EXPECT_EQ(Ark(), "S2");
  Press(&BattleUnitScene::PrevPosition);
  EXPECT_EQ(scene->UnitController->BattleUnit->Position, 5);
  EXPECT_EQ(Bound("Position"), "5");
  // The other side kept its unit all along.
  EXPECT_EQ(scene->EnemyUnitController->BattleUnit, enemyUnit);
}

TEST_F(UnitPreviewTest, FireTypeStepsShowTheTablesFirstBattlearkOfThatTypeAndSize) {
  ASSERT_NE(scene, nullptr);
  struct Case {
    const char* from;
    void (BattleUnitScene::*control)();
    int32_t battleark;
    const char* shown;
    // The type of the battleark that ends up shown, not the one asked for: the step from M3 asks
    // for 4, finds no medium ship, falls back to S2 and so ends at 2.
    int32_t attackType;
  };
  const Case cases[] = {
      // Small fire type 2 to 3: S3, first in the table, fourth by number (R3 comes before it).
      {"S2", &BattleUnitScene::NextAttackType, 3, "S3", 3},
      // Small fire type 3 down to 2.
      {"S3", &BattleUnitScene::PrevAttackType, 0, "S2", 2},
      // Past 5 to 1 with a size switch: small to medium.
      {"S5", &BattleUnitScene::NextAttackType, 6, "M1", 1},
      // Below 1 to 5 with a switch: medium to small.
      {"M1", &BattleUnitScene::PrevAttackType, 4, "S5", 5},
      // Medium 3 up to 4: no medium of type 4 (only a large one): the first by number.
      {"M3", &BattleUnitScene::NextAttackType, 0, "S2", 2},
      // A large battleark matches nothing.
      {"L4", &BattleUnitScene::NextAttackType, 0, "S2", 2},
  };
  // The sorted positions of the rows in SetUp, with the ties M3/R3 and S5/L4 in table order. A
  // change to that table has to be carried over here.
  const std::map<std::string, int32_t> byNo = {{"S2", 0}, {"M3", 1}, {"R3", 2}, {"S3", 3},
                                               {"S5", 4}, {"L4", 5}, {"M1", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // Writing the index alone shows nothing new; the position step below causes the build that
    // picks it up, and the position has no part in the search.
    scene->Battleark = byNo.at(c.from);
    Press(&BattleUnitScene::NextPosition);  // a build on the starting battleark
    // Stops here if the start is wrong, since the step that follows searches from the battleark
    // built now.
    ASSERT_EQ(Ark(), c.from);
    Press(c.control);
    EXPECT_EQ(scene->Battleark, c.battleark);
    EXPECT_EQ(Ark(), c.shown);
    EXPECT_EQ(scene->AttackType, c.attackType);
  }
}

TEST_F(UnitPreviewTest, AfterASwapTheControlsEditAndShootFromTheEnemySide) {
  ASSERT_NE(scene, nullptr);
  // Both views are kept from before the swap, because ChangeTeam exchanges the scene's two
  // controller pointers and the later checks need to know which view is which.
  auto* playerView = scene->UnitController;
  auto* enemyView = scene->EnemyUnitController;
  scene->EnemyBattleark = 4;  // S5 for the enemy's next build
  Press(&BattleUnitScene::ChangeTeam);
  EXPECT_EQ(scene->UnitController, enemyView);
  EXPECT_EQ(scene->EnemyUnitController, playerView);
  EXPECT_EQ(scene->Team, "Enemy");
  EXPECT_EQ(Bound("Team"), "Enemy");
  EXPECT_EQ(Ark(), "S5");
  EXPECT_EQ(scene->TestUnitController->BattleUnit, enemyView->BattleUnit);

  // The shot comes from the enemy's view: its cannon fires, the player's view stays idle.
  scene->Fire();
  Frames(2);
  auto state = [](auto* view) { return view->Animator()->GetCurrentAnimatorStateInfo(0).name; };
  EXPECT_EQ(state(enemyView), "CannonFire");
  EXPECT_NE(state(playerView), "CannonFire");
  EXPECT_NE(state(playerView), "GatlingFire");
}

TEST_F(UnitPreviewTest, HitsLandAtOnceAfterOneSecondAndAfterTwoAndOutliveARebuildOfTheirAttacker) {
  ASSERT_NE(scene, nullptr);
  auto* view = scene->UnitController;
  // Taken before the hits start, so every time limit below counts from the same moment as the
  // shots' delays.
  const double t0 = engine::Time::timeAsDouble();
  scene->Hit();
  ASSERT_EQ(view->Hits.size(), 3u);
  struct Row {
    bool hit, miss, critical;
    int32_t damage, delay;
  };
  // One shot of each outcome: a plain hit for 1000 at once, a miss without damage after 1000 ms
  // and a critical for 9999 after 2000 ms.
  const Row rows[] = {{true, false, false, 1000, 0}, {false, true, false, 0, 1000}, {true, false, true, 9999, 2000}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& shot = *view->Hits[i];
    EXPECT_EQ(shot.Index, static_cast<int32_t>(i));
    EXPECT_EQ(shot.Count, 3);
    EXPECT_EQ(shot.Hit, rows[i].hit);
    EXPECT_EQ(shot.Miss, rows[i].miss);
    EXPECT_EQ(shot.Critical, rows[i].critical);
    EXPECT_EQ(shot.Damage, rows[i].damage);
    EXPECT_EQ(shot.delayMilliSecond, rows[i].delay);
    EXPECT_EQ(shot.delayMilliSecondHit, rows[i].delay);
    EXPECT_FALSE(shot.isSkill);
    // The edited view is the one being hit, so the shots come from the unit of the other side.
    EXPECT_EQ(shot.Attacker.get(), scene->EnemyUnitController->BattleUnit);
    EXPECT_EQ(shot.Defender.get(), view->BattleUnit);
  }
  // A copy of the list, so the later checks read these same three records whatever the swaps do to
  // the view's own list.
  const auto hits = view->Hits;
  // The attacker's side is rebuilt meanwhile: the records keep its old unit and battle alive.
  Press(&BattleUnitScene::ChangeTeam);
  // After the swap the edited side is the former enemy, so this step replaces the attacker's unit.
  // The second swap brings the first view back under the controls.
  Press(&BattleUnitScene::NextAdmiral);
  Press(&BattleUnitScene::ChangeTeam);
  auto started = [&] {
    std::vector<bool> out;
    for (const auto& shot : hits) out.push_back(shot->isStartHitAnimation);
    return out;
  };
  // Steps in frames of 16 ms and so can overshoot by up to one frame. The limits below leave more
  // room than that around each landing time.
  auto until = [&](double seconds) {
    while (engine::Time::timeAsDouble() < seconds) Frames(1);
  };
  // The miss shows as a water column beside the view (70 ms after its landing time).
  auto column = [&] {
    for (const auto& ref : view->SpriteEffect->Playing()) {
      if (ref && ref->GetNode()->Name() == "WaterColumnCannon") return true;
    }
    return false;
  };
  // The miss already counts as started here, before its water column appears, so its landing is
  // checked through column() and not through this flag.
  EXPECT_EQ(started(), (std::vector<bool>{true, true, false}));
  until(t0 + 0.9);
  EXPECT_FALSE(column());
  // The column is due at 1000 + 70 = 1070 ms, so the checks at 0.9 and 1.15 seconds lie on either
  // side of it.
  until(t0 + 1.15);
  EXPECT_TRUE(column());
  until(t0 + 1.9);
  EXPECT_FALSE(started()[2]);
  // The critical is due at 2000 ms: not started at 1.9 seconds, started at 2.2.
  until(t0 + 2.2);
  EXPECT_TRUE(started()[2]);
  until(t0 + 5);
  scene->SkillHit();
  for (const auto& shot : view->Hits) EXPECT_TRUE(shot->isSkill);
  // Gives the skill's shots five seconds to play out before the fixture closes the scene.
  until(t0 + 10);
}

TEST_F(UnitPreviewTest, LockOnAndBreakdownToggleAndASecondPressUndoesThem) {
  ASSERT_NE(scene, nullptr);
  auto* animator = scene->UnitController->Animator();
  Press(&BattleUnitScene::Lockon);
  EXPECT_TRUE(animator->GetBool("Lockon"));
  Press(&BattleUnitScene::Lockon);
  EXPECT_FALSE(animator->GetBool("Lockon"));

  Press(&BattleUnitScene::Breakdown);
  EXPECT_TRUE(animator->GetBool("Breakdown"));
  // Set by hand so that the second press has something to clear: undoing a breakdown must reset
  // Retreat as well as Breakdown.
  animator->SetBool("Retreat", true);
  Press(&BattleUnitScene::Breakdown);
  EXPECT_FALSE(animator->GetBool("Breakdown"));
  EXPECT_FALSE(animator->GetBool("Retreat"));
}

class EffectPreviewTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    // Stands in for the real effect images: seven effects with four tiny sprites each, under keys
    // such as "Battle/Effect/FireA/0". The locator is added before the scene opens, so the frames
    // can be found from the first run on.
    catalog = std::make_shared<engine::content::Catalog>("effect frames");
    for (const char* name : {"FireA", "FireB", "FireC", "FireD", "FireE", "HitMediumA", "WaterColumnCannon"}) {
      for (int i = 0; i < 4; ++i) {
        catalog->Add(std::string("Battle/Effect/") + name + "/" + std::to_string(i), engine::media::AssetType::Sprite,
                     [] { return engine::media::Sprite::Create(std::make_shared<engine::media::Texture2D>(2, 2), {0, 0, 2, 2}); });
      }
    }
    engine::content::ContentSystem::AddLocator(catalog);
    scene = Open<BattleUnitEffectScene>(BattleUnitEffectScene::kSceneName);
  }
  void TearDown() override {
    // Taken out again so that the made-up frames do not stay visible to tests that run later.
    engine::content::ContentSystem::RemoveLocator(catalog);
    PreviewTest::TearDown();
  }
  // Finds a running effect by its node's name. Null means that it is not playing, so the tests use
  // this both to see an effect start and to see it end. Empty references in the list are skipped.
  spriteeffect::SpriteEffectObject* Playing(const std::string& name) const {
    for (const auto& ref : scene->SpriteEffect->Playing()) {
      if (ref && ref->GetNode()->Name() == name) return ref.Get();
    }
    return nullptr;
  }

  bool Tap(const std::string& control) { return pointer.Tap("Ui/" + control, scene->GetNode()); }

  std::shared_ptr<engine::content::Catalog> catalog;
  BattleUnitEffectScene* scene = nullptr;
  engine::ui::testing::Pointer pointer{[](double dt) { engine::MainLoop::Tick(dt); }};
};

TEST_F(EffectPreviewTest, EachEffectPlaysWhereAndHowItsControlSays) {
  ASSERT_NE(scene, nullptr);
  struct Case {
    const char* effect;
    float y;
    bool mirrored;
  };
  // FireC runs first, before anything was prepared: its run prepares it.
  const Case cases[] = {{"FireC", 0, false}, {"HitMediumA", 0, true}, {"WaterColumnCannon", -3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    const std::string effect = c.effect;
    // By its laid-out control.
    ASSERT_TRUE(Tap(effect == "WaterColumnCannon" ? "WaterColumn" : effect));
    auto* object = Playing(c.effect);
    ASSERT_NE(object, nullptr);
    auto* renderer = object->GetComponent<engine::ui::SpriteRenderer>();
    EXPECT_EQ(renderer->flipX, c.mirrored);
    EXPECT_EQ(renderer->sortingOrder, 1000);
    EXPECT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(object->GetNode()->LocalPosition(), (engine::Vector3{0, c.y, 0}));
    // 30 frames of 16 ms are 0.48 seconds, longer than any of these four-frame effects runs.
    Frames(30);
    EXPECT_EQ(Playing(c.effect), nullptr);  // played through, back in the pool
  }
  // Prepare readies the first two fires; an effect without a configuration shows nothing.
  ASSERT_TRUE(Tap("Prepare"));
  EXPECT_TRUE(scene->SpriteEffect->Configs()->count("FireA"));
  EXPECT_TRUE(scene->SpriteEffect->Configs()->count("FireB"));
  // FireD serves as the counterexample because FireC was already prepared by its own run above.
  EXPECT_FALSE(scene->SpriteEffect->Configs()->count("FireD"));
}

TEST_F(EffectPreviewTest, FireAllStartsTheFiveFiresInTurn280MillisecondsApart) {
  ASSERT_NE(scene, nullptr);
  engine::Time::SetTimeScale(2);  // the pauses are scaled: 140 ms of real time each
  std::map<std::string, double> startedAt;
  // Unscaled time, because the expected 140 ms steps are real time; on the scaled clock they would
  // read 280 ms.
  const double t0 = engine::Time::unscaledTimeAsDouble();
  scene->FireAll();
  // 120 frames of 10 ms cover 1.2 seconds, well past the last start at 4 × 0.14 = 0.56.
  for (int i = 0; i < 120; ++i) {
    for (const char* name : {"FireA", "FireB", "FireC", "FireD", "FireE"}) {
      // Keeps only the first sighting. A start is seen at a frame boundary, hence the 25 ms
      // tolerance below.
      if (Playing(name) && !startedAt.count(name)) startedAt[name] = engine::Time::unscaledTimeAsDouble() - t0;
    }
    Frames(1, 0.01);
  }
  // Restored before the ASSERT, which leaves the test on failure and would otherwise hand the
  // doubled speed to later tests.
  engine::Time::SetTimeScale(1);
  ASSERT_EQ(startedAt.size(), 5u);
  const char* order[] = {"FireA", "FireB", "FireC", "FireD", "FireE"};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(startedAt[order[i]], 0.14 * i, 0.025) << order[i];
}

TEST_F(EffectPreviewTest, TitleLeavesForTheTitleScreen) {
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(Tap("Title"));
  // The tap only starts the scene change; the current name is read once it has settled.
  Settle();
  EXPECT_EQ(Current(), "Title");
}

}  // namespace
}  // namespace kavro::controls
