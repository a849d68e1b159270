#include <gtest/gtest.h>

#include <cmath>

#include "screens/formation/deck_slider.h"
#include "screens/formation/formation_test_support.h"
#include "screens/formation/unit_card.h"

namespace kavro::scenes::formation::testing {
namespace {

using formation::decknumber::SliderGeometry;

const std::string kProfile =
    " profile { id: 1 user_id: 1001 cost: 100 active_deck_no: 1 stamina: 40 max_stamina: 50 max_admiral: 100"
    " max_battleark: 100 name: \"提督\" }";

class FormationPartsTest : public FormationScreenTest {
 public:
  void Open(const std::string& decks, const std::string& extra = "") {
    Enter(FormationScene::kSceneName, nullptr, kFormationRecords + extra + " decks {" + decks + "}");
    ASSERT_EQ(Current(), FormationScene::kSceneName);
  }
  static std::vector<int64_t> Admirals() {
    const auto a = Formation()->Deck->Admirals();
    return {a.begin(), a.end()};
  }
  static void Recommend(int64_t criterion) {
    Formation()->StatusSelector->SelectedIds = {criterion};
    Formation()->RecommendOrganizationSelect();
    Settle();
  }
};

TEST(DeckSliderGeometryTest, PositionsAndIndexesRoundHalvesToEvenAndModKeepsTheSign) {
  const SliderGeometry g{9, 0.125f};
  EXPECT_FLOAT_EQ(g.VerticalFromIndex(4), 0.5f);
  EXPECT_FLOAT_EQ(g.VerticalFromIndex(0), 1.0f);
  EXPECT_EQ(g.IndexFromVertical(0.5f - 0.0625f), 4) << "4.5 to even";
  EXPECT_EQ(g.IndexFromVertical(0.5f - 0.1875f), 6) << "5.5 to even";
  EXPECT_EQ(g.Decks(), 3);
  EXPECT_EQ(formation::decknumber::Mod(-1, 3), -1);
}

TEST_F(FormationPartsTest, TheSliderRestsInTheMiddleCopyAndGlidesToTheNearestCopy) {
  Open(DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0) + DeckText(2, {12, 0, 0, 0, 0, 0}, {22, 0, 0, 0, 0, 0}, 0) +
       DeckText(3, {13, 0, 0, 0, 0, 0}, {23, 0, 0, 0, 0, 0}, 0));
  Frames(10);
  auto* slider = Formation()->DeckSlider.Get();
  ASSERT_EQ(slider->ItemCount(), 9);
  const int rest = slider->GetIndexFromVertical(slider->VerticalNormalizedPosition());
  EXPECT_EQ(rest, 3) << "deck 1 of the middle copy";
  // Deck 3 from deck 1: one item up, to the copy above, not two down.
  engine::Forget(slider->SetDeckNo(3, true));
  EXPECT_EQ(slider->MoveTo(), 2);
  EXPECT_EQ(slider->SelectedItem, -1);
  Frames(60);
  EXPECT_EQ(Formation()->DeckNo(), 3);
  const int now = slider->GetIndexFromVertical(slider->VerticalNormalizedPosition());
  EXPECT_GE(now, 3);
  EXPECT_LE(now, 5);
  // The centred number makes its deck active.
  server->ClearRecords();
  slider->OnActiveDeckChanged(3);
  Settle();
  ASSERT_EQ(Sent("ActionSetProfile").size(), 1u);
  EXPECT_EQ(Sent("ActionSetProfile")[0], "active_deck_no: 3");
  EXPECT_EQ(LastDialog()->spec.message, "アクティブ編成に設定しました\n\n編成番号：3");
}

// By pointer: the numbers stand 141 apart with the resting one centred in the picker at 1.4
// times its size; a tap on the number below glides to its deck, a second tap on it (now
// centred) makes it the active deck, and a tap on the deck number field puts its caret in place.
TEST_F(FormationPartsTest, TheSlidersNumbersAndFieldActByPointer) {
  Open(DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0) + DeckText(2, {12, 0, 0, 0, 0, 0}, {22, 0, 0, 0, 0, 0}, 0) +
       DeckText(3, {13, 0, 0, 0, 0, 0}, {23, 0, 0, 0, 0, 0}, 0));
  Frames(10);
  auto* slider = Formation()->DeckSlider.Get();
  auto items = slider->Items();
  ASSERT_EQ(items.size(), 9u);
  const float middle = Centre(slider->viewport->GetNode()).y;
  EXPECT_NEAR(Centre(items[3]->GetNode()).y, middle, 0.5f);
  EXPECT_NEAR(Centre(items[4]->GetNode()).y, middle - 141, 0.5f);
  EXPECT_FLOAT_EQ(items[3]->GetNode()->LocalScale().x, 1.4f);
  EXPECT_FLOAT_EQ(items[4]->GetNode()->LocalScale().x, 1.0f);
  TapNode(items[4]->GetNode());
  Frames(60);
  EXPECT_EQ(Formation()->DeckNo(), 2);
  EXPECT_NEAR(Centre(items[4]->GetNode()).y, middle, 0.5f);
  server->ClearRecords();
  TapNode(items[4]->GetNode());
  ASSERT_EQ(Sent("ActionSetProfile").size(), 1u);
  EXPECT_EQ(Sent("ActionSetProfile")[0], "active_deck_no: 2");

