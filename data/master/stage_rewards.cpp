// Hand-written members of master Stage for the stage dialog: first-clear rewards, the drop list
// and the summary texts of the waves.
#include <algorithm>
#include <set>

#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

namespace {

using RewardPtr = std::shared_ptr<Reward>;
using DropPtr = std::shared_ptr<ProbabilityItem>;

// The point rewards in list order: item id, drop count, first-clear count.
struct PointRow {
  int32_t item;
  // Pointers to getters let GetRewardPointList and GetFirstRewardPointList walk the same table,
  // each reading its own column.
  int32_t (Stage::*drop)() const;
  int32_t (Stage::*first)() const;
};
// The row order is the order of the entries before SortByItemIds runs. A point added here reaches
// both lists, but HasFirstRewardPoint names its getters itself.
constexpr PointRow kPoints[] = {
    {8, &Stage::RavEzedeCount, &Stage::FirstRewardRavEzede},
    {6, &Stage::AdmiralPointCount, &Stage::FirstRewardAdmiralPoint},
    {4, &Stage::RudPointCount, &Stage::FirstRewardRudPoint},
    {11, &Stage::FriendPointCount, &Stage::FirstRewardFriendPoint},
    {13, &Stage::GreenCrestPoint, &Stage::FirstRewardGreenCrest},
    {14, &Stage::BlueCrestPoint, &Stage::FirstRewardBlueCrest},
    {15, &Stage::RedCrestPoint, &Stage::FirstRewardRedCrest},
    {71, &Stage::BuildingMaterialACount, &Stage::FirstRewardBuildingMaterialA},
    {72, &Stage::BuildingMaterialBCount, &Stage::FirstRewardBuildingMaterialB},
    {73, &Stage::BuildingMaterialCCount, &Stage::FirstRewardBuildingMaterialC},
    {74, &Stage::BuildingMaterialDCount, &Stage::FirstRewardBuildingMaterialD},
};

RewardPtr ItemReward(int32_t id, int32_t count) {
  // A new object on each call, so changing the result does not touch the stage.
  auto r = std::make_shared<Reward>();
  r->SetType(RewardType::Item);
  r->SetId(id);
  r->SetCount(count);
  return r;
}

// The count is not compared: item 8 with count 100 and item 8 with count 5 are the same reward,
// and the first in the list is kept.
bool SameReward(const Reward& a, const Reward& b) { return a.Type() == b.Type() && a.Id() == b.Id(); }

// Keeps the first of each reward (type and id), then moves the item rewards whose ids SortItemIds
// names to the front in that order; the rest keep their order. `reward` gives an entry's reward
// (entries without one are dropped).
template <class T, class Get>
std::vector<T> SortByItemIds(const std::vector<T>& list, Get reward) {
  std::vector<T> kept;
  for (const auto& entry : list) {
    const Reward* r = reward(entry);
    if (!r) continue;
    // Entries without a reward never enter `kept`, so the dereference here and the ones below do
    // not meet null.
    if (std::none_of(kept.begin(), kept.end(), [&](const T& k) { return SameReward(*reward(k), *r); }))
      kept.push_back(entry);
  }
  std::vector<T> front, rest;
  std::vector<bool> moved(kept.size(), false);
  // The ids form the outer loop, so their order decides the result and not that of the list. If
  // SortItemIds gave 8 then 4, items 4, 99, 8 would come out as 8, 4, 99.
  for (int32_t id : Stage::SortItemIds())
    for (size_t i = 0; i < kept.size(); ++i) {
      const Reward* r = reward(kept[i]);
      if (!moved[i] && r->Type() == RewardType::Item && r->Id() == id) {
        front.push_back(kept[i]);
        moved[i] = true;
        // Repeats are already gone, so an id matches at most one item reward and the search can
        // stop.
        break;
      }
    }
  // The entries not moved follow in their kept order, including rewards of other types whose id
  // happens to be in SortItemIds.
  for (size_t i = 0; i < kept.size(); ++i)
    if (!moved[i]) front.push_back(kept[i]);
  return front;
}

const Reward* RewardOf(const RewardPtr& r) { return r.get(); }
// The pointer is borrowed from the drop. Null for a null drop and for one without a reward, which
// makes SortByItemIds drop the entry.
const Reward* RewardOfDrop(const DropPtr& p) { return p ? p->Reward().get() : nullptr; }

// The distinct texts "#" + name of the rows, in wave order (waves without a row are passed over).
template <class Row>
void AddNames(std::vector<std::string>& out, const std::vector<std::shared_ptr<StageWave>>& waves, Row row) {
  for (const auto& wave : waves) {
    auto found = row(*wave);
    if (!found) continue;
    std::string text = "#" + found->Name();
    // The check runs against everything already in `out`, so texts passed in by the caller count
    // as repeats too.
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
  }
}

std::string Join(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += separator;
    out += texts[i];
  }
  return out;
}

