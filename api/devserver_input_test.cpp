// The devserver against requests no client of ours sends: it answers them as bad and keeps
// serving.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/devserver/dev_server_process.h"

namespace kavro::api {
namespace {

// Sends `request` as it stands, leaving the connection open for the server to close, and answers
// the whole reply ("" without one).
std::string RawReply(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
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
  return reply;
}

// The status of the reply (0 without one).
int RawStatus(int port, const std::string& request) {
  const std::string reply = RawReply(port, request);
  // "HTTP/1.1 200 OK"
  if (reply.size() < 12 || reply.compare(0, 5, "HTTP/") != 0) return 0;
  return std::atoi(reply.c_str() + 9);
}

std::string Body(const std::string& reply) {
  const size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

std::string Get(const std::string& path, const std::string& headers = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n" + headers + "\r\n";
}

// `length` stands in the Content-Length header; by default the body's size.
std::string Post(const std::string& path, const std::string& body, std::string length = "", const std::string& headers = "") {
  if (length.empty()) length = std::to_string(body.size());
  return "POST " + path + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n" + headers +
         "Content-Length: " + length + "\r\n\r\n" + body;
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

// A length that is not one number is refused at once, by the server's own check: a body it
// waited for would end only with the read timeout, and two lengths leave its end open to doubt.
TEST(DevServerInputTest, LengthsThatDisagreeOrAreMissingAreRefusedAtOnce) {
  kavro::testing::DevServerProcess server;
  const int port = server.Port();
  const std::string start = "POST /_control/reset HTTP/1.1\r\nHost: localhost\r\n";
  const struct {
    const char* name;
    std::string request;
  } cases[] = {
      {"two lengths that differ", start + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}"},
      {"an empty length", start + "Content-Length: \r\n\r\n{}"},
      {"no length and no chunks", start + "\r\n{}"},
  };
  for (const auto& c : cases) {
    const std::string reply = RawReply(port, c.request);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << c.name << ": " << reply;
    EXPECT_EQ(Body(reply), "bad Content-Length") << c.name;
  }
  EXPECT_EQ(RawStatus(port, start + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}"), 200) << "the same twice";
}

// Control values that are no whole number of their field's range are refused, and the state
// they would have set stays as it was.
TEST(DevServerInputTest, OutOfRangeControlValuesAreRefusedAndChangeNothing) {
  kavro::testing::DevServerProcess server;
  const int port = server.Port();
  ASSERT_EQ(RawStatus(port, Post("/_control/time", R"({"seconds": 1000000000})")), 200);
  const char* const refused[][2] = {
      {"/_control/master_version", R"({"version": 99999999999999999999})"},
      {"/_control/master_version", R"({"version": 4294967297})"},
      {"/_control/master_version", R"({"version": 2.5})"},
      {"/_control/time", R"({"seconds": 1e300})"},
      {"/_control/time", R"({"seconds": 5, "nanos": 1e12})"},
      {"/_control/fault", R"({"kind": "delay", "ms": 1e20})"},
      {"/_control/fault", R"({"kind": "http_error", "status": 99999999999})"},
      {"/_control/user", R"({"config": {"k": "v"}, "now_stage_id": 1e300})"},
  };
  for (const auto& [path, body] : refused) EXPECT_EQ(RawStatus(port, Post(path, body)), 400) << path << " " << body;
  // The master version is still 1, the clock still the one set, no fault is queued.
  const std::string reply = RawReply(port, Get("/master/x/1/data"));
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply.substr(0, 200);
  EXPECT_NE(reply.find("Date: Sun, 09 Sep 2001 01:46:40 GMT\r\n"), std::string::npos) << reply.substr(0, 300);
}

// The request log holds the newest requests within its bounds, a long body cut, and keeps no
// body that was answered as bad.
TEST(DevServerInputTest, TheRequestLogIsBoundedAndKeepsNoRefusedBody) {
  kavro::testing::DevServerProcess server;
  const int port = server.Port();
  const std::string create = "/kavro.api.LoginApi/CreateUser";
  // Bodies that do not parse as a UserParam: answered 400.
  const std::string junk(32 << 20, '\xff');
  for (int i = 0; i < 5; ++i) ASSERT_EQ(RawStatus(port, Post(create, junk)), 400);
  nlohmann::json log = server.Requests();
  ASSERT_EQ(log.size(), 5u);
  for (const auto& r : log) EXPECT_FALSE(r.contains("body_hex")) << r.dump().substr(0, 200);

  // Long bodies that parse (unknown fields), then a short request: each long one is kept cut, and
  // only the newest requests fit.
  const std::string large(128 << 10, 'x');
  constexpr int kLarge = 120;
  for (int i = 0; i < kLarge; ++i) {
    ASSERT_EQ(RawStatus(port, Post(create, large, "", "X-N: " + std::to_string(i) + "\r\n")), 200);
  }
  ASSERT_EQ(RawStatus(port, Get("/images/none", "X-N: last\r\n")), 404);
  log = server.Requests();
  EXPECT_LT(log.dump().size(), size_t{17} << 20);
  ASSERT_GT(log.size(), 50u);
  EXPECT_LT(log.size(), static_cast<size_t>(kLarge));
  const auto& cut = log[log.size() - 2];
  EXPECT_NE(cut["headers"].dump().find("\"X-N\",\"" + std::to_string(kLarge - 1) + "\""), std::string::npos);
  EXPECT_EQ(cut.value("body_size", 0u), large.size());
  EXPECT_EQ(cut["body_hex"].get<std::string>().size(), size_t{128} << 10);
  EXPECT_NE(log.back()["headers"].dump().find("\"X-N\",\"last\""), std::string::npos);
}

}  // namespace
}  // namespace kavro::api
