#include "data/user/profile.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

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
  profile.SetSpecialFavoriteAdmiralId(0);
  EXPECT_FALSE(profile.IsSpecialFavoriteAdmiralSet());
  row->SetId(0);  // the oneof unset reads as id 0 as well
  profile.ClearSfa();
  EXPECT_TRUE(profile.IsSpecialFavoriteAdmiralSet());
}

}  // namespace
}  // namespace kavro::api::types::user
