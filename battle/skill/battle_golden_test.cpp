// Seeded rich battles against recorded digests of their shots, logs, skill activations, unit
// displays and resume records. KAVRO_WRITE_BATTLE_GOLDEN=1 rewrites the file from this build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "battle/battle_serializer.h"
#include "battle/skill/battle_skill_info.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;

// FNV-1a over a stream of texts, each ended by a separator.
class Digest {
 public:
  void Add(std::string_view text) {
    for (unsigned char c : text) Byte(c);
    Byte(0xFF);
    ++_items;
  }
  std::string Text() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%zu:%016llx", _items, static_cast<unsigned long long>(_hash));
    return buf;
  }

 private:
  void Byte(unsigned char c) {
    _hash ^= c;
    _hash *= 1099511628211ull;
  }
  uint64_t _hash = 14695981039346656037ull;
  size_t _items = 0;
};

// Keeps the log and the skill presentations as the scene would see them, and the turn each
// record was written in.
class GoldenHost : public RecordingHost {
 public:
  GoldenHost() { keepLog = true; }
  std::vector<std::string> skills;
  int turnsStarted = 0;
  std::vector<int> turnAt;
  engine::Task<void> SetSkillEffect(std::optional<int32_t> admiralId, std::shared_ptr<BattleSkillInfo> info,
                                    bool momentarilyStart) override {
    skills.push_back(std::to_string(admiralId.value_or(-1)) + (momentarilyStart ? "!" : " ") +
                     (info ? info->ToString() : std::string("none")));
    return engine::CompletedTask();
  }
  void SaveRecord() override {
    RecordingHost::SaveRecord();
    turnAt.push_back(turnsStarted);
  }
};

// What the HUD shows of every unit.
std::string Displays(BattleSystem& b) {
  std::string out;
  for (BattleFleet* fleet : {b.PlayerFleet.get(), b.EnemyFleet.get()}) {
    for (auto& u : fleet->Units) {
      out += u->Name() + " " + u->DisplayShortAtk() + u->DisplayMiddleAtkColor() + " " + u->DisplayShortAcc() + " " +
             u->DisplayDef() + u->DisplayDefColor() + " " + u->DisplayAvd() + " " + u->DisplayRep() + " " +
             u->DisplayCount() + u->DisplayCountColor() + (u->IsShowExpandButton() ? " +" : " -");
      for (BattleEffect* e : u->DisplayEffects()) out += " " + std::to_string(e->EffectId) + e->TurnDisplay();
      out += "\n";
    }
  }
  return out;
}

struct Scenario {
  int32_t seed;
  int32_t flagship;
  int32_t supportship;
  int32_t playerHp;
  int32_t enemyHp;
  // Turns a wave, or 0 to play each wave out as the scene does.
  int32_t turnsPerWave;
};

// Many seeds over the fixture's battles played out, and the benchmark's long battle.
std::vector<Scenario> Scenarios() {
  std::vector<Scenario> out;
  for (int32_t seed = 1; seed <= 24; ++seed) {
    const int32_t playerHp = seed % 3 == 0 ? 9000 : (seed % 3 == 1 ? 20000 : 40000);
    const int32_t enemyHp = seed % 2 ? 3000 : 6000;
    out.push_back({seed * 7919, seed % 6, seed % 4 == 0 ? -1 : (seed + 3) % 6, playerHp, enemyHp, 0});
  }
  out.push_back({42, 0, 4, 1000000, 1000000, 10});
  out.push_back({7, 2, -1, 1000000, 1000000, 10});
  return out;
}

constexpr int kMostTurns = 36;

// Plays turns [from, kMostTurns) or to the battle's end: "won", "lost" or "played".
std::string PlayTurns(BattleSystem& b, const Scenario& s, int from, std::string& trace, GoldenHost* host,
                      Digest* displays) {
  for (int turn = from; turn < kMostTurns; ++turn) {
    if (host) host->turnsStarted = turn + 1;
    TurnResult r = PlayStrategyTurn(b, &trace);
    if (displays) displays->Add(Displays(b));
    if (s.turnsPerWave > 0) {
      if ((turn + 1) % s.turnsPerWave != 0) continue;
      if (b.Wave >= 3) return "played";
      b.NextWave(RichWave(b.Wave + 1), RichEnemies(b.Wave + 1, s.enemyHp), 0);
      continue;
    }
    if (r == TurnResult::Lost) return "lost";
    if (r == TurnResult::WaveWon) {
      if (b.Wave >= 3) return "won";
      b.NextWave(RichWave(b.Wave + 1), RichEnemies(b.Wave + 1, s.enemyHp), 0);
    }
  }
  return "played";
}

