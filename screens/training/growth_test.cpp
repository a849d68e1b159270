/*
 * Drives the evolution, skill and armament screens as a player would and checks what they show,
 * send and log. A test arrives on a screen with a made-up set of admirals and stock, chooses a
 * base and reads the buttons and cost fields. The tests that start an action wait for the effect
 * screen and then for the return, because the screens change on their own. The three sections
 * share the masters described below but use their own unit ids: the fifties, sixties and
 * seventies.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/content_dump.h"
#include "screens/training/armament_scene.h"
#include "screens/training/evolution_scene.h"
#include "screens/training/power_up_effect_scene.h"
#include "screens/training/power_up_scene.h"
#include "screens/training/skill_scene.h"
#include "screens/training/training_layouts.h"
#include "screens/training/training_room_test_support.h"

namespace kavro::scenes::training {
namespace {

using testing::Admirals;
using testing::Item;
using testing::TrainingRoomTest;
using testing::Shown;
using testing::Stock;
using testing::Unit;
using trainingroom::armament::ArmamentScene;
using trainingroom::evolution::EvolutionScene;
using trainingroom::powerupeffect::PowerUpEffectScene;
using trainingroom::skill::SkillScene;

// Master 401 (All; caps 3 and 5; evolves for 2 of item 31 and 20 crests; skill 1 costs 10 crests
// and one item 31; its armament form 402 costs one item 41), 403 (Elect and End, nothing to
// evolve with), 404 an experience item.


// --- evolution

const std::string kEvolution = Admirals(Unit(51, 401, 3) + Unit(52, 401, 2) + Unit(53, 401, 5, 1) + Unit(54, 403, 3) +
                                        Unit(55, 404, 1) + Unit(56, 401, 2, 1));

// Finds the scene anew on each call, since an arrival or a return from another screen can put a
// new component in place of the old one.
EvolutionScene* Evolution() { return TrainingRoomTest::Screen<EvolutionScene>("Evolution"); }

// Exactly one of the three buttons applies in each case. Unit 51 is at level 3, its first cap, and
// needs 2 of item 31 and 20 of item 13: stacks of 2 and 50 light the start button, 19 crests leave
// it dark.
TEST_F(TrainingRoomTest, EvolutionShowsWhatTheNextStageNeedsAndWhichButtonApplies) {
  struct Case {
    int64_t id;
    std::string stock;
    bool start, dark, powerUp;
    // The crests the next stage asks, whether or not the base may evolve yet: 52 is below its cap
    // and still shows 20, while 53 has no next stage and shows 0.
    int crests;
  };
  const Case cases[] = {
      {51, Item(1, 31, 2) + Item(2, 13, 50), true, false, false, 20},
      {51, Item(1, 31, 1) + Item(2, 13, 50), false, true, false, 20},   // one item short
      {51, Item(1, 31, 2) + Item(2, 13, 19), false, true, false, 20},   // crests short
      {51, Item(2, 13, 50) + Item(1, 31, 2), true, false, false, 20},   // stack order does not matter
      {52, Item(1, 31, 2) + Item(2, 13, 50), false, false, true, 20},   // below its cap
      {53, Item(1, 31, 2) + Item(2, 13, 50), false, true, false, 0},    // its last stage
      {54, "", true, false, false, 0},                                  // nothing to pay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Arrives again for each case, so neither the stock nor the chosen base of the case before is
    // left over.
    Arrive("Evolution", kEvolution + Stock(c.stock), Visited());
    Tap("Evolution", "Evolution/BaseSelectButton");
    Answer(With("AdmiralId", c.id));
    auto* s = Evolution();
    // An assertion and not an expectation: with another base chosen, the checks below would be
    // about the wrong unit.
    ASSERT_EQ(s->Base()->Id(), c.id);
    EXPECT_EQ(Shown(s->EvolutionStartButton), c.start);
    EXPECT_EQ(Shown(s->EvolutionStartDarkButton), c.dark);
    EXPECT_EQ(Shown(s->AdmiralPowerUpButton), c.powerUp);
    EXPECT_EQ(s->CrestCost, c.crests);
    EXPECT_TRUE(Shown(s->BaseChangeButton) && !Shown(s->BaseSelectButton));
  }
  // 51's next stage brings badge 602; the item list drops the entry of item 0.
  Arrive("Evolution", kEvolution, Visited());
  Tap("Evolution", "Evolution/BaseSelectButton");
  auto box = Opened();
  // 52 is at level 2 of 3 and 56 at level 2 of 5, both below their caps. 53 has reached level 5
  // but has no further stage, so it is in both lists.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{52, 53, 56}));
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableLastEvolutionIds"), (std::vector<int64_t>{53, 56}));
  Answer(With("AdmiralId", int64_t{51}));
  ASSERT_TRUE(Evolution()->IsBadgeExist);
  EXPECT_EQ(Evolution()->Badge->Id(), 602);
  ASSERT_EQ(Evolution()->EvolutionItems()->size(), 1u);
  // A base no admiral has any more is the state without a base.
  Tap("Evolution", "Evolution/BaseChangeButton");
  // Changing, unlike selecting for the first time, starts from a present base, and the box is told
  // which one it is.
  EXPECT_EQ(Opened()->Get<int64_t>("BaseId"), 51);
  Answer(With("AdmiralId", int64_t{999}));
  EXPECT_FALSE(Evolution()->Base());
  EXPECT_TRUE(Shown(Evolution()->BaseSelectButton));
}

bool Shows(const std::vector<std::string>& lines, const std::string& part) {
  // Looks for a part of a line. Searching for the node path alone therefore also finds a line with
  // any text, so a miss proves that the node is not shown at all.
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(TrainingRoomTest, EvolutionShowsNoBadgeLineWithoutABadgeToName) {
  // The screen with the base `id` chosen in the box, as a player reads it.
  auto EvolutionWith = [this](int64_t id) {
    // The same stock for all three units, so the differences in the lines come from the base
    // alone.
    Arrive("Evolution", kEvolution + Stock(Item(1, 31, 2) + Item(2, 13, 50)), Visited());
    Tap("Evolution", "Evolution/BaseSelectButton");
    Answer(With("AdmiralId", id));
    return engine::ui::DumpContent(*Evolution()->GetNode());
  };
  // 51's next stage brings badge 602.
  auto lines = EvolutionWith(51);
  // The text is the passive name of badge 602, reached through the binding
  // Scene.Badge.Passive.Name.
  EXPECT_TRUE(Shows(lines, "FrameContent/Badge: text \"教練の成果\""));
  // 53 stands at its last stage, whose badge it wears already: no stage brings one.
  lines = EvolutionWith(53);
  EXPECT_FALSE(Evolution()->IsBadgeExist);
  EXPECT_FALSE(Shows(lines, "FrameContent/Badge"));
  // A master without rows evolves for nothing, and 403 brings no badge.
  lines = EvolutionWith(54);
  // The crest line proves that the content frame is on, so the absent badge line is due to its own
  // condition and not to a hidden parent.
  EXPECT_TRUE(Shows(lines, "FrameContent/CrestCost: text \"0\""));
  EXPECT_FALSE(Shows(lines, "FrameContent/Badge"));
}

TEST_F(TrainingRoomTest, AnEvolutionAlwaysPlaysAsExcelentAndAFailureGivesTheHeaderBack) {
  Arrive("Evolution", kEvolution + Stock(Item(1, 31, 2) + Item(2, 13, 50)), Visited());
  Tap("Evolution", "Evolution/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{51}));
  // Two faults for one failed evolution: the first tap has to use up both, or the second tap below
  // would fail as well.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  Tap("Evolution", "Evolution/EvolutionStartButton");
  Until([] { return HeaderShown(); });
  EXPECT_EQ(Current(), "Evolution");
  EXPECT_TRUE(HeaderShown());
  // The start animation has been wound back, so the button can play it again without a new
  // arrival.
  EXPECT_EQ(Evolution()->Animator()->GetCurrentAnimatorStateInfo(0).name, "Idle");

  Tap("Evolution", "Evolution/EvolutionStartButton");
  Until([] { return Current() == "PowerUpEffect"; });
  // Takes the last request, as the failed tries before it may have been recorded too.
  EXPECT_EQ(Sent("ActionAdmiralEvolution").back(), "admiral_id: 51");
  auto* effect = Screen<PowerUpEffectScene>("PowerUpEffect");
  // The evolution passes this grade itself; it does not read one from the reply.
  EXPECT_EQ(effect->PowerUpResult(), PowerUpEffectScene::Grade::Excelent);
  // The effect gets the record from before the call, still at stage 0, while the store already
  // holds stage 1, as the check after the return shows.
  EXPECT_EQ(effect->PrevAdmiral->EvolveStage(), 0);
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "evolution_admiral"), events.end());
  // Nothing is tapped here: the effect screen goes back by itself when its timeline ends.
  Until([] { return Current() == "Evolution"; });
  EXPECT_EQ(Evolution()->Base()->EvolveStage(), 1);
  EXPECT_TRUE(Shown(Evolution()->AdmiralPowerUpButton));  // level 3 of a cap now 5
  Tap("Evolution", "Evolution/AdmiralPowerUpButton");
  ASSERT_EQ(Current(), "PowerUp");
  // The power-up screen opens on the same admiral, handed over by id.
  EXPECT_EQ(Screen<trainingroom::powerup::PowerUpScene>("PowerUp")->Base()->Id(), 51);
}

// --- skill power-up

SkillScene* Skill() { return TrainingRoomTest::Screen<SkillScene>("Skill"); }

// Unit 61 has skill 1 at level 1, and the next level costs 10 of item 13 and one of item 31. One
// less of either turns the start button dark.
TEST_F(TrainingRoomTest, SkillPowerUpChecksLevelCrestsAndItemsOfTheNextLevel) {
  struct Case {
    int64_t id;
    std::string stock;
    bool start;
    int crests;
    // Whether the level has a material list at all, not whether the stock covers it: the row with
    // none of item 31 in stock still expects true.
    bool items;
  };
  const std::string units = Admirals(Unit(61, 401, 1) + Unit(62, 401, 1, 0, 9) + Unit(63, 403, 1) + Unit(64, 404, 1));
  const Case cases[] = {
      {61, Item(1, 31, 1) + Item(2, 13, 10), true, 10, true},
      {61, Item(1, 31, 0) + Item(2, 13, 10), false, 10, true},  // the item is short
      {61, Item(1, 31, 1) + Item(2, 13, 9), false, 10, true},   // crests are short
      {62, Item(1, 31, 1) + Item(2, 13, 50), false, 0, false},  // skill 1 at its top level
      {63, "", true, 0, false},                                 // no cost row: nothing to pay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Arrive("Skill", units + Stock(c.stock), Visited());
    Tap("Skill", "Skill/BaseSelectButton");
    if (c.id == 61) {
      // The box lists units by their own skill level, whatever is chosen afterwards, so one check
      // is enough. 62 stands at level 9, the top; 63 has no cost row but stays selectable.
      EXPECT_EQ(Opened()->Get<std::vector<int64_t>>("DisableSkillLvMaxIds"), (std::vector<int64_t>{62}));
    }
    Answer(With("AdmiralId", c.id));
    auto* s = Skill();
    EXPECT_EQ(Shown(s->PowerUpStartButton), c.start);
    // There is no third button here, so dark is simply the reverse of start.
    EXPECT_EQ(Shown(s->PowerUpStartDarkButton), !c.start);
    EXPECT_EQ(s->UseCrest, c.crests);
    EXPECT_EQ(s->Materials != nullptr, c.items);
  }
}

TEST_F(TrainingRoomTest, ASkillPowerUpLogsTheOldLevelAndComesBackToTheSameAdmiral) {
  Arrive("Skill", Admirals(Unit(61, 401, 1)) + Stock(Item(1, 31, 1) + Item(2, 13, 10)), Visited());
  Tap("Skill", "Skill/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{61}));
  Tap("Skill", "Skill/PowerUpStartButton");
  Until([] { return Current() == "PowerUpEffect"; });
  EXPECT_EQ(Sent("ActionAdmiralSkillPowerUp"), (std::vector<std::string>{"admiral_id: 61"}));
  // No skill level is -1, so the check below also fails when the event or its parameter was never
  // logged.
  int64_t logged = -1;
  for (const auto& r : engine::platform::AnalyticsSink::Records())
    if (r.name == "skill1_up_admiral")
      for (const auto& p : r.parameters)
        if (p.name == "skill_level") logged = std::get<int64_t>(p.value);
  // The level before the power-up: 1 is logged, while the admiral comes back with 2.
  EXPECT_EQ(logged, 1);
  Until([] { return Current() == "Skill"; });
  EXPECT_EQ(Skill()->Base()->Skill1Level(), 2);
  // The header must be back on the return after a success too, not only after a failed call.
  EXPECT_TRUE(HeaderShown());
}

// --- armament evolution

ArmamentScene* Armament() { return TrainingRoomTest::Screen<ArmamentScene>("Armament"); }

class ArmamentTest : public TrainingRoomTest {
 public:
  void SetUp() override {
    // The base set-up runs first, so the registration below is the later one for this scene name.
    TrainingRoomTest::SetUp();
    // The test's own costs over the layout's.
    engine::SceneManager::RegisterScene("Armament", [](engine::Scene&) {
      // The scene is built in full and then given smaller costs, which the stocks in the tests
      // match exactly.
      auto* s = BuildArmament()->GetComponent<ArmamentScene>();
      s->TestAdp = 1000;
      s->TestAkp = 500;
      s->TestCrest = 10;
    });
  }
};

TEST_F(ArmamentTest, TheArmamentCheckNeedsTheCeilingTheItemAndEveryCost) {
  struct Case {
    int64_t id;
    std::string stock;
    bool start;
  };
  const std::string units = Admirals(Unit(71, 401, 70) + Unit(72, 401, 3) + Unit(73, 403, 70) + Unit(74, 404, 1));
  // Exactly the cost: one of item 41, 10 of item 13, 1000 of item 6 and 500 of item 4. Each of the
  // next four rows takes one away from a single stack, which shows that the costs are checked
  // separately and that an equal amount is enough.
  const std::string enough = Item(1, 41, 1) + Item(2, 13, 10) + Item(3, 6, 1000) + Item(4, 4, 500);
  const Case cases[] = {
      {71, enough, true},
      {71, Item(1, 41, 0) + Item(2, 13, 10) + Item(3, 6, 1000) + Item(4, 4, 500), false},
      {71, Item(1, 41, 1) + Item(2, 13, 9) + Item(3, 6, 1000) + Item(4, 4, 500), false},
      {71, Item(1, 41, 1) + Item(2, 13, 10) + Item(3, 6, 999) + Item(4, 4, 500), false},
      {71, Item(1, 41, 1) + Item(2, 13, 10) + Item(3, 6, 1000) + Item(4, 4, 499), false},
      {72, enough, false},                                                         // below the ceiling
      {73, Item(2, 14, 10) + Item(3, 6, 1000) + Item(4, 4, 500), true},            // no item asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Arrive("Armament", units + Stock(c.stock), Visited());
    // Skips the box: the id goes straight into the screen's data, and the reload makes the screen
    // take it as its base.
    CurrentData()->Set("AdmiralId", c.id);
    Run(core::GameManager::ReloadScene());
    Settle();
    auto* s = Armament();
    EXPECT_EQ(Shown(s->ArmamentStartButton), c.start);
    EXPECT_EQ(Shown(s->ArmamentStartDarkButton), !c.start);
    // 73 has no item to name, which gives an empty string and still allows the start. Its crests
    // come from item 14, not 13, so the crest item depends on the admiral.
    EXPECT_EQ(s->ItemName, c.id == 73 ? "" : "兵装素材");
    EXPECT_FALSE(s->IsCostNecessary);
    // The lit text goes with having a base; it also shows in the cases where the start button
    // stays dark.
    EXPECT_TRUE(Shown(s->CoationText) && !Shown(s->CoationTextDark));
  }
  // Goes on from the last case of the loop, so 73 is the base when the box opens.
  Tap("Armament", "Armament/BaseChangeButton");
  auto box = Opened();
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableArmamentIds"), (std::vector<int64_t>{73}));
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableAdmiralIds"), (std::vector<int64_t>{72}));
  // The list has a fixed length of six, filled up with 0 after the two admirals in the formation.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{11, 12, 0, 0, 0, 0}));
  EXPECT_EQ(box->Get<int64_t>("DisableSupportId"), 11);
  // Unlike the evolution screen, this one does not tell the box its present base, even when
  // changing it.
  EXPECT_FALSE(box->Exist("BaseId"));
}

TEST_F(ArmamentTest, AnArmamentEvolutionDropsTheChoiceSoTheScreenComesBackEmpty) {
  Arrive("Armament",
         Admirals(Unit(71, 401, 70)) + Stock(Item(1, 41, 1) + Item(2, 13, 10) + Item(3, 6, 1000) + Item(4, 4, 500)),
         Visited());
  Tap("Armament", "Armament/BaseSelectButton");
  Answer(With("AdmiralId", int64_t{71}));
  Tap("Armament", "Armament/ArmamentStartButton");
  Until([] { return Current() == "PowerUpEffect"; });
  auto* effect = Screen<PowerUpEffectScene>("PowerUpEffect");
  // The armament evolution borrows the evolution mode of the effect screen, the mode this text
  // belongs to.
  EXPECT_EQ(effect->GetResultTypeName(), "進化完了");
  // The evolved admiral has another master: 401 has become its armament form 402.
  EXPECT_EQ(effect->NewAdmiral->AdmiralId(), 402);
  // Checked while the effect is still open, on the data of the screen underneath. An id left there
  // would bring the armament screen back with 71 as its base.
  EXPECT_FALSE(core::GameManager::PreviewState()->Data->Exist("AdmiralId"));
  Until([] { return Current() == "Armament"; });
  EXPECT_FALSE(Armament()->Base());
  EXPECT_TRUE(Shown(Armament()->BaseSelectButton));
}

}  // namespace
}  // namespace kavro::scenes::training
