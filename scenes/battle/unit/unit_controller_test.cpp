#include "scenes/battle/unit/unit_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_test_util.h"
#include "engine/core/node.h"
#include "engine/media/resources.h"
#include "scenes/battle/unit/unit_layout.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::Node;
using engine::media::Resources;
using T = battle_system::TagType;
namespace bt = battle_system::testing;

// One battle whose player fleet holds the units the test describes.
class UnitLookTest : public kavro::testing::EffectsTest {
 protected:
  // The registered loaders capture the fixture, so they are dropped while it still exists, before
  // the base class tears down.
  void TearDown() override {
    Resources::Reset();
    EffectsTest::TearDown();
  }
  // All six statuses get the same look, so the unit at whichever position is asked for fits the
  // case. The new battle replaces the old one, and pointers from an earlier call die with it.
  battle_system::BattleUnit* Unit(std::vector<T> sex, std::vector<T> ship, int fireType, int position,
                                  std::string battlearkImage = "Battleark/B-1/") {
    auto statuses = bt::MakeSide("P", 6, 50, 10, 500);
    for (auto& s : statuses) {
      s->Sex = sex;
      s->ShipType = ship;
      s->FireType = fireType;
      s->AdmiralImageId = "Admiral/A-1/";
      s->BattlearkImageId = battlearkImage;
    }
    battle = std::make_unique<bt::TestBattle>(statuses);
    return &battle->unit(position);
  }
  // The fatal assertion ends just this helper; the calling test runs on after a failure.
  void Bind(UnitController* view, battle_system::BattleUnit* unit) {
    auto task = view->Initialize(nullptr, unit);
    Frames(3, 0);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }
  // Registers a clip at every path and notes the paths loaded.
  void Clips(const std::vector<std::string>& paths) {
    // The path is captured by value because the loader runs later, when the view asks for the
    // clip. A registered path that is not requested stays out of `loaded`.
    for (const auto& p : paths) {
      Resources::Add(p, [this, p] {
        loaded.push_back(p);
        return std::make_shared<engine::media::AnimationClip>(0.5f);
      });
    }
  }
  // Gives "none" both when the view has no override controller and when the name has no clip, so a
  // comparison cannot crash on null.
  std::string Override(UnitController* view, const char* name) const {
    auto clip = view->OverrideController() ? view->OverrideController()->Get(name) : nullptr;
    return clip ? clip->Name() : "none";
  }

  std::unique_ptr<bt::TestBattle> battle;
  std::vector<std::string> loaded;
};

