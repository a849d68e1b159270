// The batch entry of the session facade and its failure policy.
#include <exception>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/kavro_error.h"
#include "engine/task/cancellation.h"
#include "framework/debug.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

using types::ErrorCode;

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes in front of each name but the first, so {"A", "B"} gives "A,B" and an empty
  // list gives an empty string.
  for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
  return out;
}

}  // namespace

// Rethrows the failure to recover its type, with the general clauses last so that they do not
// swallow the specific ones. An AggregateError calls this function again for each inner failure:
// message "m" over two transport failures "a" and "b" reads "AggregateError: m [TransportError: a;
// TransportError: b]".
std::string DescribeFailure(const std::exception_ptr& failure) {
  if (!failure) return "no failure";
  try {
    std::rethrow_exception(failure);
  } catch (const KavroError& e) {
    return "KavroError: " + e.Title() + ": " + e.what() + " (code " + std::to_string(static_cast<int>(e.Code())) + ")";
  } catch (const CallStatusError& e) {
    return "CallStatusError: status " + std::to_string(e.StatusCode()) + ": " + e.what();
  } catch (const TransportError& e) {
    return std::string("TransportError: ") + e.what();
  } catch (const AggregateError& e) {
    std::string inner;
    for (const auto& i : e.InnerExceptions()) inner += (inner.empty() ? "" : "; ") + DescribeFailure(i);
    return std::string("AggregateError: ") + e.what() + " [" + inner + "]";
  } catch (const std::exception& e) {
    return std::string("Exception: ") + e.what();
  } catch (...) {
    return "unknown failure";
  }
}

engine::Task<std::shared_ptr<types::RpcResult>> DataManager::OnBatchAsync(BatchFunction f,
                                                                          std::optional<messages::Metadata> headers,
                                                                          int exceptionCount) {
  // Only a fresh call clears the code; retries arrive with a count of 1 or more and leave it
  // alone.
  if (exceptionCount == 0) SetLastBatchErrorCode(ErrorCode::Ok);
  // Also reached by the silent retry when the re-login before it opened no session; that batch is
  // then never sent.
  if (!IsConnected()) {
    co_await ErrorHandling::Call(ErrorHandling::Type::UnexpectedError, -1);
    co_return nullptr;
  }
  // A copy, because Client() returns a reference into the session state. The pointer keeps the
  // client alive if that state changes while the coroutine is suspended.
  std::shared_ptr<Api::ApiClient> client = Client();
  std::shared_ptr<types::RpcResult> result;
  std::exception_ptr failure;
  try {
    result = co_await client->OnBatchAsync(f, headers);
  } catch (...) {
    // co_await is not allowed inside a catch handler, so the failure is kept and dealt with after
    // the block.
    failure = std::current_exception();
  }
  if (failure) result = co_await OnBatchAsyncException(failure, f, headers, exceptionCount);
  if (!result) co_return nullptr;
  if (result->IsMaintenance()) {
    // The answers stay merged; the caller stops.
    co_await ErrorHandling::Call(ErrorHandling::Type::QuitOrRetry, -1);
    // Either answer to the dialog ends here; the batch is not sent again.
    co_return nullptr;
  }
  co_return result;
}

