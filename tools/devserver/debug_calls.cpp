// The devserver's debug calls: answered only for an account the server marks as a debug user.
#include <algorithm>
#include <ctime>

#include <google/protobuf/wrappers.pb.h>

#include "dev_server.h"

namespace kavro::devserver {

// Takes its turn in the chain of handlers that Answer tries: false means the name is not one of
// its calls and nothing was touched, true means the call is settled, with `refused` telling Answer
// to send `error` in place of `out`. It works directly on the player state and the clock shift and
// takes no lock, because Answer holds the mutex around it. The casts of `request` rely on Answer
// having built the message from the input type of the same call name.
bool DevServer::AnswerDebug(const std::string& name, const google::protobuf::Message& request,
                            api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  const bool stages = name == "actionDebugChangeStage" || name == "ActionDebugChangeStage";
  const bool grant = name == "ActionRequirePresent";
  if (!stages && !grant && name != "ActionDebugSetTime") return false;
  if (_user.user().debug_status() != api::types::user::USER_DEBUG_STATUS_DEBUG) {
    error->set_title("Error");
    error->set_message("debug calls are for debug users only");
    error->set_code(api::types::ERROR_CODE_PERMISSION_DENIED);
    *refused = true;
    return true;
  }
  if (grant) {
    // The rewards wait in the present box as one debug present.
    int64_t id = 0;
    // The scan runs before the new entry is added: ids 3 and 7 give 8, an empty inventory gives 1.
    for (const auto& i : _user.inventory().items()) id = std::max(id, i.id());
    api::types::user::Inventory* entry = _user.mutable_inventory()->add_items();
    entry->set_id(id + 1);
    auto* present = entry->mutable_present();
    present->set_detail_type(api::types::user::PRESENT_DETAIL_TYPE_DEBUG);
    present->set_name("debug");
    for (const auto& reward : static_cast<const api::types::Rewards&>(request).items()) *present->add_reward() = reward;
    present->mutable_end_date()->set_seconds(std::time(nullptr) + 30 * 24 * 3600);
    auto* delta = out->mutable_user()->mutable_inventory();
    delta->mutable_deleted();
    *delta->add_items() = *entry;
    return true;
  }
  // Grants have returned above, so what is not a stage change here is the time call.
  if (!stages) {
    // The server clock moves on by the value, in seconds (negative values move it back).
    _timeShift += static_cast<const google::protobuf::Int32Value&>(request).value();
    return true;
  }
  const auto& changes = static_cast<const api::types::user::Stages&>(request);
  auto* records = _user.mutable_stage()->mutable_items();
  for (const auto& change : changes.items()) {
    // A stage named twice in one request finds the record its first mention added, so it is
    // updated rather than doubled.
    auto found = std::find_if(records->begin(), records->end(),
                              [&](const api::types::user::Stage& r) { return r.stage_id() == change.stage_id(); });
    api::types::user::Stage* record = nullptr;
    if (found != records->end()) {
      record = &*found;
    } else {
      int64_t id = 0;
      for (const auto& r : *records) id = std::max(id, r.id());
      record = records->Add();
      record->set_id(id + 1);
      record->set_stage_id(change.stage_id());
    }
    record->set_is_clear(change.is_clear());
  }
  *out->mutable_user()->mutable_stage() = _user.stage();
  return true;
}

}  // namespace kavro::devserver
