// Paths through the generated message classes.
#include <gtest/gtest.h>

#include "binding/binding_test_support.h"
#include "binding/data_binding.h"
#include "binding/sortable_repeater.h"
#include "data/data_context.h"
#include "api/member_reflection.h"
#include "data/data_context.h"
#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace core::binding {
namespace {

namespace user = kavro::api::types::user;
using engine::reflect::Value;

class MessagePathTest : public testing::BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    kavro::messages::RegisterReflection();
    all = std::make_shared<user::All>();
    all->MutableProfile().SetStamina(42);
    for (int64_t id : {501, 502}) {
      auto admiral = std::make_shared<user::Admiral>();
      admiral->SetId(id);
      admiral->SetLevel(static_cast<int32_t>(id - 500));
      all->MutableAdmirals().Items().push_back(admiral);
    }
    DataBinding::Set("User", all, true);
  }
  std::shared_ptr<user::All> all;
};

TEST_F(MessagePathTest, ReadsFieldsListsAndKeyedRows) {
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), Value(42));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.502.Level"), Value(2));  // keyed by row id
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.Items.0.Level"), Value(1));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.999"), Value());
  EXPECT_EQ(DataBinding::GetValue("User.Mission.Missing"), Value());
  EXPECT_EQ(DataBinding::Template("Lv.{User.Admirals.501.Level}", nullptr), "Lv.1");
}

TEST_F(MessagePathTest, WritesGoThroughGeneratedSetters) {
  DataBinding::SetValue("User.Profile.Stamina", Value("7"));
  EXPECT_EQ(all->Profile()->Stamina(), 7);
  // A number on a keyed list selects a position in its Items.
  DataBinding::SetValue("User.Admirals.1.Level", Value(9));
  EXPECT_EQ(all->Admirals()->Items()[1]->Level(), 9);
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.502.Level"), Value(9));
}

TEST_F(MessagePathTest, ReachesHandWrittenMembersByTheirNames) {
  kavro::api::RegisterMemberReflection();
  namespace master = kavro::api::types::master;
  auto masterAll = std::make_shared<master::All>();
  auto admiral = std::make_shared<master::Admiral>();
  admiral->SetId(5);
  admiral->SetRarity(4);
  admiral->SetName("[兵装]-リラ");
  masterAll->MutableAdmirals().Items().push_back(admiral);
  auto ark = std::make_shared<master::Battleark>();
  ark->SetId(8);
  ark->SetEnglishName("ark");
  masterAll->MutableBattlearks().Items().push_back(ark);
  DataBinding::Set("Master", masterAll, true);
  EXPECT_EQ(DataBinding::GetValue("Master.Admirals.5.ColummNameDisplay"), Value("【★4】[兵装]-リラ"));
  EXPECT_EQ(DataBinding::GetValue("Master.Admirals.5.SimpleNameDisplay"), Value("リラ"));
  EXPECT_EQ(DataBinding::GetValue("Master.Admirals.5.StatusMinDisplay.Def"), Value("×1"));
  EXPECT_EQ(DataBinding::GetValue("Master.Battlearks.8.ENGLISH_NAME"), Value("ARK"));
  EXPECT_EQ(DataBinding::GetValue("Master.Battlearks.8.ENGILISH_MAKER_NAME"), Value(""));
  EXPECT_EQ(DataBinding::Template("{Master.Admirals.5.RarityStars}", nullptr), "★★★★");

  // The stage dialog binds the flagship text of a stage.
  admiral->Faction() = {master::TagType::FactionEnd};
  auto stage = std::make_shared<master::Stage>();
  stage->SetId(30);
  masterAll->MutableStages().Items().push_back(stage);
  auto wave = std::make_shared<master::StageWave>();
  wave->SetStageId(30), wave->SetNo(1), wave->SetFlagShip(1);
  auto slot = std::make_shared<master::StageWaveEnemy>();
  slot->SetAdmiralId(5);
  wave->SetEnemy1(slot);
  masterAll->MutableStageWaves().Items().push_back(wave);
  kavro::data::ScopedDataContext context(masterAll);
  EXPECT_EQ(DataBinding::GetValue("Master.Stages.30.FlasgShipEnemyNameDisplay"),
            Value("【" + admiral->FactionName() + "】[兵装]-リラ"));
  EXPECT_EQ(DataBinding::GetValue("Master.Stages.30.IsRelease"), Value(true));
}

