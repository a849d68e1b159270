// Calls of the generated service stubs: method descriptions, call options, the invoker
// interface that carries serialised requests and the task of an asynchronous call.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace kavro::messages {

struct Method {
  std::string_view fullName;  // call path, "/kavro.api.Api/Batch"
  std::string_view serviceName;
  std::string_view name;
  std::string_view requestType;
  std::string_view responseType;
};

// Header set in its order.
using Metadata = std::vector<std::pair<std::string, std::string>>;
using Deadline = std::chrono::system_clock::time_point;

struct CallOptions {
  std::optional<Metadata> headers;
  std::optional<Deadline> deadline;
  engine::CancellationToken cancellationToken;
};

// The answer bytes of an asynchronous call, delivered once.
class PendingResponse {
 public:
  using Callback = std::function<void(std::exception_ptr error, const std::string& bytes)>;
  virtual ~PendingResponse() = default;
  // Runs the callback on completion, at once when already complete.
  virtual void OnComplete(Callback callback) = 0;
};

// A PendingResponse completed by its owner.
class CompletionSource : public PendingResponse {
 public:
  void OnComplete(Callback callback) override;
  void SetResult(std::string bytes);
  void SetException(std::exception_ptr error);
  bool IsCompleted() const { return _done; }

 private:
  void Finish();
  bool _done = false;
  std::exception_ptr _error;
  std::string _bytes;
  std::vector<Callback> _callbacks;
};

class ICallInvoker {
 public:
  virtual ~ICallInvoker() = default;
  // Returns the answer bytes; failures are thrown.
  virtual std::string BlockingUnaryCall(const Method& method, const std::optional<std::string>& host,
                                        const CallOptions& options, std::string request) = 0;
  virtual std::shared_ptr<PendingResponse> AsyncUnaryCall(const Method& method, const std::optional<std::string>& host,
                                                          const CallOptions& options, std::string request) = 0;
};

// The task of a pending call of answer type T: the parsed answer or the failure, resumed on the
// main thread. Cancelling `token` ends it at once with OperationCanceledException; when the
// answer never comes, its awaiters are freed with the pending response or at a loop reset.
// Main thread only.
template <class T>
engine::Task<std::shared_ptr<T>> AwaitUnaryCall(const std::shared_ptr<PendingResponse>& pending,
                                                 const engine::CancellationToken& token) {
  if (token.IsCancellationRequested()) return engine::TaskFromCanceled<std::shared_ptr<T>>();
  struct Call {
    engine::TaskCompletionSource<std::shared_ptr<T>> source;
    engine::CancellationRegistration registration;
  };
  auto call = std::make_shared<Call>();
  engine::Task<std::shared_ptr<T>> task = call->source.GetTask();
  call->registration = token.Register([weak = std::weak_ptr<Call>(call)] {
    if (auto c = weak.lock()) c->source.TrySetCanceled();
  });
  pending->OnComplete([call](std::exception_ptr error, const std::string& bytes) {
    call->registration.Unregister();
    if (error) {
      call->source.TrySetException(std::move(error));
      return;
    }
    std::shared_ptr<T> answer;
    try {
      answer = T::Parse(bytes);
    } catch (...) {
      call->source.TrySetException(std::current_exception());
      return;
    }
    call->source.TrySetResult(std::move(answer));
  });
  return task;
}

}  // namespace kavro::messages
