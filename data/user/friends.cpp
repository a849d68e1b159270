/*
 * Counts the entries of a friend list by status, formats the Confirm count as text, and registers
 * the three results as properties for bindings.
 */
#include "base/format.h"
#include "data/member_registration.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

int32_t CountStatus(const Friends& friends, FriendStatus status) {
  int32_t n = 0;
  for (const auto& f : friends.Items()) {
    // Null entries are skipped, so the count can be lower than the list's length.
    if (f && f->Status() == status) ++n;
  }
  return n;
}

}  // namespace

int32_t Friends::NotificationCount() const { return CountStatus(*this, FriendStatus::Confirm); }
// The pattern pads to at least two digits: 3 becomes "03", while 123 stays whole.
std::string Friends::NotificationCountDisplay() const { return base::Format(NotificationCount(), "00"); }
int32_t Friends::FriendCount() const { return CountStatus(*this, FriendStatus::Friend); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterFriendsMembers() {
  r::Register<user::Friends>("kavro.api.types.user.Friends")
      .Property("NotificationCount", &user::Friends::NotificationCount)
      .Property("NotificationCountDisplay", &user::Friends::NotificationCountDisplay)
      .Property("FriendCount", &user::Friends::FriendCount);
}

}  // namespace kavro::data::member_registration
