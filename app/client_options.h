#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavro::app {

struct ClientOptions {
  std::optional<std::int64_t> frames;  // empty: run until asked to quit
  bool realtime = false;               // real clock instead of the virtual one
  double dt = 1.0 / 60.0;              // virtual clock step, in seconds
  bool help = false;
  bool road = false;                   // play the main road; the run ends with it
  std::optional<double> timeout;       // wall-clock bound of the run, in seconds
  std::string scene;                   // the first scene (debug tools only); empty: "Game"
};

struct ParsedOptions {
  ClientOptions options;
  std::string error;  // empty on success
};

// Parses the command line (without the program name).
ParsedOptions ParseClientOptions(std::span<const std::string_view> args);

std::string_view ClientUsage();

}  // namespace kavro::app
