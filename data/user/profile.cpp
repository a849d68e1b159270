/*
 * Answers questions about a player's profile: which admiral to display, whether holdings have
 * reached their limits, and how long stamina takes to refill. The profile holds only ids and
 * limits, so the held records, master rows and server time come from the shared data context. Each
 * part of that context may be absent, and the functions then return null, false or a fallback.
 * Functions returning master rows, colours or units are free functions, which the registration
 * wraps in lambdas.
 */
#include "data/user/profile.h"

#include <cmath>

#include "base/int32.h"
#include "base/round.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {
namespace {

constexpr int32_t kProtagonistId = 310;
// Seconds needed to recover one point of stamina.
constexpr int32_t kStaminaRecoverSeconds = 300;
constexpr data::Color32 kRed{255, 0, 0, 255};
constexpr data::Color32 kWhite{255, 255, 255, 255};

// The number of held admirals (battlearks); null without the held list.
std::optional<size_t> HeldAdmirals() {
  auto all = data::DataContext::User();
  if (!all || !all->Admirals()) return std::nullopt;
  return all->Admirals()->Items().size();
}

// Nullopt means there is no list to count, which the limit checks treat differently from an empty
// list.
std::optional<size_t> HeldBattlearks() {
  auto all = data::DataContext::User();
  if (!all || !all->Battlearks()) return std::nullopt;
  return all->Battlearks()->Items().size();
}

// An unknown holding is never over a limit. The size is converted to a signed type because
// comparing it unsigned would turn a negative limit into a huge one.
bool Above(std::optional<size_t> held, int64_t limit) { return held && static_cast<int64_t>(*held) > limit; }
bool AtLeast(std::optional<size_t> held, int64_t limit) { return held && static_cast<int64_t>(*held) >= limit; }

}  // namespace

// Searches the player's own records by record id, not by master id; when ids repeat, the first
// record is taken.
std::shared_ptr<Admiral> Profile::FavoriteAdmiral() const {
  auto all = data::DataContext::User();
  return all && all->Admirals() ? data::master_lookup::FirstById(all->Admirals()->Items(), FavoriteAdmiralId()) : nullptr;
}

bool Profile::IsSpecialFavoriteAdmiralSet() const { return SpecialFavoriteAdmiralOf(*this) != nullptr; }

bool Profile::IsHallam() const {
  auto row = SpecialFavoriteAdmiralOf(*this);
  return row && row->Id() == kProtagonistId;
}

bool Profile::IsFavoriteAdmiralDisplay() const { return FavoriteAdmiralDisplayOf(*this) != nullptr; }

// This check is strict while the gacha check includes its bound. With a maximum of 100 and an
// allowance of 100, holding 100 passes both, 101 trips this one, and 200 trips the gacha one as
// well.
bool Profile::IsAdmiralUpperLimit() const { return Above(HeldAdmirals(), MaxAdmiral()); }
bool Profile::IsBattlearkUpperLimit() const { return Above(HeldBattlearks(), MaxBattleark()); }
// Widened before adding, so a large maximum cannot overflow 32 bits.
bool Profile::IsGachaAdmiralUpperLimit() const { return AtLeast(HeldAdmirals(), int64_t{MaxAdmiral()} + OverAdmiralNumber); }
bool Profile::IsGachaBattlearkUpperLimit() const {
  return AtLeast(HeldBattlearks(), int64_t{MaxBattleark()} + OverBattlearkNumber);
}

int32_t Profile::GetRemainingApAllRecoverSecond() const {
  auto all = data::DataContext::User();
  // Stamina figures come from the held profile when there is one, otherwise from this object. The
  // reference stays valid because all keeps its owner alive until the function returns.
  const Profile& held = all && all->Profile() ? *all->Profile() : *this;
  // Missing points times seconds per point: (20 - 10) * 300 = 3000. With 250 seconds elapsed, 2750
  // remain.
  const int32_t need = base::WrapMul(base::WrapSub(held.MaxStamina(), held.Stamina()), kStaminaRecoverSeconds);
  auto since = data::Instant(StaminaDate());
  const int32_t elapsed =
      since ? base::SaturatingToInt32(std::trunc((data::DataContext::ServerTime() - *since).TotalSeconds())) : 0;
  const int32_t left = base::WrapSub(need, elapsed);
  // Full stamina, or more elapsed time than needed, would go negative and is reported as 0.
  return left < 0 ? 0 : left;
}

