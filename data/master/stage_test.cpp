#include <gtest/gtest.h>

#include "base/date_time.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

std::shared_ptr<Stage> MakeStage(int32_t id, StageType type, int32_t parent = 0, int32_t order = 0) {
  auto s = std::make_shared<Stage>();
  s->SetId(id);
  s->SetType(type);
  s->SetParentId(parent);
  s->SetOrder(order);
  return s;
}

std::shared_ptr<user::Stage> Record(int32_t stageId, bool clear) {
  auto r = std::make_shared<user::Stage>();
  r->SetStageId(stageId);
  r->SetIsClear(clear);
  return r;
}

std::shared_ptr<ReleaseCondition> Condition(ReleaseType type, int32_t id) {
  auto c = std::make_shared<ReleaseCondition>();
  c->SetType(type);
  c->SetId(id);
  return c;
}

std::shared_ptr<RangeTime> At(int32_t h, int32_t m, int32_t s = 0) {
  auto t = std::make_shared<RangeTime>();
  t->SetHour(h), t->SetMinute(m), t->SetSecond(s);
  return t;
}

// Japan wall-clock time as the UTC instant the clock gives.
base::DateTime Japan(int d, int h, int m, int s = 0) { return base::JapanToUtc(base::DateTime(2026, 5, d, h, m, s)); }

struct StageWorld {
  std::shared_ptr<All> master = std::make_shared<All>();
  std::shared_ptr<user::All> user = std::make_shared<user::All>();
  data::ScopedDataContext context{master, user, Japan(10, 12, 0)};
  void Add(std::shared_ptr<Stage> s) { master->MutableStages().Items().push_back(std::move(s)); }
  void Clear(int32_t id, bool clear = true) { user->MutableStage().Items().push_back(Record(id, clear)); }
  std::shared_ptr<Stage> operator[](int32_t id) const { return (*master->Stages())[id]; }
};

TEST(StageTest, TreeClearAndMarkers) {
  StageWorld w;
  w.Add(MakeStage(1, StageType::Group));
  w.Add(MakeStage(11, StageType::Battle, 1, 2));
  w.Add(MakeStage(12, StageType::StoryBattle, 1, 1));
  w.Add(MakeStage(13, StageType::Story, 1, 3));
  w.Add(MakeStage(14, StageType::Battle, 1, 3));  // a repeated order: the first row keeps it
  w.Add(MakeStage(2, StageType::StoryGroup));
  w.Add(MakeStage(21, StageType::Story, 2, 1));
  w.Add(MakeStage(3, StageType::Battle));
  w.Add(MakeStage(4, StageType::None));
  const auto group = w[1];
  EXPECT_EQ(w[11]->Parent(), group);
  EXPECT_EQ(group->Parent(), nullptr);
  const auto& child = group->Child();
  ASSERT_EQ(child.size(), 3u);
  EXPECT_EQ(child[0].second->Id(), 12);
  EXPECT_EQ(child[1].second->Id(), 11);
  EXPECT_EQ(child[2].second->Id(), 13);
  EXPECT_EQ(&group->Child(), &child);
  EXPECT_TRUE(w[3]->Child().empty());

  // Two of three children cleared: not cleared; the third makes the group cleared without a record.
  w.Clear(11), w.Clear(12), w.Clear(13, false);
  EXPECT_FALSE(group->IsCleared());
  EXPECT_FALSE(w[3]->IsCleared());
  w.user->MutableStage().Items().back() = Record(13, true);
  EXPECT_TRUE(group->IsCleared());

  struct Case {
    int32_t id;
    bool flash, ap, battle, story;
  } cases[] = {
      {1, false, false, false, false},   // a group never flashes; children hide the cost
      {11, false, true, true, false},    // under a group: no flash even when uncleared
      {12, false, true, true, true},     // a cleared story battle shows both
      {13, false, false, false, true},   // a cleared story hides the cost
      {2, true, false, false, false},    // a story group flashes while a child is uncleared
      {21, true, true, false, true},     // under a story group: its own clear state
      {3, true, true, true, false},
      {4, true, false, false, false},    // kind None shows no cost
  };
  for (const auto& c : cases) {
    auto s = w[c.id];
    EXPECT_EQ(s->IsFlash(), c.flash) << c.id;
    EXPECT_EQ(s->IsApDisplay(), c.ap) << c.id;
    EXPECT_EQ(s->IsBattleDisplay(), c.battle) << c.id;
    EXPECT_EQ(s->IsStoryDisplay(), c.story) << c.id;
  }
  w.Clear(21);
  EXPECT_FALSE(w[2]->IsFlash());

  // The parent found is kept while it lives; a sync that drops it makes the next read look again.
  auto orphan = w[11];
  w.context.SetMaster(std::make_shared<All>());
  EXPECT_EQ(orphan->Parent(), group);
}