template <class Test>
bool AnyWave(const std::vector<std::shared_ptr<StageWave>>& waves, Test test) {
  // False for an empty list, so a stage without waves takes the plain branch in each of the texts
  // below.
  return std::any_of(waves.begin(), waves.end(), [&](const auto& w) { return test(*w); });
}

const char kRandom[] = "#ランダム";

}  // namespace

// ---- first-clear rewards -------------------------------------------------------------------

std::vector<RewardPtr> Stage::GetFirstRewardPointList() const {
  std::vector<RewardPtr> out;
  for (const auto& point : kPoints) {
    const int32_t count = (this->*point.first)();
    // Only zero is skipped; a negative count is listed.
    if (count != 0) out.push_back(ItemReward(point.item, count));
  }
  return out;
}

std::vector<RewardPtr> Stage::StoryOnlyFirstRewardList() const {
  // The points come first, so when FirstReward repeats a point item, the later de-duplication
  // keeps the point's count.
  auto out = GetFirstRewardPointList();
  out.insert(out.end(), FirstReward().begin(), FirstReward().end());
  return out;
}

// Built once and kept on the row: later changes to the reward fields do not show, and repeated
// calls return the same list.
const std::vector<RewardPtr>& Stage::FirstRewardList() const {
  if (!_firstRewardList) {
    auto sorted = SortByItemIds(StoryOnlyFirstRewardList(), RewardOf);
    auto slots = std::make_shared<std::vector<RewardPtr>>();
    // The list has exactly 8 slots. Shorter lists are filled up with empty rewards, each its own
    // object, and entries past the eighth are cut off.
    for (size_t i = 0; i < 8; ++i) slots->push_back(i < sorted.size() ? sorted[i] : std::make_shared<Reward>());
    _firstRewardList = std::move(slots);
  }
  return *_firstRewardList;
}

// Friend points and building materials do not count here, so a stage that gives only those answers
// false. A negative count does not count either, although GetFirstRewardPointList lists it.
bool Stage::HasFirstRewardPoint() const {
  return FirstRewardRavEzede() > 0 || FirstRewardAdmiralPoint() > 0 || FirstRewardRudPoint() > 0 ||
         FirstRewardGreenCrest() > 0 || FirstRewardBlueCrest() > 0 || FirstRewardRedCrest() > 0;
}

// ---- drops ---------------------------------------------------------------------------------

std::vector<DropPtr> Stage::GetRewardPointList() const {
  std::vector<DropPtr> out;
  for (const auto& point : kPoints) {
    const int32_t count = (this->*point.drop)();
    if (count == 0) continue;
    // Each entry is built for this call, so the flags set below stay off the master data. Every
    // point gets the same fixed probability and is shown as visible.
    auto drop = std::make_shared<ProbabilityItem>();
    drop->SetReward(ItemReward(point.item, count));
    drop->SetProbability(1000);
    drop->SetVisible(Visibility::Visible);
    drop->SetIsVisibleAnnotation(true);
    out.push_back(std::move(drop));
  }
  return out;
}

// Collects the points, then the stage's own lots, then those of the waves in wave order. The first
// entry of a reward wins, so a point hides a drop of the same item, and a stage drop hides the
// same one in a wave.
std::vector<DropPtr> Stage::ItemGetList() const {
  auto list = GetRewardPointList();
  auto record = UserStage();
  auto consider = [&](const DropPtr& drop) {
    if (!drop || !drop->Reward() || drop->Reward()->IsNone()) return;
    const Reward& reward = *drop->Reward();
    // Everything in `list` has a reward, because the points are built with one and the test above
    // turns away drops without one.
    if (std::any_of(list.begin(), list.end(), [&](const DropPtr& p) { return SameReward(*p->Reward(), reward); }))
      return;
    // A hidden drop is listed too; its flag tells whether the player has obtained it here.
    if (drop->Visible() == Visibility::Visible) {
      // The flag is set on the drop of the master row itself, not on a copy. It is only ever set
      // here and not cleared, so it remains for later calls.
      drop->SetIsVisibleAnnotation(true);
    } else if (record) {
      const auto& got = record->Item();
      // Type and id must both match: having obtained admiral 24 does not mark item 24.
      if (std::any_of(got.begin(), got.end(), [&](const RewardPtr& r) { return r && SameReward(*r, reward); }))
        drop->SetIsVisibleAnnotation(true);
    }
    list.push_back(drop);
  };
  auto considerLots = [&](const std::vector<std::shared_ptr<LotData>>& lots) {
    for (const auto& lot : lots)
      if (lot)
        for (const auto& drop : lot->Lot()) consider(drop);
  };
  considerLots(Item());
  for (const auto& wave : AllWaves()) considerLots(wave->Item());
  return SortByItemIds(list, RewardOfDrop);
}

// ---- summary texts -------------------------------------------------------------------------

