// The devserver's formation calls: a deck saved as sent (under the stored deck's id, or a new
// one), the profile fields a formation, a favourite choice or the profile screen sets, the
// transfer id, and battleark locks.
#include "dev_server.h"

namespace kavro::devserver {

namespace user = api::types::user;

bool DevServer::AnswerFormation(const std::string& name, const google::protobuf::Message& request,
                                api::types::RpcResult* out) {
  if (name == "SetUserDeck") {
    const auto& sent = static_cast<const user::Deck&>(request);
    user::Deck* stored = nullptr;
    int64_t last = 0;
    for (auto& d : *_user.mutable_decks()->mutable_items()) {
      last = std::max(last, d.id());
      if (d.deck_no() == sent.deck_no()) stored = &d;
    }
    if (!stored) {
      stored = _user.mutable_decks()->add_items();
      stored->set_id(last + 1);
    }
    const int64_t id = stored->id();
    *stored = sent;
    stored->set_id(id);
    stored->set_user_id(_user.profile().user_id());
    auto* delta = out->mutable_user()->mutable_decks();
    *delta->add_items() = *stored;
    delta->mutable_deleted();
    return true;
  }
  if (name == "ActionSetProfile") {
    const auto& sent = static_cast<const user::Profile&>(request);
    auto* profile = _user.mutable_profile();
    if (sent.active_deck_no() != 0) profile->set_active_deck_no(sent.active_deck_no());
    if (sent.favorite_admiral_id() != 0) profile->set_favorite_admiral_id(sent.favorite_admiral_id());
    if (sent.has_special_favorite_admiral_id()) profile->set_special_favorite_admiral_id(sent.special_favorite_admiral_id());
    // The level and the experience are set for debug users only.
    if (_user.user().debug_status() == api::types::user::USER_DEBUG_STATUS_DEBUG) {
      if (sent.level() != 0) profile->set_level(sent.level());
      if (sent.experiment_point() != 0) profile->set_experiment_point(sent.experiment_point());
    }
    if (!sent.name().empty()) profile->set_name(sent.name());
    if (sent.has_birthday()) *profile->mutable_birthday() = sent.birthday();
    if (sent.sex() != user::SEX_UNUSE) profile->set_sex(sent.sex());
    *out->mutable_user()->mutable_profile() = *profile;
    return true;
  }
  if (name == "ActionBackup") {
    // A transfer id of the player; the password itself is not kept.
    _user.mutable_backup()->set_id("T" + std::to_string(100000000 + _user.profile().user_id()));
    *out->mutable_user()->mutable_backup() = _user.backup();
    return true;
  }
  if (name == "SetUserBattlearkAttr") {
    const auto& change = static_cast<const api::types::ChangeAttribute&>(request);
    auto* delta = out->mutable_user()->mutable_battlearks();
    delta->mutable_deleted();
    for (int64_t id : change.id())
      for (auto& b : *_user.mutable_battlearks()->mutable_items())
        if (b.id() == id) {
          b.set_lock(change.lock());
          *delta->add_items() = b;
        }
    return true;
  }
  return false;
}

}  // namespace kavro::devserver
