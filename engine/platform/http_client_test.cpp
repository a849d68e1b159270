/*
 * Checks HttpClient over real loopback sockets. Typically a test starts a small server on a
 * kernel-chosen port, sends a request to its Url and compares the response, in one case also the
 * raw bytes the server kept. Completions of Send are queued in an Inbox and run by RunUntil, so
 * `response` is written and read on the test thread alone. The inbox is declared before the client
 * because the client's dispatcher points into it. The last test swaps the network for an
 * in-process server and back.
 */
#include "engine/platform/http_client.h"
#include "engine/platform/http_local_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform {
namespace {

// Accepts one connection on a loopback port, keeps the raw request and answers `reply`.
class OneShotServer {
 public:
  explicit OneShotServer(std::string reply) : _reply(std::move(reply)) {
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel runs do not collide; getsockname reads
    // the choice back for Url.
    addr.sin_port = 0;
    bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(_listen, 1);
    socklen_t len = sizeof addr;
    getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    // Wakes a Serve still blocked in accept, so the join below ends even when no client came. On
    // Linux, close alone would not wake it.
    shutdown(_listen, SHUT_RDWR);
    close(_listen);
    _thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  // The request as received; valid once the exchange ended.
  const std::string& Raw() {
    // Serve fills `_raw` without a lock, so the join is what makes it complete and readable here.
    // An empty thread then takes the finished one's place, because the destructor joins again and
    // a second join of the same thread throws.
    _thread.join();
    _thread = std::thread([] {});
    return _raw;
  }

 private:
  void Serve() {
    int c = accept(_listen, nullptr, nullptr);
    if (c < 0) return;
    timeval tv{10, 0};  // bound every read
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[4096];
    // The full size of the request, npos until the blank line after the headers has arrived. If
    // that is found at 120 and Content-Length is 5, `want` becomes 120 + 4 + 5 = 129, and reading
    // goes on however the body is split.
    size_t want = std::string::npos;
    while (want == std::string::npos || _raw.size() < want) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      _raw.append(buf, static_cast<size_t>(n));
      auto end = _raw.find("\r\n\r\n");
      if (end != std::string::npos && want == std::string::npos) {
        size_t length = 0;
        auto cl = _raw.find("Content-Length: ");
        // A match beyond `end` would be body text, not a header. Without the header, as in a GET,
        // the length stays 0.
        if (cl != std::string::npos && cl < end) length = std::stoul(_raw.substr(cl + 16));
        want = end + 4 + length;
      }
    }
    // The client may have hung up early, for example on a size limit. MSG_NOSIGNAL makes that a
    // failed send instead of a SIGPIPE that would end the test process.
    send(c, _reply.data(), _reply.size(), MSG_NOSIGNAL);
    close(c);
  }

  std::string _reply;
  std::string _raw;
  int _listen = -1;
  int _port = 0;
  std::thread _thread;
};

HttpRequest Get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return request;
}

// Runs completions on the test thread, as a main loop would.
class Inbox {
 public:
  HttpClient::Dispatcher Dispatcher() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(_mutex);
      _work.push_back(std::move(work));
      _cv.notify_all();
    };
  }
  // Runs posted work until `response` is set; bounded so that a fault cannot hang the test.
  void RunUntil(const std::optional<HttpResponse>& response) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_lock lock(_mutex);
    while (!response) {
      // On timeout `response` stays empty, which the callers catch with ASSERT_TRUE.
      if (!_cv.wait_until(lock, deadline, [&] { return !_work.empty(); })) return;
      auto work = std::move(_work.front());
      _work.erase(_work.begin());
      // The dispatcher takes the same mutex, so work that posts more work would deadlock if run
      // under the lock.
      lock.unlock();
      work();
      lock.lock();
    }
  }

 private:
  std::mutex _mutex;
  std::condition_variable _cv;
  std::vector<std::function<void()>> _work;
};

constexpr const char* kOk =
    "HTTP/1.1 200 OK\r\nDate: Wed, 01 Jan 2020 15:30:00 GMT\r\nContent-Length: 2\r\n"
    "Connection: close\r\n\r\nok";