TEST_F(MessagePathTest, ReachesThePlayersRecordMembers) {
  kavro::api::RegisterMemberReflection();
  namespace master = kavro::api::types::master;
  auto masterAll = std::make_shared<master::All>();
  auto item = std::make_shared<master::Item>();
  item->SetId(71);
  item->SetLimit(1000);
  masterAll->MutableItems().Items_().push_back(item);
  auto shop = std::make_shared<master::Shop>();
  shop->SetId(3);
  shop->SetType(master::ShopType::FastBuild);
  masterAll->MutableShops().Items().push_back(shop);
  kavro::data::ScopedDataContext context(masterAll, all, base::DateTime(2025, 1, 1, 0, 0, 0));

  auto stack = std::make_shared<user::Inventory>();
  stack->SetId(1);
  stack->MutableItem().SetItemId(8);
  stack->MutableItem().SetCount(150);
  auto gift = std::make_shared<user::Inventory>();
  gift->SetId(2);
  gift->MutablePresent().SetDetailType(user::PresentDetailType::Admin);
  all->MutableInventory().Items() = {stack, gift};
  auto dock = std::make_shared<user::ShipbuildingProgress>();
  dock->SetShipNo(3);
  all->MutableShipbuildingProgresses().Items() = {dock};
  auto record = std::make_shared<user::Shop>();
  record->SetShopId(3);
  all->MutableShop().Items() = {record};
  auto drawn = std::make_shared<user::GachaItem>();
  drawn->SetBattlearkId(8);
  all->MutableUserApiResponse().MutableGacha().Items() = {drawn};
  all->MutableProfile().SetMaxAdmiral(1);

  EXPECT_EQ(DataBinding::GetValue("User.Inventory.RavEzedeDisplay"), Value("000150"));
  EXPECT_EQ(DataBinding::GetValue("User.Inventory.Count.8"), Value(150));
  EXPECT_EQ(DataBinding::GetValue("User.Inventory.LimitCount.71"), Value(1000));
  EXPECT_EQ(DataBinding::GetValue("User.Inventory.NotificationCountDisplay"), Value("01"));
  EXPECT_EQ(DataBinding::GetValue("User.Inventory.UnreceivedPresents.0.Present.EndDateDisplay"),
            Value("受け取り期限：1年以上"));
  EXPECT_EQ(DataBinding::GetValue("User.Inventory.Items.0.IsUsePresent"), Value(false));
  EXPECT_EQ(DataBinding::GetValue("User.ShipbuildingProgresses.Items.0.DockName"), Value("DOCK-C"));
  EXPECT_EQ(DataBinding::GetValue("User.ShipbuildingProgresses.NotificationCountDisplay"), Value("00"));
  EXPECT_EQ(DataBinding::GetValue("User.Shop.FastBuildRecord.MasterShop.Id"), Value(3));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Gacha.Items.0.GachaItemType"), Value(""));
  EXPECT_EQ(DataBinding::GetValue("User.Profile.IsAdmiralUpperLimit"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.Profile.MaxGachaAdmiral"), Value(101));
  auto mission = std::make_shared<user::MissionDetail>();
  mission->SetId(1);
  all->MutableMission().DailyMission() = {mission};
  EXPECT_EQ(DataBinding::GetValue("User.Mission.NotificationCountDisplay"), Value("01"));
  EXPECT_EQ(DataBinding::GetValue("User.Mission.DailyList.0.RemainingTimeDisplay"), Value("残り 期限なし"));
}

TEST_F(MessagePathTest, ReachesThePlayerRecordsMembersAndSortsThem) {
  kavro::api::RegisterMemberReflection();
  namespace master = kavro::api::types::master;
  auto masterAll = std::make_shared<master::All>();
  auto row = std::make_shared<master::Admiral>();
  row->SetId(5);
  row->SetCost(6);
  masterAll->MutableAdmirals().Items().push_back(row);
  auto ship = std::make_shared<master::Battleark>();
  ship->SetId(8);
  ship->SetCost(9);
  masterAll->MutableBattlearks().Items().push_back(ship);
  for (const auto& a : all->Admirals()->Items()) a->SetAdmiralId(5);
  all->Admirals()->Items()[0]->SetHp(70);
  auto ark = std::make_shared<user::Battleark>();
  ark->SetId(601);
  ark->SetBattlearkId(8);
  all->MutableBattlearks().Items().push_back(ark);
  auto deck = std::make_shared<user::Deck>();
  deck->SetDeckNo(3);
  deck->SetUnit(0, 501, 601);
  all->MutableDecks().Items().push_back(deck);
  all->MutableProfile().SetCost(10);
  kavro::data::ScopedDataContext context(masterAll, all);

  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.Cost"), Value(6));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.TotalValue"), Value(70));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.StatusDisplay.Hp"), Value("70"));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.HasFormationAnnotation"), Value(false));
  EXPECT_EQ(DataBinding::GetValue("User.Battlearks.601.Cost"), Value(9));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.3.DeckNoView"), Value("03"));
  // Four mobs keep the flagship's rows (its admiral has no faction): 5 x 15 over the limit of 10.
  EXPECT_EQ(DataBinding::GetValue("User.Decks.3.CostView"), Value("<color=#F00>75</color>"));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.3.Units.0.AdmiralId"), Value(501));

  auto* first = core::repeater::AsSortable(DataBinding::GetValue("User.Admirals.501"));
  auto* second = core::repeater::AsSortable(DataBinding::GetValue("User.Admirals.502"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Compare(*second, 0, false, false), -1);
  EXPECT_NE(core::repeater::AsSortable(DataBinding::GetValue("User.Battlearks.601")), nullptr);

  // Item lines, badges and voices.
  auto item = std::make_shared<master::Item>();
  item->SetId(6);
  item->SetName("ADP");
  item->SetDetailId(master::ItemDetail::AdmiralPoint);
  masterAll->MutableItems().Items_().push_back(item);
  auto badge = std::make_shared<kavro::api::types::NormalBadge>();
  badge->SetLevel(4);
  all->Admirals()->Items()[0]->NormalBadge().push_back(badge);
  auto voice = std::make_shared<user::Voice>();
  voice->SetAdmiralId(5);
  all->MutableVoice().Items().push_back(voice);
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.NormalBadge.0.NextLevel"), Value(5));
  EXPECT_EQ(DataBinding::GetValue("User.Voice.5.MasterAdmiral.Id"), Value(5));
  auto line = std::make_shared<kavro::api::types::ItemList>();
  line->SetItemId(6);
  DataBinding::Set("Line", line, false);
  EXPECT_EQ(DataBinding::GetValue("Line.Master.Name"), Value("ADP"));

  // Rewards, the battle outcome and the skill-1 members.
  auto& status = all->MutableUserApiResponse().MutableBattleStatus();
  status.SetRewardAdmiralPoint(30);
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.BattleStatus.DropItemDisplay.0.ItemDisplay"), Value("《 ADP 》"));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.BattleStatus.DropItemDisplay.0.IsPoint"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.BattleStatus.DropItemDisplay.0.Item.Name"), Value("ADP"));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.BattleStatus.DropItemDisplay.1.IsNone"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.BattleStatus.IsRavEzedeExist"), Value(false));
  auto rank = std::make_shared<master::SkillRank>();
  rank->SetLevel(1);
  rank->SetAdmiralId(5);
  rank->SetNumber(1);
  rank->ItemId() = {13, 30};
  rank->ItemCount() = {2, 3};
  masterAll->MutableSkillRank().Items().push_back(rank);
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.SkillMaterial.Crest"), Value(2));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.SkillMaterial.Material.0.ItemId"), Value(30));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.Skill1ChargeDisplay"), Value("0.0%"));
  EXPECT_EQ(DataBinding::GetValue("User.Admirals.501.NextSkill1ParamDisplay"), Value());
}

