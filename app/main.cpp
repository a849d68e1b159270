#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "app/client_options.h"

namespace {

std::atomic<bool> g_quit{false};

extern "C" void OnQuitSignal(int) { g_quit.store(true); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  kavro::app::ParsedOptions parsed = kavro::app::ParseClientOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kavro-client: %s\n%s", parsed.error.c_str(), kavro::app::ClientUsage().data());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(kavro::app::ClientUsage().data(), stdout);
    return 0;
  }
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  return kavro::app::RunClient(parsed.options, g_quit);
}
