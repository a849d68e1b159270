// Hand-written members of master Stage and Stages: the stage tree, clear and release state, the
// daily window, the sortie counts of the game day and the stage's waves.
#include <algorithm>

#include "base/date_time.h"
#include "base/int32.h"
#include "base/stable_sort.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

namespace {

using data::master_lookup::Table;
using StagePtr = std::shared_ptr<Stage>;
using WavePtr = std::shared_ptr<StageWave>;

// Tables are read through const views: the non-const rows of a keyed list drop its key index.
std::shared_ptr<const Stages> CurrentStages() {
  return Table([](const All& a) { return a.Stages(); });
}

std::shared_ptr<const StageWaves> CurrentWaves() {
  return Table([](const All& a) { return a.StageWaves(); });
}

// Null when no player data is loaded. UserStage then finds no record, and IsReleasedBy keeps a
// stage with conditions locked.
std::shared_ptr<const user::Stages> PlayerStages() {
  auto user = data::DataContext::User();
  return user ? user->Stage() : nullptr;
}

// The player's counter record of a sortie-count row, or null.
std::shared_ptr<user::StageCount> CounterRecord(const StageCount& row) {
  auto user = data::DataContext::User();
  if (!user || !user->StageCount()) return nullptr;
  // Records are matched by the id of the count row, not by stage id, so stages named in the same
  // row share one counter. The first match wins.
  for (const auto& record : user->StageCount()->Items())
    if (record && record->StageCountId() == row.Id()) return record;
  return nullptr;
}

// Whether the record was last changed in the current game day (04:00 to 04:00 Japan time). A
// record without a valid time counts as another day.
bool IsSameGameDay(const user::StageCount& record) {
  // The check on the time comes first, so a missing time is not dereferenced. A record changed at
  // 03:30 does not match a server time of 04:30 on the same date, because the game day turned at
  // 04:00 between them.
  const auto at = data::Instant(record.UpdatedAt());
  return at && base::GameDay(*at) == base::GameDay(data::DataContext::ServerTime());
}

// A time of day on the Japan date of the server time.
base::DateTime OnToday(const RangeTime& time) {
  // The date part turns at midnight Japan time, not at the 04:00 turn of the game day that the
  // sortie counts use.
  return data::DataContext::JapanServerTime().Date() + base::TimeSpan(time.Hour(), time.Minute(), time.Second());
}

// The rows of the current wave table of a stage.
template <class Keep>
std::vector<WavePtr> WavesOf(int32_t stageId, Keep keep) {
  // Rows keep their table order, which AllWaves relies on for waves that repeat a number. The
  // filter is not called with a null wave or with one of another stage.
  std::vector<WavePtr> out;
  auto table = CurrentWaves();
  if (!table) return out;
  for (const auto& wave : table->Items())
    if (wave && wave->StageId() == stageId && keep(*wave)) out.push_back(wave);
  return out;
}

// Whether the player's stage records meet the stage's release conditions.
bool IsReleasedBy(const Stage& stage, const user::Stages* records) {
  // This test comes before the one on the records, so a stage without conditions is released even
  // for a player who has no stage data.
  if (stage.ReleaseCondition().empty()) return true;
  if (!records || records->Items().empty()) return false;
  // Stays false until one stage condition has been met. Conditions {mission, stage 5} with stage 5
  // cleared give true, while {mission} alone gives false.
  bool released = false;
  for (const auto& condition : stage.ReleaseCondition()) {
    if (!condition || condition->Type() != ReleaseType::Stage) continue;  // missions neither release nor block
    const auto record = (*records)[static_cast<int64_t>(condition->Id())];
    // One unmet stage condition is enough to lock the stage. Only the flag on the record counts
    // here: unlike IsCleared, a group whose children are all cleared does not meet the condition
    // without a cleared record of its own.
    if (!record || !record->IsClear()) return false;
    released = true;
  }
  return released;
}

}  // namespace

// ---- tree ----------------------------------------------------------------------------------

