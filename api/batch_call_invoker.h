// The recording call invoker: game calls made while a batch function runs are kept, not sent,
// and answered later from the items of one Batch reply.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/task.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "messages/call_invoker.h"

namespace kavro::api {

struct BatchItem {
  std::shared_ptr<types::BatchRequestItem> Request;
  std::shared_ptr<messages::CompletionSource> Response;
};

class BatchCallInvoker : public messages::ICallInvoker {
 public:
  BatchCallInvoker() = default;

  // Recorded calls, in recording order.
  const std::vector<BatchItem>& Handler() const { return _handler; }
  // Response headers shared by every recorded call; completed from the Batch call's.
  const std::shared_ptr<messages::CompletionSource>& Metadata() const { return _metadata; }

  // Not a form a recorded call can take.
  std::string BlockingUnaryCall(const messages::Method& method, const std::optional<std::string>& host,
                                const messages::CallOptions& options, std::string request) override;
  // Records the call; the answer arrives when the batch reply is distributed.
  std::shared_ptr<messages::PendingResponse> AsyncUnaryCall(const messages::Method& method,
                                                            const std::optional<std::string>& host,
                                                            const messages::CallOptions& options,
                                                            std::string request) override;

  // Hands the Batch call's outcome to every recorded call, by position. `failure` set: the
  // exchange failed (cancelled: every item is cancelled; else every item fails with one
  // AggregateError around it).
  void Distribute(std::exception_ptr failure, const std::shared_ptr<types::BatchResponse>& reply);

 private:
  std::vector<BatchItem> _handler;
  std::shared_ptr<messages::CompletionSource> _metadata = std::make_shared<messages::CompletionSource>();
};

}  // namespace kavro::api