engine::Task<std::shared_ptr<types::RpcResult>> DataManager::OnBatchAsyncException(
    std::exception_ptr failure, BatchFunction f, std::optional<messages::Metadata> headers, int exceptionCount) {
  if (const auto& client = Client(); client && !client->LastRequestNames().empty()) {
    core::Debug::LogWarning("[OnBatchAsyncException] " + Joined(client->LastRequestNames()));
  }
  // Every kind of failure takes this path first, a rejected input or a cancellation included. The
  // retry passes a count of 1, which keeps a second failure out of this branch.
  if (exceptionCount == 0) {
    // Must come before Login, whose invoker is then built over a new connection target.
    DropChannel();
    bool relogin = false;
    try {
      std::rethrow_exception(failure);
    } catch (const KavroError& e) {
      relogin = e.Code() == ErrorCode::UnmatchSessionKey;
    } catch (...) {
    }
    if (relogin) {
      // Clearing the client first means that a failed Login leaves no session, and the retry ends
      // in the not-connected branch instead of using the old session key.
      Reset();
      co_await Login();
    }
    co_return co_await OnBatchAsync(f, headers, 1);
  }

  // The handlers below only classify the failure and copy what is needed, since the dialogs have
  // to be awaited outside them.
  enum class Kind { Server, CallStatus, Transport, Combined, Canceled, Other } kind = Kind::Other;
  ErrorCode code = ErrorCode::Ok;
  int status = 0;
  std::string message;
  std::vector<std::exception_ptr> inner;
  try {
    std::rethrow_exception(failure);
  } catch (const KavroError& e) {
    kind = Kind::Server;
    code = e.Code();
  } catch (const CallStatusError& e) {
    kind = Kind::CallStatus;
    status = e.StatusCode();
    message = e.what();
  } catch (const TransportError&) {
    kind = Kind::Transport;
  } catch (const AggregateError& e) {
    kind = Kind::Combined;
    inner = e.InnerExceptions();
  } catch (const engine::OperationCanceledException&) {
    kind = Kind::Canceled;
  } catch (...) {
  }

  switch (kind) {
    case Kind::Server: {
      core::Debug::LogError("[KavroError]" + DescribeFailure(failure));
      // Stored before any return or dialog, so the caller can read it as soon as it receives null,
      // also for InputNgWord.
      SetLastBatchErrorCode(code);
      int c = static_cast<int>(code);
      // The caller shows its own message for this one.
      if (code == ErrorCode::InputNgWord) co_return nullptr;
      if (code == ErrorCode::Ok) {
        // An error reply without a code: the caller stops on null, so the player is told here.
        co_await ErrorHandling::Call(ErrorHandling::Type::UnexpectedError, -1);
      } else if (code == ErrorCode::OtherLoginSession) {
        co_await ErrorHandling::Call(ErrorHandling::Type::OtherLoginSession, c);
      } else {
        co_await ErrorHandling::Call(ErrorHandling::Type::UnexpectedError, c);
      }
      co_return nullptr;
    }
    case Kind::CallStatus:
      core::Debug::LogError("[CallStatusError] " + DescribeFailure(failure));
      // Unknown is the only status that offers a reconnect; the others are logged and end in null
      // without a dialog.
      if (status == static_cast<int>(CallStatusError::StatusCode::Unknown)) {
        const bool retry = co_await ErrorHandling::Call(ErrorHandling::Type::QuitOrRetry, -1);
        if (retry) {
          DropChannel();
          // The count has to stay above 0 to keep out of the silent branch. It sets no limit: the
          // player may reconnect until the batch ends some other way or the dialog is declined.
          co_return co_await OnBatchAsync(f, headers, exceptionCount + 1);
        }
        co_return nullptr;
      }
      core::Debug::LogError("[OnBatchAsync] " + message);
      co_return nullptr;
    case Kind::Transport: {
      core::Debug::LogError("[TransportError] " + DescribeFailure(failure));
      const bool retry = co_await ErrorHandling::Call(ErrorHandling::Type::QuitOrRetry, -1);
      if (retry) {
        DropChannel();
        co_return co_await OnBatchAsync(f, headers, exceptionCount + 1);
      }
      co_return nullptr;
    }
    case Kind::Combined:
      core::Debug::LogError("[AggregateError] " + DescribeFailure(failure));
      for (const auto& e : inner) {
        // The count is at least 1 here, so each inner failure goes straight to its own row of the
        // policy and may show its own dialog. The first one whose retry brings a result ends the
        // loop.
        auto result = co_await OnBatchAsyncException(e, f, headers, exceptionCount);
        if (result) co_return result;
      }
      co_return nullptr;
    case Kind::Canceled:
      co_return nullptr;
    case Kind::Other:
      // A reply that is not an answer (a page in place of the message, say): as an error
      // without a code.
      core::Debug::LogError("[OnBatchAsync] " + DescribeFailure(failure));
      co_await ErrorHandling::Call(ErrorHandling::Type::UnexpectedError, -1);
      co_return nullptr;
  }
  co_return nullptr;
}

}  // namespace kavro::api