TEST(StageTest, ReleaseAndFirstChild) {
  StageWorld w;
  auto stage = [&](int32_t id, std::vector<std::shared_ptr<ReleaseCondition>> conditions, int32_t parent = 0,
                   int32_t order = 0) {
    auto s = MakeStage(id, StageType::Battle, parent, order);
    s->ReleaseCondition() = std::move(conditions);
    w.Add(s);
    return s;
  };
  auto free = stage(1, {});
  auto missionOnly = stage(2, {Condition(ReleaseType::Mission, 5)});
  auto missionAndStage = stage(3, {Condition(ReleaseType::Mission, 5), Condition(ReleaseType::Stage, 101)});
  auto twoStages = stage(4, {Condition(ReleaseType::Stage, 101), Condition(ReleaseType::Stage, 102)});
  auto uncleared = stage(5, {Condition(ReleaseType::Stage, 103)});
  EXPECT_TRUE(free->IsRelease());
  EXPECT_FALSE(missionAndStage->IsRelease());  // no stage records at all
  w.Clear(101), w.Clear(103, false);
  struct Case {
    const std::shared_ptr<Stage>& stage;
    bool released;
  } cases[] = {{free, true}, {missionOnly, false}, {missionAndStage, true}, {twoStages, false}, {uncleared, false}};
  for (const auto& c : cases) EXPECT_EQ(c.stage->IsRelease(), c.released) << c.stage->Id();
  auto list = w.master->Stages()->ReleaseStageList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], free);
  EXPECT_EQ(list[1], missionAndStage);

  // The released child with the highest order, the first among equals.
  auto group = MakeStage(9, StageType::Group);
  w.Add(group);
  stage(91, {}, 9, 1);
  auto second = stage(92, {}, 9, 5);
  stage(93, {}, 9, 5);
  stage(94, {Condition(ReleaseType::Stage, 102)}, 9, 8);
  EXPECT_EQ(group->FirstChild(), second);
  EXPECT_EQ(free->FirstChild(), nullptr);
}

TEST(StageTest, DailyWindow) {
  StageWorld w;
  struct Case {
    std::shared_ptr<RangeTime> begin, end;
    int h, m, s;
    bool open;
  } cases[] = {
      {At(10, 0), At(12, 0), 10, 0, 0, true},   {At(10, 0), At(12, 0), 12, 0, 0, true},
      {At(10, 0), At(12, 0), 12, 0, 1, false},  {At(10, 0), At(12, 0), 9, 59, 59, false},
      {At(22, 0), At(2, 0), 23, 30, 0, true},   {At(22, 0), At(2, 0), 22, 0, 0, true},
      {At(22, 0), At(2, 0), 1, 0, 0, true},     // across midnight: still open until today's end
      {At(22, 0), At(2, 0), 2, 0, 1, false},    {At(22, 0), At(2, 0), 21, 59, 59, false},
      {At(10, 0), At(10, 0), 9, 0, 0, true},    // begin = end: open all day
      {At(10, 0), At(10, 0), 23, 0, 0, true},   {At(10, 0), nullptr, 3, 0, 0, true},
      {nullptr, At(10, 0), 23, 0, 0, true},
  };
  for (const auto& c : cases) {
    auto s = MakeStage(1, StageType::GuerrillaBattle);
    s->SetBeginTime(c.begin);
    s->SetEndTime(c.end);
    w.context.SetNow(Japan(10, c.h, c.m, c.s));
    EXPECT_EQ(s->CanGuerrillaBattleStart(), c.open) << c.h << ":" << c.m << ":" << c.s;
  }
  auto s = MakeStage(1, StageType::GuerrillaBattle);
  s->SetBeginTime(At(22, 0));
  s->SetEndTime(At(2, 0));
  w.context.SetNow(Japan(10, 23, 0));
  EXPECT_EQ(s->BeginTimeDateTime(), base::DateTime(2026, 5, 10, 22, 0, 0));
  EXPECT_EQ(s->EndTimeDateTime(), base::DateTime(2026, 5, 11, 2, 0, 0));
  s->SetBeginTime(nullptr);
  EXPECT_EQ(s->BeginTimeDateTime(), std::nullopt);
  EXPECT_EQ(s->EndTimeDateTime(), base::DateTime(2026, 5, 10, 2, 0, 0));
}

