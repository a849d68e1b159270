/*
 * Plays seeded battles against a recording host and checks that a saved battle can replace the
 * live one. Records taken during a run are loaded into new battles, which must play the rest with
 * the same trace and write the same later records. Other tests compare a loaded battle with its
 * source field by field, check which effect kinds may skip their own WriteState, and give Load
 * damaged bytes and impossible values, which it must answer with null or, for flipped bytes,
 * possibly with a battle that still plays.
 */
#include "battle/battle_serializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "battle/battle_test_util.h"
#include "battle/skill/effect/magnification_effect.h"
#include "battle/skill/effect/stat_effect.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace kavro::battle_system::testing;

// Battles hold pointers to the master and the rules, so both live in the fixture and outlast every
// battle a test makes. Hosts are local to the tests, because each run needs its own records and
// trace.
class BattleSerializerTest : public ::testing::Test {
 protected:
  // Load can only create further effect kinds that are already in the static registry, so this has
  // to run before the first Load.
  void SetUp() override { RegisterTestKinds(); }

  std::unique_ptr<BattleSystem> NewBattle(RecordingHost& host, int32_t seed) {
    auto players = MakeSide("P", 6, 150, 30, 900, 1.6);
    players[2]->SpecialBadgeId = SpecialBadge::Count;
    players[2]->SpecialBadgeLevel = 1;
    auto battle = std::make_unique<BattleSystem>(players, 1, 4, BattleServices{&master, &host, &rules}, seed);
    // Battle and host refer to each other: the constructor needs the host, so the host learns of
    // its battle only afterwards. The pointer is raw and holds only while the returned battle
    // lives.
    host.battle = battle.get();
    return battle;
  }

  FakeMaster master;
  WaveEffectRules rules;
};

TEST_F(BattleSerializerTest, ResumeFromEveryRecordPlaysOnAsTheUninterruptedBattle) {
  for (int32_t seed : {11, 2024}) {
    RecordingHost host;
    std::string trace;
    host.trace = &trace;
    auto battle = NewBattle(host, seed);
    battle->NextWave(WaveParameter(3), EnemyWave(1), 0);
    PlayOut(*battle, trace);
    // Without a minimum the loop over the records could pass by checking next to nothing.
    ASSERT_GT(host.records.size(), 5u);
    EXPECT_EQ(battle->Wave, 3);

    for (size_t k = 0; k < host.records.size(); ++k) {
      RecordingHost resumedHost;
      auto resumed = BattleSerializer::Load(host.records[k], BattleServices{&master, &resumedHost, &rules});
      ASSERT_NE(resumed, nullptr) << "record " << k;
      std::string resumedTrace;
      resumedHost.battle = resumed.get();
      resumedHost.trace = &resumedTrace;
      PlayOut(*resumed, resumedTrace);
      // traceAt[k] is the length the trace had at record k, so the rest of the string is what the
      // resumed battle must produce.
      ASSERT_EQ(resumedTrace, trace.substr(host.traceAt[k])) << "seed " << seed << " record " << k;
      // Every later record is written byte for byte the same.
      ASSERT_EQ(resumedHost.records.size(), host.records.size() - k - 1);
      // Record k itself is not written again. With 8 records and k = 2 the resumed run writes 5,
      // and its j = 0 must equal record 3.
      for (size_t j = 0; j < resumedHost.records.size(); ++j) {
        ASSERT_EQ(resumedHost.records[j], host.records[k + 1 + j]) << "record " << k << " then " << j;
      }
    }
  }
}