TEST_F(MessagePathTest, ReachesTheEconomyMembers) {
  kavro::api::RegisterMemberReflection();
  namespace master = kavro::api::types::master;
  const base::DateTime now(2026, 4, 1, 0, 0, 0, 0, base::DateTimeKind::kUtc);
  auto stamp = [](base::DateTime t) {
    auto ts = std::make_shared<kavro::wkt::Timestamp>();
    ts->SetSeconds(base::ToTimestamp(t).seconds);
    return ts;
  };
  auto masterAll = std::make_shared<master::All>();
  kavro::data::ScopedDataContext context(masterAll, nullptr, now);
  auto recipe = std::make_shared<master::Shipbuilding>();
  recipe->SetId(3);
  recipe->SetName("standing");
  recipe->SetType(master::ShipbuildingType::FriendDefault);
  recipe->SetActive(master::ActiveStatus::Publish);
  recipe->SetStartDate(stamp(now.AddDays(-1)));
  recipe->SetEndDate(stamp(now.AddDays(1)));
  auto cost = std::make_shared<master::GachaCost>();
  cost->SetType(11);
  cost->SetCount(200);
  recipe->NormalCost().push_back(cost);
  masterAll->MutableShipbuildings().Items().push_back(recipe);
  auto odds = std::make_shared<master::GachaSameProbability>();
  odds->MutableProbability().SetAdmiralProbability(1);
  auto record = std::make_shared<master::GachaProbabilityRecord>();
  record->SetRarity(4);
  record->SetProbability(1);
  odds->MutableProbability().Admiral().push_back(record);
  auto gacha = std::make_shared<master::Gacha>();
  gacha->SetId(1);
  gacha->MutableDetail1().Item().push_back(odds);
  masterAll->MutableGachas().Items().push_back(gacha);
  auto mission = std::make_shared<master::Mission>();
  mission->SetNo(7);
  masterAll->MutableMissions().Items().push_back(mission);
  masterAll->MutableNotifications();
  DataBinding::Set("Master", masterAll, true);
  EXPECT_EQ(DataBinding::GetValue("Master.Shipbuildings.SortedPubliciFriendDefaultShipbuildings.0.Name"),
            Value("standing"));
  EXPECT_EQ(DataBinding::GetValue("Master.Shipbuildings.3.isFriendDefault"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("Master.Shipbuildings.3.ItemCostCount.11"), Value(200));
  EXPECT_EQ(DataBinding::GetValue("Master.Shipbuildings.3.ProbabilityTable.BattlearkRarity"), Value());
  EXPECT_EQ(DataBinding::GetValue("Master.Gachas.1.ProbabilityTable.AdmiralRarity.1.Probability"), Value("100.000%"));
  EXPECT_EQ(DataBinding::GetValue("Master.Gachas.1.ProbabilityTable.AdmiralRarity.1.Caption"), Value("RARITY 4"));
  EXPECT_EQ(DataBinding::GetValue("Master.Missions.Items.0.IdDisplay"), Value("007"));
  EXPECT_EQ(DataBinding::GetValue("Master.Notifications.HasNormalNotification"), Value(false));
}

}  // namespace
}  // namespace core::binding
