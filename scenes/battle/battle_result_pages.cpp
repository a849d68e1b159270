/*
 * Turns the values before and after a battle into gauge segments, level-up lines and analytics
 * events. Take has to run before the battle-end request is merged; Master and Admirals then
 * compare its copies with the answer's user data. Deck records from the two moments are matched by
 * position, so both pass through the same slot filter. The player's points run on from level to
 * level while an admiral's restart, which is why Master builds its own segments and Admirals uses
 * LevelSegments. Building the pages also reports the rises, so a second call would report them
 * again.
 */
#include "scenes/battle/battle_result_pages.h"

#include "framework/analytics.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::battle {

namespace user = api::types::user;
using ui::battleresult::AdmiralsBattleResult;
using ui::battleresult::AdmiralType;
using ui::battleresult::ExperimentData;
using ui::battleresult::ExperimentMeterData;
using ui::battleresult::ExperimentsData;
using ui::battleresult::LevelUpData;
using ui::battleresult::MasterBattleResult;

namespace {

constexpr const char* kMasterImage = "Battle/Hallam/Default/";

// `admirals` picks which id list of the deck is read and has to agree with `list`: both kinds of
// id are plain integers, so a mismatch would compile and look up the wrong records.
template <class Record, class List>
std::optional<std::vector<std::shared_ptr<Record>>> DeckRecords(const user::All& all, int32_t deckNo,
                                                                const std::shared_ptr<List>& list, bool admirals) {
  auto deck = all.Decks() ? (*all.Decks())[deckNo] : nullptr;
  if (!deck) return std::nullopt;
  std::vector<std::shared_ptr<Record>> out;
  for (int64_t id : admirals ? deck->Admirals() : deck->Battlearks()) {
    // Without a record list the deck still counts as found: the result is then an empty vector,
    // not nullopt, and callers treat the two differently.
    if (id <= 0 || !list) continue;
    if (auto record = (*list)[id]) out.push_back(record);
  }
  return out;
}

// A gauge's segments and the points gained over all of them.
struct Segments {
  std::vector<ExperimentMeterData> meters;
  float gain = 0;
};

// The flagship bonus: the gain beyond the stage's own share, when that is a point or more.
float Bonus(const Segments& segments, int32_t stageShare) {
  // A gain of 50 with a stage share of 40 gives 10; a gain of 40 or less gives 0, so the result is
  // never negative.
  float bonus = segments.gain - static_cast<float>(stageShare);
  return bonus >= 1 ? bonus : 0;
}

// The bonus depends on the gain summed over the whole gauge, so the segments are first built with
// a bonus of 0 and then copied here with the final value in each.
std::vector<ExperimentMeterData> WithBonus(const std::vector<ExperimentMeterData>& meters, float bonus) {
  std::vector<ExperimentMeterData> out;
  for (const auto& m : meters) {
    out.emplace_back(m.Level(), m.MaxValue(), m.MinValue(), m.InitValue(), m.EndValue(), bonus);
  }
  return out;
}

// Segments of a gauge whose points restart at 0 on each level: one per level passed, or one
// for the level kept. `fillTop` shows a top level without a threshold as full.
template <class Next>
Segments LevelSegments(int32_t from, int32_t to, int32_t points, int32_t newPoints, Next next, bool fillTop) {
  Segments out;
  // A kept level gives a single segment from the old to the new points. `fillTop` plays no part in
  // this branch.
  if (to <= from) {
    out.meters.emplace_back(to, next(to), 0.0f, static_cast<float>(points), static_cast<float>(newPoints), 0.0f);
    out.gain = static_cast<float>(newPoints - points);
    return out;
  }
  // From level 1 with 80 points to level 3 with 30, and thresholds of 100 and 200, the segments
  // run 80 to 100, 0 to 200 and 0 to 30, and the gain is 20 + 200 + 30 = 250.
  for (int32_t l = from; l <= to; ++l) {
    float max = next(l);
    float init = l == from ? static_cast<float>(points) : 0.0f;
    float end = l == to ? static_cast<float>(newPoints) : max;
    out.gain += end - init;
    // This has to follow the sum above: the 1 is for display and must not count as a point gained.
    if (fillTop && end == 0 && max == 0) end = max = 1;
    out.meters.emplace_back(l, max, 0.0f, init, end, 0.0f);
  }
  return out;
}

std::shared_ptr<ExperimentData> Gauge(std::vector<ExperimentMeterData> meters, int32_t start, int32_t end,
                                      std::string levelText, std::string flagShipText) {
  auto g = std::make_shared<ExperimentData>();
  g->ExperimentMeters = std::move(meters);
  g->StartLevel = start;
  g->EndLevel = end;
  g->StrBeforeLevelText = std::move(levelText);
  g->StrBeforeFlagShipText = std::move(flagShipText);
  return g;
}

}  // namespace

