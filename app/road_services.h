// What the client's services do along the road, logged as it happens: the music each screen
// starts, and each local notification scheduled or cancelled.
#pragma once

#include <string>

namespace kavro::app {

// Starts logging "kavro-client: music <address>" and "kavro-client: notification scheduled
// <text> in <seconds> s" / "... cancelled <text>" once a frame, on change.
void WatchServices();
void StopWatchingServices();

// The address or file name of the music playing on the first music channel, "" for none.
std::string MusicPlaying();

}  // namespace kavro::app
