/*
 * Runs UserProperties once without data and once against a small hand-made state, and compares the
 * complete list of pairs, so a changed order fails as surely as a changed value. The state mixes
 * records that count with ones that must not: a material admiral, ids without master rows, an
 * uncleared stage.
 */
#include "data/user/user_properties.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::data {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

TEST(UserPropertiesTest, ComeOutOfTheHeldPlayerStateInOrder) {
  EXPECT_TRUE(UserProperties("PROD").empty());  // no user data

  auto m = std::make_shared<master::All>();
  // Id 20 is an ordinary admiral and 21 a material, which count_admiral leaves out.
  for (auto [id, material] : {std::pair{20, false}, {21, true}}) {
    auto row = std::make_shared<master::Admiral>();
    row->SetId(id);
    row->SetExpItem(material ? master::ExpItem::Exponly : master::ExpItem::Normal);
    m->MutableAdmirals().Items().push_back(row);
  }
  auto ark = std::make_shared<master::Battleark>();
  ark->SetId(30);
  m->MutableBattlearks().Items().push_back(ark);
  // The label of stage 1 holds 章 and that of stage 2 does not, so stage_clear_progress is 1.
  for (auto [id, label] : {std::pair{1, "第1章"}, {2, "外伝"}}) {
    auto stage = std::make_shared<master::Stage>();
    stage->SetId(id);
    stage->SetLabel1(label);
    m->MutableStages().Items().push_back(stage);
  }

  auto u = std::make_shared<user::All>();
  auto& p = u->MutableProfile();
  p.SetName("提督");
  p.SetLevel(12);
  p.SetContinueLogin(3);
  p.SetTotalLogin(40);
  p.SetSex(user::Sex::Female);
  p.MutableBirthday().SetSeconds(base::ToUnixSeconds(base::DateTime(2000, 2, 29, 0, 0, 0)));
  // These three are ids of the player's own records, not master ids: 7 leads to record 7 and so to
  // support_admiral 20, 8 to support_battleark 30, 9 to favorite_admiral 21.
  p.SetAdmiralId(7);
  p.SetBattlearkId(8);
  p.SetFavoriteAdmiralId(9);
  // 99 has no master row, so count_admiral stays 1.
  for (auto [id, admiralId] : {std::pair{7, 20}, {9, 21}, {10, 99}}) {
    auto a = std::make_shared<user::Admiral>();
    a->SetId(id);
    a->SetAdmiralId(admiralId);
    u->MutableAdmirals().Items().push_back(a);
  }
  auto b = std::make_shared<user::Battleark>();
  b->SetId(8);
  b->SetBattlearkId(30);
  u->MutableBattlearks().Items().push_back(b);
  for (auto [itemId, count] : {std::pair{7, 5}, {8, 6}, {6, 1}, {4, 2}, {11, 3}, {13, 4}, {14, 5}, {15, 6}}) {
    auto e = std::make_shared<user::Inventory>();
    e->MutableItem().SetItemId(itemId);
    e->MutableItem().SetCount(count);
    u->MutableInventory().Items().push_back(e);
  }
  // The first two are cleared and known, with 1 + 2 counted finishes apiece, which gives 6; stage
  // 3 has no row and the last record is not cleared.
  for (auto [stageId, clear] : {std::pair{1, true}, {2, true}, {3, true}, {1, false}}) {
    auto s = std::make_shared<user::Stage>();
    s->SetStageId(stageId);
    s->SetIsClear(clear);
    s->SetFinishS(1);
    s->SetFinishA(2);
    s->SetFinishF(50);  // not counted
    u->MutableStage().Items().push_back(s);
  }
  ScopedDataContext context(m, u);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"env", "PROD"}, {"name", "提督"}, {"level", "12"}, {"continue_login", "3"}, {"total_login", "40"},
      {"gender", "Female"}, {"birthday", "2000-02-29"}, {"rav_ezede", "5"}, {"rav_ezede_free", "6"},
      {"adp", "1"}, {"akp", "2"}, {"friend_point", "3"}, {"green_crest", "4"}, {"blue_crest", "5"},
      {"red_crest", "6"}, {"support_admiral", "20"}, {"support_battleark", "30"}, {"favorite_admiral", "21"},
      {"stage_clear_progress", "1"}, {"stage_clear_count", "6"}, {"count_admiral", "1"}, {"count_battleark", "1"},
  };
  EXPECT_EQ(UserProperties("PROD"), expected);
}

}  // namespace
}  // namespace kavro::data