TEST(StageTest, SortieCountsAcrossTheGameDay) {
  StageWorld w;
  auto group = MakeStage(7, StageType::Group);
  auto stage = MakeStage(8, StageType::Battle);
  auto free = MakeStage(9, StageType::Group);
  w.Add(group), w.Add(stage), w.Add(free);
  auto row = std::make_shared<StageCount>();
  row->SetId(70);
  row->SetNotItemCount(3);
  row->SetUseItemCount(2);
  row->Stage() = {5, 7, 8};
  w.master->MutableStageCount().Items().push_back(row);
  EXPECT_EQ(group->MasterStageCount(), row);
  EXPECT_EQ(free->MasterStageCount(), nullptr);

  // No counter record yet.
  EXPECT_EQ(group->RemainSortieNumberLimit(), 3);
  EXPECT_EQ(group->SortieNumberLimit(), 3);
  EXPECT_EQ(group->RemainAddSortieNumber(), 99999);
  EXPECT_TRUE(group->CanSortieTimeLimitStage());
  EXPECT_EQ(group->MaxSortieNumber(), 5);
  EXPECT_TRUE(group->HasSortieNumberLimit());
  EXPECT_FALSE(stage->HasSortieNumberLimit());  // not a group
  // No counter row: no limit.
  EXPECT_EQ(free->RemainSortieNumberLimit(), 99999);
  EXPECT_EQ(free->MaxSortieNumber(), 99999);
  EXPECT_FALSE(free->HasSortieNumberLimit());
  EXPECT_TRUE(free->CanSortieTimeLimitStage());

  auto record = std::make_shared<user::StageCount>();
  record->SetStageCountId(70);
  w.user->MutableStageCount().Items().push_back(record);
  // The clock: 03:59 Japan time on the 11th is still the game day of the 10th.
  w.context.SetNow(Japan(11, 3, 59));
  struct Case {
    int h, m;  // Japan time of updated_at on the 10th (hours past 24 run into the 11th)
    int32_t t, u;
    int32_t limit, remain, add;
    bool restorable;
  } cases[] = {
      {12, 0, 3, 0, 3, 0, 2, true},  // same day: N + U − T
      {12, 0, 3, 1, 4, 1, 2, true},
      {12, 0, 5, 1, 4, -1, 0, false},  // not clamped
      {4, 0, 5, 2, 5, 0, 0, false},    // 04:00 opens the game day
      {3, 59, 3, 2, 5, 5, 2, true},    // the day before: unused restores carry over
      {3, 59, 4, 1, 4, 3, 1, true},
      {3, 59, -2, 1, 4, 6, 7, true},   // N + U − min(T, 0) − max(0, max(T, 0) − N)
  };
  for (const auto& c : cases) {
    record->SetTotalClearCount(c.t);
    record->SetUseItemCount(c.u);
    const auto at = base::JapanToUtc(base::DateTime(2026, 5, 10) + base::TimeSpan(c.h, c.m, 0));
    record->SetUpdatedAt(Ts(at));
    EXPECT_EQ(group->SortieNumberLimit(), c.limit) << c.h << ":" << c.m << " T" << c.t;
    EXPECT_EQ(group->RemainSortieNumberLimit(), c.remain) << c.h << ":" << c.m << " T" << c.t;
    EXPECT_EQ(group->CanSortieNumberLimit(), c.remain > 0) << c.h << ":" << c.m << " T" << c.t;
    EXPECT_EQ(group->RemainAddSortieNumber(), c.add) << c.h << ":" << c.m << " T" << c.t;
    EXPECT_EQ(group->CanSortieTimeLimitStage(), c.restorable) << c.h << ":" << c.m << " T" << c.t;
  }
  // 18:59 UTC is 03:59 Japan time on the next date: the game day of the first date.
  record->SetTotalClearCount(3), record->SetUseItemCount(0);
  w.context.SetNow(base::DateTime(2026, 5, 10, 10, 0, 0));
  record->SetUpdatedAt(Ts(base::DateTime(2026, 5, 10, 18, 59, 0)));
  EXPECT_EQ(group->RemainSortieNumberLimit(), 0);
  record->SetUpdatedAt(Ts(base::DateTime(2026, 5, 10, 19, 0, 0)));
  EXPECT_EQ(group->RemainSortieNumberLimit(), 3);
  record->SetUpdatedAt(nullptr);  // a record without a time counts as another day
  EXPECT_EQ(group->RemainSortieNumberLimit(), 3);
}