StagePtr Stage::Parent() const {
  // The parent is held weakly while Child holds its rows strongly, so the two links do not keep
  // each other alive. Once the held row is gone, the lookup below runs again.
  if (auto held = _parent.lock()) return held;
  auto table = CurrentStages();
  StagePtr parent = table ? (*table)[ParentId()] : nullptr;
  // Only a found parent is kept. After a miss, the next call searches the table again.
  if (parent) _parent = parent;
  return parent;
}

// The list is built on the first call and kept on the row, so later changes to the table do not
// show in it. The returned reference points into that kept list.
const Stage::ChildMap& Stage::Child() const {
  if (!_child) {
    auto map = std::make_shared<ChildMap>();
    // Without a table the empty list is kept as well, so the first call has to come after the
    // master tables are in place.
    if (auto table = CurrentStages())
      for (const auto& row : table->Items())
        if (row && row->ParentId() == Id()) map->emplace_back(row->Order(), row);
    // Ascending order; of a repeated order the first row in table order.
    base::StableSortBy(*map, [](const auto& entry) { return entry.first; });
    // std::unique drops only neighbours that are equal, so the sort has to come first, and it has
    // to be stable for the first table row to win. Rows A, B, C with orders 2, 1, 2 become B, A.
    map->erase(std::unique(map->begin(), map->end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               map->end());
    _child = std::move(map);
  }
  return *_child;
}

// Returns the released child with the highest Order, so released orders 1 and 2 beside a locked 3
// give 2. It scans the table instead of using Child, where a locked row could hide a released one
// of the same order. On a tie the earlier row stays, and the release test runs last, only for rows
// that would win.
StagePtr Stage::FirstChild() const {
  auto table = CurrentStages();
  if (!table) return nullptr;
  StagePtr best;
  for (const auto& row : table->Items())
    if (row && row->ParentId() == Id() && (!best || row->Order() > best->Order()) && row->IsRelease()) best = row;
  return best;
}

// ---- markers, clear and release ------------------------------------------------------------

bool Stage::IsBattleDisplay() const { return (IsStoryBattle() && IsCleared()) || IsBattle(); }

// A story battle that has been cleared answers true both here and in IsBattleDisplay, so it
// carries both markers.
bool Stage::IsStoryDisplay() const { return (IsStoryBattle() && IsCleared()) || IsStory(); }

bool Stage::IsApDisplay() const {
  // Rows with children are excluded, so only the leaves of the tree can show it. Of those, a story
  // stage loses it once cleared, while the other types keep it.
  if (Type() == StageType::None || !Child().empty()) return false;
  return !(IsStory() && IsCleared());
}

// A group does not flash, a story group flashes while any child is uncleared, and other rows flash
// until they are cleared themselves. A story group without children does not flash.
bool Stage::IsFlash() const {
  if (IsGroup()) return false;
  if (IsStoryGroup()) {
    for (const auto& [order, child] : Child())
      if (!child->IsCleared()) return true;
    return false;
  }
  auto parent = Parent();
  // Rows directly under a group stay unlit even when uncleared. A row without a parent goes on to
  // the clear test.
  if (parent && parent->IsGroup()) return false;
  return !IsCleared();
}

// Read afresh on each call, so a record that arrives later is seen at once. Null without player
// data.
std::shared_ptr<user::Stage> Stage::UserStage() const {
  auto stages = PlayerStages();
  return stages ? (*stages)[static_cast<int64_t>(Id())] : nullptr;
}

// The row's own record decides first, then the children, level by level. The recursion relies on
// the parent links forming a tree.
bool Stage::IsCleared() const {
  auto record = UserStage();
  if (record && record->IsClear()) return true;
  const auto& children = Child();
  // A childless row is cleared only by its own record. Without this test the loop below would run
  // zero times and report it as cleared.
  if (children.empty()) return false;
  for (const auto& [order, child] : children)
    if (!child->IsCleared()) return false;
  return true;
}

bool Stage::IsRelease() const {
  if (ReleaseCondition().empty()) return true;
  // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
  // throughout it.
  return IsReleasedBy(*this, PlayerStages().get());
}

// ---- daily window --------------------------------------------------------------------------

std::optional<base::DateTime> Stage::BeginTimeDateTime() const {
  if (!BeginTime()) return std::nullopt;
  return OnToday(*BeginTime());
}

std::optional<base::DateTime> Stage::EndTimeDateTime() const {
  if (!EndTime()) return std::nullopt;
  base::DateTime end = OnToday(*EndTime());
  auto begin = BeginTimeDateTime();
  // An end at or before the begin belongs to the next day: 22:00 to 02:00 ends tomorrow at 02:00.
  // Equal times give a window of 24 hours. Without a begin the end stays on today's date.
  if (begin && *begin >= end) end = end + base::TimeSpan(24, 0, 0);
  return end;
}

// A missing begin or end means there is no window, and the stage can start at any time. Both ends
// of the window are inclusive.
bool Stage::CanGuerrillaBattleStart() const {
  auto begin = BeginTimeDateTime();
  if (!begin) return true;
  auto end = EndTimeDateTime();
  if (!end) return true;
  const base::DateTime now = data::DataContext::JapanServerTime();
  if (*begin <= now && now <= *end) return true;
  // A window across midnight that began yesterday is still open until today's end.
  const base::DateTime todayEnd = OnToday(*EndTime());
  // The first comparison holds only for windows that cross midnight. For 22:00 to 02:00 at 01:00,
  // the test above fails because today's begin is still ahead, but 22:00 >= 02:00 and 01:00 <=
  // 02:00 hold here. At 12:00 both tests fail.
  return *begin >= todayEnd && now <= todayEnd;
}

// ---- sortie counts -------------------------------------------------------------------------

std::shared_ptr<StageCount> Stage::MasterStageCount() const {
  // A count row names a list of stages, and the first row that contains this id wins. Without such
  // a row the stage has no sortie limit.
  auto table = Table([](const All& a) { return a.StageCount(); });
  if (!table) return nullptr;
  for (const auto& row : table->Items())
    if (row && data::master_lookup::Contains(row->Stage(), Id())) return row;
  return nullptr;
}

int32_t Stage::GetSortieNumberLimit() const {
  auto row = MasterStageCount();
  if (!row) return kNoLimit;
  auto record = CounterRecord(*row);
  // The row gives the free sorties and the player's record adds the ones restored with items. The
  // day of the record is not looked at here.
  return record ? base::WrapAdd(row->NotItemCount(), record->UseItemCount()) : row->NotItemCount();
}

int32_t Stage::GetRemainSortieNumberLimit() const {
  auto row = MasterStageCount();
  if (!row) return kNoLimit;
  auto record = CounterRecord(*row);
  if (!record) return row->NotItemCount();
  const int32_t n = row->NotItemCount(), u = record->UseItemCount(), t = record->TotalClearCount();
  // Within the day, clears come off the free and restored sorties together: n = 3, u = 2, t = 4
  // leaves 1.
  if (IsSameGameDay(*record)) return base::WrapSub(base::WrapAdd(n, u), t);
  // A new game day: the free sorties start again, the restored ones not yet used carry over.
  const int32_t spent = std::max(0, base::WrapSub(std::max(t, 0), n));
  // A negative t counts as extra sorties, just as it does within the same day: n = 3, u = 2, t =
  // -1 gives 6.
  return base::WrapSub(base::WrapSub(base::WrapAdd(n, u), std::min(t, 0)), spent);
}

// Uses the master row alone. Its UseItemCount is the number of sorties items may add, whereas the
// field of the same name on the player's record is the number already added.
int32_t Stage::MaxSortieNumber() const {
  auto row = MasterStageCount();
  return row ? base::WrapAdd(row->NotItemCount(), row->UseItemCount()) : kNoLimit;
}

int32_t Stage::RemainAddSortieNumber() const {
  auto row = MasterStageCount();
  if (!row) return kNoLimit;
  auto record = CounterRecord(*row);
  // A player without a record gets the same answer as a stage without a limit, so callers cannot
  // tell the two apart by the value.
  if (!record) return kNoLimit;
  return base::WrapSub(base::WrapAdd(row->NotItemCount(), row->UseItemCount()), record->TotalClearCount());
}

bool Stage::CanSortieTimeLimitStage() const {
  auto row = MasterStageCount();
  if (!row) return true;
  auto record = CounterRecord(*row);
  if (!record || !IsSameGameDay(*record)) return true;
  // Compares with the full maximum, including item sorties the player has not restored yet. With 3
  // free and 2 by item, 4 clears still pass and 5 do not.
  return record->TotalClearCount() < base::WrapAdd(row->NotItemCount(), row->UseItemCount());
}

// ---- waves ---------------------------------------------------------------------------------

std::vector<WavePtr> Stage::AllWaves() const {
  // Waves numbered 0 or below are left out. Waves that share a number are alternatives and stay in
  // table order, so the last element is the last alternative of the highest number.
  auto waves = WavesOf(Id(), [](const StageWave& w) { return w.No() > 0; });
  base::StableSortBy(waves, [](const WavePtr& w) { return w->No(); });
  return waves;
}

// Returns the first table row with the number, so later alternatives are not reachable through it.
WavePtr Stage::GetWave(int32_t no) const {
  auto table = CurrentWaves();
  if (!table) return nullptr;
  for (const auto& wave : table->Items())
    if (wave && wave->StageId() == Id() && wave->No() == no) return wave;
  return nullptr;
}

// This is the highest number below 11, not a count of rows: waves 1, 2, 5 and 12 give 5. The
// optional separates finding no wave, which gives 0, from a highest number that is itself
// negative.
int32_t Stage::TestWaveCount() const {
  std::optional<int32_t> count;
  for (const auto& wave : WavesOf(Id(), [](const StageWave& w) { return w.No() < 11; }))
    count = count ? std::max(*count, wave->No()) : wave->No();
  return count.value_or(0);
}

std::vector<WavePtr> Stage::TestStageWaves() const {
  std::vector<WavePtr> out;
  const int32_t count = TestWaveCount();
  // Gaps are skipped and each number yields one wave, so numbers 1, 2 and 5 give three waves.
  for (int32_t n = 1; n <= count; ++n)
    if (auto wave = GetWave(n)) out.push_back(std::move(wave));
  return out;
}

// ---- the list ------------------------------------------------------------------------------

std::vector<StagePtr> Stages::ReleaseStageList() const {
  std::vector<StagePtr> out;
  const auto records = PlayerStages();  // one read of the player's data for the whole walk
  // Walks the rows of this list and keeps their order, while GetGuerrillaBattleStageId reads the
  // current master table.
  for (const auto& row : Items())
    if (row && IsReleasedBy(*row, records.get())) out.push_back(row);
  return out;
}

int32_t Stages::GetGuerrillaBattleStageId() const {
  const int32_t strength = data::DataContext::ActiveDeckTotalValue();
  std::vector<StagePtr> candidates;
  if (auto table = CurrentStages())
    for (const auto& row : table->Items())
      if (row && row->Type() == StageType::GuerrillaBattle) candidates.push_back(row);
  base::StableSortByDescending(candidates, [](const StagePtr& s) { return s->RecommendPower(); });
  for (const auto& stage : candidates) {
    // A recommended power equal to the deck's value still qualifies.
    if (!stage->CanGuerrillaBattleStart() || stage->RecommendPower() > strength) continue;
    // The strongest stage that is open and within reach decides alone. With a deck of 500 and open
    // stages of 800, 400 and 300, a cleared 400 gives -1 even if 300 is uncleared.
    return stage->IsCleared() ? -1 : stage->Id();
  }
  return -1;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

void RegisterStageMembers() {
  using S = master::Stage;
  // The names are plain strings, so the compiler does not tie them to the members. SortItemIds is
  // static and needs a lambda that ignores the row. The lambda for FirstRewardList returns by
  // value, so callers get a copy of the vector kept on the row, though its entries are still
  // shared.
  r::Register<S>("kavro.api.types.master.Stage")
      .Property("UserStage", &S::UserStage)
      .Property("Parent", &S::Parent)
      .Property("FirstChild", &S::FirstChild)
      .Property("IsValid", &S::IsValid)
      .Property("IsGroup", &S::IsGroup)
      .Property("IsStoryGroup", &S::IsStoryGroup)
      .Property("IsStoryBattle", &S::IsStoryBattle)
      .Property("IsBattle", &S::IsBattle)
      .Property("IsTraining", &S::IsTraining)
      .Property("IsStory", &S::IsStory)
      .Property("IsLabel1Index", &S::IsLabel1Index)
      .Property("IsLabel2Index", &S::IsLabel2Index)
      .Property("IsLabel3Index", &S::IsLabel3Index)
      .Property("IsTutorialBannerDesign", &S::IsTutorialBannerDesign)
      .Property("IsPrologueBannerDesign", &S::IsPrologueBannerDesign)
      .Property("IsGeneral", &S::IsGeneral)
      .Property("HasIconAddress", &S::HasIconAddress)
      .Property("IsBattleDisplay", &S::IsBattleDisplay)
      .Property("IsStoryDisplay", &S::IsStoryDisplay)
      .Property("IsApDisplay", &S::IsApDisplay)
      .Property("IsFlash", &S::IsFlash)
      .Property("IsCleared", &S::IsCleared)
      .Property("IsRelease", &S::IsRelease)
      .Method("CanGuerrillaBattleStart", &S::CanGuerrillaBattleStart)
      .Property("MasterStageCount", &S::MasterStageCount)
      .Method("GetSortieNumberLimit", &S::GetSortieNumberLimit)
      .Property("SortieNumberLimit", &S::SortieNumberLimit)
      .Property("HasSortieNumberLimit", &S::HasSortieNumberLimit)
      .Property("RemainSortieNumberLimit", &S::RemainSortieNumberLimit)
      .Property("CanSortieNumberLimit", &S::CanSortieNumberLimit)
      .Property("MaxSortieNumber", &S::MaxSortieNumber)
      .Property("RemainAddSortieNumber", &S::RemainAddSortieNumber)
      .Property("CanSortieTimeLimitStage", &S::CanSortieTimeLimitStage)
      .Method("GetWave", &S::GetWave)
      .Property("AllWaves", &S::AllWaves)
      .Property("TestWaveCount", &S::TestWaveCount)
      .Property("TestStageWaves", &S::TestStageWaves)
      .Property("SortItemIds", [](const S&) { return S::SortItemIds(); })
      .Method("GetFirstRewardPointList", &S::GetFirstRewardPointList)
      .Property("StoryOnlyFirstRewardList", &S::StoryOnlyFirstRewardList)
      .Method("FirstRewardList", [](const S& s) { return s.FirstRewardList(); })
      .Property("HasFirstRewardPoint", &S::HasFirstRewardPoint)
      .Property("IsRewardFirst", &S::IsRewardFirst)
      .Method("GetRewardPointList", &S::GetRewardPointList)
      .Method("ItemGetList", &S::ItemGetList)
      .Property("IsItemSmallIcon", &S::IsItemSmallIcon)
      .Property("TimeAndWeatherDisplay", &S::TimeAndWeatherDisplay)
      .Property("LandformDisplay", &S::LandformDisplay)
      .Property("EnemyFactionCountDisplay", &S::EnemyFactionCountDisplay)
      .Property("DistanceDisplay", &S::DistanceDisplay)
      .Property("FlasgShipEnemyNameDisplay", &S::FlasgShipEnemyNameDisplay);
  // SelectedStageId is static, one value shared by all lists.
  r::Register<master::Stages>("kavro.api.types.master.Stages")
      .Property("Stage", &master::Stages::Stage)
      .Property("ReleaseStageList", &master::Stages::ReleaseStageList)
      .Method("GetGuerrillaBattleStageId", &master::Stages::GetGuerrillaBattleStageId)
      .StaticField("SelectedStageId", &master::Stages::SelectedStageId);
}

}  // namespace kavro::data::member_registration