std::shared_ptr<master::Admiral> SpecialFavoriteAdmiralOf(const Profile& profile) {
  auto all = data::DataContext::Master();
  if (!all || !all->Admirals()) return nullptr;
  // When the oneof holds something else or nothing, id 0 is still looked up. The result is
  // therefore null only as long as no master row has id 0.
  const int32_t id = profile.SfaCase() == Profile::SfaOneofCase::SpecialFavoriteAdmiralId ? profile.SpecialFavoriteAdmiralId() : 0;
  return (*all->Admirals())[id];
}

// The account record is required even for a special favourite, so that check has to stay first.
std::shared_ptr<master::Admiral> FavoriteAdmiralDisplayOf(const Profile& profile) {
  auto user = data::DataContext::User();
  if (!user || !user->User()) return nullptr;
  if (auto special = SpecialFavoriteAdmiralOf(profile)) return special;
  auto owned = profile.FavoriteAdmiral();
  auto master = data::DataContext::Master();
  if (!owned || !master || !master->Admirals()) return nullptr;
  // Goes from the held record to its master id: record 9 with admiral id 20 gives master row 20.
  return (*master->Admirals())[owned->AdmiralId()];
}

std::shared_ptr<Unit> SupportUnitOf(const Profile& profile) {
  return std::make_shared<Unit>(profile.AdmiralId(), profile.BattlearkId(), std::make_shared<Deck>());
}

// Each colour follows the matching limit flag, so text and flag cannot disagree.
data::Color32 AdmiralUpperLimitTextColor(const Profile& profile) { return profile.IsAdmiralUpperLimit() ? kRed : kWhite; }
data::Color32 BattlearkUpperLimitTextColor(const Profile& profile) {
  return profile.IsBattlearkUpperLimit() ? kRed : kWhite;
}
data::Color32 GachaAdmiralUpperLimitTextColor(const Profile& profile) {
  return profile.IsGachaAdmiralUpperLimit() ? kRed : kWhite;
}
data::Color32 GachaBattlearkUpperLimitTextColor(const Profile& profile) {
  return profile.IsGachaBattlearkUpperLimit() ? kRed : kWhite;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

// Colours pass through ToEngineColor on the way out, while C++ callers get the plain Color32.
void RegisterProfileMembers() {
  using P = user::Profile;
  r::Register<P>("kavro.api.types.user.Profile")
      .Property("FavoriteAdmiral", &P::FavoriteAdmiral)
      .Property("SpecialFavoriteAdmiral", [](const P& p) { return user::SpecialFavoriteAdmiralOf(p); })
      .Property("IsSpecialFavoriteAdmiralSet", &P::IsSpecialFavoriteAdmiralSet)
      .Property("IsHallam", &P::IsHallam)
      .Property("FavoriteAdmiralDisplay", [](const P& p) { return user::FavoriteAdmiralDisplayOf(p); })
      .Property("IsFavoriteAdmiralDisplay", &P::IsFavoriteAdmiralDisplay)
      .Property("SupportUnit", [](const P& p) { return user::SupportUnitOf(p); })
      .Property("CurrentExperimentPointDisplay", &P::CurrentExperimentPointDisplay)
      .Property("NextExperimentPointDisplay", &P::NextExperimentPointDisplay)
      .Property("IsAdmiralUpperLimit", &P::IsAdmiralUpperLimit)
      .Property("IsBattlearkUpperLimit", &P::IsBattlearkUpperLimit)
      .Property("AdmiralUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::AdmiralUpperLimitTextColor(p)); })
      .Property("BattlearkUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::BattlearkUpperLimitTextColor(p)); })
      .StaticField("OverAdmiralNumber", &P::OverAdmiralNumber)
      .StaticField("OverBattlearkNumber", &P::OverBattlearkNumber)
      .Property("MaxGachaAdmiral", &P::MaxGachaAdmiral)
      .Property("MaxGachaBattleark", &P::MaxGachaBattleark)
      .Property("IsGachaAdmiralUpperLimit", &P::IsGachaAdmiralUpperLimit)
      .Property("IsGachaBattlearkUpperLimit", &P::IsGachaBattlearkUpperLimit)
      .Property("GachaAdmiralUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::GachaAdmiralUpperLimitTextColor(p)); })
      .Property("GachaBattlearkUpperLimitTextColor",
                [](const P& p) { return ToEngineColor(user::GachaBattlearkUpperLimitTextColor(p)); })
      .Method("GetRemainingApAllRecoverSecond", &P::GetRemainingApAllRecoverSecond);
}

}  // namespace kavro::data::member_registration