TEST(StageTest, GuerrillaChoice) {
  StageWorld w;
  auto guerrilla = [&](int32_t id, int32_t power, bool open) {
    auto s = MakeStage(id, StageType::GuerrillaBattle);
    s->SetRecommendPower(power);
    s->SetBeginTime(At(open ? 10 : 20, 0));
    s->SetEndTime(At(open ? 14 : 21, 0));
    w.Add(s);
  };
  guerrilla(1, 300, true);
  guerrilla(2, 500, true);
  guerrilla(3, 450, false);
  guerrilla(4, 300, true);  // equal power: table order
  w.Add(MakeStage(5, StageType::Battle));
  const auto& stages = *w.master->Stages();
  EXPECT_EQ(stages.GetGuerrillaBattleStageId(), -1);  // no deck strength installed: 0
  struct Strength : data::ForwardingDataSources {
    int32_t value = 400;
    int32_t ActiveDeckTotalValue() override { return value; }
  } sources;
  data::ScopedDataSources scoped(&sources);
  int32_t& strength = sources.value;
  struct Case {
    int32_t strength;
    std::vector<int32_t> cleared;
    int32_t id;
  } cases[] = {{400, {}, 1}, {600, {}, 2}, {600, {2}, -1}, {600, {1}, 2}, {299, {}, -1}, {400, {1}, -1}};
  for (const auto& c : cases) {
    strength = c.strength;
    w.user->MutableStage().Items().clear();
    for (int32_t id : c.cleared) w.Clear(id);
    EXPECT_EQ(stages.GetGuerrillaBattleStageId(), c.id) << c.strength;
  }
}

TEST(StageTest, WavesOfAStage) {
  StageWorld w;
  auto stage = MakeStage(5, StageType::Battle);
  w.Add(stage);
  auto wave = [&](int32_t id, int32_t stageId, int32_t no) {
    auto row = std::make_shared<StageWave>();
    row->SetId(id), row->SetStageId(stageId), row->SetNo(no);
    w.master->MutableStageWaves().Items().push_back(row);
    return row;
  };
  auto two = wave(1, 5, 2), oneA = wave(2, 5, 1), oneB = wave(3, 5, 1), fixed = wave(4, 5, -1);
  wave(5, 6, 1);
  auto twelve = wave(6, 5, 12);
  EXPECT_EQ(stage->AllWaves(), (std::vector<std::shared_ptr<StageWave>>{oneA, oneB, two, twelve}));
  EXPECT_EQ(stage->GetWave(-1), fixed);
  EXPECT_EQ(stage->GetWave(1), oneA);
  EXPECT_EQ(stage->GetWave(3), nullptr);
  EXPECT_EQ(stage->TestWaveCount(), 2);
  EXPECT_EQ(stage->TestStageWaves(), (std::vector<std::shared_ptr<StageWave>>{oneA, two}));
  w.master->MutableStages().Items().clear();
  Stages::SelectedStageId = 5;
  w.Add(stage);
  EXPECT_EQ(w.master->Stages()->Stage(), stage);
  Stages::SelectedStageId = 0;
}

}  // namespace
}  // namespace kavro::api::types::master
