// What the devserver's game calls share beside AddItem (dev_server.h): a refusal.
#pragma once

#include <string>

#include "dev_server.h"

namespace kavro::devserver::calls {

inline void Refuse(api::types::Error* error, api::types::ErrorCode code, const std::string& message) {
  error->set_title("Error");
  error->set_message(message);
  error->set_code(code);
}

}  // namespace kavro::devserver::calls