TEST_F(BattleSerializerTest, RoundTripKeepsStateAndCaches) {
  RecordingHost host;
  auto battle = NewBattle(host, 5);
  // The last argument is the enemy flagship, checked as 2 after loading.
  battle->NextWave(WaveParameter(2), EnemyWave(1), 2);
  battle->PlayerFleet->Damage(123);
  battle->IsWithdraw = true;
  battle->EnemyPattern = {{StageWavePattern::Swap}, {StageWavePattern::Skill2RearBottom, StageWavePattern::Skill1FrontTop}};
  battle->PatternRepeatOffset = 1;
  BattleUnit& u = *battle->PlayerFleet->Units[3];
  // Gives the first active effect that carries parameters, or null when the unit has none. It
  // serves both battles, so the same effect is compared on each side.
  auto firstParam = [](BattleUnit& unit) -> BattleEffectWithParam* {
    for (BattleEffect* e : unit.ActiveEffects()) {
      if (auto* p = dynamic_cast<BattleEffectWithParam*>(e)) return p;
    }
    return nullptr;
  };
  auto* buff = firstParam(u);
  ASSERT_NE(buff, nullptr);
  // The result is dropped. The call comes before Save so that a value it calculates is part of the
  // state being saved, where WriteParams stores a presence flag next to the number.
  buff->Value();

  const std::string bytes = BattleSerializer::Save(*battle);
  auto loaded = BattleSerializer::Load(bytes, BattleServices{&master, &host, &rules});
  ASSERT_NE(loaded, nullptr);
  // Equal bytes show that what Save writes survives a load. A field Save leaves out would not show
  // up here, hence the checks on the objects below.
  EXPECT_EQ(BattleSerializer::Save(*loaded), bytes);
  EXPECT_EQ(loaded->Generator().GetState(), battle->Generator().GetState());
  EXPECT_EQ(loaded->PlayerFleet->Hp, battle->PlayerFleet->Hp);
  EXPECT_EQ(loaded->EnemyFleet->Flagship, 2);
  EXPECT_TRUE(loaded->IsWithdraw);
  EXPECT_EQ(loaded->EnemyPattern, battle->EnemyPattern);
  BattleUnit& v = *loaded->PlayerFleet->Units[3];
  // Links must lead into the loaded battle. A pointer to the old fleet or unit would still look
  // right by value, so addresses are compared.
  EXPECT_EQ(v.Fleet(), loaded->PlayerFleet.get());
  EXPECT_EQ(v.Skills[0]->TriggerUnit(), &v);
  ASSERT_EQ(v.Effects().size(), u.Effects().size());
  EXPECT_EQ(v.ActiveEffects().size(), u.ActiveEffects().size());
  auto* loadedBuff = firstParam(v);
  ASSERT_NE(loadedBuff, nullptr);
  EXPECT_EQ(loadedBuff->CalculatedValue(), buff->CalculatedValue());
  EXPECT_EQ(loadedBuff->Unit(), &v);
  // This effect sits on a player unit but was triggered by an enemy, so its link crosses from one
  // fleet to the other.
  EXPECT_EQ(loadedBuff->TriggerUnit(), loaded->EnemyFleet->Units[0].get());
  EXPECT_EQ(v.Status->Count, u.Status->Count);

  // A battle without waves (no enemy fleet) saves and loads too.
  RecordingHost bare;
  auto formation = NewBattle(bare, 1);
  auto reloaded = BattleSerializer::Load(BattleSerializer::Save(*formation), BattleServices{&master, &bare, &rules});
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->EnemyFleet, nullptr);
}

// A kind with parameters that saves more than them.
class ParamsAndMoreEffect final
    : public BattleEffectKindOf<ParamsAndMoreEffect, BattleEffectWithParam, BattleEffectKind::Atk> {
 public:
  // Begins with the same bytes as its base and adds one more integer. If it were saved by its
  // parameters alone, the 77 would be lost.
  void WriteState(base::ByteWriter& w) const override {
    BattleEffectWithParam::WriteState(w);
    w.I32(77);
  }
};

// State::Params marks a kind whose parameters are its whole state, so WriteState need not be
// called. Of the six effects only atk qualifies; even the bare parameter class answers Own.
TEST(BattleEffectSavedTest, OnlyKindsSavingTheirParametersAloneSkipTheirWriteState) {
  using State = BattleEffect::SavedState;
  const AtkEffect atk;
  const ParamsAndMoreEffect more;
  const WeatherMagnificationEffect weather;
  const BattleEffectWithParam withParam;
  const BattleEffect plain;
  const TestAtkEffect registered;
  const struct {
    const BattleEffect* effect;
    State state;
  } cases[] = {{&atk, State::Params}, {&more, State::Own},      {&weather, State::Own},
               {&withParam, State::Own}, {&plain, State::Own}, {&registered, State::Own}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.effect->Saved().kind, c.effect->Kind());
    EXPECT_EQ(c.effect->Saved().state, c.state) << c.effect->Kind();
  }
}

class UnregisteredEffect : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<UnregisteredEffect>(*this); }
  // No factory is registered for this number, so the effect can be saved but not created again by
  // Load.
  int32_t Kind() const override { return 7777; }
};