// A wrong folder shows up twice: its path is missing from `loaded`, and the override keeps no
// clip.
TEST_F(UnitLookTest, ClipFoldersByBodySizeWeaponAndPosition) {
  struct Case {
    const char* name;
    std::vector<T> sex;
    std::vector<T> ship;
    int fireType;
    int position;
    std::string admiral;
    std::string battleark;
    std::string retreat;
    bool warned;
  } cases[] = {
      {"danbo, small gatling", {T::SexDanbo}, {T::ShiptypeS}, 1, 0, "Danbo/Small/", "SmallGatling", "Small/", false},
      {"mendako, medium cannon", {T::SexMendako}, {T::ShiptypeM}, 3, 4, "Mendako/Medium/", "MediumCannon", "Medium/",
       false},
      {"large is medium", {}, {T::ShiptypeL}, 2, 2, "Normal/Medium/", "MediumCannon", "Medium/", false},
      {"no size tag: small admiral, no battleark folder", {}, {}, 0, 1, "Normal/Small/", "", "", true},
  };
  UnitController* view = BuildUnitView(nullptr, "Unit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Releasing comes first, while the previous case's battle and clip registrations still exist;
    // Unit below destroys that battle.
    view->Release();
    Resources::Reset();
    loaded.clear();
    battle_system::BattleUnit* unit = Unit(c.sex, c.ship, c.fireType, c.position);
    const std::string pos = std::to_string(c.position);
    const std::string a = "Battle/Animation/Admiral/" + c.admiral;
    const std::string b = "Battle/Animation/Battleark/" + c.battleark + "/";
    // Fire types 0 and 1 read the gatling folder and the rest the cannon one, so type 3 at
    // position 4 needs "CannonFire/4".
    const std::string weapon = c.fireType < 2 ? "Gatling" : "Cannon";
    Clips({a + "Idle/" + pos, a + weapon + "Fire/" + pos, a + "SkillFire/" + pos, a + "CannonHit", a + "GatlingHit",
           a + "Breakdown", b + "Idle/" + pos, b + "Fire/" + pos, b + "SkillFire/" + pos, b + "CannonHit",
           b + "GatlingHit", b + "BreakdownPlayer", "Battle/Animation/Unit/" + c.retreat + "Unit_Retreat"});
    Bind(view, unit);
    // Six admiral clips, six battleark clips and one retreat clip make 13, so each registered path
    // was loaded exactly once.
    EXPECT_EQ(loaded.size(), 13u);
    const auto log = content.CrashLog();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Battleark/B-1/のShipTypeが定義されていません。仮のAnimationを読み込みます。"),
              c.warned ? 1 : 0);
    EXPECT_EQ(Override(view, "Admiral_Idle"), "Admiral_Idle" + pos);
    // Both fire names carry the clip of the unit's own weapon, so either trigger shows the right
    // picture.
    EXPECT_EQ(Override(view, "Admiral_GatlingFire"), "Admiral_Fire" + pos);
    EXPECT_EQ(Override(view, "Admiral_CannonFire"), "Admiral_Fire" + pos);
    EXPECT_EQ(Override(view, "Admiral_SkillHit"), "none");
    EXPECT_EQ(Override(view, "Battleark_Breakdown"), "Battleark_BreakdownPlayer");
    EXPECT_EQ(Override(view, "Unit_Retreat"), "Unit_Retreat");
    EXPECT_EQ(view->OverrideController()->Overrides().size(), 17u);
  }
  // Release gives the controller back and unloads every clip once.
  auto original = view->OverrideController()->runtimeAnimatorController;
  // The count is taken as a difference, since the releases inside the loop have unloaded clips
  // too.
  const int unloads = Resources::UnloadCount();
  view->Release();
  EXPECT_EQ(view->Animator()->runtimeAnimatorController, original);
  EXPECT_EQ(Resources::UnloadCount() - unloads, 13);  // both pictures' fire names share one clip
  EXPECT_EQ(view->BattleUnit, nullptr);
}

// Covers a fire target taken from the table by battleark image, the fallback by size and weapon,
// and the parts that follow size alone.
TEST_F(UnitLookTest, FireTargetMaskCircleAndWave) {
  struct Case {
    const char* name;
    std::vector<T> ship;
    int fireType;
    std::string image;
    engine::Vector3 fireTarget;
    float circleY;
    float waveX;
  } cases[] = {
      {"table row wins whatever the size", {T::ShiptypeL}, 4, "Battleark/MELS-27C-B/", {2.78f, 0.15f, 0}, 1.4f, 0},
      {"first row in table order", {T::ShiptypeS}, 1, "Battleark/GAM-21-BAS-25-C/", {5.78f, 0.15f, 0}, 1.0f, -1},
      {"small fallback", {T::ShiptypeS}, 5, "Battleark/X/", {2.64f, 0.04f, 0}, 1.0f, -1},
      {"medium gatling", {T::ShiptypeM}, 1, "Battleark/X/", {2.64f, 0.025f, 0}, 1.4f, 0},
      {"medium cannon", {T::ShiptypeM}, 3, "Battleark/X/", {4.67f, 0.025f, 0}, 1.4f, 0},
      {"large keeps its place", {T::ShiptypeL}, 1, "Battleark/X/", {9, 9, 9}, 1.4f, 0},
  };
  UnitController* view = BuildUnitView(nullptr, "Unit");
  // Three separate sprites, so that the pointer comparison below can tell which size was chosen.
  view->ShipMasks.Small = kavro::testing::ContentFixture::MakeSprite(1, 1, {});
  view->ShipMasks.Medium = kavro::testing::ContentFixture::MakeSprite(1, 1, {});
  view->ShipMasks.Large = kavro::testing::ContentFixture::MakeSprite(1, 1, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->Release();
    // A place no rule produces: if it is still there after binding, Initialize left the target
    // alone, as for a large ship without a table row.
    view->FireTarget->SetLocalPosition({9, 9, 9});
    Bind(view, Unit({}, c.ship, c.fireType, 0, c.image));
    EXPECT_EQ(view->FireTarget->LocalPosition(), c.fireTarget);
    EXPECT_FLOAT_EQ(view->Circle->LocalPosition().y, c.circleY);
    EXPECT_FLOAT_EQ(view->Wave->LocalPosition().x, c.waveX);
    const auto& mask = c.ship[0] == T::ShiptypeS ? view->ShipMasks.Small
                       : c.ship[0] == T::ShiptypeL ? view->ShipMasks.Large
                                                    : view->ShipMasks.Medium;
    EXPECT_EQ(view->ShipMask->sprite, mask);
  }
}

