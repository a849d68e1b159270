#include "api/post_invoker.h"

#include <cctype>

#include "api/data_manager.h"
#include "api/kavro_error.h"
#include "engine/loop/main_loop.h"
#include "framework/debug.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

bool IsCredentialHeader(std::string_view name) {
  for (std::string_view secret : {"session_key", "auth_key", "authorization", "cookie", "password"}) {
    if (SameName(name, secret)) return true;
  }
  return false;
}

std::exception_ptr FailureOf(const engine::platform::HttpResponse& response) {
  if (!response.Replied()) return std::make_exception_ptr(TransportError(response.error));
  if (!response.IsHttpError()) return nullptr;
  try {
    auto error = types::Error::Parse(response.body);
    return std::make_exception_ptr(KavroError(error->Title(), error->Message(), error->Code()));
  } catch (...) {
    return std::current_exception();
  }
}

PostInvoker::PostInvoker(std::shared_ptr<const Channel> channel) : _channel(std::move(channel)) {}

std::string PostInvoker::getProtocol(std::string_view target) { return DataManager::Config().SchemeOf(target); }

std::string PostInvoker::Url(const messages::Method& method) const {
  std::string scheme = getProtocol(_channel->target);
  CheckTransport(scheme, _channel->target);
  return scheme + _channel->target + std::string(method.fullName);
}

engine::platform::HttpClient& PostInvoker::Http() { return DataManager::Http(); }

engine::platform::HttpLimits& PostInvoker::Limits() {
  static engine::platform::HttpLimits limits;
  return limits;
}

engine::platform::HttpRequest PostInvoker::MakeRequest(const messages::Method& method,
                                                       const messages::CallOptions& options, std::string body,
                                                       bool expectContinue) const {
  engine::platform::HttpRequest request;
  request.method = "POST";
  request.url = Url(method);
  request.expectContinue = expectContinue;
  request.limits = Limits();
  if (options.headers) {
    for (const auto& [name, value] : *options.headers) request.headers.push_back({name, value});
  }
  request.headers.push_back({"Content-Type", "application/octet-stream"});
  request.body = std::move(body);
  return request;
}

std::string PostInvoker::BlockingUnaryCall(const messages::Method& method, const std::optional<std::string>&,
                                           const messages::CallOptions& options, std::string request) {
  auto http = MakeRequest(method, options, std::move(request), true);
  if (options.headers) {
    for (const auto& [name, value] : *options.headers) {
      if (!IsCredentialHeader(name)) core::Debug::Log(name + "=" + value);
    }
  }
  auto response = engine::platform::HttpClient::SendBlocking(http);
  if (auto failure = FailureOf(response)) std::rethrow_exception(failure);
  return std::move(response.body);
}

std::shared_ptr<messages::PendingResponse> PostInvoker::AsyncUnaryCall(const messages::Method& method,
                                                                       const std::optional<std::string>&,
                                                                       const messages::CallOptions& options,
                                                                       std::string request) {
  // Thrown by the call itself: an address refused before anything is sent.
  auto http = MakeRequest(method, options, std::move(request), false);
  auto pending = std::make_shared<messages::CompletionSource>();
  // A completion that arrives after a loop reset belongs to a world that is gone: dropped.
  const std::uint64_t generation = engine::MainLoop::Generation();
  Http().Send(std::move(http), [pending, generation](engine::platform::HttpResponse response) {
    if (engine::MainLoop::Generation() != generation) return;
    if (auto failure = FailureOf(response)) {
      pending->SetException(failure);
    } else {
      pending->SetResult(std::move(response.body));
    }
  });
  return pending;
}

}  // namespace kavro::api

namespace kavro::api {

engine::Task<engine::platform::HttpResponse> HttpGetAsync(std::string url, engine::platform::HttpLimits limits) {
  engine::platform::HttpRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.limits = limits;
  try {
    CheckUrl(request.url);
  } catch (const std::exception& e) {
    engine::platform::HttpResponse refused;
    refused.error = e.what();
    return engine::TaskFromResult(std::move(refused));
  }
  engine::TaskCompletionSource<engine::platform::HttpResponse> done;
  PostInvoker::Http().Send(std::move(request),
                           [done](engine::platform::HttpResponse response) mutable { done.TrySetResult(std::move(response)); });
  return done.GetTask();
}

}  // namespace kavro::api
