// The data layer's sources as the client installs them at boot.
#include <gtest/gtest.h>

#include "api/data_manager.h"
#include "api/member_reflection.h"
#include "api/testing/fake_shell.h"
#include "base/log.h"
#include "binding/binding_test_support.h"
#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "data/user/user_test_fixture.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/platform/storage_error.h"
#include "framework/storage_failure.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "messages/message.h"

namespace kavro::api {
namespace {

namespace master = types::master;
using core::binding::DataBinding;
using engine::reflect::Value;
using T = master::TagType;
namespace user = types::user;

class DataSourcesTest : public core::binding::testing::BindingTest {
 protected:
  // Reflection comes after the base fixture and before any lookup, because paths such as
  // Master.Skills.10.TargetNameDisplay are walked by member name.
  void SetUp() override {
    BindingTest::SetUp();
    messages::RegisterReflection();
    RegisterMemberReflection();
    DataManager::InstallDataSources();
  }

  // The two target lists differ in side and row, so the text shows which list was read: the first
  // gives 自軍 / 前衛, the second 敵軍 / 後衛. The first list names the row before the side, so its text
  // also shows that the side leads whatever the list's order. The returned skill is the table's
  // own row, not a copy.
  std::shared_ptr<master::Skill> AddSkill(master::All& all, int32_t id, int32_t effectId) {
    auto skill = std::make_shared<master::Skill>();
    skill->SetId(id);
    skill->SetEffectId(static_cast<master::EffectId>(effectId));
    skill->Targets1() = {T::TargetFront, T::TargetPlayer};
    skill->Targets2() = {T::TargetEnemy, T::TargetBack};
    all.MutableSkills().Items().push_back(skill);
    return skill;
  }
};

// The data layer's preference writes (the voice unlock queue, from the screens that play
// voices) on a disk that refuses them: the caller gets the failure to keep its queue, and the
// player is told once.
TEST_F(DataSourcesTest, APreferenceWriteTheDiskRefusesIsToldOnceAndThrownToItsCaller) {
  engine::platform::ScopedDataRoot root;
  testing::FakeShell shell;
  // Written while the disk still takes it, so the delete below has a stored key to remove.
  data::DataContext::SetPreference("k", "v");
  {
    engine::platform::testing::ScopedFullDisk full;
    EXPECT_THROW(data::DataContext::SetPreference("k", "w"), engine::platform::StorageError);
    EXPECT_THROW(data::DataContext::DeletePreference("k"), engine::platform::StorageError);
  }
  // Two refused writes, one dialog. An assertion, because the next line reads the first dialog.
  ASSERT_EQ(shell.dialogs.size(), 1u);
  EXPECT_EQ(shell.dialogs[0]->spec.message, core::StorageFailure::kText);
}

TEST_F(DataSourcesTest, SkillTargetTextsAreTheBattleEnginesThroughBindingPaths) {
  auto all = std::make_shared<master::All>();
  auto named = std::make_shared<master::Effect>();
  // The id the last case uses; the name has to turn up in that case's warning.
  named->SetId(static_cast<master::EffectId>(107));
  named->SetName("試作");
  all->MutableEffects().Items().push_back(named);
  struct Case {
    const char* name;
    int32_t effectId;
    Value text;
    const char* warning;
  } cases[] = {
      {"a buff describes its first list", 1, Value("自軍 / 前衛"), nullptr},
      {"an attack describes its second list", 30, Value("敵軍 / 後衛"), nullptr},
      {"an id without a kind", 0, Value(), "データベースも在しない効果(None)は未実装のスキルです"},
      {"a master effect without a kind", 107, Value(), "試作は未実装のスキルです"},
  };
  // Skill ids follow the cases: 10 is the buff, 11 the attack, 12 and 13 the two without a kind.
  for (size_t i = 0; i < std::size(cases); ++i) AddSkill(*all, 10 + static_cast<int32_t>(i), cases[i].effectId);
  auto relation = std::make_shared<master::SkillRelation>();
  relation->SetId(3);
  // The attack stands first although its id is higher, so picking the lowest id would give the
  // buff's text and fail the last check.
  relation->SkillId() = {11, 10};
  all->MutableSkillRelations().Items().push_back(relation);
  data::ScopedDataContext context(all);
  DataBinding::Set("Master", all, true);

  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    // A fresh capture per case keeps one case's warning from being counted in the next.
    base::LogCapture log;
    EXPECT_EQ(DataBinding::GetValue("Master.Skills." + std::to_string(10 + i) + ".TargetNameDisplay"), c.text);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(base::Level::kWarning, c.warning));
    } else {
      EXPECT_EQ(log.Count(base::Level::kWarning), 0u);
    }
  }
  // A skill relation shows its first row's text.
  EXPECT_EQ(DataBinding::GetValue("Master.SkillRelations.3.TargetNameDisplay"), Value("敵軍 / 後衛"));
}

