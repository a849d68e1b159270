/*
 * Keeps game calls as named, serialized items and settles them later from a single Batch reply.
 * AsyncUnaryCall appends an item and returns its pending response; Distribute, called once the
 * exchange has ended, completes those responses by position, so the requests must be sent in
 * recording order. A failed exchange, an error on the reply or a wrong number of answers fails
 * every call, whereas a failed item fails only its own.
 */
#include "api/batch_call_invoker.h"

#include <stdexcept>

#include "api/kavro_error.h"
#include "engine/task/cancellation.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

// An exception_ptr shows its type only when rethrown. The pointer must not be null, which
// Distribute checks first.
bool IsCancelled(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const engine::OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string BatchCallInvoker::BlockingUnaryCall(const messages::Method& method, const std::optional<std::string>&,
                                                const messages::CallOptions&, std::string) {
  throw std::logic_error("BatchCallInvoker: blocking call " + std::string(method.fullName) + " is not implemented");
}

std::shared_ptr<messages::PendingResponse> BatchCallInvoker::AsyncUnaryCall(const messages::Method& method,
                                                                            const std::optional<std::string>&,
                                                                            const messages::CallOptions&,
                                                                            std::string request) {
  auto item = std::make_shared<types::BatchRequestItem>();
  item->SetRequestName(std::string(method.fullName));
  item->SetData(std::move(request));
  auto response = std::make_shared<messages::CompletionSource>();
  // The item and the caller share one response object; completing it in Distribute is what wakes
  // the caller.
  _handler.push_back({std::move(item), response});
  return response;
}

void BatchCallInvoker::Distribute(std::exception_ptr failure, const std::shared_ptr<types::BatchResponse>& reply) {
  auto failAll = [&](const std::exception_ptr& e) {
    for (auto& item : _handler) item.Response->SetException(e);
  };
  if (failure) {
    if (IsCancelled(failure)) {
      failAll(std::make_exception_ptr(engine::OperationCanceledException()));
    } else {
      failAll(std::make_exception_ptr(AggregateError({failure})));
    }
    return;
  }
  // Checked before the answers, so a reply that carries both an error and a full set of answers
  // still fails every call.
  if (reply->Error()) {
    const auto& e = *reply->Error();
    failAll(std::make_exception_ptr(KavroError(e.Title(), e.Message(), e.Code())));
    return;
  }
  const auto& responses = reply->Responses();
  // The loop below indexes the answers by the calls' positions, so the counts must match. Three
  // answers to four calls fail all four with "invalid batch responses count 3 4".
  if (responses.size() != _handler.size()) {
    failAll(std::make_exception_ptr(KavroError("invalid batch responses count " + std::to_string(responses.size()) +
                                               " " + std::to_string(_handler.size()))));
    return;
  }
  for (size_t i = 0; i < _handler.size(); ++i) {
    const auto& answer = responses[i];
    auto& item = _handler[i];
    if (answer && answer->BatchExecuteSuccess()) {
      item.Response->SetResult(answer->Data());
    } else if (answer && !answer->Data().empty()) {
      // Data that does not parse fails this call with the parse exception. Letting it escape would
      // leave the calls after it pending.
      try {
        auto e = types::Error::Parse(answer->Data());
        item.Response->SetException(std::make_exception_ptr(KavroError(e->Title(), e->Message(), e->Code())));
      } catch (...) {
        item.Response->SetException(std::current_exception());
      }
    } else {
      // Reached by a null answer or a failed one without data; the request name is then all there
      // is to tell the player's call apart.
      item.Response->SetException(
          std::make_exception_ptr(KavroError("unknown error " + item.Request->RequestName())));
    }
  }
}

}  // namespace kavro::api