std::string Stage::TimeAndWeatherDisplay() const {
  const auto waves = AllWaves();
  std::vector<std::string> time, weather;
  // One wave with a random choice replaces the whole part, names of fixed waves included. Time and
  // weather are decided separately, so one can be random while the other lists names. The slash is
  // there even when both are empty.
  if (AnyWave(waves, [](const StageWave& w) { return !w.RandomDayPart().empty(); }))
    time = {kRandom};
  else
    AddNames(time, waves, [](const StageWave& w) { return w.DayPart(); });
  if (AnyWave(waves, [](const StageWave& w) { return !w.RandomWeather().empty(); }))
    weather = {kRandom};
  else
    AddNames(weather, waves, [](const StageWave& w) { return w.Weather(); });
  return Join(time, " ") + "/" + Join(weather, " ");
}

std::string Stage::LandformDisplay() const {
  const auto waves = AllWaves();
  if (AnyWave(waves, [](const StageWave& w) { return !w.RandomLandform().empty(); })) return kRandom;
  auto drop = [](std::vector<std::string>& list, const std::string& text) {
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
  };
  std::vector<std::string> list, landforms;
  AddNames(list, waves, [](const StageWave& w) { return w.SeaLevel(); });
  drop(list, "#凪");
  AddNames(landforms, waves, [](const StageWave& w) { return w.Landform(); });
  list.insert(list.end(), landforms.begin(), landforms.end());
  drop(list, "#島");
  // This test has to stand between the two removals. Only calm sea and islands leave nothing and
  // read "#なし". A landform that is itself named "なし" passes the test and is removed afterwards, so
  // alone it gives an empty text, and beside "#岩礁" only the latter remains.
  if (list.empty()) return "#なし";
  drop(list, "#なし");
  return Join(list, " ");
}

std::string Stage::EnemyFactionCountDisplay() const {
  const auto waves = AllWaves();
  std::vector<std::string> tags;
  if (AnyWave(waves, [](const StageWave& w) { return w.HasFactionAllEnemy(); }))
    tags.push_back("<color=#4FB66E>#全人派</color>");
  if (AnyWave(waves, [](const StageWave& w) { return w.HasFactionElectEnemy(); }))
    tags.push_back("<color=#009FE6>#選民派</color>");
  if (AnyWave(waves, [](const StageWave& w) { return w.HasFactionEndEnemy(); }))
    tags.push_back("<color=#E6004D>#終末派</color>");
  std::set<int32_t> numbers;
  for (const auto& w : waves) numbers.insert(w->No());
  // Fewer distinct numbers than waves means that some waves are alternatives: numbers 1, 2, 2 give
  // 2 < 3. A group above 0 marks the same.
  const bool fixed = !AnyWave(waves, [](const StageWave& w) { return w.Group() > 0; }) && numbers.size() >= waves.size();
  // With alternatives, two or more factions read as random. A single faction is still named, since
  // no other can turn up.
  if (!fixed && tags.size() > 1) return kRandom;
  return Join(tags, "  ");
}

std::string Stage::DistanceDisplay() const {
  const auto waves = AllWaves();
  // The longest distance among the waves decides, and the text names it together with all shorter
  // ones. Without waves it is the short one alone.
  if (AnyWave(waves, [](const StageWave& w) { return w.IsSuperLongDistance() || w.IsLongDistance(); }))
    return "#短距離 #中距離 #長距離";
  if (AnyWave(waves, [](const StageWave& w) { return w.IsMiddleDistance(); })) return "#短距離 #中距離";
  return "#短距離";
}

std::string Stage::FlasgShipEnemyNameDisplay() const {
  const auto waves = AllWaves();
  // Has to come before back(), which needs a non-empty list.
  if (waves.empty()) return {};
  // flagShip counts slots from 1; server data is checked before it indexes.
  const auto& slots = waves.back()->Enemies();
  const int32_t flagShip = waves.back()->FlagShip();
  if (flagShip < 1 || flagShip > static_cast<int32_t>(slots.size())) return {};
  // A flagShip of 2 reads slots[1]. The slot may be empty, and its admiral may be missing from the
  // table; both give an empty text.
  const auto& slot = slots[static_cast<size_t>(flagShip - 1)];
  auto admiral = slot ? slot->Admiral() : nullptr;
  if (!admiral) return {};
  return "【" + admiral->FactionName() + "】" + admiral->Name();
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

void RegisterProbabilityItemMembers() {
  // IsRewardNone is registered for reading only, while the annotation flag also gets its setter.
  r::Register<master::ProbabilityItem>("kavro.api.types.master.ProbabilityItem")
      .Property("IsRewardNone", &master::ProbabilityItem::IsRewardNone)
      .Property("IsVisibleAnnotation", &master::ProbabilityItem::IsVisibleAnnotation,
                &master::ProbabilityItem::SetIsVisibleAnnotation);
}

}  // namespace kavro::data::member_registration
