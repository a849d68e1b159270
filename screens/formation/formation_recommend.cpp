// The recommended formation, and the pairing it runs on.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "kavro/types/master.msg.h"
#include "screens/formation/deck_slider.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/recommendation.h"

namespace kavro::scenes::formation::formation {

namespace recommend {

using api::types::master::ExpItem;

// Two admirals count as one identity when this number matches. A master row with armament 0 falls
// back to its own id: admiral 12 with 0 gives 12, and another row with armament 12 gives 12 as
// well.
int32_t ArmamentId(const api::types::user::Admiral& admiral) {
  const int32_t armament = admiral.Master()->ArmamentAdmiralId();
  return armament != 0 ? armament : admiral.AdmiralId();
}

// Null records and admirals whose master row is not ExpItem::Normal never become candidates. The
// held order is kept, which later settles ties in the sort.
std::vector<AdmiralPtr> AdmiralPool(const std::vector<AdmiralPtr>& held) {
  std::vector<AdmiralPtr> pool;
  for (const auto& a : held)
    if (a && a->Master()->ExpItem() == ExpItem::Normal) pool.push_back(a);
  return pool;
}

std::vector<BattlearkPtr> BattlearkPool(const std::vector<BattlearkPtr>& held) {
  std::vector<BattlearkPtr> pool;
  for (const auto& b : held)
    if (b && b->Master()->ExpItem() == ExpItem::Normal) pool.push_back(b);
  return pool;
}

// Strikes what the deck already uses from both candidate lists and returns the position for the
// support. That is the last position without an existing unit, since a later gap overwrites an
// earlier one; with no gap it stays 0. Units at 0, 1, 3, 4 and 5 give 2.
int KeepUnits(const std::array<UnitPtr, 6>& unitsByPosition, std::vector<AdmiralPtr>& admirals,
              std::vector<BattlearkPtr>& battlearks) {
  int supportPosition = 0;
  std::unordered_set<int32_t> identities;
  std::unordered_set<int64_t> ships;
  for (int p = 0; p < 6; ++p) {
    const auto& u = unitsByPosition[static_cast<size_t>(p)];
    if (u && u->IsUnitExist()) {
      identities.insert(ArmamentId(*u->Admiral));
      ships.insert(u->BattlearkId());
    } else {
      supportPosition = p;
    }
  }
  // Admirals go by identity, so other records that share a kept admiral's identity go too.
  // Battlearks go by record id, so only the very one in use is struck.
  if (!identities.empty())
    std::erase_if(admirals, [&identities](const auto& a) { return identities.count(ArmamentId(*a)) != 0; });
  if (!ships.empty()) std::erase_if(battlearks, [&ships](const auto& b) { return ships.count(b->Id()) != 0; });
  return supportPosition;
}

namespace {

// Criterion 0 ranks by TotalValue, 1 to 4 by one status figure. The default serves 5, because
// Order turns away everything outside 0 to 5 before this runs.
template <class R>
int64_t Value(const R& record, int64_t criterion) {
  if (criterion == 0) return record.TotalValue();
  const auto& s = record.Status();
  switch (criterion) {
    case 1: return s.Hp;
    case 2: return s.ShortAtk;
    case 3: return s.MiddleAtk;
    case 4: return s.LongAtk;
    default: return s.Rep;
  }
}

// Each key is worked out once rather than at every comparison. The stable sort leaves records of
// equal value in the order they came.
template <class P>
void SortDescending(std::vector<P>& records, int64_t criterion) {
  std::vector<std::pair<int64_t, P>> keyed;
  keyed.reserve(records.size());
  for (auto& r : records) keyed.emplace_back(Value(*r, criterion), std::move(r));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) records[i] = std::move(keyed[i].second);
}

}  // namespace

// Sorting has to come before the identity pass, which keeps the first record it meets: values 50
// and 40 under one identity keep the 50. A criterion outside 0 to 5 empties both lists, so no new
// pairs are formed and only kept units remain.
void Order(int64_t criterion, std::vector<AdmiralPtr>& admirals, std::vector<BattlearkPtr>& battlearks) {
  if (criterion < 0 || criterion > 5) {
    admirals.clear();
    battlearks.clear();
    return;
  }
  SortDescending(admirals, criterion);
  SortDescending(battlearks, criterion);
  // One record per armament identity, the first (best) of each; identities looked up once.
  struct Candidate {
    AdmiralPtr admiral;
    int32_t identity;
  };
  using Comparer = FormationScene::GenericEqualityComparer<Candidate>;
  const Comparer comparer([](const Candidate& x, const Candidate& y) { return x.identity == y.identity; },
                          [](const Candidate& c) { return static_cast<int>(c.identity); });
  // Maps a hash to indexes into kept, not pointers, because kept can move its elements as it
  // grows.
  std::unordered_map<int, std::vector<size_t>> seen;
  std::vector<Candidate> kept;
  for (auto& a : admirals) {
    Candidate c{a, ArmamentId(*a)};
    auto& bucket = seen[comparer.GetHashCode(c)];
    if (std::any_of(bucket.begin(), bucket.end(), [&](size_t k) { return comparer.Equals(kept[k], c); })) continue;
    bucket.push_back(kept.size());
    kept.push_back(std::move(c));
  }
  admirals.clear();
  for (auto& c : kept) admirals.push_back(std::move(c.admiral));
}

// Greedy pass in list order: each admiral takes the first free battleark it can steer that still
// fits the limit, and one that finds none is left out. With limit 30 and nothing spent, a pair
// costing 20 leaves 10, so the next pair may cost 10 but not 11. Fill may leave some pairs
// unplaced.
std::vector<UnitPtr> ChoosePairs(const std::vector<AdmiralPtr>& admirals, const std::vector<BattlearkPtr>& battlearks,
                                 int32_t deckCost, int32_t limit, const std::shared_ptr<api::types::user::Deck>& deck) {
  // Each battleark's master row and cost, looked up once.
  struct Ship {
    std::shared_ptr<api::types::master::Battleark> row;
    int64_t cost;
  };
  std::vector<Ship> ships;
  ships.reserve(battlearks.size());
  for (const auto& b : battlearks) ships.push_back({b->Master(), b->Cost()});
  std::vector<UnitPtr> chosen;
  std::vector<bool> paired(battlearks.size(), false);
  int64_t spent = deckCost;
  for (const auto& a : admirals) {
    const int64_t admiralCost = a->Cost();
    // Skips rather than stops, since a cheaper admiral further down may still fit.
    if (spent + admiralCost > limit) continue;
    auto pilot = a->Master();
    for (size_t i = 0; i < battlearks.size(); ++i) {
      if (paired[i] || spent + admiralCost + ships[i].cost > limit) continue;
      if (!ships[i].row->GetIsSteerable(pilot.get())) continue;
      paired[i] = true;
      spent += admiralCost + ships[i].cost;
      chosen.push_back(std::make_shared<api::types::user::Unit>(a->Id(), battlearks[i]->Id(), deck));
      break;
    }
  }
  return chosen;
}

// Walks positions but writes slots. A kept unit goes back to its slot; a gap takes the first
// unplaced pair that passes the group test, and stays empty if there is none. The support position
// is skipped because the caller has already marked it.
void Fill(api::types::user::Deck& deck, const std::array<UnitPtr, 6>& unitsByPosition, const std::array<int, 6>& slotOf,
          int supportPosition, const std::vector<UnitPtr>& chosen) {
  std::vector<bool> placed(chosen.size(), false);
  for (int p = 0; p < 6; ++p) {
    if (p == supportPosition) continue;
    const auto& u = unitsByPosition[static_cast<size_t>(p)];
    const int slot = slotOf[static_cast<size_t>(p)];
    if (u && !u->IsMob() && u->Admiral && u->Battleark) {
      deck.SetUnit(slot, u->AdmiralId(), u->BattlearkId());
      continue;
    }
    for (size_t k = 0; k < chosen.size(); ++k) {
      if (placed[k] || chosen[k]->BattlearkId() < 1) continue;
      // Asks the deck being filled, so a pair placed at one position rules out others of its group
      // at the next.
      if (deck.GetHasSameAdmiralGroup(chosen[k]->Admiral->Master()->Group())) continue;
      deck.SetUnit(slot, chosen[k]->AdmiralId(), chosen[k]->BattlearkId());
      placed[k] = true;
      break;
    }
  }
}

}  // namespace recommend

