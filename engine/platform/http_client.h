#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

struct HttpHeader {
  std::string name;
  std::string value;
  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Bounds of one exchange, as a platform HTTP client keeps them by default. A bound that is hit
// fails the exchange as a transport failure.
struct HttpLimits {
  std::chrono::milliseconds connect{std::chrono::seconds(30)};
  // No byte received or sent for this long (the connection time included).
  std::chrono::milliseconds stall{std::chrono::seconds(30)};
  std::chrono::milliseconds total{std::chrono::seconds(100)};
  size_t maxBodyBytes = size_t{256} << 20;
};

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<HttpHeader> headers;  // sent in this order, after the client's own Host and Accept
  std::string body;                 // POST only; Content-Length is set from it
  bool expectContinue = true;       // false: never send "Expect: 100-continue"
  HttpLimits limits;
};

struct HttpResponse {
  long status = 0;                  // 0 when no reply arrived
  std::vector<HttpHeader> headers;  // of the final reply, in arrival order
  std::string body;                 // read whole, error replies included
  std::string error;                // transport failure; empty when a reply arrived

  bool Replied() const { return error.empty(); }
  bool IsHttpError() const { return Replied() && status >= 400; }
  // The first header of that name (case-insensitive), or null.
  const std::string* Header(std::string_view name) const;
};

// HTTP over libcurl. Redirects are not followed; only http and https are spoken; every
// exchange keeps the request's limits.
class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;
  // Where completions run, e.g. MainLoop::Post. Empty: on the client's own thread.
  using Dispatcher = std::function<void(std::function<void()>)>;

  explicit HttpClient(Dispatcher dispatcher = {});
  // Aborts transfers still running: their completions get the error "cancelled".
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the exchange on the client's thread; `done` runs once, through the dispatcher.
  void Send(HttpRequest request, Completion done);

  // The whole exchange on the calling thread.
  static HttpResponse SendBlocking(const HttpRequest& request);

 private:
  struct Worker;
  std::unique_ptr<Worker> _worker;
};

}  // namespace engine::platform
