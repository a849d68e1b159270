// Writes of the server-kept user config.
#include "api/data_manager.h"
#include "framework/analytics.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

engine::Task<void> Config::Set(std::string key, std::string value) {
  auto config = std::make_shared<Config>();
  config->Items().insert_or_assign(std::move(key), std::move(value));
  // Named, not a temporary of the await expression: the compiler destroys those twice.
  DataManager::BatchFunction write = [config](Api::ApiClient& c) {
    return Api::ApiClient::BatchCalls{c.UpdateUserConfigAsync(*config)};
  };
  co_await DataManager::OnBatchAsync(write);
}

engine::Task<void> Config::Set(std::string key, int32_t value) { return Set(std::move(key), std::to_string(value)); }

engine::Task<void> Config::SetTutorialMain(int32_t value) {
  co_await Set("System_Tutorial_Main", value);
  core::Analytics::Tutorial("main", value);
}

}  // namespace kavro::api::types::user
