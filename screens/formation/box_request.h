// The unit boxes' request: the keys a calling screen leaves in the box's parameter bag, the
// box's own copies of the records they list, the disabled records with their reason tags, the
// preselection and the answer handed back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/scene_data.h"
#include "kavro/types/user.msg_fwd.h"
#include "screens/formation/scene_keys.h"

namespace kavro::scenes::formation::box {

using AdmiralPtr = std::shared_ptr<api::types::user::Admiral>;
using BattlearkPtr = std::shared_ptr<api::types::user::Battleark>;

// A stored 64-bit id: the stored value itself, never parsed.
inline std::optional<int64_t> StoredId(const core::SceneData& data, std::string_view key) {
  return keys::Typed<int64_t>(data, key);
}
// An id array; absent (or of another kind) reads as empty.
inline std::vector<int64_t> IdArray(const core::SceneData& data, std::string_view key) {
  return keys::Typed<std::vector<int64_t>>(data, key).value_or(std::vector<int64_t>{});
}
// A number read by parsing; absent when the key is not there.
inline std::optional<int64_t> Number(const core::SceneData& data, std::string_view key) {
  if (!data.Exist(key)) return std::nullopt;
  return data.GetLong(key, 0);
}
// The capacity: 0 browses, 1 picks one, more picks up to that many.
inline int32_t Capacity(const core::SceneData& data) { return data.GetInt("Count", 1); }

// Deep copies of the player's admirals by record id: "FilterId", else in favourite mode the real
// admirals that are not of the special kinds, else with "NonMaterial" those that are no
// experience material.
std::vector<AdmiralPtr> ListAdmirals(const core::SceneData& data, bool favouriteMode);
// Deep copies of the player's battlearks in the store's order; "NonMaterial" drops materials.
std::vector<BattlearkPtr> ListBattlearks(const core::SceneData& data);

// The request's keys of one box and the tags they set.
template <class R>
struct TagKeys {
  // The growth keys with their tags, in order; they stack.
  std::vector<std::pair<const char*, bool R::*>> growth;
  // The admiral box's favourite tag (null in the battleark box).
  bool R::*favourite = nullptr;
  const char* lockedKey;
  const char* idsKey;
};

const TagKeys<api::types::user::Admiral>& AdmiralTagKeys();
const TagKeys<api::types::user::Battleark>& BattlearkTagKeys();

struct Disabled {
  std::vector<int64_t> ids;
  // "Disable…Locked" was asked.
  bool lockDisable = false;
};

// How "DisableFavorite" treats the profile's favourite admiral.
enum class FavouriteRule {
  // The boxes: tagged only without a growth, support or deck tag; the matched record's id is
  // disabled, 0 when no listed record matched.
  kBox,
  // The dismissal: tagged without a support or deck tag, whatever its growth tags; disabled only
  // when a listed record matched.
  kSale,
};
struct Favourite {
  int64_t id = 0;
  FavouriteRule rule = FavouriteRule::kBox;
};

// Tags the listed records and gives the disabled ids, in the keys' fixed order. `favourite` is
// the profile's favourite admiral when "DisableFavorite" applies.
template <class R>
Disabled DisableRecords(const core::SceneData& data, const std::vector<std::shared_ptr<R>>& listed,
                        const TagKeys<R>& keys, std::optional<Favourite> favourite) {
  Disabled out;
  std::vector<int64_t>& disabled = out.ids;
  std::unordered_map<int64_t, std::vector<R*>> byId;
  byId.reserve(listed.size());
  for (const auto& r : listed)
    if (r) byId[r->Id()].push_back(r.get());
  // The first listed record of the id that is not the base.
  auto match = [&byId](int64_t id) -> R* {
    auto it = byId.find(id);
    if (it == byId.end()) return nullptr;
    for (R* r : it->second)
      if (!r->HasBaseSelectAnnotation) return r;
    return nullptr;
  };
  auto growth = [&keys](const R& r) {
    for (const auto& [key, tag] : keys.growth)
      if (r.*tag) return true;
    return false;
  };
  auto favoured = [&keys](const R& r) { return keys.favourite && r.*keys.favourite; };

  if (auto id = StoredId(data, "DisableBaseSelectId")) {
    if (auto it = byId.find(*id); it != byId.end()) it->second.front()->HasBaseSelectAnnotation = true;
    disabled.push_back(*id);
  }
  for (const auto& [key, tag] : keys.growth)
    for (int64_t id : IdArray(data, key)) {
      if (R* r = match(id)) r->*tag = true;
      disabled.push_back(id);
    }
  const std::optional<int64_t> support = StoredId(data, "DisableSupportId");
  if (support) {
    if (R* r = match(*support); r && !growth(*r)) r->HasSupportFormationAnnotation = true;
    disabled.push_back(*support);
  }
  for (int64_t id : IdArray(data, "DisableFormationIds")) {
    if (id > 0 && id != support) {
      if (R* r = match(id); r && !growth(*r) && !r->HasSupportFormationAnnotation) r->HasFormationAnnotation = true;
    }
    disabled.push_back(id);
  }
  if (keys.favourite && favourite) {
    const bool box = favourite->rule == FavouriteRule::kBox;
    R* r = match(favourite->id);
    if (r && !(box && growth(*r)) && !r->HasSupportFormationAnnotation && !r->HasFormationAnnotation)
      r->*keys.favourite = true;
    if (r || box) disabled.push_back(r ? r->Id() : 0);
  }
  for (int64_t id : IdArray(data, "SteerableUnavailableIds")) {
    if (id > 0) {
      if (R* r = match(id); r && !growth(*r) && !r->HasSupportFormationAnnotation && !r->HasFormationAnnotation &&
                            !favoured(*r))
        r->HasSteerableUnavailableAnnotation = true;
    }
    disabled.push_back(id);
  }
  if (data.Exist(keys.lockedKey)) {
    out.lockDisable = true;
    for (const auto& r : listed)
      if (r && r->Locked()) disabled.push_back(r->Id());
  }
  for (int64_t id : IdArray(data, keys.idsKey)) disabled.push_back(id);
  return out;
}

// The preselection: the single id key, else the array key, less the records locked in the
// user store and `excluded` (the favourite in the admiral box).
std::vector<int64_t> Preselected(const core::SceneData& data, const char* idKey, const char* idsKey,
                                 const std::vector<int64_t>& locked, std::optional<int64_t> excluded);

// The single pick's answer: the tapped card, else the first selected id when there is no base
// or something is selected (0 when nothing is), else the base.
int64_t SinglePick(int64_t tapped, const std::vector<int64_t>& selected, int64_t baseId);

}  // namespace kavro::scenes::formation::box
