/*
 * Wraps a DevServer behind a pointer: the constructor maps the options and loads the fixtures, and
 * each Answer call is then passed to Exchange.
 */
#include "local_server.h"

#include "dev_server.h"

namespace local_devserver {

struct LocalServer::Impl {
  explicit Impl(const Options& options) : server(ServerOptions(options)) { server.LoadInPlace(options.baseUrl); }

  static kavro::devserver::Options ServerOptions(const Options& options) {
    kavro::devserver::Options o;
    o.userFixture = options.userFixture;
    o.masterFixture = options.masterFixture;
    o.contentDir = options.contentDir;
    o.quiet = true;
    return o;
  }

  kavro::devserver::DevServer server;
};

LocalServer::LocalServer(const Options& options) : _impl(std::make_unique<Impl>(options)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
LocalServer::~LocalServer() = default;

Reply LocalServer::Answer(const Request& request) { return _impl->server.Exchange(request); }

}  // namespace local_devserver
