// The devserver's home sub-screen calls: receiving presents into the boxes and stacks, and
// claiming missions into the present box, and the friend requests and answers.
#include <algorithm>
#include <ctime>
#include <set>
#include <utility>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
using calls::NextId;

}  // namespace

// The answer carries the whole mission list but just the new presents of the inventory, so a
// mission that is skipped here still comes back unchanged.
void DevServer::ClaimMissions(const api::types::IdList& request, api::types::RpcResult* out) {
  // Each complete, unclaimed mission named is marked claimed and its master rewards arrive as
  // one present in the box.
  auto* inventory = out->mutable_user()->mutable_inventory();
  // The call is made for its side effect: a protobuf mutable accessor marks the field present, so
  // the answer holds a deleted list even though nothing is removed.
  inventory->mutable_deleted();
  user::Mission& missions = *_user.mutable_mission();
  for (int32_t id : request.id()) {
    // Stays null for an id the master data lacks, and such an id is skipped rather than refused.
    // The search has no break, so the last row with the id counts.
    const api::types::master::Mission* row = nullptr;
    for (const auto& m : _master.missions().items())
      if (m.id() == id) row = &m;
    if (!row) continue;
    // The request does not say which kind of mission an id belongs to, so all five lists are
    // searched for it.
    for (auto* list : {missions.mutable_main_mission(), missions.mutable_daily_mission(), missions.mutable_weekly_mission(),
                       missions.mutable_lounge_mission(), missions.mutable_event_mission()})
      for (auto& detail : *list) {
        // The received date is the mark of a claimed mission. An id named twice in one request
        // therefore gives one present: the second pass finds the date set by the first.
        if (detail.id() != id || detail.has_received_date()) continue;
        // The goal grows with each earlier clear: with count 10, add_count 5 and clear_count 2 the
        // mission needs 10 + 5 * 2 = 20. The const view is needed because protobuf also generates
        // a non-const clear_count() that resets the count field, and overload resolution would
        // pick that one on a mutable detail.
        if (detail.count() < row->count() + row->add_count() * std::as_const(detail).clear_count()) continue;
        detail.mutable_received_date()->set_seconds(std::time(nullptr));
        user::Inventory* entry = _user.mutable_inventory()->add_items();
        // The entry is already in the list here, still with id 0, when the next id is worked out.
        entry->set_id(NextId(_user.inventory().items()));
        auto* present = entry->mutable_present();
        present->set_detail_type(user::PRESENT_DETAIL_TYPE_MISSION);
        present->set_detail_id(id);
        present->set_name(row->name());
        *present->mutable_reward() = row->reward();
        // The present ends 30 days after the claim, 2592000 seconds.
        present->mutable_end_date()->set_seconds(std::time(nullptr) + 30 * 24 * 3600);
        *inventory->add_items() = *entry;
      }
  }
  *out->mutable_user()->mutable_mission() = missions;
}

// Returns false for a name outside its set without touching the answer, which lets AnswerHome go
// on to its own calls.
bool DevServer::AnswerFriendAction(const std::string& name, const google::protobuf::Message& request,
                                   api::types::RpcResult* out) {
  // A request sent waits for the other side; an accepted request becomes a friendship; a
  // rejection or a removal ends the relation. Each answers the whole relation list.
  static const std::set<std::string> kCalls = {"ActionConfirmFriend", "ActionApprovalFriend", "ActionRejectionFriend",
                                               "ActionRemoveFriend"};
  if (!kCalls.count(name)) return false;
  auto* relations = _user.mutable_friends()->mutable_items();
  for (int64_t code : static_cast<const api::types::IdList&>(request).id()) {
    // Searched again for each code, because the add and the erase below change the list and can
    // leave an older iterator invalid.
    auto held = std::find_if(relations->begin(), relations->end(), [code](const user::Friend& f) { return f.friend_id() == code; });
    // A code that already has a relation, pending or accepted, matches no branch and stays as it
    // is, so sending the codes 7 and 7 adds one entry.
    if (name == "ActionConfirmFriend" && held == relations->end()) {
      user::Friend* added = _user.mutable_friends()->add_items();
      added->set_id(NextId(*relations));
      added->set_friend_id(code);
      added->set_status(user::FRIEND_STATUS_PENDING);
    } else if (name == "ActionApprovalFriend" && held != relations->end()) {
      held->set_status(user::FRIEND_STATUS_FRIEND);
    } else if ((name == "ActionRejectionFriend" || name == "ActionRemoveFriend") && held != relations->end()) {
      // held must not be used after this; the loop goes straight on to the next code and a fresh
      // search.
      relations->erase(held);
    }
  }
  *out->mutable_user()->mutable_friends() = _user.friends();
  out->mutable_user()->mutable_user_api_response()->set_friend_api_status(user::FRIEND_API_STATUS_SUCCESS);
  return true;
}

