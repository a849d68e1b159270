#pragma once

#include <atomic>

#include "app/client_options.h"

namespace kavro::app {

// Boots the client, runs the main loop and returns the process exit code. The run ends after
// the requested frames or once `quit` turns true.
int RunClient(const ClientOptions& options, const std::atomic<bool>& quit);

}  // namespace kavro::app