TEST_F(DataSourcesTest, SkillParameterTextsAreTheBattleEngines) {
  master::All all;
  auto skill = AddSkill(all, 10, 1);
  skill->SetParams1Type(master::ParamType::Fixed);
  skill->SetParams1MinValue(10);
  skill->SetParams1MaxValue(100);
  // The results fit a straight line from 10 at 1 to 100 at 10: at 6 that is 10 + 90 * 5 / 9 = 60.
  // With 1 as the last argument the full 100 is already reached at 6.
  EXPECT_EQ(data::DataContext::SkillDisplayParamText(*skill, 10, 0), "100");
  EXPECT_EQ(data::DataContext::SkillDisplayParamText(*skill, 6, 1), "100");
  EXPECT_EQ(data::DataContext::SkillDisplayParamText(*skill, 6, 0), "60");
  // Without an effect kind there is no text at all, which differs from an empty one.
  skill->SetEffectId(static_cast<master::EffectId>(0));
  EXPECT_EQ(data::DataContext::SkillDisplayParamText(*skill, 1, 0), std::nullopt);
}

// One unit in slot 0. The ids are those of the player's own rows, such as 11 and 21, not of the
// master rows behind them.
std::shared_ptr<user::Deck> DeckWith(int32_t no, int64_t admiral, int64_t battleark) {
  auto deck = std::make_shared<user::Deck>();
  deck->SetDeckNo(no);
  deck->SetUnit(0, admiral, battleark);
  return deck;
}

TEST_F(DataSourcesTest, DeckStrengthIsTheActiveDecksTotal) {
  using namespace user::testing;
  auto masterAll = MasterWithTables();
  for (int32_t id : {1, 2}) {
    auto row = FlatAdmiral(id);
    // HP of 100 and 200 sets the two decks apart, as they share their battleark.
    row->SetMinHp(id * 100);
    row->SetHp(id * 100);
    masterAll->Admirals()->Items().push_back(row);
  }
  masterAll->Battlearks()->Items().push_back(FlatBattleark(1));
  auto player = UserWithLists();
  player->Admirals()->Items() = {PlayerAdmiral(11, 1), PlayerAdmiral(12, 2)};
  player->Battlearks()->Items() = {PlayerBattleark(21, 1)};
  auto first = DeckWith(1, 11, 21), second = DeckWith(2, 12, 21);
  player->Decks()->Items() = {first, second};
  auto store = std::make_shared<types::RpcResult>();
  store->SetMaster(masterAll);
  store->SetUser(player);
  GrpcUtil::SetRpcResult(store);

  player->Profile()->SetActiveDeckNo(2);
  const int32_t strength = data::DataContext::ActiveDeckTotalValue();
  // Rules out that the next line matches on two zeros.
  EXPECT_GT(strength, 0);
  EXPECT_EQ(strength, second->TotalValue());
  EXPECT_NE(strength, first->TotalValue());
  player->Profile()->SetActiveDeckNo(3);  // no deck of that number
  EXPECT_EQ(data::DataContext::ActiveDeckTotalValue(), 0);
  GrpcUtil::SetRpcResult(nullptr);
  EXPECT_EQ(data::DataContext::ActiveDeckTotalValue(), 0);
}

}  // namespace
}  // namespace kavro::api
