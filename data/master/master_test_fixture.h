// Small master data sets built in code for the tests of the master rules.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "google/protobuf/timestamp.msg.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master::testing {

// A timestamp message of a UTC instant.
inline std::shared_ptr<wkt::Timestamp> Ts(::base::DateTime utc) {
  // Both parts are copied, so a fraction of a second in the instant reaches the message as nanos.
  auto ts = std::make_shared<wkt::Timestamp>();
  auto v = ::base::ToTimestamp(utc);
  ts->SetSeconds(v.seconds);
  ts->SetNanos(v.nanos);
  return ts;
}

// An odds record: its rarity and weight, units with their weights, and (id, share) pickups.
inline std::shared_ptr<GachaProbabilityRecord> OddsRecord(int32_t rarity, int32_t probability, std::vector<int32_t> list,
                                                          std::vector<int32_t> weights,
                                                          std::vector<std::pair<int32_t, int32_t>> pickups = {}) {
  auto r = std::make_shared<GachaProbabilityRecord>();
  r->SetRarity(rarity);
  r->SetProbability(probability);
  // The two lists run in parallel: weights[i] belongs to list[i]. Their lengths are not compared
  // here, so the caller must pass equally long ones.
  r->List() = std::move(list);
  r->ListWeight() = std::move(weights);
  // Pickups are stored beside the unit list and leave it unchanged; an id meant to be in both has
  // to be passed in both.
  for (auto [id, p] : pickups) {
    auto pk = std::make_shared<Pickup>();
    pk->SetId(id);
    pk->SetProbability(p);
    r->Pickup().push_back(pk);
  }
  return r;
}

// Only the id and rarity are set. Each call builds a new object, so a test can set further fields
// on it without touching another test's row.
inline std::shared_ptr<Admiral> MakeAdmiral(int32_t id, int32_t rarity = 3) {
  auto a = std::make_shared<Admiral>();
  a->SetId(id);
  a->SetRarity(rarity);
  return a;
}

inline std::shared_ptr<Battleark> MakeBattleark(int32_t id, std::initializer_list<TagType> shipType, int32_t rarity = 3) {
  auto b = std::make_shared<Battleark>();
  b->SetId(id);
  b->SetRarity(rarity);
  b->ShipType() = shipType;
  return b;
}

inline std::shared_ptr<Passive> MakePassive(int32_t id) {
  auto p = std::make_shared<Passive>();
  p->SetId(id);
  return p;
}

// Stages count from 0 in the tests, and repeated (rarity, stage) pairs are allowed. The setter
// ends in an underscore because a member named MaxLevel would clash with the name of its class.
inline std::shared_ptr<MaxLevel> MakeCap(int32_t rarity, int32_t stage, int32_t cap) {
  auto row = std::make_shared<MaxLevel>();
  row->SetRarity(rarity);
  row->SetEvolveStage(stage);
  row->SetMaxLevel_(cap);
  return row;
}

// `current` is the total at which the level starts and `next` the total at which the following one
// does. For a gapless curve, pass each row's `next` as the `current` of the row after it, as in 10
// to 30, then 30 to 60.
inline std::shared_ptr<LevelInfo> MakeLevel(int32_t rarity, GrowthType growth, int32_t level, int32_t current,
                                            int32_t next) {
  auto row = std::make_shared<LevelInfo>();
  row->SetRarity(rarity);
  row->SetGrowth(growth);
  row->SetLevel(level);
  row->SetCurrentLevelExperiment(current);
  row->SetNextLevelExperiment(next);
  return row;
}

// Without `admirals` the voice's list of admiral ids stays empty.
inline std::shared_ptr<AdmiralVoice> MakeVoice(AdmiralVoiceType type, int32_t no, std::string file,
                                               std::initializer_list<int32_t> admirals = {}) {
  auto v = std::make_shared<AdmiralVoice>();
  v->SetType(type);
  v->SetNo(no);
  v->SetFileName(std::move(file));
  v->Admirals() = admirals;
  return v;
}

}  // namespace kavro::api::types::master::testing
