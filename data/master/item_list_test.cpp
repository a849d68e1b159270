/*
 * Checks that item lines and badges find their master rows through the current context, and that a
 * badge's next level is its level plus one.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/user/user_test_fixture.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types {
namespace {

TEST(ItemListTest, MasterItemAndBadgePassive) {
  auto all = user::testing::MasterWithTables();
  data::ScopedDataContext context(all);
  auto item = std::make_shared<master::Item>();
  item->SetId(13);
  item->SetDetailId(master::ItemDetail::GreenCrest);
  // The row is added after the context was installed and is still found, so the lookup works on
  // the live tables.
  all->Items()->Items_().push_back(item);
  ItemList line;
  line.SetItemId(13);
  EXPECT_EQ(line.Master(), item);
  line.SetItemId(0);
  EXPECT_EQ(line.Master(), nullptr);  // unless a master item has id 0
  auto passive = std::make_shared<master::Passive>();
  passive->SetId(2);
  all->Passives()->Items().push_back(passive);
  NormalBadge badge;
  badge.SetId(2);
  EXPECT_EQ(badge.Passive(), passive);
  // No level has been set, so it counts as 0.
  EXPECT_EQ(badge.NextLevel(), 1);
  badge.SetLevel(10);
  EXPECT_EQ(badge.NextLevel(), 11);
  // This inner context has no master and takes over from the outer one, so the same badge now
  // finds nothing.
  data::ScopedDataContext none;
  EXPECT_EQ(badge.Passive(), nullptr);
}

}  // namespace
}  // namespace kavro::api::types
