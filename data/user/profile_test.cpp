/*
 * Tests the profile's favourites, holding limits and stamina timer, along with the player level
 * table and shop records. Each test builds its own master or player data and installs it with a
 * scoped context; checks made before that cover the case without a store. Data is often changed
 * after it is installed, and the results must follow.
 */
#include "data/user/profile.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/user/shop.h"

namespace kavro::api::types::user {
namespace {

TEST(ProfileTest, FavouritesReadTheHeldRecords) {
  Profile profile;
  EXPECT_EQ(profile.FavoriteAdmiral(), nullptr);  // no store
  EXPECT_FALSE(profile.IsSpecialFavoriteAdmiralSet());

  auto player = std::make_shared<All>();
  for (int64_t id : {4, 7, 7}) {
    auto a = std::make_shared<Admiral>();
    a->SetId(id);
    // The level records the insertion position, so the two records with id 7 can be told apart:
    // the first has level 1, the second level 2.
    a->SetLevel(static_cast<int32_t>(player->MutableAdmirals().Items().size()));
    player->MutableAdmirals().Items().push_back(a);
  }
  auto master = std::make_shared<master::All>();
  auto row = std::make_shared<master::Admiral>();
  row->SetId(310);
  master->MutableAdmirals().Items().push_back(row);
  data::ScopedDataContext context(master, player);

  profile.SetFavoriteAdmiralId(7);
  ASSERT_NE(profile.FavoriteAdmiral(), nullptr);
  EXPECT_EQ(profile.FavoriteAdmiral()->Level(), 1);  // the first record with the id
  profile.SetFavoriteAdmiralId(8);
  EXPECT_EQ(profile.FavoriteAdmiral(), nullptr);

  profile.SetSpecialFavoriteAdmiralId(310);
  EXPECT_TRUE(profile.IsSpecialFavoriteAdmiralSet());
  EXPECT_EQ(SpecialFavoriteAdmiralOf(profile), row);
  // Zero is a set value here, but no master row has id 0 yet, so nothing is found.
  profile.SetSpecialFavoriteAdmiralId(0);
  EXPECT_FALSE(profile.IsSpecialFavoriteAdmiralSet());
  // Once a row has id 0, even a cleared oneof finds it, which fixes the rule that unset and 0 look
  // up the same id.
  row->SetId(0);  // the oneof unset reads as id 0 as well
  profile.ClearSfa();
  EXPECT_TRUE(profile.IsSpecialFavoriteAdmiralSet());
}


// The records are blank because the limit checks only count them.
std::shared_ptr<All> Holding(int admirals, int battlearks) {
  auto player = std::make_shared<All>();
  for (int i = 0; i < admirals; ++i) player->MutableAdmirals().Items().push_back(std::make_shared<Admiral>());
  for (int i = 0; i < battlearks; ++i) player->MutableBattlearks().Items().push_back(std::make_shared<Battleark>());
  return player;
}

TEST(ProfileTest, FavouriteShownOnTheHomeScreen) {
  auto master = std::make_shared<master::All>();
  for (int32_t id : {310, 20}) {
    auto row = std::make_shared<master::Admiral>();
    row->SetId(id);
    master->MutableAdmirals().Items().push_back(row);
  }
  auto player = Holding(0, 0);
  auto owned = std::make_shared<Admiral>();
  // Record id and master id differ on purpose: the favourite is chosen by 9 but displayed through
  // master row 20.
  owned->SetId(9);
  owned->SetAdmiralId(20);
  player->MutableAdmirals().Items().push_back(owned);
  data::ScopedDataContext context(master, player);

  Profile profile;
  profile.SetFavoriteAdmiralId(9);
  EXPECT_EQ(FavoriteAdmiralDisplayOf(profile), nullptr);  // no account record
  // Calling the mutable accessor is enough to create the account record that the display requires.
  player->MutableUser();
  EXPECT_EQ(FavoriteAdmiralDisplayOf(profile)->Id(), 20);
  EXPECT_FALSE(profile.IsHallam());
  profile.SetSpecialFavoriteAdmiralId(310);
  EXPECT_TRUE(profile.IsHallam());
  EXPECT_EQ(FavoriteAdmiralDisplayOf(profile)->Id(), 310);
  // With no row for id 0, the display falls back to the owned favourite.
  profile.SetSpecialFavoriteAdmiralId(0);
  EXPECT_EQ(FavoriteAdmiralDisplayOf(profile)->Id(), 20);
  // No held record has id 1 and no special favourite is found, so nothing is left to display.
  profile.SetFavoriteAdmiralId(1);
  EXPECT_EQ(FavoriteAdmiralDisplayOf(profile), nullptr);
  EXPECT_FALSE(profile.IsFavoriteAdmiralDisplay());
}

TEST(ProfileTest, ChangeRequestWritesTheZeroSpecialFavourite) {
  Profile request;
  EXPECT_EQ(request.ToBytes(), "");
  // Setting the oneof to 0 must still write it, unlike leaving it unset, so that a request can
  // carry the zero.
  request.SetSpecialFavoriteAdmiralId(0);
  // The explicit length keeps the final zero byte, at which a plain C string would end.
  EXPECT_EQ(request.ToBytes(), std::string("\xf8\x01\x00", 3));
}

TEST(ProfileTest, HoldingLimits) {
  const data::Color32 red{255, 0, 0, 255}, white{255, 255, 255, 255};
  Profile profile;
  profile.SetMaxAdmiral(100);
  profile.SetMaxBattleark(10);
  EXPECT_FALSE(profile.IsAdmiralUpperLimit());  // no store
  EXPECT_FALSE(profile.IsGachaAdmiralUpperLimit());
  struct Case {
    int held;
    bool limit, gacha;
  } cases[] = {{100, false, false}, {101, true, false}, {199, true, false}, {200, true, true}};
  for (const auto& c : cases) {
    // Holding 90 fewer battlearks against a maximum of 10 puts them at the same distance from
    // their limit, so both kinds share the expected column.
    data::ScopedDataContext context(nullptr, Holding(c.held, c.held - 90));
    SCOPED_TRACE(c.held);
    EXPECT_EQ(profile.IsAdmiralUpperLimit(), c.limit);
    EXPECT_EQ(profile.IsGachaAdmiralUpperLimit(), c.gacha);
    EXPECT_EQ(profile.IsBattlearkUpperLimit(), c.limit);
    // The battleark bound is 10 + 100 = 110, first reached when 200 admirals are held.
    EXPECT_EQ(profile.IsGachaBattlearkUpperLimit(), c.held - 90 >= 110);
    EXPECT_EQ(AdmiralUpperLimitTextColor(profile), c.limit ? red : white);
    EXPECT_EQ(GachaAdmiralUpperLimitTextColor(profile), c.gacha ? red : white);
  }
  EXPECT_EQ(profile.MaxGachaAdmiral(), 200);
  EXPECT_EQ(profile.MaxGachaBattleark(), 110);
  // Negative experience is displayed as 0, while positive values pass through.
  profile.SetCurrentExperimentPoint(-5);
  profile.SetNextExperimentPoint(40);
  EXPECT_EQ(profile.CurrentExperimentPointDisplay(), 0);
  EXPECT_EQ(profile.NextExperimentPointDisplay(), 40);
}

TEST(ProfileTest, StaminaRecoverySeconds) {
  const base::DateTime now(2025, 1, 1, 0, 0, 0);
  auto player = std::make_shared<All>();
  auto& held = player->MutableProfile();
  held.SetStamina(10);
  held.SetMaxStamina(20);
  // Ten missing points need 3000 seconds and 250 have passed, leaving 2750.
  held.MutableStaminaDate().SetSeconds(base::ToUnixSeconds(now) - 250);
  data::ScopedDataContext context(nullptr, player, now);
  EXPECT_EQ(held.GetRemainingApAllRecoverSecond(), 2750);
  // Nothing is missing now, so 0 - 250 has to be raised to 0. The change is seen because held
  // belongs to the installed player.
  held.SetStamina(20);
  EXPECT_EQ(held.GetRemainingApAllRecoverSecond(), 0);
}

TEST(AccountTest, PlayerLevelTable) {
  auto master = std::make_shared<master::All>();
  auto row = std::make_shared<master::PlayerLevelInfo>();
  row->SetLevel(3);
  row->SetCurrentLevelExperiment(100);
  row->SetNextLevelExperiment(250);
  master->MutablePlayerLevel().Items().push_back(row);
  data::ScopedDataContext context(master);
  User user;
  EXPECT_EQ(user.GetLevelExperience(3), 250.0f);
  EXPECT_EQ(user.GetCurrentLevelExperience(3), 100.0f);
  // A level without a row gives 0 instead of failing.
  EXPECT_EQ(user.GetLevelExperience(4), 0.0f);  // logged as an error
}

TEST(ShopRecordTest, MasterShopAndTheFastBuildRecord) {
  auto master = std::make_shared<master::All>();
  for (auto [id, type] : {std::pair{1, master::ShopType::AdmiralPowerup}, {2, master::ShopType::FastBuild}}) {
    auto row = std::make_shared<master::Shop>();
    row->SetId(id);
    row->SetType(type);
    master->MutableShops().Items().push_back(row);
  }
  data::ScopedDataContext context(master);
  Shops shops;
  EXPECT_EQ(shops.FastBuildRecord(), nullptr);
  // Record 10 points at a shop with no master row, 11 at one of another type, and 12 and 13 both
  // at the fast build shop. The search must pass over the first two and return 12, the earlier
  // match.
  for (auto [id, shopId] : {std::pair{10, 9}, {11, 1}, {12, 2}, {13, 2}}) {
    auto record = std::make_shared<Shop>();
    record->SetId(id);
    record->SetShopId(shopId);
    shops.Items().push_back(record);
  }
  EXPECT_EQ(MasterShopOf(*shops.Items()[0]), nullptr);
  EXPECT_EQ(MasterShopOf(*shops.Items()[1])->Id(), 1);
  EXPECT_EQ(shops.FastBuildRecord()->Id(), 12);
}

}  // namespace
}  // namespace kavro::api::types::user