int32_t FormationScene::GetArmamentAdmiralId(const api::types::user::Admiral& admiral) {
  return recommend::ArmamentId(admiral);
}

void FormationScene::RecommendOrganizationSelect() { engine::Forget(Recommend()); }

// Makes position 1 the flagship and position 5 the support, then tries to put the admirals with
// master ids 8 and 6 at positions 0 and 1. Without the user's lists it ends after the markers; a
// missing admiral or battleark skips just that placement.
void FormationScene::TutorialPrePlacement() {
  int first = -1, second = -1;
  for (int slot = 0; slot < UserDeck::kSlotCount; ++slot) {
    const int position = PositionOf(slot);
    if (position == 0) first = slot;
    if (position == 1) {
      Deck->SetFlagShip(slot);
      second = slot;
    }
    if (position == 5) {
      // One support marker: an earlier one elsewhere is emptied.
      const auto admirals = Deck->Admirals();
      for (int other = 0; other < UserDeck::kSlotCount; ++other)
        if (other != slot && admirals[other] == -1) Deck->SetUnit(other, 0, 0);
      Deck->SetUnit(slot, -1, -1);
    }
  }
  auto user = api::DataManager::User();
  if (!user || !user->Admirals() || !user->Battlearks()) return;
  for (const auto& [id, slot] : {std::pair{8, first}, std::pair{6, second}}) {
    if (slot < 0) continue;
    const int masterId = id;
    const auto& admirals = user->Admirals()->Items();
    auto a = std::find_if(admirals.begin(), admirals.end(), [masterId](const auto& r) { return r && r->AdmiralId() == masterId; });
    if (a == admirals.end() || Deck->Admirals()[slot] == (*a)->Id()) continue;
    // Read again on each turn, so the battleark given to the first admiral is not picked for the
    // second.
    const auto inDeck = Deck->Battlearks();
    const auto& battlearks = user->Battlearks()->Items();
    auto b = std::find_if(battlearks.begin(), battlearks.end(), [&inDeck](const auto& r) {
      return r && std::find(inDeck.begin(), inDeck.end(), r->Id()) == inDeck.end();
    });
    if (b == battlearks.end()) continue;
    Deck->SetUnit(slot, (*a)->Id(), (*b)->Id());
  }
}

