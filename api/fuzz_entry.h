// Body of the server configuration fuzz target, shared with the test that replays saved inputs.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "api/kavro_error.h"
#include "api/server_config.h"

namespace kavro::api::fuzz {

// A configuration text is accepted whole or refused with its documented errors; an accepted
// one names a known environment and passes its own transport checks.
inline void RunServerConfig(std::string_view text) {
  try {
    (void)IsLoopbackHost(text);
    CheckUrl(text);
  } catch (const std::invalid_argument&) {
  } catch (const InsecureTransportError&) {
  }
  ServerConfig config;
  try {
    config = ServerConfig::Parse(text);
  } catch (const std::invalid_argument&) {
    return;
  } catch (const InsecureTransportError&) {
    return;
  }
  (void)config.Get(config.defaultEnvironment);
  for (const auto& [name, environment] : config.environments) {
    CheckTransport(environment.scheme, environment.endpoint);
    (void)config.SchemeOf(environment.endpoint);
  }
}

}  // namespace kavro::api::fuzz
