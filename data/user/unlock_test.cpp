#include "data/user/unlock.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

namespace kavro::api::types::user {
namespace {

using master::TagType;

std::shared_ptr<master::Admiral> Row(int32_t id, int32_t no, int32_t group, std::vector<TagType> faction,
                                     bool material = false) {
  auto row = std::make_shared<master::Admiral>();
  row->SetId(id);
  row->SetNo(no);
  row->SetGroup(group);
  row->Faction() = std::move(faction);
  row->SetExpItem(material ? master::ExpItem::Exponly : master::ExpItem::Normal);
  return row;
}

std::vector<int32_t> Ids(const Unlock::AdmiralList& list) {
  std::vector<int32_t> ids;
  for (const auto& e : list) ids.push_back(e->Id());
  return ids;
}

TEST(UnlockTest, ListsByMasterNumber) {
  auto master = std::make_shared<master::All>();
  master->MutableAdmirals().Items() = {
      Row(1, 30, 3, {TagType::FactionAll, TagType::FactionElect}), Row(2, 10, 1, {TagType::FactionEnd}),
      Row(3, 20, 3, {}, true), Row(4, 10, 2, {TagType::FactionAll}), Row(5, 5, 4, {})};
  data::ScopedDataContext context(master);
  Unlock unlock;
  EXPECT_TRUE(unlock.AllList().empty());
  EXPECT_TRUE(unlock.UnlockAdmiralGroup().empty());
  for (int32_t id : {1, 2, 3, 4, 99, 5}) {
    auto e = std::make_shared<UnlockAdmiral>();
    e->SetId(id);
    unlock.Admiral().push_back(e);
  }
  EXPECT_EQ(unlock.UnlockAdmiralGroup(), (std::vector<int32_t>{3, 1, 2, 4}));
  EXPECT_EQ(Ids(unlock.AllList()), (std::vector<int32_t>{5, 2, 4, 1}));  // 2 and 4 share no 10
  EXPECT_EQ(Ids(unlock.AttrAllList()), (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(Ids(unlock.AttrElectList()), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(unlock.AttrEndList()), (std::vector<int32_t>{2}));
  EXPECT_EQ(AdmiralOf(*unlock.Admiral()[4]), nullptr);
}

}  // namespace
}  // namespace kavro::api::types::user
