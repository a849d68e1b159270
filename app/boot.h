// Start-up of the client: the shell scene "Game" and the first screen "Title".
#pragma once

#include <string>

#include "framework/scene_behaviour.h"

namespace kavro::app {

struct BootOptions {
  bool road = false;  // play the main road (road.h)
  // The first scene instead of "Game" (debug tools only): the navigator then loads the shell
  // and the debug overlay beside it.
  std::string scene;
};

// Installs the client's services (client_services.h), registers the shell, the title, the
// story scene, the home screen and the formation stand-in (unless already registered), loads "Game" as the engine's
// first scene and starts the navigator's boot. Each time the shown screen changes, logs
// "kavro-client: screen <name>". The road answers the boxes it expects; any other box the
// shell opens is logged with its text, and an error-layer one ends the road as failed.
void Boot(BootOptions options = {});
// Stops the screen reports; for tests.
void Shutdown();
// Sends the failures of forgotten tasks to the game's logger (and so to the crash log) as
// errors, besides the console. Boot does it first.
void RouteForgottenFailures();

}  // namespace kavro::app
