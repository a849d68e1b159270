/*
 * Reads a box's request: it lists the player's records as copies, names the keys that tag and
 * disable them, and works out the preselection and the single pick's answer. The lists are built
 * first, because the tagging step writes its flags into their records through the member pointers
 * given here.
 */
#include "screens/formation/box_request.h"

#include <algorithm>

#include "api/data_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::formation::box {

namespace user = api::types::user;

std::vector<AdmiralPtr> ListAdmirals(const core::SceneData& data, bool favouriteMode) {
  std::vector<AdmiralPtr> out;
  auto all = api::DataManager::User();
  if (!all || !all->Admirals()) return out;
  const std::optional<int64_t> filterId = Number(data, "FilterId");
  const bool nonMaterial = data.Exist("NonMaterial");
  out.reserve(all->Admirals()->Items().size());
  for (const auto& a : all->Admirals()->Items()) {
    if (!a) continue;
    if (filterId) {
      if (a->AdmiralId() != *filterId) continue;
    } else if (favouriteMode) {
      auto row = a->Master();
      if (!row->IsAdmiral() || row->IsTakomiral()) continue;
    } else if (nonMaterial && a->Master()->ExpItem() != api::types::master::ExpItem::Normal) {
      continue;
    }
    // The entry is a copy because the box sets annotation flags on it, and these must not show up
    // in the user store.
    out.push_back(std::make_shared<user::Admiral>(*a));
  }
  std::stable_sort(out.begin(), out.end(), [](const AdmiralPtr& x, const AdmiralPtr& y) { return x->Id() < y->Id(); });
  return out;
}

std::vector<BattlearkPtr> ListBattlearks(const core::SceneData& data) {
  std::vector<BattlearkPtr> out;
  auto all = api::DataManager::User();
  if (!all || !all->Battlearks()) return out;
  const bool nonMaterial = data.Exist("NonMaterial");
  out.reserve(all->Battlearks()->Items().size());
  for (const auto& b : all->Battlearks()->Items()) {
    if (!b || (nonMaterial && b->Master()->IsExpItem())) continue;
    out.push_back(std::make_shared<user::Battleark>(*b));
  }
  return out;
}

const TagKeys<user::Admiral>& AdmiralTagKeys() {
  using A = user::Admiral;
  // The order of the growth keys is also the order in which their ids enter the disabled list.
  static const TagKeys<A> keys{{{"DisableLastEvolutionIds", &A::HasLastEvolutionAnnotation},
                                {"DisableLvMaxIds", &A::HasLevelMaxAnnotation},
                                {"DisableSkillLvMaxIds", &A::HasSkillLevelMaxAnnotation},
                                {"DisableBadgeLvMaxIds", &A::HasBadgeLevelMaxAnnotation},
                                {"DisableArmamentIds", &A::HasArmamentAnnotation},
                                {"DisableAwakenIds", &A::HasAwakenAnnotation}},
                               &A::HasFavoriteAnnotation,
                               "DisableAdmiralLocked",
                               "DisableAdmiralIds"};
  return keys;
}

const TagKeys<user::Battleark>& BattlearkTagKeys() {
  using B = user::Battleark;
  // The null favourite member makes the tagging skip its favourite step for battlearks.
  static const TagKeys<B> keys{{{"DisableLastEvolutionIds", &B::HasLastEvolutionAnnotation},
                                {"DisableLvMaxIds", &B::HasLvMaxAnnotation}},
                               nullptr,
                               "DisableBattlearkLocked",
                               "DisableBattlearkIds"};
  return keys;
}

std::vector<int64_t> Preselected(const core::SceneData& data, const char* idKey, const char* idsKey,
                                 const std::vector<int64_t>& locked, std::optional<int64_t> excluded) {
  std::vector<int64_t> out;
  // The single key wins whenever it exists, even with the value 0, and the array is then not read.
  if (auto id = Number(data, idKey)) {
    out.push_back(*id);
  } else {
    out = IdArray(data, idsKey);
  }
  std::erase_if(out, [&](int64_t id) {
    return (excluded && id == *excluded) || std::find(locked.begin(), locked.end(), id) != locked.end();
  });
  return out;
}

// With base 9, a tap on 4 answers 4, no tap with {5, 6} selected answers 5, and no tap with
// nothing selected answers 9. A base below 1 counts as none.
int64_t SinglePick(int64_t tapped, const std::vector<int64_t>& selected, int64_t baseId) {
  if (tapped != 0) return tapped;
  if (baseId < 1 || !selected.empty()) return selected.empty() ? 0 : selected.front();
  return baseId;
}

}  // namespace kavro::scenes::formation::box
