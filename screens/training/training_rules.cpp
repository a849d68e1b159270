/*
 * Answers the training screens' questions about held units, decks, items and crests from the
 * player's store, and switches the nodes that show an evolution base. The store is fetched again
 * on each call and nothing is cached here, so answers follow its current content. The lookups
 * share a few templates that turn an absent store or list into an empty result, which spares
 * callers the null checks. Crest and item costs both go through HeldCount.
 */
#include "screens/training/training_rules.h"

#include <algorithm>
#include <unordered_set>

#include "api/data_manager.h"
#include "base/parse.h"

namespace kavro::scenes::training {

namespace {

using api::types::master::TagType;

std::shared_ptr<api::types::user::All> Store() { return api::DataManager::User(); }

// Returns the list's own items, or one static empty container per list type. The reference does
// not keep the list alive, so use it at once and do not store it across a change of the player's
// data.
template <class List>
const auto& HeldOf(const std::shared_ptr<List>& list) {
  static const std::decay_t<decltype(list->Items())> none;
  return list ? list->Items() : none;
}

template <class Units>
auto FirstById(const Units& units, int64_t id) {
  for (const auto& u : units)
    if (u && u->Id() == id) return u;
  return typename Units::value_type();
}

// Compares the decimal spelling and parses nothing: "7" finds id 7, while "07" or "+7" finds none,
// and malformed text simply fails to match.
template <class Units>
auto FirstByText(const Units& units, const std::string& text) {
  for (const auto& u : units)
    if (u && std::to_string(u->Id()) == text) return u;
  return typename Units::value_type();
}

// The six slots of every deck as `slots` gives them, in deck order.
template <class Slots>
std::vector<int64_t> EveryDeck(Slots slots) {
  // The result is flat. A null deck adds no slots, so the ids of later decks move up and a
  // position tells the deck only when no deck is null.
  std::vector<int64_t> ids;
  auto user = Store();
  if (!user || !user->Decks()) return ids;
  for (const auto& deck : user->Decks()->Items()) {
    if (!deck) continue;
    for (int64_t id : slots(*deck)) ids.push_back(id);
  }
  return ids;
}

}  // namespace

const std::vector<UserAdmiralPtr>& HeldAdmirals() {
  auto user = Store();
  return HeldOf(user ? user->Admirals() : nullptr);
}

UserAdmiralPtr FindAdmiral(int64_t id) { return FirstById(HeldAdmirals(), id); }

UserAdmiralPtr FindAdmiralByText(const std::string& text) { return FirstByText(HeldAdmirals(), text); }

const std::vector<UserBattlearkPtr>& HeldBattlearks() {
  auto user = Store();
  return HeldOf(user ? user->Battlearks() : nullptr);
}

UserBattlearkPtr FindBattleark(int64_t id) { return FirstById(HeldBattlearks(), id); }

UserBattlearkPtr FindBattlearkByText(const std::string& text) { return FirstByText(HeldBattlearks(), text); }

std::vector<int64_t> AllDeckAdmirals() {
  return EveryDeck([](const api::types::user::Deck& d) { return d.Admirals(); });
}

std::vector<int64_t> AllDeckBattlearks() {
  return EveryDeck([](const api::types::user::Deck& d) { return d.Battlearks(); });
}

std::vector<int64_t> DistinctDeckBattlearks() { return Distinct(AllDeckBattlearks()); }

std::vector<int64_t> DistinctDeckAdmirals() { return Distinct(AllDeckAdmirals()); }

std::vector<int64_t> ActiveDeckAdmirals() {
  auto user = Store();
  if (!user || !user->Decks()) return {};
  for (const auto& deck : user->Decks()->Items()) {
    if (!deck || !deck->IsActive()) continue;
    // Returns at the first active deck, so a later one that is also marked active is ignored.
    auto slots = deck->Admirals();
    return std::vector<int64_t>(slots.begin(), slots.end());
  }
  return {};
}

int64_t SupportAdmiralId() {
  auto user = Store();
  return user && user->Profile() ? user->Profile()->AdmiralId() : 0;
}

int64_t SupportBattlearkId() {
  auto user = Store();
  return user && user->Profile() ? user->Profile()->BattlearkId() : 0;
}

std::shared_ptr<api::types::master::Item> MasterItem(int32_t id) {
  auto master = api::DataManager::Master();
  auto items = master ? master->Items() : nullptr;
  return items ? (*items)[id] : nullptr;
}

int32_t HeldCount(int32_t itemId) {
  auto user = Store();
  return user && user->Inventory() ? user->Inventory()->Count()[itemId] : 0;
}

// Ties each faction tag to the inventory item that holds its crests; a new faction needs a case
// here and an entry in the list of CrestFactions.
int32_t HeldCrest(TagType faction) {
  switch (faction) {
    case TagType::FactionAll: return HeldCount(13);
    case TagType::FactionElect: return HeldCount(14);
    case TagType::FactionEnd: return HeldCount(15);
    default: return 0;
  }
}

// The order comes from the fixed list, not from the row: a row with FactionEnd before FactionAll
// gives FactionAll, FactionEnd. A tag repeated in the row appears once.
std::vector<TagType> CrestFactions(const MasterAdmiral& master) {
  std::vector<TagType> out;
  for (TagType tag : {TagType::FactionAll, TagType::FactionElect, TagType::FactionEnd})
    if (std::find(master.Faction().begin(), master.Faction().end(), tag) != master.Faction().end()) out.push_back(tag);
  return out;
}

// Crests of different factions are not added up: at cost 10, holding 6 of one and 6 of another is
// not enough. A row without these tags fails even at cost 0.
bool AnyCrestCovers(const MasterAdmiral& master, int32_t cost) {
  for (TagType tag : CrestFactions(master))
    if (HeldCrest(tag) >= cost) return true;
  return false;
}

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

bool ItemsCovered(const std::vector<std::shared_ptr<api::types::ItemList>>* items) {
  if (!items) return true;
  for (const auto& item : *items)
    if (item && HeldCount(item->ItemId()) < item->Count()) return false;
  return true;
}

// The insert succeeds only for an unseen id, so 11, -1, 0, 12, 0, 0, 11 becomes 11, -1, 0, 12. The
// slot markers 0 and -1 are ordinary values here and survive once each.
std::vector<int64_t> Distinct(const std::vector<int64_t>& ids) {
  std::vector<int64_t> out;
  std::unordered_set<int64_t> seen;
  for (int64_t id : ids)
    if (seen.insert(id).second) out.push_back(id);
  return out;
}

// Text that does not parse counts as no id, just like "0"; a negative number such as "-1" passes.
bool IsNonZeroId(const std::string& text) {
  auto value = base::TryParseInt64(text);
  return value && *value != 0;
}

// Null means there is no such row, while a row of blank entries gives an empty list. ItemsCovered
// accepts both, so a caller that must tell them apart has to test for null first.
std::shared_ptr<std::vector<std::shared_ptr<api::types::ItemList>>> StageItems(
    const std::vector<std::shared_ptr<api::types::ItemLists>>& rows, int32_t stage) {
  if (stage < 0 || stage >= static_cast<int32_t>(rows.size()) || !rows[stage]) return nullptr;
  auto items = std::make_shared<std::vector<std::shared_ptr<api::types::ItemList>>>();
  for (const auto& item : rows[stage]->Items())
    if (item && item->ItemId() != 0 && item->Count() != 0) items->push_back(item);
  return items;
}

// The first three lines show exactly one button: power-up below the cap whatever canStart says,
// otherwise start or its dark twin.
void ShowEvolutionBase(const EvolutionView& v, bool atCap, bool canStart) {
  Show(v.powerUpButton, !atCap);
  Show(v.startButton, atCap && canStart);
  Show(v.startDarkButton, atCap && !canStart);
  Show(v.activeFrame, false);
  Show(v.standbyFrameBig, false);
  Show(v.baseSelectButton, false);
  for (const auto* node : {&v.activeFrameBig, &v.frameContent, &v.unit, &v.unitName, &v.baseChangeButton})
    Show(*node, true);
}

}  // namespace kavro::scenes::training
