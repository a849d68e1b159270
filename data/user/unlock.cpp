/*
 * Derives admiral lists from an Unlock's entries by joining each with its master row through
 * AdmiralOf. Sorted drops entries without a usable row, filters by faction and orders by the row's
 * number, and the Display variants pass that result through WithVoices, which keeps only admirals
 * with a voice to show. No list is stored, so each call builds its result again from the current
 * data.
 */
#include "data/user/unlock.h"

#include <algorithm>

#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {
namespace {

using AdmiralList = Unlock::AdmiralList;
using master::TagType;

// The real admirals of `admirals` (of the faction when given), sorted stably by master no.
AdmiralList Sorted(const Unlock& unlock, std::optional<TagType> faction) {
  // The number is kept beside each entry so that sorting needs no further row lookups.
  std::vector<std::pair<int32_t, std::shared_ptr<UnlockAdmiral>>> keyed;
  for (const auto& entry : unlock.Admiral()) {
    if (!entry) continue;
    auto row = AdmiralOf(*entry);
    if (!row || !row->IsAdmiral()) continue;
    if (faction && std::find(row->Faction().begin(), row->Faction().end(), *faction) == row->Faction().end()) continue;
    keyed.emplace_back(row->No(), entry);
  }
  // Compares numbers alone, so entries with equal numbers keep their order from the unlock list;
  // comparing whole pairs would order them by pointer.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  AdmiralList out;
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

// The entries of `list` for which the held voice list has a record of the admiral with at least
// one unlocked visible voice, in order.
AdmiralList WithVoices(AdmiralList list) {
  auto user = data::DataContext::User();
  const auto voices = user ? user->Voice() : nullptr;
  // Returning false keeps the entry, and without a voice list every entry is removed. Entries are
  // not checked for null because Sorted has already skipped those.
  std::erase_if(list, [&](const std::shared_ptr<UnlockAdmiral>& entry) {
    if (voices)
      for (const auto& v : voices->Items())
        if (v && v->AdmiralId() == entry->Id() && !v->GetNormalAdmiralVoices().empty()) return false;
    return true;
  });
  return list;
}

}  // namespace

// Null when the table has no row with the entry's id; Sorted and UnlockAdmiralGroup skip such
// entries.
std::shared_ptr<master::Admiral> AdmiralOf(const UnlockAdmiral& entry) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Admirals(); }, entry.Id());
}

// Lists each group once, in order of first appearance: groups 5, 2, 5 give 5, 2. Unlike Sorted, it
// does not ask for IsAdmiral.
std::vector<int32_t> Unlock::UnlockAdmiralGroup() const {
  std::vector<int32_t> groups;
  for (const auto& entry : Admiral()) {
    auto row = entry ? AdmiralOf(*entry) : nullptr;
    if (row && std::find(groups.begin(), groups.end(), row->Group()) == groups.end()) groups.push_back(row->Group());
  }
  return groups;
}

AdmiralList Unlock::AllList() const { return Sorted(*this, std::nullopt); }
// FactionAll is a faction tag of its own, so this list can be shorter than AllList, which passes
// no faction.
AdmiralList Unlock::AttrAllList() const { return Sorted(*this, TagType::FactionAll); }
AdmiralList Unlock::AttrElectList() const { return Sorted(*this, TagType::FactionElect); }
AdmiralList Unlock::AttrEndList() const { return Sorted(*this, TagType::FactionEnd); }
AdmiralList Unlock::AllListDisplay() const { return WithVoices(AllList()); }
AdmiralList Unlock::AttrAllListDisplay() const { return WithVoices(AttrAllList()); }
AdmiralList Unlock::AttrElectListDisplay() const { return WithVoices(AttrElectList()); }
AdmiralList Unlock::AttrEndListDisplay() const { return WithVoices(AttrEndList()); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterUnlockMembers() {
  using U = user::Unlock;
  r::Register<U>("kavro.api.types.user.Unlock")
      .Property("UnlockAdmiralGroup", &U::UnlockAdmiralGroup)
      .Property("AllList", &U::AllList)
      .Property("AttrAllList", &U::AttrAllList)
      .Property("AttrElectList", &U::AttrElectList)
      .Property("AttrEndList", &U::AttrEndList)
      .Property("AllListDisplay", &U::AllListDisplay)
      .Property("AttrAllListDisplay", &U::AttrAllListDisplay)
      .Property("AttrElectListDisplay", &U::AttrElectListDisplay)
      .Property("AttrEndListDisplay", &U::AttrEndListDisplay);
  // Publishes the master row as a property of the entry, although AdmiralOf is a free function; an
  // entry without a row yields null.
  r::Register<user::UnlockAdmiral>("kavro.api.types.user.UnlockAdmiral")
      .Property("Admiral", [](const user::UnlockAdmiral& e) { return user::AdmiralOf(e); });
}

}  // namespace kavro::data::member_registration