TEST_F(UnitLookTest, PositionDecidesScaleMaterialOrderAndWaveAndFollowsASwap) {
  UnitController* view = BuildUnitView(nullptr, "Unit");
  // One material per grid position, each its own object, so identity proves which index was used.
  for (int i = 0; i < 6; ++i) view->UnitMaterial.push_back(std::make_shared<engine::media::Material>());
  battle_system::BattleUnit* unit = Unit({}, {T::ShiptypeM}, 1, 5);
  Bind(view, unit);
  EXPECT_EQ(view->SortingGroup()->sortingOrder, 500);
  EXPECT_FLOAT_EQ(view->Animator()->GetFloat("WaveOffset"), 0.0f);
  EXPECT_FLOAT_EQ(view->EffectScale.x, 1.28f);
  // With the lower row's 1.28 this comes to 0.64, half the plain effect scale.
  EXPECT_FLOAT_EQ(view->HitEffectScale.x, 1.28f / 1.5f * 0.75f);
  EXPECT_EQ(view->Material(), view->UnitMaterial[5]);
  EXPECT_EQ(view->Admiral->GetNode()->Find("Face")->GetComponent<engine::ui::SpriteRenderer>()->sharedMaterial(),
            view->UnitMaterial[5]);
  // The position changes under a bound view, and SwapOrder alone has to bring the look up to date,
  // without a new Initialize.
  unit->Position = 2;
  Clips({"Battle/Animation/Admiral/Normal/Medium/Idle/2"});
  view->SwapOrder();
  EXPECT_EQ(view->SortingGroup()->sortingOrder, 550);
  EXPECT_FLOAT_EQ(view->Animator()->GetFloat("WaveOffset"), 3.0f / 6);
  EXPECT_EQ(view->Material(), view->UnitMaterial[2]);
  EXPECT_EQ(Override(view, "Admiral_Idle"), "Admiral_Idle2");
  // The zero-time update shows the new clip at once.
  EXPECT_EQ(view->Animator()->CurrentClipName(0), "Admiral_Idle2");

  // Releasing must also clear the material from the picture's renderers, not just from the view.
  view->Release();
  EXPECT_EQ(view->Admiral->GetNode()->Find("Face")->GetComponent<engine::ui::SpriteRenderer>()->sharedMaterial(),
            nullptr);
}

TEST_F(UnitLookTest, AForcedEnemyTakesEnemyMaterialsAndAShortArrayIsLogged) {
  UnitController* view = BuildUnitView(nullptr, "Unit");
  // There is no fleet view to ask for a side, so this flag alone makes the unit an enemy.
  view->IsForceEnemy = true;
  for (int i = 0; i < 6; ++i) view->EnemyUnitMaterial.push_back(std::make_shared<engine::media::Material>());
  Clips({"Battle/Animation/Battleark/MediumGatling/BreakdownEnemy"});
  Bind(view, Unit({}, {T::ShiptypeM}, 1, 3));
  EXPECT_TRUE(view->IsEnemy());
  EXPECT_EQ(view->Material(), view->EnemyUnitMaterial[3]);
  EXPECT_EQ(Override(view, "Battleark_Breakdown"), "Battleark_BreakdownEnemy");
  view->IsForceEnemy = false;  // the player's array is empty
  // Position 3 has no entry in the empty array: the material becomes null and one line is logged,
  // with no read past the end.
  view->SwapOrder();
  EXPECT_EQ(view->Material(), nullptr);
  const auto log = content.CrashLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "UnitController: no unit material for position 3"), 1);
}

}  // namespace
}  // namespace kavro::scenes::battle::unit
