// kavro-devserver: a local stand-in of the game server.
//   kavro-devserver [--port N] [--idle-timeout SECONDS] [--user FILE] [--master FILE]
//                   [--master-extra FILE]...
//                   [--master-version N] [--content DIR] [--config KEY=VALUE]... [--quiet]
// Binds 127.0.0.1 and prints "devserver: listening on http://127.0.0.1:<port>".
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "dev_server.h"

namespace {

constexpr const char* kUsage =
    "usage: kavro-devserver [--port N] [--idle-timeout SECONDS] [--user FILE] [--master FILE]\n"
    "                       [--master-version N] [--config KEY=VALUE]... [--quiet]\n"
    "A local stand-in of the game server on 127.0.0.1; port 0 (the default) picks a free one.\n"
    "  --port N               port to listen on\n"
    "  --idle-timeout SECONDS stop after this long without a request (default 60)\n"
    "  --user FILE            player data, text form of kavro.api.types.user.All\n"
    "  --master FILE          master data, text form of kavro.api.types.master.All\n"
    "  --master-extra FILE    more master rows of the same form, appended (repeatable)\n"
    "  --master-version N     master data version the server announces\n"
    "  --config KEY=VALUE     a player config entry over the user file's (repeatable)\n"
    "  --quiet                no request log\n"
    "  --help                 this text\n";

}  // namespace

int main(int argc, char** argv) {
  kavro::devserver::Options options;
  // Takes i by reference and moves it onto the value, so the loop's own step then passes over it.
  // A flag at the end of the line has no value and ends the program with code 2.
  auto need = [&](int& i) -> std::string {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "devserver: %s needs a value\n", argv[i]);
      std::exit(2);
    }
    return argv[++i];
  };
  // Covers parsing as well as serving: std::stoi and std::stod throw on text that is no number,
  // which ends in the handler below with code 1, while the usage errors found here return 2.
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--port") {
        options.port = std::stoi(need(i));
      } else if (a == "--idle-timeout") {
        // Parsed as a floating-point number, so parts of a second work: 1.5 becomes 1500
        // milliseconds.
        options.idleTimeout = std::chrono::milliseconds(static_cast<long long>(std::stod(need(i)) * 1000));
      } else if (a == "--user") {
        options.userFixture = need(i);
      } else if (a == "--master") {
        options.masterFixture = need(i);
      } else if (a == "--master-extra") {
        options.masterExtras.push_back(need(i));
      } else if (a == "--master-version") {
        options.masterVersion = std::stoi(need(i));
      } else if (a == "--content") {
        options.contentDir = need(i);
      } else if (a == "--config") {
        std::string entry = need(i);
        auto eq = entry.find('=');
        // An empty key is refused like a missing equals sign, but an empty value is accepted.
        if (eq == std::string::npos || eq == 0) {
          std::fprintf(stderr, "devserver: --config needs KEY=VALUE\n");
          return 2;
        }
        // Split at the first equals sign, so a=b=c gives the key a and the value b=c.
        options.config.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
      } else if (a == "--quiet") {
        options.quiet = true;
      } else {
        std::fprintf(stderr, "devserver: unknown argument %s\n%s", a.c_str(), kUsage);
        return 2;
      }
    }
    kavro::devserver::DevServer server(options);
    // Must come before the line is printed: with port 0 the real port is known just from the
    // returned value.
    int port = server.Bind();
    std::printf("devserver: listening on http://%s:%d\n", options.host.c_str(), port);
    // Stdout is usually fully buffered when it goes to a pipe. Without the flush, a program that
    // waits for this line to learn the port could wait for as long as Serve runs.
    std::fflush(stdout);
    // Holds the thread until the server stops; the last message and code 0 follow a normal end.
    server.Serve();
    std::printf("devserver: stopped\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "devserver: %s\n", e.what());
    return 1;
  }
}