TEST(HttpClientTest, AsyncPostSendsHeadersInOrderWithoutExpect) {
  OneShotServer server(kOk);
  Inbox inbox;
  HttpClient client(inbox.Dispatcher());
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/kavro.api.Api/Batch");
  request.headers = {{"user_id", "7"}, {"session_key", "k"}, {"Content-Type", "application/octet-stream"}};
  request.body = std::string(1500000, 'x');  // large enough for libcurl to ask for 100-continue
  // The server replies only after the whole body and sends no interim 100 reply, so a client that
  // asked for one would hold the body back waiting.
  request.expectContinue = false;
  std::optional<HttpResponse> response;
  client.Send(request, [&](HttpResponse r) { response = std::move(r); });
  inbox.RunUntil(response);
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->Replied()) << response->error;
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "ok");
  ASSERT_NE(response->Header("date"), nullptr);
  EXPECT_EQ(*response->Header("DATE"), "Wed, 01 Jan 2020 15:30:00 GMT");

  const std::string& raw = server.Raw();
  EXPECT_EQ(raw.rfind("POST /kavro.api.Api/Batch HTTP/1.1\r\n", 0), 0u) << raw;
  auto user = raw.find("user_id: 7\r\n");
  auto key = raw.find("session_key: k\r\n");
  auto type = raw.find("Content-Type: application/octet-stream\r\n");
  ASSERT_NE(user, std::string::npos);
  EXPECT_LT(user, key);
  EXPECT_LT(key, type);
  EXPECT_NE(raw.find("Content-Length: 1500000\r\n"), std::string::npos);
  EXPECT_EQ(raw.find("Expect"), std::string::npos) << raw.substr(0, raw.find("\r\n\r\n"));
  EXPECT_EQ(raw.size(), raw.find("\r\n\r\n") + 4 + 1500000);
}

TEST(HttpClientTest, ErrorReplyBodyIsRead) {
  // The second hex escape ends before the 't', so the body is three bytes, as declared.
  OneShotServer server("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\nConnection: close\r\n\r\n\x0a\x01t");
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/x");
  request.body = "b";
  HttpResponse r = HttpClient::SendBlocking(request);
  EXPECT_TRUE(r.IsHttpError());
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, std::string("\x0a\x01t"));
}