BattleResultBefore BattleResultBefore::Take(const user::All& all, int32_t deckNo) {
  BattleResultBefore b;
  if (auto p = all.Profile()) {
    b.Level = p->Level();
    b.ExperimentPoint = p->ExperimentPoint();
    b.Cost = p->Cost();
    b.MaxStamina = p->MaxStamina();
  }
  // Copies the records themselves and not just the shared pointers, so a later change to the
  // store's records does not show in the kept ones.
  auto copy = [](const auto& records) {
    using Vec = std::remove_cvref_t<decltype(*records)>;
    Vec out;
    for (const auto& r : *records) out.push_back(std::make_shared<typename Vec::value_type::element_type>(*r));
    return out;
  };
  if (auto admirals = BattleResultPages::DeckAdmirals(all, deckNo)) b.Admirals = copy(admirals);
  if (auto battlearks = BattleResultPages::DeckBattlearks(all, deckNo)) b.Battlearks = copy(battlearks);
  return b;
}

namespace BattleResultPages {

std::optional<std::vector<std::shared_ptr<user::Admiral>>> DeckAdmirals(const user::All& all, int32_t deckNo) {
  return DeckRecords<user::Admiral>(all, deckNo, all.Admirals(), true);
}

std::optional<std::vector<std::shared_ptr<user::Battleark>>> DeckBattlearks(const user::All& all, int32_t deckNo) {
  return DeckRecords<user::Battleark>(all, deckNo, all.Battlearks(), false);
}

std::shared_ptr<MasterBattleResult> Master(const BattleResultBefore& before, const api::types::RpcResult& answer,
                                           const api::types::master::Stage& stage) {
  auto all = answer.User();
  auto profile = all ? all->Profile() : nullptr;
  const int32_t L0 = before.Level, E0 = before.ExperimentPoint;
  // Without a profile in the answer the old values stand in for the new ones, so no level-up is
  // reported and the gauge does not move.
  const int32_t L = profile ? profile->Level() : L0;
  const int32_t E = profile ? profile->ExperimentPoint() : E0;
  const int32_t C = profile ? profile->Cost() : before.Cost;
  const int32_t S = profile ? profile->MaxStamina() : before.MaxStamina;

  auto lv = std::make_shared<LevelUpData>();
  lv->AdmiralType = AdmiralType::Master;
  lv->StandingImageString = kMasterImage;
  // The level line and the AP text follow from the level change alone; the AP and COST lines also
  // need their own maximum to have changed.
  if (L != L0) {
    lv->Details.push_back({"マスターレベル", L0, L});
    lv->DetailTexts.push_back("AP が全回復しました");
    if (S != before.MaxStamina) lv->Details.push_back({"AP", before.MaxStamina, S});
    if (C != before.Cost) lv->Details.push_back({"COST", before.Cost, C});
    core::Analytics::UserLevelUp(L);
  }

  std::vector<ExperimentMeterData> meters;
  auto account = all ? all->User() : nullptr;
  // What the player gained beyond the stage's experience. The same total goes into each segment.
  const float bonus = static_cast<float>(E - stage.PlayerExp() - E0);
  // Points are cumulative here, so a new level starts at its own minimum and not at 0. From level
  // 1 with 40 to level 2 with 150, where level 1 ends at 100, the segments run 40 to 100 and 100
  // to 150.
  for (int32_t l = L0; l <= L; ++l) {
    float max = account ? account->GetLevelExperience(l) : 0.0f;
    float min = account ? account->GetCurrentLevelExperience(l) : 0.0f;
    float init = l > L0 ? min : static_cast<float>(E0);
    float end = l == L ? static_cast<float>(E) : max;
    meters.emplace_back(l, max, min, init, end, bonus);
  }
  auto exp = std::make_shared<ExperimentsData>();
  exp->NormalExperiment = Gauge(std::move(meters), L0, L, "", "");
  exp->IsUnit = false;
  exp->IsFlagShip = false;
  exp->FaceImageString = kMasterImage;

  auto result = std::make_shared<MasterBattleResult>();
  result->ExpData = exp;
  result->LvData = lv;
  return result;
}

std::shared_ptr<AdmiralsBattleResult> Admirals(const BattleResultBefore& before, const api::types::RpcResult& answer,
                                               const api::types::master::Stage& stage, int32_t deckNo) {
  auto all = answer.User();
  if (!all || !before.Admirals || !before.Battlearks) return nullptr;
  auto afterAdmirals = DeckAdmirals(*all, deckNo);
  auto afterBattlearks = DeckBattlearks(*all, deckNo);
  if (!afterAdmirals || !afterBattlearks) return nullptr;
  // DeckAdmirals has already found this deck, so neither the deck list nor the deck is null here.
  auto deck = (*all->Decks())[deckNo];
  // The deck slot of each kept admiral: empty slots and ids without a record are skipped.
  std::vector<size_t> slots;
  // Applies the same test as DeckRecords, so slots[k] belongs to the k-th admiral of the list
  // after the battle. Ids {0, 42, 43} give slots {1, 2}: admiral 43 has k = 1 but its unit is in
  // slot 2.
  const auto& ids = deck->Admirals();
  for (size_t slot = 0; slot < ids.size(); ++slot) {
    if (ids[slot] > 0 && all->Admirals() && (*all->Admirals())[ids[slot]]) slots.push_back(slot);
  }
  auto result = std::make_shared<AdmiralsBattleResult>();
  for (size_t k = 0; k < afterAdmirals->size(); ++k) {
    // Pairs are made by position, so the pages end with the shorter list.
    if (k >= before.Admirals->size()) break;
    const user::Admiral& a = *(*before.Admirals)[k];
    const user::Admiral& b = *(*afterAdmirals)[k];
    bool flagShip = false;
    const size_t slot = k < slots.size() ? slots[k] : ids.size();
    if (slot < static_cast<size_t>(user::Deck::kSlotCount)) {
      auto& units = deck->Units();
      if (units[slot]) flagShip = deck->IsFlagShip(*units[slot]);
    }

    auto exp = LevelSegments(a.Level(), b.Level(), a.ExperimentPoint(), b.ExperimentPoint(),
                             [&](int32_t l) { return a.GetLevelNextExperience(l); }, false);
    // Reported once however many levels were gained, whereas the bond event below is sent once per
    // level passed.
    if (b.Level() > a.Level()) core::Analytics::AdmiralLevelUp(b);
    auto bonds = LevelSegments(a.BondsLevel(), b.BondsLevel(), a.BondsExperimentPoint(), b.BondsExperimentPoint(),
                               [&](int32_t l) { return a.GetBondsLevelNextExperience(l); }, true);
    for (int32_t l = a.BondsLevel(); l < b.BondsLevel(); ++l) core::Analytics::AdmiralBondsUp(b);
    auto expMeters = WithBonus(exp.meters, flagShip ? Bonus(exp, stage.AdmiralExp()) : 0);
    auto bondMeters = WithBonus(bonds.meters, flagShip ? Bonus(bonds, stage.BondExp()) : 0);

    // Battlearks get no gauge or page; a changed level is only reported.
    if (k < afterBattlearks->size() && k < before.Battlearks->size() &&
        (*before.Battlearks)[k]->Level() != (*afterBattlearks)[k]->Level()) {
      core::Analytics::BattlearkLevelUp(*(*afterBattlearks)[k]);
    }

    auto row = b.Master();
    auto panel = std::make_shared<ExperimentsData>();
    panel->NormalExperiment = Gauge(std::move(expMeters), a.Level(), b.Level(), "LV.", "FLAGSHIP BONUS ");
    panel->BondsExperiment = Gauge(std::move(bondMeters), a.BondsLevel(), b.BondsLevel(), "絆LV.", "");
    panel->IsUnit = true;
    panel->IsFlagShip = flagShip;
    panel->CharacterName = row ? row->Name() : "";
    panel->FaceImageString = row ? row->ImageId() : "";
    result->ExpList.push_back(panel);

    // ExpList has a panel for each pair but LevelUpList only has those that rose, so an index into
    // one does not fit the other.
    if (a.Level() < b.Level() || a.BondsLevel() < b.BondsLevel()) {
      auto lv = std::make_shared<LevelUpData>();
      lv->AdmiralType = AdmiralType::Admiral;
      if (a.Level() < b.Level()) lv->Details.push_back({"アドミラルレベル", a.Level(), b.Level()});
      if (a.BondsLevel() < b.BondsLevel()) lv->Details.push_back({"絆レベル", a.BondsLevel(), b.BondsLevel()});
      lv->StandingImageString = row ? row->ImageId() : "";
      result->LevelUpList.push_back(lv);
    }
  }
  return result;
}

}  // namespace BattleResultPages

}  // namespace kavro::scenes::battle
