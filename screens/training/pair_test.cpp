/*
 * Drives the awakening and badge power-up screens as a player would and checks what they show,
 * offer and send. A test arrives with player records written as text, taps buttons by node path,
 * reads the arguments the admiral box was opened with, and answers the box with an AdmiralId. The
 * arguments are read before the answer, because the answer leads back to the screen. Two of the
 * tests go on through the effect screen and check the state after the return. The expected lists
 * are compared in full almost everywhere, so order and zero entries count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "screens/training/awaken_scene.h"
#include "screens/training/badge_power_up_scene.h"
#include "screens/training/power_up_effect_scene.h"
#include "screens/training/training_room_test_support.h"

namespace kavro::scenes::training {
namespace {

using testing::Admirals;
using testing::Item;
using testing::TrainingRoomTest;
using testing::Shown;
using testing::Stock;
using testing::Unit;
using trainingroom::awaken::AwakenScene;
using trainingroom::badgepowerup::BadgePowerUpScene;
using trainingroom::powerupeffect::PowerUpEffectScene;

// --- awakening: 402 is the armament form of 401.

std::string Awakened(int64_t id, int kind, int level, bool locked = false) {
  // A kind of 0 with level 0 stands for an admiral not yet awakened. The lock field is written
  // only for a locked one.
  return " items { id: " + std::to_string(id) + " admiral_id: 402 level: 1 special_badge: " + std::to_string(kind) +
         " special_badge_level: " + std::to_string(level) + (locked ? " lock: LOCK_STATUS_LOCKED" : "") + " }";
}
// Each record covers one case: 81 and 82 are free and not awakened, 83 is locked, 84 is still the
// 401 form, 85 has its kind at the top level 5, and 86 has the same kind at level 2.
const std::string kAwaken = Admirals(Awakened(81, 0, 0) + Awakened(82, 0, 0) + Awakened(83, 0, 0, true) +
                                     Unit(84, 401, 1) + Awakened(85, 2, 5) + Awakened(86, 2, 2));

// Looks the scene up on each call. The tests ask again after a trip to another screen instead of
// keeping the earlier pointer.
AwakenScene* Awaken() { return TrainingRoomTest::Screen<AwakenScene>("Awaken"); }

TEST_F(TrainingRoomTest, AwakeningOffersArmamentFormsAndShowsTheirKindAndCosts) {
  Arrive("Awaken", kAwaken, Visited());
  Tap("Awaken", "Awaken/BaseSelectButton");
  // The box gets two separate lists: 84 is refused because it is not an armament form, while 85 is
  // reported apart as fully awakened.
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{84}));
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableAwakenIds"), (std::vector<int64_t>{85}));
  struct Case {
    int64_t id;
    const char *level, *adp, *crest;
    bool start, over, count;
  };
  // Without a kind, 81 may take any of the three. 86 already has one and may only raise that, from
  // 2 of 5. 85 keeps its kind on show, but its level reads MAX and the amounts turn to dashes.
  for (const Case& c : {Case{81, "0 / 5", "5000", "50", true, true, true}, Case{86, "2 / 5", "5000", "50", false, true, false},
                        Case{85, "MAX", "-----", "-----", false, true, false}}) {
    SCOPED_TRACE(c.id);
    // In the first round the box is already open from the tap above. Later rounds start on the
    // awakening screen with a base set, so they go through the change button.
    if (Current() != "AdmiralBox") Tap("Awaken", "Awaken/BaseChangeButton");
    Answer(With("AdmiralId", c.id));
    auto* s = Awaken();
    ASSERT_EQ(s->Base()->Id(), c.id);
    EXPECT_EQ(s->AwakenLevel(), c.level);
    EXPECT_EQ(s->ValueAdp(), c.adp);
    EXPECT_EQ(s->ValueCrest(), c.crest);
    EXPECT_EQ(s->RequestAdp(), c.id == 85 ? "-----" : "1000");
    EXPECT_EQ(s->IsLevelMax, c.id == 85);
    EXPECT_EQ(Shown(s->StartCharge), c.start);
    EXPECT_EQ(Shown(s->OverCharge), c.over);
    EXPECT_EQ(Shown(s->AttackCountAdd), c.count);
  }
}

TEST_F(TrainingRoomTest, AnAwakeningKeepsItsBaseAcrossTheMaterialBoxAndNeedsAMaterial) {
  Arrive("Awaken", kAwaken, Visited());
  Tap("Awaken", "Awaken/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{81}));
  Tap("Awaken", "Awaken/AwakenList/AttackCountAdd");
  // The base itself and the 401 form cannot be material. Locked admirals are shut out by a flag
  // for this kind, so 83 is missing from the list. FilterId 402 is the base's own admiral_id.
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{81, 84}));
  EXPECT_TRUE(Opened()->Get<bool>("DisableAdmiralLocked"));
  EXPECT_EQ(Opened()->Get<int>("FilterId"), 402);
  Answer(With("AdmiralId", int64_t{0}));  // left without a choice
  // An id of 0 clears nothing and selects nothing: the base stays, there is no material, and the
  // awake button remains dark.
  EXPECT_EQ(Awaken()->Base()->Id(), 81);
  EXPECT_FALSE(Awaken()->Material());
  EXPECT_TRUE(Shown(Awaken()->AwakeDarkButton) && !Shown(Awaken()->AwakeButton));

  // Reset drops the chosen kind but not the base, so the player is back at the row of three kinds.
  Tap("Awaken", "Awaken/ResetButton");
  EXPECT_TRUE(Shown(Awaken()->AwakenList));
  EXPECT_EQ(Awaken()->Base()->Id(), 81);
  Tap("Awaken", "Awaken/AwakenList/StartCharge");
  auto box = Opened();
  // For the start charge the locked 83 is named in the list itself and the flag is not passed at
  // all. Code that handles the box arguments has to cope with both forms.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{81, 83, 84}));
  EXPECT_FALSE(box->Exist("DisableAdmiralLocked"));
  // The empty slots of the formation travel along as zeros, and the comparison includes them.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{11, 12, 0, 0, 0, 0}));
  Answer(With("AdmiralId", int64_t{82}));
  auto* s = Awaken();
  EXPECT_EQ(s->Material()->Id(), 82);
  EXPECT_EQ(s->Type(), AwakenScene::AwakenType::StartCharge);
  EXPECT_TRUE(Shown(s->SelectStartCharge) && Shown(s->AwakeButton) && Shown(s->ResetButton));

  Tap("Awaken", "Awaken/AwakeButton");
  // The tap only starts an animation, so the test waits for the change of screen before it looks
  // at the request.
  Until([] { return Current() == "PowerUpEffect"; });
  // Comparing with a list of one entry also proves that the request went out exactly once.
  EXPECT_EQ(Sent("ActionAdmiralAwaken"),
            (std::vector<std::string>{"type: ADMIRAL_AWAKEN_TYPE_START_CHARGE admiral_id: 81 material_id: 82"}));
  EXPECT_EQ(Screen<PowerUpEffectScene>("PowerUpEffect")->GetResultTypeName(), "覚醒完了");
  Until([] { return Current() == "Awaken"; });
  s = Awaken();
  // The base is read again after the return and now has level 1. The material is spent, and only
  // the kind just gained is still offered.
  EXPECT_EQ(s->Base()->SpecialBadgeLevel(), 1);
  EXPECT_FALSE(s->Material());
  EXPECT_TRUE(Shown(s->StartCharge) && !Shown(s->OverCharge) && !Shown(s->AttackCountAdd));
}

// The kinds stand in a row of their own: a tap at the over-charge panel's centre picks a
// material for the base, not a new base.
TEST_F(TrainingRoomTest, TheOverChargeKindActsByPointerBesideTheBaseChange) {
  Arrive("Awaken", kAwaken, Visited());
  Tap("Awaken", "Awaken/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{86}));
  ASSERT_TRUE(Shown(Awaken()->OverCharge) && Shown(Awaken()->BaseChangeButton));
  Tap("Awaken", "Awaken/AwakenList/OverCharge");
  ASSERT_EQ(Current(), "AdmiralBox");
  // Only the presence of 86 matters here, so the list is searched rather than compared whole.
  const auto disabled = Opened()->Get<std::vector<int64_t>>("DisableAdmiralIds");
  EXPECT_NE(std::find(disabled.begin(), disabled.end(), 86), disabled.end()) << "the base is no material";
  Answer(With("AdmiralId", int64_t{82}));
  // Had the tap reached the base change instead, the answer 82 would have become the base.
  EXPECT_EQ(Awaken()->Base()->Id(), 86);
}

// --- badge power-up: badges 701 to 703 and 799.

std::string Badged(int64_t id, int master, const std::vector<std::pair<int, int>>& badges) {
  // The badges are written in the order given, which matters to the pairing tests. An empty list
  // gives a record with no normal_badge at all.
  std::string text = " items { id: " + std::to_string(id) + " admiral_id: " + std::to_string(master) + " level: 1";
  for (auto [badge, level] : badges)
    text += " normal_badge { id: " + std::to_string(badge) + " level: " + std::to_string(level) + " }";
  return text + " }";
}
// 91 and 92 share 701 and 703 in different orders. 93 has no badge, 94 has only one at the top
// level, and 95 has only 799, which 91 lacks. 96 and 97 are of another master, the one that pays
// in two colours.
const std::string kBadges =
    Admirals(Badged(91, 401, {{701, 1}, {702, 1}, {703, 10}}) + Badged(92, 401, {{703, 1}, {799, 1}, {701, 1}}) +
             Badged(93, 401, {}) + Badged(94, 401, {{701, 10}}) + Badged(95, 401, {{799, 1}}) +
             Badged(96, 403, {{701, 1}}) + Badged(97, 403, {{701, 1}}));

BadgePowerUpScene* Badges() { return TrainingRoomTest::Screen<BadgePowerUpScene>("BadgePowerUp"); }

// Reduces badges to their ids in the same order, so that a failed comparison prints plain numbers.
std::vector<int32_t> Ids(const std::vector<BadgePowerUpScene::BadgePtr>& badges) {
  std::vector<int32_t> ids;
  for (const auto& b : badges) ids.push_back(b->Id());
  return ids;
}

class BadgeTest : public TrainingRoomTest {
 public:
  // Needs the badge screen without a base, as it taps the select buttons and not the change
  // buttons. The base must be answered first, because the material button is hidden until then.
  void Choose(int64_t base, int64_t material) {
    Tap("BadgePowerUp", "BadgePowerUp/BaseSelectButton");
    Answer(With("AdmiralId", base));
    Tap("BadgePowerUp", "BadgePowerUp/MaterialSelectButton");
    Answer(With("AdmiralId", material));
  }
};

TEST_F(BadgeTest, SharedBadgesComeFirstInTheBasesOrderAndOnlyTheirNextLevelsCost) {
  Arrive("BadgePowerUp", kBadges, Visited());
  Tap("BadgePowerUp", "BadgePowerUp/BaseSelectButton");
  // 93 has nothing to raise and is refused outright. 94 has a badge, but at level 10, and goes
  // into the list of its own for that reason.
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{93}));
  EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableBadgeLvMaxIds"), (std::vector<int64_t>{94}));
  Answer(With("AdmiralId", int64_t{91}));
  EXPECT_EQ(Badges()->AdmiralBadgeLineCount, 2);
  Tap("BadgePowerUp", "BadgePowerUp/MaterialSelectButton");
  auto box = Opened();
  // As material for 91, 95 is refused because it shares no badge with it. 94 is allowed here: it
  // holds 701, and a top level does not bar a material.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{93, 91, 95}));
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableFormationIds"),
            (std::vector<int64_t>{11, 12, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(box->Get<bool>("DisableFavorite"));
  Answer(With("AdmiralId", int64_t{92}));
  auto* s = Badges();
  // The base holds 701, 702, 703 and the material 703, 799, 701. The shared 701 and 703 come first
  // in the base's order, then what is left on each side, so row 2 sets 702 beside 799 without a
  // match.
  EXPECT_EQ(Ids(s->PairedMaterial()), (std::vector<int32_t>{701, 703, 799}));
  EXPECT_EQ(Ids(s->PairedBase()), (std::vector<int32_t>{701, 703, 702}));
  EXPECT_EQ(s->MatchCount(), 2);
  EXPECT_EQ(s->LevelUpFlags[0] && s->LevelUpFlags[1] && !s->LevelUpFlags[2], true);
  // 701 goes from 1 to 2 and 703 stays at 10. Row 2 still lists a next level of 2 for 702 although
  // its flag is off, so the flags and not this list tell what is raised.
  EXPECT_EQ(s->BadgeLevelUp(), (std::vector<int32_t>{2, 10, 2}));
  // Badge 701 to level 2 costs its row; 703 at the top has none and adds nothing.
  EXPECT_EQ(s->CostAdp, 1000);
  EXPECT_EQ(s->CostCrest, 10);
  EXPECT_TRUE(Shown(s->PowerUpStartButton) && Shown(s->GreenCrest) && !Shown(s->BlueCrest));
  // The rows show the paired lists and the level each base row reaches, once the pairing has
  // returned (it published its lists as values of their own).
  const std::string rows = "BadgePowerUp/BadgeLeft/Badges/Row[";
  for (const auto& [row, base, material, next] :
       std::vector<std::tuple<int, const char*, const char*, const char*>>{
           {0, "\"LV.1\"", "\"LV.1\"", "\"LV.2\""}, {1, "\"LV.10\"", "\"LV.1\"", "\"LV.10\""}, {2, "\"LV.1\"", "\"LV.1\"", "\"LV.2\""}}) {
    const std::string at = std::to_string(row) + "]/Level";
    EXPECT_EQ(Dumped("BadgePowerUp", rows + at), std::string("text ") + base) << row;
    EXPECT_EQ(Dumped("BadgePowerUp", "BadgePowerUp/BadgeRight/Badges/Row[" + at), std::string("text ") + material) << row;
    EXPECT_EQ(Dumped("BadgePowerUp", "BadgePowerUp/LevelUpColumn/Levels/Row[" + at), std::string("text ") + next) << row;
  }

  // The material box keeps the shown material as its current choice.
  Tap("BadgePowerUp", "BadgePowerUp/MaterialChengeButton");
  // BaseId carries the shown material, 92, and not the base 91.
  EXPECT_EQ(Opened()->Get<int64_t>("BaseId"), 92);
  Answer(With("AdmiralId", int64_t{92}));
  EXPECT_EQ(Badges()->Material()->Id(), 92);
}

TEST_F(BadgeTest, ABaseOfTwoFactionsPaysInBothColours) {
  // The cost is 10 of each colour, so 9 and 10 red crests lie on either side of the limit. Blue is
  // enough both times, which shows that one short colour alone keeps the start button hidden.
  for (int red : {9, 10}) {
    SCOPED_TRACE(red);
    Arrive("BadgePowerUp", kBadges + Stock(Item(1, 14, 10) + Item(2, 15, red) + Item(3, 6, 5000)), Visited());
    Choose(96, 97);
    EXPECT_EQ(Badges()->CostCrest, 10);
    EXPECT_TRUE(Shown(Badges()->BlueCrest) && Shown(Badges()->RedCrest));
    EXPECT_EQ(Shown(Badges()->PowerUpStartButton), red == 10);
  }
}

TEST_F(BadgeTest, APowerUpComesBackToTheBaseWithItsRaisedBadgesAndNoMaterial) {
  Arrive("BadgePowerUp", kBadges, Visited());
  Choose(91, 92);
  Tap("BadgePowerUp", "BadgePowerUp/PowerUpStartButton");
  Until([] { return Current() == "PowerUpEffect"; });
  EXPECT_EQ(Sent("ActionAdmiralBadgePowerUp"), (std::vector<std::string>{"admiral_id: 91 material_id: 92"}));
  Until([] { return Current() == "BadgePowerUp"; });
  auto* s = Badges();
  ASSERT_EQ(s->Base()->Id(), 91);
  // Entry 0 of the base is badge 701, raised from 1 to 2 by the material's 701.
  EXPECT_EQ(s->Base()->NormalBadge()[0]->Level(), 2);
  EXPECT_FALSE(s->Material());
  // The screen waits for a new material: the select button is live again and the right-hand
  // admiral is gone.
  EXPECT_TRUE(Shown(s->MaterialSelectButton) && !Shown(s->AdmiralRight));
}

}  // namespace
}  // namespace kavro::scenes::training
