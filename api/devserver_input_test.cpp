// The devserver against requests no client of ours sends: it answers them as bad and keeps
// serving.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/devserver/dev_server_process.h"

namespace kavro::api {
namespace {

// Sends `request` as it stands and answers the status of the reply (0 without one).
int RawStatus(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    ssize_t n;
    // One request per connection: the server closes after its reply.
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // "HTTP/1.1 200 OK"
  if (reply.size() < 12 || reply.compare(0, 5, "HTTP/") != 0) return 0;
  return std::atoi(reply.c_str() + 9);
}

std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n"; }

// `length` stands in the Content-Length header; by default the body's size.
std::string Post(const std::string& path, const std::string& body, std::string length = "") {
  if (length.empty()) length = std::to_string(body.size());
  return "POST " + path + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nContent-Length: " + length +
         "\r\n\r\n" + body;
}

TEST(DevServerInputTest, HostileRequestsAreRefusedAndTheServerGoesOn) {
  std::string content = (std::filesystem::temp_directory_path() / "kavro-content-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(content.data()));
  kavro::testing::DevServerProcess::Options options;
  options.contentDir = content;
  kavro::testing::DevServerProcess server(options);
  const int port = server.Port();
  ASSERT_EQ(RawStatus(port, Get("/master/x/1/data")), 200);
  const struct {
    const char* name;
    std::string request;
  } cases[] = {
      {"a master version beyond 64 bits", Get("/master/x/99999999999999999999999/data")},
      {"a control body that is not UTF-8", Post("/_control/fault", "{\"kind\": \"\xff\xfe\"}")},
      {"a length that is not a number", Post("/_control/reset", "{}", "abc")},
      {"a negative length", Post("/_control/reset", "{}", "-2")},
      {"a NUL in a content path", Get("/content/%00")},
      {"a NUL in a picture path", Get("/images/%00")},
  };
  for (const auto& c : cases) {
    const int status = RawStatus(port, c.request);
    EXPECT_TRUE(status == 400 || status == 404) << c.name << ": " << status;
    EXPECT_EQ(RawStatus(port, Get("/master/x/1/data")), 200) << "after " << c.name;
  }
  // A well-formed length is still read.
  EXPECT_EQ(RawStatus(port, Post("/_control/reset", "{}")), 200);
  std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace kavro::api
