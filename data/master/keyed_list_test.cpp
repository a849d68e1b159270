#include <gtest/gtest.h>

#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

// The first row with the key, as a walk from the front finds it.
std::shared_ptr<Admiral> Walk(const Admirals& list, int32_t id) {
  for (const auto& a : list.Items())
    if (a && a->Id() == id) return a;
  return nullptr;
}

TEST(KeyedListTest, LongListsAnswerAsAWalkAndSeeChanges) {
  for (int32_t length : {3, 200}) {
    Admirals list;
    for (int32_t i = 0; i < length; ++i) list.Items().push_back(MakeAdmiral(i % 50));  // repeated keys
    list.Items()[1] = nullptr;
    const Admirals& view = list;
    for (int32_t id : {0, 1, 2, 49, 50, -1}) EXPECT_EQ(view[id], Walk(list, id)) << length << " " << id;

    // Changes through the live list: an earlier twin, a removal, a key changed in place.
    auto twin = MakeAdmiral(2);
    list.Items().insert(list.Items().begin(), twin);
    EXPECT_EQ(view[2], twin);
    list.Items().erase(list.Items().begin());
    EXPECT_EQ(view[2], Walk(list, 2));
    list.Items()[0] = MakeAdmiral(777);
    EXPECT_EQ(view[777], list.Items()[0]);
    EXPECT_EQ(view[0], Walk(list, 0));
    view[2]->SetId(888);  // through a found row: the next lookup of the old key indexes again
    EXPECT_EQ(view[2], Walk(list, 2));
    EXPECT_EQ(view[888], Walk(list, 888));

    // A copy or a parse of the rows brings no stale index along.
    std::erase(list.Items(), nullptr);
    Admirals copy(list);
    copy.Items().clear();
    EXPECT_EQ(static_cast<const Admirals&>(copy)[777], nullptr);
    EXPECT_EQ(view[777], list.Items()[0]);
    Admirals parsed = *Admirals::Parse(list.ToBytes());
    EXPECT_EQ(parsed[777]->Id(), 777);
  }
}

}  // namespace
}  // namespace kavro::api::types::master
