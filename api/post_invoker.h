// The call invoker of the generated service clients: one HTTP POST per unary call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/http_client.h"
#include "engine/task/task.h"
#include "messages/call_invoker.h"

namespace kavro::api {

// The connection target of an environment: its endpoint text, as configured.
struct Channel {
  std::string target;
};

class PostInvoker : public messages::ICallInvoker {
 public:
  explicit PostInvoker(std::shared_ptr<const Channel> channel);

  const std::shared_ptr<const Channel>& GetChannel() const { return _channel; }
  // Response headers of every call: always the empty set.
  const messages::Metadata& Metadata() const { return _metadata; }

  // Headers are also written to the log as "name=value", credentials excepted. A server error
  // is thrown as KavroError, a failure without a reply as TransportError.
  std::string BlockingUnaryCall(const messages::Method& method, const std::optional<std::string>& host,
                                const messages::CallOptions& options, std::string request) override;
  // Completes on the main thread (through MainLoop::Post) with the same failures.
  std::shared_ptr<messages::PendingResponse> AsyncUnaryCall(const messages::Method& method,
                                                            const std::optional<std::string>& host,
                                                            const messages::CallOptions& options,
                                                            std::string request) override;

  // The scheme configured for an endpoint, "https://" or "http://".
  static std::string getProtocol(std::string_view target);
  // Scheme, endpoint and the method's full name, nothing between them. Throws
  // InsecureTransportError for plain http to a host that is not loopback.
  std::string Url(const messages::Method& method) const;

  // The session state's HTTP client (DataManager::Http); completions go to the main loop.
  static engine::platform::HttpClient& Http();
  // The bounds every call's exchange keeps (the platform defaults unless changed).
  static engine::platform::HttpLimits& Limits();

 private:
  engine::platform::HttpRequest MakeRequest(const messages::Method& method, const messages::CallOptions& options,
                                            std::string body, bool expectContinue) const;

  std::shared_ptr<const Channel> _channel;
  messages::Metadata _metadata;
};

// The failure an exchange ended with, or null for a success reply: KavroError from an error
// reply's Error body (empty body: empty title and message, code 0), the parse failure when
// that body is not an Error, TransportError when no reply arrived.
std::exception_ptr FailureOf(const engine::platform::HttpResponse& response);

// True for header names whose values are credentials and never reach a log.
bool IsCredentialHeader(std::string_view name);

}  // namespace kavro::api

namespace kavro::api {

// An HTTP GET through the process's client, completing on the main thread, within `limits`.
// An address that CheckUrl refuses gives a response with that error and no request.
engine::Task<engine::platform::HttpResponse> HttpGetAsync(std::string url, engine::platform::HttpLimits limits = {});

}  // namespace kavro::api
