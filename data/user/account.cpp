/*
 * Answers experience questions for a player level from the master level table and registers those
 * two methods for reflection. Both go through one lookup helper, so a level without a row is
 * logged once per call and reads as 0.
 */
#include <string>

#include "data/data_context.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

// Gives null, after logging the level, when the master data, its level table or the row is absent;
// callers must check.
std::shared_ptr<master::PlayerLevelInfo> PlayerLevel(int32_t level) {
  auto all = data::DataContext::Master();
  auto row = all && all->PlayerLevel() ? all->PlayerLevel()->FindLevel(level) : nullptr;
  if (!row) data::DataContext::LogError("そのレベルは存在しません。PlayerLevel: " + std::to_string(level));
  return row;
}

}  // namespace

float User::GetLevelExperience(int32_t level) const {
  auto row = PlayerLevel(level);
  return row ? static_cast<float>(row->NextLevelExperiment()) : 0;
}

float User::GetCurrentLevelExperience(int32_t level) const {
  auto row = PlayerLevel(level);
  return row ? static_cast<float>(row->CurrentLevelExperiment()) : 0;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterUserMembers() {
  r::Register<user::User>("kavro.api.types.user.User")
      .Method("GetLevelExperience", &user::User::GetLevelExperience)
      .Method("GetCurrentLevelExperience", &user::User::GetCurrentLevelExperience);
}

}  // namespace kavro::data::member_registration