engine::Task<void> FormationScene::Recommend() {
  if (BusyOrLocked() || !Deck) co_return;
  // UnloadAsync then keeps the new formation as an unsaved edit instead of dropping its ids.
  IsDecision = false;
  auto user = api::DataManager::User();
  const int32_t tutorial = user && user->Config() ? user->Config()->GetInt("System_Tutorial_Main", 0) : 0;
  if (tutorial < 210) TutorialPrePlacement();
  auto lock = TakeAction();
  if (StatusSelector && !StatusSelector->SelectedIds.empty() && user) {
    const int64_t criterion = StatusSelector->SelectedIds.front();
    const int32_t limit = user->Profile() ? user->Profile()->Cost() : 0;
    auto sorted = SortedDeck();
    auto stored = user->Decks() ? (*user->Decks())[sorted->DeckNo()] : nullptr;
    const int deckNo = stored ? stored->DeckNo() : sorted->DeckNo();
    const std::string name = stored ? stored->Name() : sorted->Name();
    auto admirals = recommend::AdmiralPool(user->Admirals() ? user->Admirals()->Items() : std::vector<recommend::AdmiralPtr>{});
    auto battlearks =
        recommend::BattlearkPool(user->Battlearks() ? user->Battlearks()->Items() : std::vector<recommend::BattlearkPtr>{});

    bool full = true;
    for (const auto& u : sorted->Units()) full &= u && !u->IsMob() && (u->IsUnitExist() || u->IsSupport);
    std::array<int, 6> slotOf{0, 1, 2, 3, 4, 5};
    int supportPosition = 5;
    std::array<recommend::UnitPtr, 6> units{};
    DeckPtr shown;
    // A deck with no gap, or one over the limit, is rebuilt from nothing with the candidate pools
    // whole. Otherwise its units stay and only gaps are filled. At limit 30, a deck costing 36 is
    // rebuilt, while one costing 28 with gaps keeps its units.
    if (full || sorted->Cost() > limit) {
      Clear();
      shown = SortedDeck();
      for (size_t p = 0; p < 6; ++p) units[p] = shown->Units()[p];
    } else {
      shown = sorted;
      // Inverts PositionOf: if the card of slot 0 stands at position 2, slotOf[2] becomes 0.
      for (int slot = 0; slot < UserDeck::kSlotCount; ++slot) slotOf[static_cast<size_t>(PositionOf(slot))] = slot;
      for (size_t p = 0; p < 6; ++p) units[p] = shown->Units()[p];
      supportPosition = recommend::KeepUnits(units, admirals, battlearks);
    }
    int flagSlot = Deck->FlagShip() >= 0 ? Deck->FlagShip() : slotOf[1];
    if (flagSlot == slotOf[static_cast<size_t>(supportPosition)]) flagSlot = slotOf[4];
    recommend::Order(criterion, admirals, battlearks);
    // Runs while Deck is still the kept or cleared one, as the new pairs have to fit beside its
    // cost: 28 spent of 30 leaves 2.
    auto chosen = recommend::ChoosePairs(admirals, battlearks, Deck->Cost(), limit, Deck);

    auto next = std::make_shared<UserDeck>();
    next->SetDeckNo(deckNo);
    next->SetName(name);
    next->SetFlagShip(flagSlot);
    Deck = next;
    Deck->SetUnit(slotOf[static_cast<size_t>(supportPosition)], -1, -1);
    recommend::Fill(*Deck, units, slotOf, supportPosition, chosen);

    if (DeckSlider) engine::Forget(DeckSlider->SetDeckNo(deckNo, false));
    // The support unit, made again for the new deck.
    SetSupport();
    PublishDeck();
    co_await UnitInit(-1);
  }
  if (RecommendDialog) {
    // Muted for this one Close; without the reset below, later closes would be silent too.
    RecommendDialog->IsMuteCloseButtonSE = true;
    RecommendDialog->Close();
    RecommendDialog->IsMuteCloseButtonSE = false;
  }
}

}  // namespace kavro::scenes::formation::formation
