/*
 * Turns the command line into options, runs the client with them and gives back its exit status,
 * with a quit flag that the interrupt and terminate signals set.
 */
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "app/client_options.h"
#include "base/log.h"

namespace {

std::atomic<bool> g_quit{false};

// Stores to an atomic and does nothing more: a handler can interrupt any code, so logging or
// allocating here could deadlock.
extern "C" void OnQuitSignal(int) { g_quit.store(true); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  kavro::app::ParsedOptions parsed = kavro::app::ParseClientOptions(args);
  // Checked before help, so an error next to a help request still ends with the bad-arguments
  // status.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kavro-client: %s\n%s", parsed.error.c_str(), kavro::app::ClientUsage().data());
    return kavro::app::kExitBadArguments;
  }
  if (parsed.options.help) {
    std::fputs(kavro::app::ClientUsage().data(), stdout);
    return kavro::app::kExitDone;
  }
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  // Nothing leaves main as an exception: a failure that reaches here is logged and has a status.
  try {
    return kavro::app::RunClient(parsed.options, g_quit);
  } catch (const std::exception& e) {
    base::LogError(std::string("kavro-client: stopped by a failure: ") + e.what());
  } catch (...) {
    base::LogError("kavro-client: stopped by a failure");
  }
  return kavro::app::kExitUnexpectedFailure;
}
