#pragma once

#include <atomic>

#include "app/client_options.h"

namespace kavro::app {

// The client's exit statuses.
enum ExitStatus : int {
  kExitDone = 0,
  kExitRoadFailed = 1,        // the road failed: an unexpected dialog, a screen not reached
  kExitBadArguments = 2,      // the command line (main)
  kExitDidNotEnd = 3,         // the road, or the run, did not end within its bound
  kExitDataFolder = 4,        // the data folder cannot be written (a full disk, say)
  kExitUnexpectedFailure = 5, // a failure that reached the top of the client (main)
};

// Boots the client, runs the main loop and returns the process exit code. The run ends after
// the requested frames or once `quit` turns true. A data folder that cannot be written is
// logged in one line naming it and the cause, and ends the run before the boot.
int RunClient(const ClientOptions& options, const std::atomic<bool>& quit);

}  // namespace kavro::app
