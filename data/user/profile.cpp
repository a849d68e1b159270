#include "data/user/profile.h"

#include "data/data_context.h"

namespace kavro::api::types::user {

std::shared_ptr<Admiral> Profile::FavoriteAdmiral() const {
  auto all = data::DataContext::User();
  if (!all || !all->Admirals()) return nullptr;
  for (const auto& a : all->Admirals()->Items())
    if (a && a->Id() == FavoriteAdmiralId()) return a;
  return nullptr;
}

bool Profile::IsSpecialFavoriteAdmiralSet() const { return SpecialFavoriteAdmiralOf(*this) != nullptr; }

std::shared_ptr<master::Admiral> SpecialFavoriteAdmiralOf(const Profile& profile) {
  auto all = data::DataContext::Master();
  if (!all || !all->Admirals()) return nullptr;
  const int32_t id = profile.SfaCase() == Profile::SfaOneofCase::SpecialFavoriteAdmiralId ? profile.SpecialFavoriteAdmiralId() : 0;
  return (*all->Admirals())[id];
}

}  // namespace kavro::api::types::user
