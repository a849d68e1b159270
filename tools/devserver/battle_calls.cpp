// The devserver's battle calls: a stage started, ended (won or lost) and continued, and the
// profile of a player lent as support.
#include <algorithm>
#include <array>
#include <map>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

constexpr int32_t kPremiumItemId = 8;
// Units of the premium item that one continue takes.
constexpr int32_t kContinueCost = 15;
// Seconds it takes to recover one point of stamina.
constexpr int64_t kStaminaSeconds = 300;

// Null when the master has no stage with this id, so callers must check.
const master::Stage* FindStage(const master::All& m, int32_t id) { return calls::ById(m.stages().items(), id); }

// Finds the player's record for a stage or adds one. The pointer leads into u itself, so what the
// caller changes through it is kept.
user::Stage* StageRecord(user::All& u, int32_t stageId) {
  for (auto& r : *u.mutable_stage()->mutable_items()) {
    if (r.stage_id() == stageId) return &r;
  }
  // A new record takes the highest id plus one: ids 1 and 4 give 5, and an empty list gives 1.
  int64_t id = 0;
  for (const auto& r : u.stage().items()) id = std::max(id, r.id());
  auto* r = u.mutable_stage()->add_items();
  r->set_id(id + 1);
  r->set_stage_id(stageId);
  return r;
}

void CountFinish(user::Stage& record, api::types::BattleScore score) {
  switch (score) {
    case api::types::BATTLE_SCORE_S: record.set_finish_s(record.finish_s() + 1); break;
    case api::types::BATTLE_SCORE_A: record.set_finish_a(record.finish_a() + 1); break;
    case api::types::BATTLE_SCORE_B: record.set_finish_b(record.finish_b() + 1); break;
    case api::types::BATTLE_SCORE_C: record.set_finish_c(record.finish_c() + 1); break;
    // Takes F and also any value without a case of its own.
    default: record.set_finish_f(record.finish_f() + 1); break;
  }
}

// The admiral or battleark record ids of the profile's active deck, in slot order, above 0.
std::vector<int64_t> ActiveDeckUnits(const user::All& u, bool admirals) {
  // Only the first deck with the active number is read, and without one the result is empty.
  // Skipped slots leave no gap, so slots 7, 0, 9 give {7, 9} and an index in the result is not a
  // slot number.
  std::vector<int64_t> ids;
  for (const auto& d : u.decks().items()) {
    if (d.deck_no() != u.profile().active_deck_no()) continue;
    const std::array<int64_t, 6> slots =
        admirals ? std::array<int64_t, 6>{d.admiral_1(), d.admiral_2(), d.admiral_3(), d.admiral_4(), d.admiral_5(), d.admiral_6()}
                 : std::array<int64_t, 6>{d.battleark_1(), d.battleark_2(), d.battleark_3(), d.battleark_4(),
                                          d.battleark_5(), d.battleark_6()};
    for (int64_t id : slots) {
      if (id > 0) ids.push_back(id);
    }
    break;
  }
  return ids;
}

}  // namespace