// Tries the friend calls, then missions, then presents, and returns false for other names. Nothing
// here refuses: ids that do not fit are passed over, so error and refused stay untouched.
bool DevServer::AnswerHome(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                           api::types::Error* error, bool* refused) {
  (void)error;
  (void)refused;
  if (AnswerFriendAction(name, request, out)) return true;
  if (name == "ActionGetUserMission") {
    ClaimMissions(static_cast<const api::types::IdList&>(request), out);
    return true;
  }
  if (name != "ActionGetUserPresent") return false;
  // Each waiting present named is marked received now and its rewards are added: items to
  // their stacks, units as new records at level 1.
  auto* inventory = out->mutable_user()->mutable_inventory();
  inventory->mutable_deleted();
  auto* admirals = out->mutable_user()->mutable_admirals();
  admirals->mutable_deleted();
  auto* battlearks = out->mutable_user()->mutable_battlearks();
  battlearks->mutable_deleted();
  // Collects the item ids that changed, so each stack is answered once, after all presents are
  // counted.
  std::set<int32_t> items;
  for (int64_t id : static_cast<const api::types::IdList&>(request).id()) {
    user::Inventory* entry = nullptr;
    for (auto& i : *_user.mutable_inventory()->mutable_items())
      if (i.id() == id && i.has_present() && !i.present().has_received_date()) entry = &i;
    // An unknown id, an entry without a present and a present already received are all skipped.
    if (!entry) continue;
    // Dated before the rewards are given, so the same id later in the request no longer matches
    // the search above.
    entry->mutable_present()->mutable_received_date()->set_seconds(std::time(nullptr));
    // A copy taken after the date is set: the answer shows the present as received, and the reward
    // loop does not read from the live inventory while AddItem works on the user's data.
    const user::Inventory received = *entry;
    for (const auto& reward : received.present().reward()) {
      if (reward.type() == api::types::REWARD_TYPE_ITEM) {
        AddItem(_user, reward.id(), reward.count());
        items.insert(reward.id());
      } else if (reward.type() == api::types::REWARD_TYPE_ADMIRAL) {
        *admirals->add_items() = *calls::NewAdmiral(_master, _user, reward.id());
        const auto& known = _user.unlock().admiral();
        // An admiral is added to the unlock list once, however many copies the presents hold, and
        // the unlock list is sent just when it has grown.
        if (std::none_of(known.begin(), known.end(), [&](const user::UnlockAdmiral& u) { return u.id() == reward.id(); })) {
          auto* unlocked = _user.mutable_unlock()->add_admiral();
          unlocked->set_id(reward.id());
          unlocked->set_type(user::UNLOCK_TYPE_UNCONFIRMED);
          *out->mutable_user()->mutable_unlock() = _user.unlock();
        }
      } else if (reward.type() == api::types::REWARD_TYPE_BATTLEARK) {
        *battlearks->add_items() = *calls::NewBattleark(_master, _user, reward.id());
      }
    }
    *inventory->add_items() = received;
  }
  // Adding 0 serves to fetch the stack with its final total. Two presents of 3 and 5 of one item
  // give a single entry that is 8 higher.
  for (int32_t itemId : items) *inventory->add_items() = *AddItem(_user, itemId, 0);
  return true;
}

}  // namespace kavro::devserver
