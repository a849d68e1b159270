// Calls of the generated service stubs: method descriptions, call options and the invoker
// interface that carries serialised requests.
#pragma once

#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

struct CancellationToken {
  std::shared_ptr<const std::atomic<bool>> flag;
  bool IsCancellationRequested() const { return flag && flag->load(); }
};

struct CallOptions {
  std::optional<Metadata> headers;
  std::optional<Deadline> deadline;
  CancellationToken cancellationToken;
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

// A pending call of answer type T; co_await yields the parsed answer or rethrows the failure.
template <class T>
class AsyncUnaryCall {
 public:
  explicit AsyncUnaryCall(std::shared_ptr<PendingResponse> pending) : _pending(std::move(pending)) {}

  const std::shared_ptr<PendingResponse>& Pending() const { return _pending; }

  struct Awaiter {
    struct State {
      std::exception_ptr error;
      std::string bytes;
      bool done = false;
      bool suspended = false;
      std::coroutine_handle<> handle;
    };
    std::shared_ptr<PendingResponse> pending;
    std::shared_ptr<State> state = std::make_shared<State>();

    bool await_ready() const noexcept { return false; }
    // Goes on inline when the answer is already there.
    bool await_suspend(std::coroutine_handle<> h) {
      state->handle = h;
      pending->OnComplete([s = state](std::exception_ptr e, const std::string& b) {
        s->error = e;
        s->bytes = b;
        s->done = true;
        if (s->suspended) s->handle.resume();
      });
      if (state->done) return false;
      state->suspended = true;
      return true;
    }
    std::shared_ptr<T> await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      return T::Parse(state->bytes);
    }
  };
  Awaiter operator co_await() const { return Awaiter{_pending}; }

  // Callback form: the parsed answer or the failure.
  void Then(std::function<void(std::exception_ptr, std::shared_ptr<T>)> callback) const {
    _pending->OnComplete([callback = std::move(callback)](std::exception_ptr e, const std::string& b) {
      if (e) return callback(e, nullptr);
      std::shared_ptr<T> answer;
      try {
        answer = T::Parse(b);
      } catch (...) {
        return callback(std::current_exception(), nullptr);
      }
      callback(nullptr, std::move(answer));
    });
  }

 private:
  std::shared_ptr<PendingResponse> _pending;
};

}  // namespace kavro::messages
