/*
 * Checks how an unlock record turns its entries into lists of master admirals. Both tests build
 * master rows, install them through a scoped data context, push entries by id and compare the ids
 * that come back, so order counts as well as content. The first test covers sorting, faction
 * filters and the group list; the second adds the player's voice records, which decide who appears
 * in the display lists.
 */
#include "data/user/unlock.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

namespace kavro::api::types::user {
namespace {

using master::TagType;

// The faction tags decide which attribute list a row lands in, and material marks it Exponly,
// which keeps it out of the admiral lists.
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
  // Groups follow the order of the entries, not the master number, and repeats are dropped:
  // entries 1, 2, 3, 4, 5 have groups 3, 1, 3, 2, 4, which gives 3, 1, 2, 4. Id 99 has no row and
  // adds nothing.
  EXPECT_EQ(unlock.UnlockAdmiralGroup(), (std::vector<int32_t>{3, 1, 2, 4}));
  // Row 3, with number 20, is missing because it is a material.
  EXPECT_EQ(Ids(unlock.AllList()), (std::vector<int32_t>{5, 2, 4, 1}));  // 2 and 4 share no 10
  EXPECT_EQ(Ids(unlock.AttrAllList()), (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(Ids(unlock.AttrElectList()), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(unlock.AttrEndList()), (std::vector<int32_t>{2}));
  // Index 4 is the entry with id 99.
  EXPECT_EQ(AdmiralOf(*unlock.Admiral()[4]), nullptr);
}

// A voice line of an admiral and a player's voice record holding the unlocked lines.
void AddLine(master::Admiral& row, int32_t no, bool visible) {
  auto line = std::make_shared<master::AdmiralVoice>();
  // The type is Home here and in Record, so a line and a record pair up by number alone.
  line->SetType(AdmiralVoiceType::Home);
  line->SetNo(no);
  line->SetVisible(visible ? master::Visibility::Visible : master::Visibility::Invisible);
  row.VoiceNormal().push_back(line);
}

std::shared_ptr<Voice> Record(int32_t admiralId, std::initializer_list<int32_t> unlocked) {
  auto voice = std::make_shared<Voice>();
  voice->SetAdmiralId(admiralId);
  for (int32_t no : unlocked) {
    auto r = std::make_shared<VoiceRecord>();
    r->SetType(AdmiralVoiceType::Home);
    r->SetNo(no);
    voice->Normal().push_back(r);
  }
  return voice;
}

TEST(UnlockTest, DisplayListsKeepTheAdmiralsWithAnUnlockedVisibleVoice) {
  auto master = std::make_shared<master::All>();
  // 1 heard, 2 only an invisible line heard, 3 no record, 4 (material) heard, 5 heard in its
  // second record only, 6 a record of nothing heard.
  master->MutableAdmirals().Items() = {Row(1, 50, 1, {TagType::FactionAll}), Row(2, 40, 1, {TagType::FactionAll}),
                                       Row(3, 30, 1, {TagType::FactionElect}), Row(4, 20, 1, {}, true),
                                       Row(5, 10, 1, {TagType::FactionEnd}), Row(6, 5, 1, {TagType::FactionEnd})};
  for (const auto& row : master->Admirals()->Items()) {
    AddLine(*row, 1, true);
    AddLine(*row, 2, false);
  }
  auto user = std::make_shared<All>();
  user->MutableVoice().Items() = {Record(1, {1}), Record(2, {2}), Record(4, {1}), Record(5, {}), Record(5, {1, 2}),
                                  Record(6, {})};
  data::ScopedDataContext context(master, user);
  Unlock unlock;
  EXPECT_TRUE(unlock.AllListDisplay().empty());
  for (int32_t id : {1, 2, 3, 4, 5, 6}) {
    auto e = std::make_shared<UnlockAdmiral>();
    e->SetId(id);
    unlock.Admiral().push_back(e);
  }
  EXPECT_EQ(Ids(unlock.AllList()), (std::vector<int32_t>{6, 5, 3, 2, 1}));
  // Admiral 5 has two records and the first is empty, so a lookup that stopped at the first record
  // would lose it.
  EXPECT_EQ(Ids(unlock.AllListDisplay()), (std::vector<int32_t>{5, 1}));
  EXPECT_EQ(Ids(unlock.AttrAllListDisplay()), (std::vector<int32_t>{1}));
  // Admiral 3 is the sole FactionElect row and has no voice record.
  EXPECT_TRUE(unlock.AttrElectListDisplay().empty());
  EXPECT_EQ(Ids(unlock.AttrEndListDisplay()), (std::vector<int32_t>{5}));
  // Without a voice table nobody counts as heard, though the entries are still there.
  user->SetVoice(nullptr);
  EXPECT_TRUE(unlock.AllListDisplay().empty());
}

}  // namespace
}  // namespace kavro::api::types::user
