/*
 * Reads the command line in one pass from left to right and stops at the first argument it cannot
 * accept. Numbers must fill their whole argument and pass a range check before they are stored.
 * Options and error travel together: after an error the options still hold whatever was parsed
 * before it, so callers must look at the error first. KAVRO_DEBUG_TOOLS switches --scene in the
 * parser and in the usage text alike.
 */
#include "app/client_options.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kavro::app {
namespace {

// from_chars stops at the first character that does not fit, so "10x" yields 10 with ptr at the x,
// and the comparison with end turns that into a failure. out may already hold the 10 by then, so
// it counts only when the result is true.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string_view ClientUsage() {
  return "usage: kavro-client [--frames N] [--realtime] [--dt SECONDS] [--road] [--timeout SECONDS]\n"
         "  --frames N     run N frames, then exit (default: until interrupted)\n"
         "  --realtime     drive frames by the real clock, paced at the target frame rate\n"
         "  --dt SECONDS   step of the virtual clock per frame (default 1/60)\n"
         "  --road         play the main road (title, login, syncs, home); exit 0 when it ends\n"
         "  --timeout SECONDS  end the run after this much wall-clock time (non-zero exit)\n"
#if KAVRO_DEBUG_TOOLS
         "  --scene NAME   start in the scene NAME instead of the shell, with the debug overlay\n"
#endif
         "exit status: 0 done, 1 the road failed, 2 bad arguments, 3 the run did not end in time,\n"
         "  4 the data folder cannot be written (logged with the cause), 5 a failure that stopped the client\n"
      ;
}

ParsedOptions ParseClientOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  ClientOptions& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Takes the next argument as it is, even one that looks like an option: in "--frames --road"
    // the text "--road" becomes the value and then fails as a number. Moving i here makes the loop
    // skip the value.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        result.error = std::string(arg) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--realtime") {
      o.realtime = true;
    } else if (arg == "--frames") {
      if (!value(v)) return result;
      std::int64_t n = 0;
      if (!ParseWhole(v, n) || n < 0) {
        result.error = "--frames needs a whole number >= 0, got \"" + std::string(v) + "\"";
        return result;
      }
      o.frames = n;
    } else if (arg == "--road") {
      o.road = true;
    } else if (arg == "--timeout") {
      if (!value(v)) return result;
      double t = 0;
      // from_chars reads "nan" and "inf" as numbers, and nan <= 0 is false, so the range check
      // needs isfinite beside it.
      if (!ParseWhole(v, t) || !std::isfinite(t) || t <= 0) {
        result.error = "--timeout needs a number of seconds > 0, got \"" + std::string(v) + "\"";
        return result;
      }
      o.timeout = t;
    } else if (arg == "--scene") {
#if KAVRO_DEBUG_TOOLS
      if (!value(v)) return result;
      if (v.empty()) {
        result.error = "--scene needs a scene name";
        return result;
      }
      o.scene = std::string(v);
#else
      result.error = "--scene is not available in this build (it has no debug tools)";
      return result;
#endif
    } else if (arg == "--dt") {
      if (!value(v)) return result;
      double dt = 0;
      if (!ParseWhole(v, dt) || !std::isfinite(dt) || dt <= 0) {
        result.error = "--dt needs a number of seconds > 0, got \"" + std::string(v) + "\"";
        return result;
      }
      o.dt = dt;
    } else {
      result.error = "unknown option \"" + std::string(arg) + "\"";
      return result;
    }
  }
  return result;
}

}  // namespace kavro::app