TEST(HttpClientTest, TransportFailuresHaveNoStatus) {
  // A port that was just free: nothing listens there.
  int port;
  {
    OneShotServer probe("");
    // The text before the port is 17 characters long, so only the digits remain, such as 40123.
    port = std::stoi(probe.Url("").substr(17));
    HttpClient::SendBlocking(Get(probe.Url("/")));
  }
  // The probe's destructor closed the listening socket at the end of the block, so this connection
  // is refused.
  HttpResponse refused = HttpClient::SendBlocking(Get("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_FALSE(refused.Replied());
  EXPECT_EQ(refused.status, 0);

  // Headers promise more body than arrives.
  OneShotServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
  Inbox inbox;
  HttpClient client(inbox.Dispatcher());
  std::optional<HttpResponse> response;
  client.Send(Get(cut.Url("/")), [&](HttpResponse r) { response = std::move(r); });
  inbox.RunUntil(response);
  ASSERT_TRUE(response);
  // A 200 status line did arrive, but only 5 of the 100 promised bytes followed. That makes it a
  // transport failure, and IsHttpError is false because it requires Replied.
  EXPECT_FALSE(response->Replied());
  EXPECT_FALSE(response->IsHttpError());

  HttpResponse scheme = HttpClient::SendBlocking(Get("file:///etc/hostname"));
  EXPECT_FALSE(scheme.Replied());
}

TEST(HttpClientTest, RedirectsAreNotFollowed) {
  OneShotServer server("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n");
  HttpResponse r = HttpClient::SendBlocking(Get(server.Url("/")));
  EXPECT_TRUE(r.Replied());
  EXPECT_EQ(r.status, 302);
  ASSERT_NE(r.Header("location"), nullptr);
}


// A port that completes connections (the kernel's backlog) and never answers.
class SilentServer {
 public:
  SilentServer() {
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // This test file makes three connections to it, none ever accepted, so they all stay queued
    // within the backlog of 4. Connecting succeeds and only the wait for a reply can run out.
    listen(_listen, 4);
    socklen_t len = sizeof addr;
    getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
  }
  ~SilentServer() { close(_listen); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

 private:
  int _listen = -1;
  int _port = 0;
};

TEST(HttpClientTest, StalledAndOversizedRepliesFailAsTransportFailures) {
  using std::chrono::milliseconds;
  SilentServer silent;
  const std::string big(5000, 'x');
  OneShotServer sized("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + big);
  // Here the body ends with the connection, so its size shows only as bytes arrive; `sized`
  // announces its 5000 bytes in the headers. The two replies cover both ways of passing the bound.
  OneShotServer unsized("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
  struct Case {
    const char* name;
    std::string url;
    HttpLimits limits;
    std::string error;  // a part of the failure's text
  };
  // Each set changes one bound and keeps the other defaults, so the intended one is hit first: 300
  // ms in total passes long before the default stall of 30 s.
  HttpLimits stall;
  stall.stall = milliseconds(200);
  HttpLimits total;
  total.total = milliseconds(300);
  HttpLimits small;
  small.maxBodyBytes = 1000;
  const Case cases[] = {
      {"stalled", silent.Url(), stall, "no data for 200 ms"},
      {"overall", silent.Url(), total, "timed out"},
      {"declared too large", sized.Url("/"), small, "the reply body exceeds 1000 bytes"},
      {"too large", unsized.Url("/"), small, "the reply body exceeds 1000 bytes"},
  };
  // The inbox gives up after 20 s, far below the default limits: a bound not kept fails here.
  Inbox inbox;
  HttpClient client(inbox.Dispatcher());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = Get(c.url);
    request.limits = c.limits;
    std::optional<HttpResponse> response;
    client.Send(request, [&](HttpResponse r) { response = std::move(r); });
    inbox.RunUntil(response);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->Replied());
    // Holds for the oversized replies too, although their 200 status line was sent.
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->body.empty());
    EXPECT_NE(response->error.find(c.error), std::string::npos) << response->error;
  }
  HttpRequest blocking = Get(silent.Url());
  blocking.limits = stall;
  EXPECT_EQ(HttpClient::SendBlocking(blocking).error, "no data for 200 ms");
}

// A local server answers both forms in place, Send's completion through the dispatcher only;
// cleared, the network is spoken again.
TEST(HttpClientTest, LocalServerAnswersInPlaceUntilCleared) {
  struct Cleared {
    // A failed ASSERT returns from the test early. Clearing in a destructor covers that path as
    // well; otherwise later tests would be answered by a lambda that refers to the destroyed
    // `seen`.
    ~Cleared() { SetLocalServer({}); }
  } cleared;
  std::vector<std::string> seen;
  SetLocalServer([&](const HttpRequest& request) {
    seen.push_back(request.method + " " + request.url + " " + request.body);
    HttpResponse response;
    response.status = 201;
    response.body = "local";
    return response;
  });
  Inbox inbox;
  HttpClient client(inbox.Dispatcher());
  HttpRequest post = Get("http://local.invalid/a");
  post.method = "POST";
  post.body = "b";
  std::optional<HttpResponse> response;
  client.Send(post, [&](HttpResponse r) { response = std::move(r); });
  // Checked before the inbox runs: the request was already answered inside Send, while its
  // completion is still queued.
  EXPECT_EQ(seen, std::vector<std::string>{"POST http://local.invalid/a b"});
  EXPECT_FALSE(response) << "completed outside the dispatcher";
  inbox.RunUntil(response);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, "local");
  EXPECT_EQ(HttpClient::SendBlocking(Get("http://local.invalid/c")).body, "local");
  EXPECT_EQ(seen.size(), 2u);

  SetLocalServer({});
  OneShotServer server(kOk);
  EXPECT_EQ(HttpClient::SendBlocking(Get(server.Url("/"))).body, "ok");
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine::platform
