// The devserver's lounge call: the daily tarot draw. The card drawn is the lowest number the
// player does not hold yet, always upright; its reward arrives as a present.
#include <algorithm>
#include <ctime>
#include <set>

#include "dev_server.h"

namespace kavro::devserver {

bool DevServer::AnswerLounge(const std::string& name, api::types::RpcResult* out) {
  if (name != "ActionDrawTarot") return false;
  namespace user = api::types::user;
  user::Tarot& tarot = *_user.mutable_tarot();
  // Card numbers the player has; the loop below looks for the first master number outside this
  // set.
  std::set<int32_t> held;
  for (const auto& card : tarot.match_major_arcana()) held.insert(card.no());
  // A std::set, so the numbers come out in ascending order whatever the order of the rows.
  // Negative numbers are not cards to draw and are left out.
  std::set<int32_t> numbers;
  for (const auto& row : _master.tarot().items())
    if (row.no() >= 0) numbers.insert(row.no());
  // The fallback when every card is held is the lowest number, or 0 when there are no cards at
  // all.
  int32_t drawn = numbers.empty() ? 0 : *numbers.begin();
  for (int32_t n : numbers) {
    if (!held.count(n)) {
      drawn = n;
      break;
    }
  }
  const bool isNew = !held.count(drawn);
  const auto now = std::time(nullptr);
  if (isNew) {
    user::MajorArcana* card = tarot.add_match_major_arcana();
    card->set_no(drawn);
    card->set_draw(user::TAROT_DRAW_DRAW);
    card->mutable_draw_date()->set_seconds(now);
    // Kept in step with the new record so that the completeness check below counts the card just
    // drawn.
    held.insert(drawn);
  }
  tarot.set_draw(user::TAROT_DRAW_DRAW);
  // True just for the draw that fills the set. With cards 0, 1 and 2 and the first two held,
  // drawing 2 completes it; the next draw falls back to 0, which is not new, so the completion
  // reward is not given again.
  const bool completed =
      isNew && !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), [&](int32_t n) { return held.count(n) > 0; });

  auto* inventory = out->mutable_user()->mutable_inventory();
  inventory->mutable_deleted();
  auto present = [&](const api::types::master::MajorArcana& row) {
    // A row without an upright reward leaves no empty present in the box.
    if (row.upright_reward().empty()) return;
    // The highest id is found before the entry is added, and the new one takes the next; an empty
    // inventory starts at 1.
    int64_t last = 0;
    for (const auto& i : _user.inventory().items()) last = std::max(last, i.id());
    user::Inventory* entry = _user.mutable_inventory()->add_items();
    entry->set_id(last + 1);
    auto* gift = entry->mutable_present();
    gift->set_name("タロット");
    *gift->add_reward() = row.upright_reward(0);
    gift->mutable_end_date()->set_seconds(now + 30 * 24 * 3600);
    *inventory->add_items() = *entry;
  };
  // A repeated card still gives its own row's reward. Row -1 holds the reward for completing the
  // set.
  for (const auto& row : _master.tarot().items())
    if (row.no() == drawn || (completed && row.no() == -1)) present(row);

  *out->mutable_user()->mutable_tarot() = tarot;
  auto* status = out->mutable_user()->mutable_user_api_response()->mutable_tarot_draw_status();
  status->set_no(drawn);
  status->set_status(user::UpRight);
  status->set_is_completed(completed);
  return true;
}

}  // namespace kavro::devserver