  engine::Node* field = NodeAt(FormationScene::kSceneName, "Formation/DeckNumberField");
  ASSERT_TRUE(field);
  engine::Node* caret = field->Find("DeckNumberField Input Caret");
  TapNode(field);
  EXPECT_EQ(caret->GetRectTransform()->AnchoredPosition(), (engine::Vector2{-70, 0}));
}

TEST_F(FormationPartsTest, ARecommendationKeepsOneAdmiralPerIdentityAndGroupWithinTheBudget) {
  // Only the support: kept as it is; by hit points 13 (310), 15 (502, over 12 of its identity),
  // 11 (1) and 14 (501, group 1 like 11) each get a battleark; 14 is not placed.
  Open(DeckText(1, {0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, -1}, -1), kProfile);
  Recommend(1);
  EXPECT_EQ(Admirals(), (std::vector<int64_t>{13, 15, 11, 0, 0, -1}));
  const auto b = Formation()->Deck->Battlearks();
  EXPECT_EQ((std::vector<int64_t>{b.begin(), b.end()}), (std::vector<int64_t>{23, 22, 21, 0, 0, -1}));
  // The starting flagship, slot 1, is empty at the first read after slot 0 is filled.
  EXPECT_EQ(Formation()->Deck->FlagShip(), 0);
  EXPECT_FALSE(Formation()->RecommendDialog->IsOpen());
  EXPECT_TRUE(Sent("SetUserDeck").empty()) << "nothing is saved";
}

TEST_F(FormationPartsTest, ADeckOverTheLimitIsRebuiltAndAPartDeckKeepsItsUnits) {
  struct Case {
    const char* name;
    std::string deck;
    std::vector<int64_t> admirals;
    int flagShip;
  };
  // Limit 30. Over it (36): fresh; 13 with 23 (20), then only 14 with 21 fits (30).
  // Kept 11/21 and 12/22 (28): nothing else fits; the support slot is the last position without
  // a unit, the mob fillers after it counting as units.
  for (const Case& c : {Case{"over", DeckText(1, {13, 12, 0, 0, 0, 0}, {23, 22, 0, 0, 0, 0}, 0), {13, 14, 0, 0, 0, -1}, 0},
                        Case{"kept", DeckText(1, {11, 12, 0, 0, 0, 0}, {21, 22, 0, 0, 0, 0}, 1), {11, 12, -1, 0, 0, 0}, 1}}) {
    SCOPED_TRACE(c.name);
    Open(c.deck);
    Recommend(1);
    EXPECT_EQ(Admirals(), c.admirals);
    EXPECT_EQ(Formation()->Deck->FlagShip(), c.flagShip);
    EXPECT_LE(Formation()->Deck->Cost(), 30);
  }
  // A criterion outside the table leaves only the kept units.
  Open(DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0));
  Recommend(9);
  EXPECT_EQ(Admirals(), (std::vector<int64_t>{11, -1, 0, 0, 0, 0}));
}

TEST_F(FormationPartsTest, ALongTapOnlyClearsAndTheLinesFollowTheSelectedCard) {
  Open(DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0));
  auto* s = Formation();
  auto* face = s->UnitCards[0]->UnitCardItem.Get();
  face->IsLongTap = true;
  face->OnPointerClick();
  Settle();
  EXPECT_FALSE(s->StatusWindow->IsOpen());
  face->OnPointerClick();
  Settle();
  ASSERT_TRUE(s->StatusWindow->IsOpen());
  Frames(2);
  // Card 0 (400 x 300 at (70, -65)); the top line at (600, 0) follows its top right (270, 85).
  auto* line = s->UnitStatsLineTop->GetNode();
  EXPECT_NEAR(line->GetRectTransform()->SizeDelta().y, std::sqrt(330.0f * 330.0f + 85.0f * 85.0f), 0.01f);
  EXPECT_NEAR(line->LocalEulerAngles().z, std::atan2(85.0f, -330.0f) * 57.29578f - 90, 0.01f);
  // Both lines go in front of the cards.
  const int count = line->Parent()->ChildCount();
  EXPECT_TRUE(line->Parent()->GetChild(count - 1) == line || line->Parent()->GetChild(count - 2) == line);
  // The unit screen is not in this build: only "Index" is written.
  s->UnitCards[0]->UnitDetail();
  Settle();
  EXPECT_EQ(Current(), FormationScene::kSceneName);
  EXPECT_EQ(s->OwnBag()->GetInt("Index", -1), 0);
}

}  // namespace
}  // namespace kavro::scenes::formation::testing
