/*
 * Checks the first-clear rewards, the drop list and the summary texts of Stage against small
 * hand-built master and player tables. Each test creates a world object that fills the tables and
 * holds them as the data context while it lives, so the lookups inside Stage read these rows. The
 * reward tests keep pointers to the rewards and drops they put in and compare the results by
 * identity or by type, id and count. The text tests replace the whole wave table for each case and
 * read the texts from one and the same stage.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

namespace master = ::kavro::api::types::master;
using namespace testing;

std::shared_ptr<Reward> R(RewardType type, int32_t id, int32_t count = 1) {
  auto r = std::make_shared<Reward>();
  r->SetType(type), r->SetId(id), r->SetCount(count);
  return r;
}

// The annotation flag is left alone, so a test can see whether ItemGetList sets it. The
// probability differs from the 1000 of the point entries.
std::shared_ptr<ProbabilityItem> Drop(RewardType type, int32_t id, bool visible) {
  auto p = std::make_shared<ProbabilityItem>();
  p->SetReward(R(type, id));
  p->SetProbability(100);
  p->SetVisible(visible ? Visibility::Visible : Visibility::Invisible);
  return p;
}

std::shared_ptr<LotData> Lot(std::vector<std::shared_ptr<ProbabilityItem>> entries) {
  auto lot = std::make_shared<LotData>();
  lot->Lot() = std::move(entries);
  return lot;
}

// (type, id, count) of each reward; the empty slots read (0, 0, 0).
std::vector<std::tuple<int, int32_t, int32_t>> Ids(const std::vector<std::shared_ptr<Reward>>& list) {
  std::vector<std::tuple<int, int32_t, int32_t>> out;
  // Each entry is dereferenced, so the list must not hold null. FirstRewardList meets this by
  // filling its free slots with empty rewards.
  for (const auto& r : list) out.emplace_back(static_cast<int>(r->Type()), r->Id(), r->Count());
  return out;
}

// The numeric values of the two reward types, matching the casts in Ids.
constexpr int kItem = 20, kAdmiral = 4;

struct RewardWorld {
  std::shared_ptr<All> master = std::make_shared<All>();
  std::shared_ptr<user::All> user = std::make_shared<user::All>();
  // Members are built in the order they are declared, so both tables must stand above the context
  // that takes them. On destruction the context goes first.
  data::ScopedDataContext context{master, user};
  RewardWorld() {
    // Item 999 is missing on purpose: DropList uses it as a reward without a master row.
    for (int32_t id : {4, 6, 8, 11, 13, 21, 24, 71, 82}) {
      auto item = std::make_shared<master::Item>();
      item->SetId(id);
      master->MutableItems().Items_().push_back(item);
    }
    for (int32_t id : {3, 21, 105}) master->MutableAdmirals().Items().push_back(MakeAdmiral(id));
  }
};

TEST(StageRewardsTest, FirstClearSlots) {
  RewardWorld w;
  Stage stage;
  stage.SetFirstRewardRavEzede(100);
  stage.SetFirstRewardFriendPoint(50);
  stage.SetFirstRewardBuildingMaterialA(10);
  // Item 8 repeats the point reward set above with another count, to show which of the two is
  // kept.
  stage.FirstReward() = {R(RewardType::Admiral, 3), R(RewardType::Item, 8, 5), R(RewardType::Item, 82)};
  const auto& slots = stage.FirstRewardList();
  // The points give 8, 11 and 71. Of the list, item 8 is dropped as a repeat, admiral 3 and item
  // 82 remain, and three empty slots fill the list up to 8. Item 82 stays behind the admiral, so
  // it is not an id that moves to the front.
  EXPECT_EQ(Ids(slots), (std::vector<std::tuple<int, int32_t, int32_t>>{{kItem, 8, 100},
                                                                       {kItem, 11, 50},
                                                                       {kItem, 71, 10},
                                                                       {kAdmiral, 3, 1},
                                                                       {kItem, 82, 1},
                                                                       {0, 0, 0},
                                                                       {0, 0, 0},
                                                                       {0, 0, 0}}));
  stage.SetFirstRewardRavEzede(0);
  EXPECT_EQ(&stage.FirstRewardList(), &slots);  // kept on the row
  // The copy is made after the point reward went to 0, so its fresh list takes item 8 from
  // FirstReward with count 5, where the kept list still shows 100.
  EXPECT_EQ(Stage(stage).FirstRewardList()[0]->Count(), 5);  // a copy builds its own

  // Another type with the same id is no repeat, and only item rewards move to the front.
  Stage mixed;
  mixed.SetFirstRewardRudPoint(30);
  mixed.FirstReward() = {R(RewardType::Admiral, 8), R(RewardType::Admiral, 4), R(RewardType::Item, 13, 2)};
  // Item 13 comes last in the input but moves ahead of both admirals. Admiral 4 stays beside item
  // 4 because the types differ.
  EXPECT_EQ(Ids(mixed.FirstRewardList()), (std::vector<std::tuple<int, int32_t, int32_t>>{{kItem, 4, 30},
                                                                                         {kItem, 13, 2},
                                                                                         {kAdmiral, 8, 1},
                                                                                         {kAdmiral, 4, 1},
                                                                                         {0, 0, 0},
                                                                                         {0, 0, 0},
                                                                                         {0, 0, 0},
                                                                                         {0, 0, 0}}));

  Stage ten;
  // These ids have no row in the item table, which does not matter here: the first-clear list does
  // not look items up.
  for (int32_t id = 100; id < 110; ++id) ten.FirstReward().push_back(R(RewardType::Item, id));
  ten.SetFirstRewardAdmiralPoint(-1);  // a negative count stays
  ten.SetFirstRewardGreenCrest(0);
  // Ten listed rewards plus the admiral points make 11, and the zero count adds nothing.
  EXPECT_EQ(ten.StoryOnlyFirstRewardList().size(), 11u);
  EXPECT_EQ(ten.StoryOnlyFirstRewardList()[0]->Count(), -1);
  EXPECT_EQ(ten.FirstRewardList().size(), 8u);
  // Slot 0 holds the point item, so slots 1 to 7 hold ids 100 to 106, and 107 to 109 are cut off.
  EXPECT_EQ(ten.FirstRewardList()[7]->Id(), 106);

  struct Case {
    int32_t friendPoint, greenCrest;
    bool has;
  } cases[] = {{50, 0, false}, {0, 1, true}, {0, 0, false}};
  // Friend points alone give false, a green crest gives true.
  for (const auto& c : cases) {
    Stage s;
    s.SetFirstRewardFriendPoint(c.friendPoint);
    s.SetFirstRewardGreenCrest(c.greenCrest);
    EXPECT_EQ(s.HasFirstRewardPoint(), c.has);
  }
  auto cleared = std::make_shared<user::Stage>();
  cleared->SetStageId(1), cleared->SetIsClear(true);
  Stage first;
  first.SetId(1);
  first.SetExistsFirstReward(true);
  EXPECT_TRUE(first.IsRewardFirst());
  // The record is added only after the first check, so the same stage goes from uncleared to
  // cleared for the player.
  w.user->MutableStage().Items().push_back(cleared);
  EXPECT_FALSE(first.IsRewardFirst());
}

TEST(StageRewardsTest, DropList) {
  RewardWorld w;
  auto stage = std::make_shared<Stage>();
  stage->SetId(5);
  w.master->MutableStages().Items().push_back(stage);
  auto item21 = Drop(RewardType::Item, 21, true), item24 = Drop(RewardType::Item, 24, false);
  auto admiral105 = Drop(RewardType::Admiral, 105, false), admiral21 = Drop(RewardType::Admiral, 21, false);
  auto unknown = Drop(RewardType::Item, 999, true), empty = std::make_shared<ProbabilityItem>();
  // The lists contain a null drop, a drop without a reward and a null lot, all of which have to be
  // passed over.
  stage->Item() = {Lot({item21, item24, unknown, empty, nullptr}), nullptr};
  auto wave = std::make_shared<StageWave>();
  wave->SetStageId(5), wave->SetNo(1);
  // Item 21 is repeated as a separate object, so the pointer check below can tell that the stage's
  // own drop was kept. Admiral 21 shares only the id.
  wave->Item() = {Lot({Drop(RewardType::Item, 21, true), admiral105, admiral21})};
  w.master->MutableStageWaves().Items().push_back(wave);
  stage->SetFriendPointCount(7);
  stage->SetRavEzedeCount(3);
  stage->SetRavEzedeProbability(5);  // not read

  // Without a record of the stage, hidden drops are listed with their flags untouched.
  auto list = stage->ItemGetList();
  // Two points, items 21 and 24, and admirals 105 and 21. Left out are item 999, the drop without
  // a reward, the null and the repeated item 21.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]->Reward()->Id(), 8);
  EXPECT_EQ(list[0]->Probability(), 1000);
  EXPECT_TRUE(list[0]->IsVisibleAnnotation());
  EXPECT_EQ(list[1]->Reward()->Id(), 11);
  // Compares pointers: the list holds the drops of the master row, not copies.
  EXPECT_EQ(list[2], item21);
  EXPECT_EQ(list[3], item24);
  EXPECT_EQ(list[4], admiral105);
  EXPECT_EQ(list[5], admiral21);  // same id, another type: listed
  EXPECT_TRUE(item21->IsVisibleAnnotation());
  EXPECT_FALSE(admiral105->IsVisibleAnnotation());

  auto record = std::make_shared<user::Stage>();
  record->SetStageId(5);
  // Admiral 105 matches a hidden drop by type and id, while admiral 24 shares only its id with the
  // hidden item 24.
  record->Item() = {R(RewardType::Admiral, 105), R(RewardType::Admiral, 24)};
  w.user->MutableStage().Items().push_back(record);
  // The first list was built without the record. The second call sets the flag on the same drop
  // objects, so the pointers kept by the test show it.
  list = stage->ItemGetList();
  EXPECT_TRUE(admiral105->IsVisibleAnnotation());  // obtained here
  EXPECT_FALSE(item24->IsVisibleAnnotation());     // the type is compared too
  EXPECT_FALSE(admiral21->IsVisibleAnnotation());
  EXPECT_FALSE(ProbabilityItem(*admiral105).IsVisibleAnnotation());  // not copied
  EXPECT_TRUE(empty->IsRewardNone());
  EXPECT_FALSE(item21->IsRewardNone());

  EXPECT_FALSE(stage->IsItemSmallIcon());
  // Together with the first lot and the null one these make 9. The added lots hold no drops, so it
  // is the number of lots that changes the answer, not the number of drops.
  for (int i = 0; i < 7; ++i) stage->Item().push_back(Lot({}));
  EXPECT_EQ(stage->Item().size(), 9u);
  EXPECT_TRUE(stage->IsItemSmallIcon());
  // A default stage has no points, lots or waves.
  EXPECT_TRUE(Stage().ItemGetList().empty());
}

struct WaveSpec {
  int32_t no, group;
  int day, weather, sea, land;  // row ids
  // The cases expect short distance for 0 and 1, middle for 2 and long for 3 and 4.
  int position;
  std::vector<int32_t> admirals;  // slot admirals, 0 for an empty slot
  bool randomWeather = false, randomLandform = false;
};

struct TextWorld : RewardWorld {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  TextWorld() {
    stage->SetId(9);
    w_name<DayPart>(master->MutableDayParts().Items(), {{1, "朝"}, {2, "夜"}});
    w_name<Weather>(master->MutableWeathers().Items(), {{1, "晴れ"}, {3, "雨"}});
    w_name<SeaLevel>(master->MutableSeaLevels().Items(), {{1, "凪"}, {2, "浅瀬"}});
    w_name<Landform>(master->MutableLandforms().Items(), {{1, "なし"}, {2, "島"}, {3, "岩礁"}});
    auto faction = [&](int32_t id, TagType tag, const char* name) {
      auto a = MakeAdmiral(id);
      a->Faction() = {tag};
      a->SetName(name);
      master->MutableAdmirals().Items().push_back(a);
    };
    // Each admiral carries exactly one faction tag, so the ids in a case tell directly which
    // faction texts to expect.
    faction(201, TagType::FactionAll, "ミナ");
    faction(202, TagType::FactionElect, "リオ");
    faction(203, TagType::FactionEnd, "カイ");
  }
  template <class Row, class Rows>
  static void w_name(Rows& rows, std::vector<std::pair<int, const char*>> names) {
    for (auto [id, name] : names) {
      auto row = std::make_shared<Row>();
      // The cast goes to whatever id type the row has, so one helper fills all four tables from
      // plain numbers.
      row->SetId(static_cast<decltype(row->Id())>(id));
      row->SetName(name);
      rows.push_back(row);
    }
  }
  void Waves(const std::vector<WaveSpec>& specs, int32_t flagShip = 1) {
    auto& rows = master->MutableStageWaves().Items();
    // Clears the rows of the case before, so a stage sees only the waves given here.
    rows.clear();
    for (const auto& s : specs) {
      auto wave = std::make_shared<StageWave>();
      wave->SetStageId(9), wave->SetNo(s.no), wave->SetGroup(s.group);
      wave->SetDayPartId(static_cast<DayPartId>(s.day));
      wave->SetWeatherId(static_cast<WeatherId>(s.weather));
      wave->SetSeaLevelId(static_cast<SeaLevelId>(s.sea));
      wave->SetLandformId(static_cast<LandformId>(s.land));
      wave->SetDefaultPosition(s.position);
      // All waves get the same flagship slot; which wave is read is left to the code under test.
      wave->SetFlagShip(flagShip);
      // One entry is enough, since the texts only ask whether the random list is empty.
      if (s.randomWeather) wave->RandomWeather() = {WeatherId::Rain};
      if (s.randomLandform) wave->RandomLandform() = {LandformId::Island};
      auto set = [&](size_t i, void (StageWave::*setter)(std::shared_ptr<StageWaveEnemy>)) {
        // A 0 or a short list leaves the slot unset. At most three slots are filled.
        if (i >= s.admirals.size() || s.admirals[i] == 0) return;
        auto slot = std::make_shared<StageWaveEnemy>();
        slot->SetAdmiralId(s.admirals[i]);
        (wave.get()->*setter)(slot);
      };
      set(0, &StageWave::SetEnemy1), set(1, &StageWave::SetEnemy2), set(2, &StageWave::SetEnemy3);
      rows.push_back(wave);
    }
  }
};

TEST(StageRewardsTest, SummaryTexts) {
  TextWorld w;
  const std::string all = "<color=#4FB66E>#全人派</color>", elect = "<color=#009FE6>#選民派</color>",
                    end = "<color=#E6004D>#終末派</color>";
  // In "fixed", calm sea, island and the none landform fall away, leaving "#浅瀬 #岩礁", and 999 adds
  // no faction as it has no admiral row. In "alternatives", two rows share number 1 with different
  // factions, so the faction text turns random. In the last case the number also repeats, but with
  // a single faction, which is named.
  struct Case {
    const char* what;
    std::vector<WaveSpec> waves;
    std::string time, land, faction, distance;
  } cases[] = {
      {"no waves", {}, "/", "#なし", "", "#短距離"},
      {"fixed",
       {{1, 0, 1, 1, 1, 2, 2, {201}}, {2, 0, 1, 3, 2, 3, 1, {202, 0, 999}}, {3, 0, 2, 3, 1, 1, 1, {}}},
       "#朝 #夜/#晴れ #雨", "#浅瀬 #岩礁", all + "  " + elect, "#短距離 #中距離"},
      {"calm sea and islands", {{1, 0, 1, 1, 1, 2, 0, {}}, {2, 0, 1, 1, 1, 2, 0, {}}}, "#朝/#晴れ", "#なし", "", "#短距離"},
      {"a none landform alone", {{1, 0, 1, 1, 1, 1, 0, {}}}, "#朝/#晴れ", "", "", "#短距離"},
      {"random weather, long", {{1, 0, 2, 1, 1, 2, 3, {203}}, {2, 0, 1, 3, 1, 2, 1, {}, true}}, "#夜 #朝/#ランダム",
       "#なし", end, "#短距離 #中距離 #長距離"},
      {"alternatives", {{1, 1, 1, 1, 1, 1, 4, {201}}, {1, 1, 1, 1, 1, 1, 1, {202}}, {2, 0, 1, 1, 2, 1, 1, {}, false, true}},
       "#朝/#晴れ", "#ランダム", "#ランダム", "#短距離 #中距離 #長距離"},
      {"one faction on alternatives", {{1, 0, 1, 1, 1, 2, 1, {203}}, {1, 0, 1, 1, 1, 2, 1, {203}}}, "#朝/#晴れ", "#なし",
       end, "#短距離"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The stage stays the same across the cases, which works because the four texts are worked out
    // anew from the wave table on each call.
    w.Waves(c.waves);
    EXPECT_EQ(w.stage->TimeAndWeatherDisplay(), c.time);
    EXPECT_EQ(w.stage->LandformDisplay(), c.land);
    EXPECT_EQ(w.stage->EnemyFactionCountDisplay(), c.faction);
    EXPECT_EQ(w.stage->DistanceDisplay(), c.distance);
  }
}

TEST(StageRewardsTest, FlagshipName) {
  TextWorld w;
  // No waves have been added yet, so this checks the empty table.
  EXPECT_EQ(w.stage->FlasgShipEnemyNameDisplay(), "");
  const auto rio = (*w.master->Admirals())[202];
  // The faction part is taken from the admiral, so the test fixes the brackets and the order but
  // not the faction's wording.
  const std::string expected = "【" + rio->FactionName() + "】リオ";
  // The last wave (the highest number, the last alternative) and its flagship slot, counted from 1.
  struct Case {
    // Slot 2 of the last wave holds admiral 202. Slot 1 is empty, slot 3 names an admiral without
    // a row, and 0, 7 and -5 point at no filled slot.
    int32_t flagShip;
    std::string text;
  } cases[] = {{2, expected}, {1, ""}, {3, ""}, {0, ""}, {7, ""}, {-5, ""}};
  for (const auto& c : cases) {
    // The rows are out of order and number 2 appears twice. Sorted, they run 1, 2, 2 with the
    // third row last. If ties lost their table order, the first row could end up last, and
    // flagship 2 would name admiral 203 instead.
    w.Waves({{2, 0, 1, 1, 1, 1, 1, {201, 203}}, {1, 0, 1, 1, 1, 1, 1, {201}}, {2, 0, 1, 1, 1, 1, 1, {0, 202, 999}}},
            c.flagShip);
    EXPECT_EQ(w.stage->FlasgShipEnemyNameDisplay(), c.text) << c.flagShip;
  }
}

}  // namespace
}  // namespace kavro::api::types::master