// Picks the call by name and returns false for a name it does not handle. The request must really
// have the type that belongs to the name, because the casts are not checked. Changes are made in
// _user first and then copied to out, so the reply shows the state after the call.
bool DevServer::AnswerBattle(const std::string& name, const google::protobuf::Message& request,
                             api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  if (name == "ActionBattleStart") {
    const auto& start = static_cast<const api::types::BattleStartRequest&>(request);
    const master::Stage* stage = FindStage(_master, start.stage_id());
    if (stage == nullptr) {
      return calls::RefuseCall(error, refused, api::types::ERROR_CODE_NOT_FOUND,
                               "unknown stage " + std::to_string(start.stage_id()));
    }
    user::Profile* profile = _user.mutable_profile();
    // The points recovered since the stamina was last counted (one per 300 s, up to the
    // maximum); the count is dated now.
    const int64_t now = calls::NowSeconds(_fixedTime);
    // Stamina already above the maximum is left alone, since the min below would otherwise cut it
    // down.
    if (profile->stamina() < profile->max_stamina()) {
      // Whole points only: 950 seconds give 3, so 4 of at most 10 becomes 7. The max with 0 keeps
      // a date in the future from taking points away.
      const int64_t recovered = std::max<int64_t>(0, (now - profile->stamina_date().seconds()) / kStaminaSeconds);
      profile->set_stamina(
          static_cast<int32_t>(std::min<int64_t>(profile->max_stamina(), profile->stamina() + recovered)));
    }
    // Happens before the cost is checked, so a refused start still keeps the recovered points and
    // the new date.
    profile->mutable_stamina_date()->set_seconds(now);
    profile->mutable_stamina_date()->set_nanos(0);
    if (profile->stamina() < stage->stamina()) {
      return calls::RefuseCall(error, refused, api::types::ERROR_CODE_FAILED_PRECONDITION, "APが足りません。");
    }
    profile->set_stamina(profile->stamina() - stage->stamina());
    profile->set_now_stage_id(stage->id());
    // Clears the waves of an earlier stage, as the loop below only adds.
    profile->clear_now_stage_reward();
    // One wave per number from 1, the first of the table for a number, by rising number.
    std::map<int32_t, int32_t> waves;
    // try_emplace keeps the first row for a number and the map sorts by it: rows (no 2, id 20),
    // (no 1, id 10), (no 1, id 11) give 10, then 20.
    for (const auto& w : _master.stage_waves().items()) {
      if (w.stage_id() == stage->id() && w.no() >= 1) waves.try_emplace(w.no(), w.id());
    }
    for (const auto& [no, id] : waves) profile->add_now_stage_reward()->set_stage_wave_id(id);
    *out->mutable_user()->mutable_profile() = *profile;
    return true;
  }
  if (name == "ActionBattleEnd") {
    const auto& end = static_cast<const api::types::BattleEndRequest&>(request);
    const master::Stage* stage = FindStage(_master, end.stage_id());
    if (stage == nullptr) {
      return calls::RefuseCall(error, refused, api::types::ERROR_CODE_NOT_FOUND,
                               "unknown stage " + std::to_string(end.stage_id()));
    }
    const bool won = end.score() != api::types::BATTLE_SCORE_F;
    user::Stage* record = StageRecord(_user, stage->id());
    // Must be worked out before the clear flag is set on the next line, or no win would ever count
    // as the first.
    const bool firstClear = won && !record->is_clear();
    if (won) record->set_is_clear(true);
    CountFinish(*record, end.score());
    auto* status = out->mutable_user()->mutable_user_api_response()->mutable_battle_status();
    status->set_stage_id(stage->id());
    status->set_battle_score(end.score());
    user::Profile* profile = _user.mutable_profile();
    // Rewards, drops and experience are given for a win only. A loss still counts the finish and
    // closes the stage below.
    if (won) {
      status->set_first_reward(firstClear ? user::FIRST_REWARD_STATUS_CLEAR : user::FIRST_REWARD_STATUS_ALREADY);
      status->set_reward_rav_ezede(stage->rav_ezede_count());
      status->set_reward_admiral_point(stage->admiral_point_count());
      status->set_reward_rud_point(stage->rud_point_count());
      status->set_reward_friend_point(stage->friend_point_count());
      // The stand-in draws nothing: a lot's candidate that is certain (1000 per mille) drops.
      for (const auto& lot : stage->item()) {
        for (const auto& candidate : lot.lot()) {
          // Each certain candidate is added, so one lot can drop several items.
          if (candidate.probability() >= 1000) *status->add_drop_item() = candidate.reward();
        }
      }
      // The experience gained raises the levels by the master's level tables.
      profile->set_experiment_point(profile->experiment_point() + stage->player_exp());
      calls::RelevelPlayer(_master, *profile);
      auto* admirals = out->mutable_user()->mutable_admirals();
      // Calling the mutable accessor marks the field as present although nothing is put in it.
      admirals->mutable_deleted();
      for (int64_t id : ActiveDeckUnits(_user, true)) {
        user::Admiral* a = calls::ById(*_user.mutable_admirals()->mutable_items(), id);
        // A deck may name a record the player does not have; it is passed over.
        if (!a) continue;
        a->set_experiment_point(a->experiment_point() + stage->admiral_exp());
        a->set_bonds_experiment_point(a->bonds_experiment_point() + stage->bond_exp());
        // Without a master row the experience is still added and the unit is still sent, but its
        // level is left as it was. The copy into the reply comes afterwards so that it carries the
        // new level.
        if (const auto* row = calls::ById(_master.admirals().items(), a->admiral_id()))
          calls::Relevel(_master.admiral_max_level(), _master.admiral_level(), *row, *a);
        *admirals->add_items() = *a;
      }
      auto* battlearks = out->mutable_user()->mutable_battlearks();
      battlearks->mutable_deleted();
      // Same steps as for the admirals, but battlearks gain no bond experience.
      for (int64_t id : ActiveDeckUnits(_user, false)) {
        user::Battleark* b = calls::ById(*_user.mutable_battlearks()->mutable_items(), id);
        if (!b) continue;
        b->set_experiment_point(b->experiment_point() + stage->battleark_exp());
        if (const auto* row = calls::ById(_master.battlearks().items(), b->battleark_id()))
          calls::Relevel(_master.battleark_max_level(), _master.battleark_level(), *row, *b);
        *battlearks->add_items() = *b;
      }
    }
    // The battle is over whether won or lost, so the current stage is reset before the profile is
    // copied to the reply.
    profile->set_now_stage_id(0);
    profile->clear_now_stage_reward();
    *out->mutable_user()->mutable_profile() = *profile;
    // The record is copied last, with its finish count and clear flag already updated.
    auto* stages = out->mutable_user()->mutable_stage();
    *stages->add_items() = *record;
    stages->mutable_deleted();
    return true;
  }
  if (name == "ActionBattleContinue") {
    user::Inventory* premium = nullptr;
    for (auto& i : *_user.mutable_inventory()->mutable_items()) {
      // The has_item test skips inventory entries that hold something else.
      if (i.has_item() && i.item().item_id() == kPremiumItemId) premium = &i;
    }
    // A count of exactly 15 is enough and leaves 0; 14 is refused with nothing taken.
    if (premium == nullptr || premium->item().count() < kContinueCost) {
      return calls::RefuseCall(error, refused, api::types::ERROR_CODE_FAILED_PRECONDITION, "RavEzedeが足りません。");
    }
    // The entry stays in the inventory even at 0, so it is sent as a changed item and not as a
    // deleted one.
    premium->mutable_item()->set_count(premium->item().count() - kContinueCost);
    auto* delta = out->mutable_user()->mutable_inventory();
    *delta->add_items() = *premium;
    delta->mutable_deleted();
    return true;
  }
  if (name == "GetUserFriendProfile") {
    const auto& ids = static_cast<const api::types::IdList&>(request);
    // An unknown code is left out of the reply and does not refuse the call.
    auto* found = out->mutable_user()->mutable_user_api_response()->mutable_friend_();
    const auto& known = _user.user_api_response();
    for (int64_t code : ids.id()) {
      // Supports are searched before friends, and the break ends the search at the first hit, so a
      // code found in both lists is answered once, from the supports.
      for (const auto* list : {&known.supports(), &known.friend_()}) {
        auto it = std::find_if(list->items().begin(), list->items().end(),
                               [code](const user::Support& s) { return s.friend_code() == code; });
        if (it != list->items().end()) {
          *found->add_items() = *it;
          break;
        }
      }
    }
    found->mutable_deleted();
    return true;
  }
  return false;
}

}  // namespace kavro::devserver
