// kavro-devserver: a local stand-in of the game server.
//   kavro-devserver [--port N] [--idle-timeout SECONDS] [--user FILE] [--master FILE]
//                   [--master-version N] [--quiet]
// Binds 127.0.0.1 and prints "devserver: listening on http://127.0.0.1:<port>".
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "dev_server.h"

int main(int argc, char** argv) {
  kavro::devserver::Options options;
  auto need = [&](int& i) -> std::string {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "devserver: %s needs a value\n", argv[i]);
      std::exit(2);
    }
    return argv[++i];
  };
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--port") {
        options.port = std::stoi(need(i));
      } else if (a == "--idle-timeout") {
        options.idleTimeout = std::chrono::milliseconds(static_cast<long long>(std::stod(need(i)) * 1000));
      } else if (a == "--user") {
        options.userFixture = need(i);
      } else if (a == "--master") {
        options.masterFixture = need(i);
      } else if (a == "--master-version") {
        options.masterVersion = std::stoi(need(i));
      } else if (a == "--quiet") {
        options.quiet = true;
      } else {
        std::fprintf(stderr, "devserver: unknown argument %s\n", a.c_str());
        return 2;
      }
    }
    kavro::devserver::DevServer server(options);
    int port = server.Bind();
    std::printf("devserver: listening on http://%s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    server.Serve();
    std::printf("devserver: stopped\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "devserver: %s\n", e.what());
    return 1;
  }
}
