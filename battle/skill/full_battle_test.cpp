// Whole battles with every effect kind, saved at every save point and resumed.
#include <gtest/gtest.h>

#include <set>

#include "battle/battle_serializer.h"
#include "battle/skill/battle_skill_info.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;

// Where two records first differ, npos when they are the same.
size_t FirstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return i;
  }
  // When one record is a prefix of the other, they differ at the shorter length: "abc" against
  // "abcd" gives 3.
  return a.size() == b.size() ? std::string::npos : n;
}

constexpr int32_t kPlayerHp = 9000;
constexpr int32_t kEnemyHp = 3000;

// Holds the master tables for the battles of a test. The lambda in `data` reads m.all at each
// call, so m is declared first and outlives it.
class FullBattleTest : public ::testing::Test {
 protected:
  void SetUp() override { FillRichMaster(m); }
  std::unique_ptr<BattleSystem> NewBattle(RecordingHost& host, int32_t seed, IBattleRules* rules) {
    auto b = std::make_unique<BattleSystem>(RichPlayers(kPlayerHp), 0, 4, BattleServices{&data, &host, rules}, seed);
    // The host can get its battle only after construction, and gets it before the first wave
    // starts.
    host.battle = b.get();
    b->NextWave(RichWave(1), RichEnemies(1, kEnemyHp), 0);
    return b;
  }
  SkillMaster m;
  BadgeMaster data{[this] { return std::shared_ptr<const master::All>(m.all); }};
};

// Plays a battle to its end, then loads each record it saved and plays on from there. The trace
// and the later records must match those of the uninterrupted battle exactly, so state left out of
// a record shows up as a difference.
TEST_F(FullBattleTest, ResumedFromEveryRecordPlaysOnShotForShot) {
  for (int32_t seed : {5, 31337}) {
    RecordingHost host;
    std::string trace;
    host.trace = &trace;
    KindRecorder recorder;
    auto battle = NewBattle(host, seed, &recorder);
    PlayOutRich(*battle, trace, kEnemyHp);
    // Guards the loop below, which would pass without checking anything if there were no records.
    ASSERT_GT(host.records.size(), 10u) << seed << " wave " << battle->Wave << " turn " << battle->Turn << " P" << battle->PlayerFleet->Hp << " E" << battle->EnemyFleet->Hp;
    EXPECT_EQ(battle->Wave, 3) << seed << " records " << host.records.size() << " turns " << ::testing::PrintToString(host.waveTurns) << " P" << battle->PlayerFleet->Hp << " E" << battle->EnemyFleet->Hp;
    // Every kind an effect id creates was activated.
    std::string missing;
    for (int32_t kind = 3; kind <= static_cast<int32_t>(BattleEffectKind::Switch); ++kind) {
      if (!recorder.kinds.count(kind)) missing += " " + std::to_string(kind);
    }
    EXPECT_EQ(missing, "") << "seed " << seed;

    for (size_t k = 0; k < host.records.size(); ++k) {
      RecordingHost resumedHost;
      // The resumed battle gets its own host and no recorder, so nothing it does reaches the first
      // battle's records or kinds.
      auto resumed = BattleSerializer::Load(host.records[k], BattleServices{&data, &resumedHost, nullptr});
      ASSERT_NE(resumed, nullptr) << "seed " << seed << " record " << k;
      std::string resumedTrace;
      resumedHost.battle = resumed.get();
      resumedHost.trace = &resumedTrace;
      PlayOutRich(*resumed, resumedTrace, kEnemyHp);
      // traceAt[k] is the position in the full trace that belongs to record k; the text from there
      // on is what the resumed battle must reproduce.
      ASSERT_EQ(resumedTrace, trace.substr(host.traceAt[k])) << "seed " << seed << " record " << k;
      // With 12 records, resuming from record 3 must write 8 more, records 4 to 11.
      ASSERT_EQ(resumedHost.records.size(), host.records.size() - k - 1);
      for (size_t j = 0; j < resumedHost.records.size(); ++j) {
        const std::string& got = resumedHost.records[j];
        const std::string& want = host.records[k + 1 + j];
        ASSERT_EQ(FirstDifference(got, want), std::string::npos) << "seed " << seed << " record " << k << " then " << j;
      }
    }
  }
}

}  // namespace
}  // namespace kavro::battle_system