struct Played {
  std::string line;
  std::set<int32_t> kinds;
  std::vector<std::string> records;
  // For each record, the turns started and the length of the shot trace when it was written.
  std::vector<int> turnAt;
  std::vector<size_t> traceAt;
  std::string trace;
};

Played Play(const Scenario& s, const IBattleMaster& master) {
  GoldenHost host;
  std::string trace;
  host.trace = &trace;
  KindRecorder rules;
  BattleSystem b(RichPlayers(s.playerHp), s.flagship, s.supportship, BattleServices{&master, &host, &rules}, s.seed);
  host.battle = &b;
  b.NextWave(RichWave(1), RichEnemies(1, s.enemyHp), 0);
  Digest displays;
  const std::string result = PlayTurns(b, s, 0, trace, &host, &displays);
  Digest shots, log, skills, records, notified;
  shots.Add(trace);
  for (const auto& line : host.log) log.Add(line);
  for (const auto& line : host.skills) skills.Add(line);
  for (const auto& r : host.records) records.Add(r);
  for (const auto& n : host.notified) notified.Add(n);
  std::string waveTurns;
  for (int32_t t : host.waveTurns) waveTurns += std::to_string(t) + ",";
  std::ostringstream line;
  line << s.seed << " " << result << " w" << b.Wave << " t" << b.Turn << " P" << b.PlayerFleet->Hp << " E"
       << b.EnemyFleet->Hp << " turns" << waveTurns << " shots=" << shots.Text() << " log=" << log.Text()
       << " skills=" << skills.Text() << " displays=" << displays.Text() << " notified=" << notified.Text()
       << " records=" << records.Text();
  return Played{line.str(), rules.kinds, host.records, host.turnAt, host.traceAt, trace};
}

std::filesystem::path GoldenPath() {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "battle" / "testdata" / "battle_golden.txt";
}

TEST(BattleGoldenTest, SeededBattlesMatchTheirRecordedDigests) {
  SkillMaster m;
  FillRichMaster(m);
  BadgeMaster data([&m] { return std::shared_ptr<const master::All>(m.all); });
  std::vector<std::string> lines;
  std::set<int32_t> kinds;
  for (const Scenario& s : Scenarios()) {
    Played p = Play(s, data);
    lines.push_back(p.line);
    kinds.insert(p.kinds.begin(), p.kinds.end());
    // A battle resumed from its middle record writes the same shots and records from there on.
    ASSERT_GT(p.records.size(), 2u) << s.seed;
    // The last record of its turn: a wave's first record follows its last turn's.
    size_t k = p.records.size() / 2;
    while (k + 1 < p.records.size() && p.turnAt[k + 1] == p.turnAt[k]) ++k;
    GoldenHost resumedHost;
    std::string resumedTrace;
    resumedHost.trace = &resumedTrace;
    auto resumed = BattleSerializer::Load(p.records[k], BattleServices{&data, &resumedHost, nullptr});
    ASSERT_NE(resumed, nullptr) << s.seed;
    resumedHost.battle = resumed.get();
    PlayTurns(*resumed, s, p.turnAt[k], resumedTrace, &resumedHost, nullptr);
    EXPECT_TRUE(resumedTrace == p.trace.substr(p.traceAt[k])) << "seed " << s.seed << " resumed at record " << k;
    EXPECT_TRUE(resumedHost.records ==
                std::vector<std::string>(p.records.begin() + static_cast<std::ptrdiff_t>(k) + 1, p.records.end()))
        << "seed " << s.seed << " resumed at record " << k;
  }
  // Every kind an effect id creates was activated by some battle.
  std::string missing;
  for (int32_t kind = 3; kind <= static_cast<int32_t>(BattleEffectKind::Switch); ++kind) {
    if (!kinds.count(kind)) missing += " " + std::to_string(kind);
  }
  EXPECT_EQ(missing, "");

  const auto path = GoldenPath();
  if (const char* write = std::getenv("KAVRO_WRITE_BATTLE_GOLDEN"); write && std::string(write) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    for (const auto& line : lines) out << line << "\n";
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::vector<std::string> want;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  ASSERT_EQ(want.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "scenario " << i;
}

}  // namespace
}  // namespace kavro::battle_system
