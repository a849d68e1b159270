/*
 * Flattens the held player state into name and value texts. It takes the user and master roots
 * from the data context, then walks profile, inventory, support units, stages, admirals and
 * battlearks, and a section whose user data is missing adds no pairs. The master tables serve to
 * tell which stage, admiral and battleark records count.
 */
#include "data/user/user_properties.h"

#include "data/data_context.h"
#include "data/master/master_time.h"
#include "data/user/profile.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::data {

std::vector<std::pair<std::string, std::string>> UserProperties(const std::string& env) {
  std::vector<std::pair<std::string, std::string>> out;
  auto all = DataContext::User();
  if (!all) return out;
  // May be null: the stage and unit counts are then still reported, as 0.
  auto masterAll = DataContext::Master();
  auto add = [&out](std::string name, std::string value) { out.emplace_back(std::move(name), std::move(value)); };
  auto number = [&add](std::string name, int64_t value) { add(std::move(name), std::to_string(value)); };

  add("env", env);
  if (const auto& p = all->Profile()) {
    add("name", p->Name());
    number("level", p->Level());
    number("continue_login", p->ContinueLogin());
    number("total_login", p->TotalLogin());
    add("gender", std::string(api::types::user::EnumName(p->Sex())));
    // Left out when the birthday gives no instant.
    if (auto birthday = Instant(p->Birthday())) add("birthday", birthday->ToString("yyyy-MM-dd"));
  }
  if (const auto& inv = all->Inventory()) {
    number("rav_ezede", inv->RavEzedePayed());
    number("rav_ezede_free", inv->RavEzedeFree());
    number("adp", inv->AdmiralPoint());
    number("akp", inv->RudPoint());
    number("friend_point", inv->FriendPoint());
    number("green_crest", inv->GreenCrest());
    number("blue_crest", inv->BlueCrest());
    number("red_crest", inv->RedCrest());
  }
  // The profile is visited a second time because the support and favorite pairs come after the
  // inventory in the reporting order.
  if (const auto& p = all->Profile()) {
    auto lent = api::types::user::SupportUnitOf(*p);
    if (lent->Admiral) number("support_admiral", lent->Admiral->AdmiralId());
    if (lent->Battleark) number("support_battleark", lent->Battleark->BattlearkId());
    if (auto favorite = p->FavoriteAdmiral()) number("favorite_admiral", favorite->AdmiralId());
  }
  if (const auto& stages = all->Stage()) {
    int64_t progress = 0, count = 0;
    const auto* table = masterAll ? masterAll->Stages().get() : nullptr;
    for (const auto& s : stages->Items()) {
      if (!s || !s->IsClear() || !table) continue;
      auto row = (*table)[s->StageId()];
      if (!row) continue;
      // Counts cleared stage records, not chapters: two stages labelled 第1章 add 2, and one
      // labelled 外伝 adds nothing.
      if (row->Label1().find("章") != std::string::npos) ++progress;
      // The first term is widened, so the whole sum runs in 64 bits.
      count += int64_t{s->FinishS()} + s->FinishA() + s->FinishB() + s->FinishC();
    }
    number("stage_clear_progress", progress);
    number("stage_clear_count", count);
  }
  if (const auto& admirals = all->Admirals()) {
    int64_t n = 0;
    for (const auto& a : admirals->Items()) {
      auto row = a && masterAll && masterAll->Admirals() ? (*masterAll->Admirals())[a->AdmiralId()] : nullptr;
      // Counts records, so two of the same admiral add 2; a record without a master row adds
      // nothing.
      if (row && row->IsAdmiral()) ++n;
    }
    number("count_admiral", n);
  }
  if (const auto& battlearks = all->Battlearks()) {
    int64_t n = 0;
    for (const auto& b : battlearks->Items()) {
      auto row = b && masterAll && masterAll->Battlearks() ? (*masterAll->Battlearks())[b->BattlearkId()] : nullptr;
      if (row && row->IsBattleark()) ++n;
    }
    number("count_battleark", n);
  }
  return out;
}

}  // namespace kavro::data
