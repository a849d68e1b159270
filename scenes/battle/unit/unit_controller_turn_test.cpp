/*
 * Plays unit views through firing, being hit, lock-on, the highlight and the rank tints, and
 * checks the animator states, haptics and material values that result. View sets up a battle and a
 * view initialized with that battle's first unit. A test then starts a task on the view, steps
 * single frames where a halfway look matters, and hands the task to Run to finish. The battles
 * stay in the fixture, so the units given to the views outlive the test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_test_util.h"
#include "engine/core/node.h"
#include "engine/platform/device_services.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_layout.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::Node;
using Shot = UnitController::Shot;
namespace bt = battle_system::testing;

// Unit views without a fleet view or scene, as the unit preview shows them.
class UnitTurnTest : public kavro::testing::EffectsTest {
 protected:
  // The whole side gets the same weapon and ship type. The battle sits behind a unique_ptr, so the
  // unit address passed to Initialize stays valid when a later View call grows the vector.
  UnitController* View(int fireType, std::vector<battle_system::TagType> ship = {battle_system::TagType::ShiptypeM}) {
    auto side = bt::MakeSide("P", 6, 60, 10, 500);
    for (auto& s : side) {
      s->FireType = fireType;
      s->ShipType = ship;
    }
    battles.push_back(std::make_unique<bt::TestBattle>(side));
    UnitController* view = BuildUnitView(nullptr, "Unit");
    view->UnitMaterial.assign(6, nullptr);
    // One material per slot: passing a single material to assign would make the six slots share
    // it, and a write for one position would show in the others.
    for (auto& m : view->UnitMaterial) m = std::make_shared<engine::media::Material>();
    auto task = view->Initialize(nullptr, &battles.back()->unit(0));
    Frames(2, 0);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    return view;
  }
  template <class T>
  void Run(engine::Task<T> task, int frames = 120) {
    // At most 120 frames of 1/60 s, two seconds of play, so a task that never ends fails the check
    // below instead of hanging. That ASSERT leaves Run only; the calling test goes on.
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) Frame(1.0 / 60);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }
  static std::string State(UnitController* view) { return view->Animator()->GetCurrentAnimatorStateInfo(0).name; }
  static int Warnings(const char* text) {
    const auto log = kavro::testing::ContentFixture::CrashLog();
    return static_cast<int>(std::count(log.begin(), log.end(), text));
  }

  std::vector<std::unique_ptr<bt::TestBattle>> battles;
};

TEST_F(UnitTurnTest, FireAndHitReactionsFollowTheWeapons) {
  // Fire and reaction are chosen separately: type 3 fires as a cannon but reacts as a gatling,
  // type 5 is a cannon in both, and type 7 falls back to the gatling in both and logs a warning
  // each time.
  struct Case {
    int fireType;
    const char* fire;
    const char* reaction;
    bool warned;
  } cases[] = {
      {1, "GatlingFire", "GatlingHit", false},
      {3, "CannonFire", "GatlingHit", false},
      {5, "CannonFire", "CannonHit", false},
      {7, "GatlingFire", "GatlingHit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fireType);
    UnitController* view = View(c.fireType);
    // Read after View, so the difference taken below holds just the warnings of this fire and this
    // hit.
    const int before = Warnings("Unknown FireType");
    auto entry = std::make_shared<battle_system::BattleAttackInfo>();
    auto fire = view->Fire(entry);
    Frame(1.0 / 60);
    EXPECT_EQ(State(view), c.fire);
    EXPECT_FALSE(entry->isStartFireAnimation);  // 116 ms of real time first
    Run(std::move(fire));
    EXPECT_TRUE(entry->isStartFireAnimation);

    // A cannon shot lands on this unit: its own weapon picks the reaction.
    UnitController* attacker = View(4);
    auto shot = std::make_shared<battle_system::BattleAttackInfo>();
    // The attacker's View call was the last one, so back() is its battle; another View call in
    // between would change who attacks.
    shot->Attacker = battles.back()->system->PlayerFleet->Units[0];
    shot->Damage = 10;
    shot->PopUpDamage = 10;
    auto hit = view->Hit(shot, 0);
    Frame(1.0 / 60);
    EXPECT_EQ(State(view), c.reaction);
    Run(std::move(hit));
    EXPECT_TRUE(shot->isStartHitAnimation && shot->isEndHitAnimation);
    EXPECT_EQ(Warnings("Unknown FireType") - before, c.warned ? 2 : 0);  // the fire and the hit
    (void)attacker;
  }
  // Ordinary fire and hits leave the haptics alone, in contrast to the skill fire of the next
  // test.
  EXPECT_TRUE(engine::platform::Haptics::Played().empty());
}

TEST_F(UnitTurnTest, ASkillFireShakesAndLockOnWaitsForTheCircle) {
  UnitController* view = View(1);
  auto entry = std::make_shared<battle_system::BattleAttackInfo>();
  entry->isSkill = true;
  Run(view->Fire(entry));
  EXPECT_EQ(engine::platform::Haptics::Played(),
            (std::vector<engine::platform::HapticStrength>{engine::platform::HapticStrength::Medium}));
  auto lock = view->LockOn(true);
  Run(std::move(lock));
  EXPECT_TRUE(view->Animator()->GetBool("Lockon"));
  view->HideLock();
  EXPECT_FALSE(view->LockState());
  Run(view->AttackableActive());
  EXPECT_EQ(view->Animator()->GetCurrentAnimatorStateInfo(3).name, "ActiveState");
  Run(view->AttackableInactive());
  EXPECT_EQ(view->Animator()->GetCurrentAnimatorStateInfo(3).name, "InActiveState");
}

TEST_F(UnitTurnTest, EffectAnimationsTintAndSweepByRankType) {
  using R = api::types::master::SkillRankType;
  UnitController* view = View(1);
  const auto material = view->Material();
  ASSERT_NE(material, nullptr);
  // The write counter also catches a write that leaves the values as they were, which comparing
  // colours would miss.
  const int writes = material->WriteCount();
  Run(view->StartEffectAnimation(R::DirectAttack));
  EXPECT_EQ(material->WriteCount(), writes);

  auto task = view->StartEffectAnimation(R::Debuff);
  // Checked before any frame has passed, so the tint must be set before the task first waits.
  EXPECT_FLOAT_EQ(material->GetColor("OverlayColor").g, 0.4627451f);
  Frames(15, 1.0 / 60);  // a quarter second into the falling sweep
  // 15 frames are 0.25 s, half of the 0.5 s rise. One frame more or less moves the value by about
  // 0.033, which the tolerance of 0.05 still covers.
  EXPECT_NEAR(material->GetFloat("LaserPos"), 0.5f, 0.05f);
  EXPECT_NEAR(material->GetFloat("OverlayAlpha"), 0.5f, 0.05f);
  Run(std::move(task));
  EXPECT_FLOAT_EQ(material->GetFloat("OverlayAlpha"), 0);
  EXPECT_FLOAT_EQ(material->GetFloat("LaserPos"), 0);
}

}  // namespace
}  // namespace kavro::scenes::battle::unit
