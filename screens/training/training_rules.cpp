#include "screens/training/training_rules.h"

#include <algorithm>
#include <unordered_set>

#include "api/data_manager.h"
#include "base/parse.h"

namespace kavro::scenes::training {

namespace {

using api::types::master::TagType;

std::shared_ptr<api::types::user::All> Store() { return api::DataManager::User(); }

}  // namespace

const std::vector<UserAdmiralPtr>& HeldAdmirals() {
  static const std::vector<UserAdmiralPtr> none;
  auto user = Store();
  if (!user || !user->Admirals()) return none;
  return user->Admirals()->Items();
}

UserAdmiralPtr FindAdmiral(int64_t id) {
  for (const auto& a : HeldAdmirals())
    if (a && a->Id() == id) return a;
  return nullptr;
}

UserAdmiralPtr FindAdmiralByText(const std::string& text) {
  for (const auto& a : HeldAdmirals())
    if (a && std::to_string(a->Id()) == text) return a;
  return nullptr;
}

std::vector<int64_t> AllDeckAdmirals() {
  std::vector<int64_t> ids;
  auto user = Store();
  if (!user || !user->Decks()) return ids;
  for (const auto& deck : user->Decks()->Items()) {
    if (!deck) continue;
    for (int64_t id : deck->Admirals()) ids.push_back(id);
  }
  return ids;
}

std::vector<int64_t> DistinctDeckAdmirals() { return Distinct(AllDeckAdmirals()); }

std::vector<int64_t> ActiveDeckAdmirals() {
  auto user = Store();
  if (!user || !user->Decks()) return {};
  for (const auto& deck : user->Decks()->Items()) {
    if (!deck || !deck->IsActive()) continue;
    auto slots = deck->Admirals();
    return std::vector<int64_t>(slots.begin(), slots.end());
  }
  return {};
}

int64_t SupportAdmiralId() {
  auto user = Store();
  return user && user->Profile() ? user->Profile()->AdmiralId() : 0;
}

int32_t HeldCount(int32_t itemId) {
  auto user = Store();
  return user && user->Inventory() ? user->Inventory()->Count()[itemId] : 0;
}

int32_t HeldCrest(TagType faction) {
  switch (faction) {
    case TagType::FactionAll: return HeldCount(13);
    case TagType::FactionElect: return HeldCount(14);
    case TagType::FactionEnd: return HeldCount(15);
    default: return 0;
  }
}

std::vector<TagType> CrestFactions(const MasterAdmiral& master) {
  std::vector<TagType> out;
  for (TagType tag : {TagType::FactionAll, TagType::FactionElect, TagType::FactionEnd})
    if (std::find(master.Faction().begin(), master.Faction().end(), tag) != master.Faction().end()) out.push_back(tag);
  return out;
}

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

std::vector<int64_t> Distinct(const std::vector<int64_t>& ids) {
  std::vector<int64_t> out;
  std::unordered_set<int64_t> seen;
  for (int64_t id : ids)
    if (seen.insert(id).second) out.push_back(id);
  return out;
}

bool IsNonZeroId(const std::string& text) {
  auto value = base::TryParseInt64(text);
  return value && *value != 0;
}

}  // namespace kavro::scenes::training