TEST_F(BattleSerializerTest, InvalidFilesCountAsNoRecord) {
  RecordingHost host;
  auto battle = NewBattle(host, 9);
  battle->NextWave(WaveParameter(1), EnemyWave(1), 0);
  const std::string good = BattleSerializer::Save(*battle);
  BattleServices services{&master, &host, &rules};
  // Proves that the untouched bytes load, so each null below is due to the damage done to them.
  ASSERT_NE(BattleSerializer::Load(good, services), nullptr);

  // Every truncation, and trailing bytes.
  for (size_t n = 0; n < good.size(); n += 7) EXPECT_EQ(BattleSerializer::Load(good.substr(0, n), services), nullptr) << n;
  // A complete battle followed by one extra byte must fail too: Load has to end exactly at the end
  // of the data.
  EXPECT_EQ(BattleSerializer::Load(good + "x", services), nullptr);
  std::string version = good;
  version[4] = 1;  // the format before this one
  EXPECT_EQ(BattleSerializer::Load(version, services), nullptr);

  // Values no battle can hold.
  SkillMaster manyIds;
  std::vector<int32_t> ids(300);
  // The effect built below takes a pointer into manyIds, so it is declared ahead of the mutations
  // and outlives them.
  manyIds.Weather(WeatherId::Rain, "雨", ids);
  struct Mutation {
    const char* what;
    std::function<void(BattleSystem&)> apply;
  } mutations[] = {
      {"position", [](BattleSystem& b) { b.PlayerFleet->Units[0]->Position = 6; }},
      {"hp above max", [](BattleSystem& b) { b.EnemyFleet->Hp = b.EnemyFleet->MaxHp + 1; }},
      {"flagship", [](BattleSystem& b) { b.PlayerFleet->Flagship = -1; }},
      {"enemy support", [](BattleSystem& b) { b.EnemyFleet->Supportship = 1; }},
      {"tag", [](BattleSystem& b) { b.PlayerFleet->Units[1]->Status->Tags.push_back(static_cast<TagType>(100)); }},
      {"badge", [](BattleSystem& b) { b.PlayerFleet->Units[1]->Status->SpecialBadgeId = static_cast<SpecialBadge>(4); }},
      {"pattern", [](BattleSystem& b) { b.EnemyPattern = {{static_cast<StageWavePattern>(13)}}; }},
      {"weather", [](BattleSystem& b) { b.Weather = std::make_shared<BattleWeather>(&b, 9); }},
      {"end type", [](BattleSystem& b) { b.PlayerFleet->Units[0]->Effects()[0]->EndType_ = static_cast<EndType>(2); }},
      {"effect trigger", [](BattleSystem& b) {
         b.PlayerFleet->Units[0]->Effects()[0]->SetLinks(0, true, true, 9, false);
       }},
      {"effect kind", [](BattleSystem& b) {
         UnregisteredEffect e;
         b.PlayerFleet->Units[0]->ApplyEffect(e);
       }},
      {"count", [](BattleSystem& b) { b.PlayerFleet->Units[0]->Status->Count[1] = std::nan(""); }},
      {"magnifier environment", [](BattleSystem& b) {
         // No master is passed here; the environment number 9 is what is being tested. The next
         // case uses 3 and puts the fault in the id list instead.
         WeatherMagnificationEffect e(9, nullptr, ParamType::Fixed, 100, ParamType::None, 0);
         b.PlayerFleet->Units[0]->ApplyEffect(e);
       }},
      {"magnifier ids", [&](BattleSystem& b) {
         WeatherMagnificationEffect e(3, &manyIds.data, ParamType::Fixed, 100, ParamType::None, 0);
         b.PlayerFleet->Units[0]->ApplyEffect(e);
       }},
      {"passive kind", [](BattleSystem& b) {
         // The badge slot's pointer type also accepts a weather, so the compiler does not stop
         // this and Load has to check the kind.
         b.PlayerFleet->Units[0]->LeaderBadge = std::make_shared<BattleWeather>(&b, 1);
       }},
      {"badge of another unit", [](BattleSystem& b) {
         // The badge is sound in itself, but its owner is unit 1 while unit 0 holds it.
         b.PlayerFleet->Units[0]->LeaderBadge = std::make_shared<BattleBadge>(&b, b.PlayerFleet->Units[1].get(), 5, 1);
       }},
      {"environment with an owner", [](BattleSystem& b) {
         b.Landform = std::make_shared<BattleLandform>(&b, 1);
         b.Landform->SetTriggerUnit(b.PlayerFleet->Units[0].get());
       }},
  };
  // Each mutation gets a new battle with the seed and wave of the good one, so faults cannot add
  // up. Save writes the bad value as it stands; refusing it is left to Load.
  for (const auto& m : mutations) {
    RecordingHost h;
    auto b = NewBattle(h, 9);
    b->NextWave(WaveParameter(1), EnemyWave(1), 0);
    m.apply(*b);
    EXPECT_EQ(BattleSerializer::Load(BattleSerializer::Save(*b), services), nullptr) << m.what;
  }

  // Flipped bytes either fail or load into a battle that plays (no crash under the sanitizers).
  for (size_t i = 4; i < good.size(); i += 13) {
    std::string bad = good;
    // XOR with a nonzero value always changes the byte. The positions are 4, 17, 30 and so on.
    bad[i] = static_cast<char>(bad[i] ^ 0x5A);
    if (auto b = BattleSerializer::Load(bad, services)) {
      std::string trace;
      // A flipped byte may yield a loadable battle without enemies, and a turn is played only when
      // there are some.
      if (b->EnemyFleet && !b->EnemyFleet->Units.empty()) PlayTurn(*b, trace);
    }
  }
}

}  // namespace
}  // namespace kavro::battle_system
