// The devserver inside another program's process, answering each request on the calling
// thread without a socket. This header names none of the server's message classes, so a
// program with classes of the same names (the client's own) can hold one; such a program builds
// the server's sources with their names moved aside (see devserver.cmake).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace local_devserver {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string path;  // "/kavro.api.Api/Batch"; a query is ignored
  Headers headers;
  std::string body;
};

struct Reply {
  int status = 200;
  Headers headers;
  std::string body;
};

struct Options {
  std::string userFixture;    // text form of kavro.api.types.user.All
  std::string masterFixture;  // text form of kavro.api.types.master.All
  std::string contentDir;     // served under /content/
  std::string baseUrl;        // the address "{SERVER}" in the fixtures stands for
};

class LocalServer {
 public:
  // Loads the fixtures; throws std::runtime_error when one cannot be read.
  explicit LocalServer(const Options& options);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Routed and answered as the bound server does, its control requests included.
  Reply Answer(const Request& request);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace local_devserver
