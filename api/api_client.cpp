// The batch call: the hand-written half of the game service client.
#include <exception>

#include "api/batch_call_invoker.h"
#include "api/error_handling.h"
#include "api/grpc_util.h"
#include "api/server_clock.h"
#include "base/reset_registry.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/framework_services.h"
#include "framework/game_shell.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

// One flag for the whole process, shared by all clients, so it survives a new client being set.
bool& GoStoreFlag() {
  static bool goStore = false;
  return goStore;
}

void StartLoading() {
  // Without a shell the batch still runs, just with no overlay.
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
}

void EndLoading() {
  if (auto* shell = core::Services().Shell()) shell->EndSimpleLoading();
}

}  // namespace

Api::ApiClient::ApiClient(std::shared_ptr<messages::ICallInvoker> invoker, messages::Metadata metadata)
    : ApiClient(std::move(invoker)) {
  _metadata = std::move(metadata);
}

bool Api::ApiClient::GoStore() { return GoStoreFlag(); }
void Api::ApiClient::SetGoStore(bool value) { GoStoreFlag() = value; }

// A version passes if it is not newer than kStructVersion and agrees with it in all bits above the
// low eight. With kStructVersion at 3072, 3073 fails as newer, and 3071 fails because its upper
// part is 2816.
bool Api::ApiClient::FailsStructVersionGate(int32_t structVersion) {
  return structVersion > kStructVersion || (structVersion & ~0xFF) != (kStructVersion & ~0xFF);
}

engine::Task<std::vector<std::shared_ptr<types::RpcResult>>> Api::ApiClient::OnBatchAsyncBase(
    const BatchFunction& f, std::optional<messages::Metadata> headers) {
  // The batch function runs against a client that only records. The tasks it returns stay pending
  // until Distribute settles them below.
  auto recorder = std::make_shared<BatchCallInvoker>();
  Api::ApiClient recording(recorder);
  BatchCalls calls = f(recording);

  types::BatchRequest request;
  std::vector<std::string> names;
  for (const BatchItem& item : recorder->Handler()) {
    request.Requests().push_back(item.Request);
    names.push_back(item.Request->RequestName());
  }
  // Stored before the send, so the names of a batch that fails can still be read afterwards.
  _lastRequestNames = std::move(names);

  // Thrown here (an address refused before sending) fails this operation as it is.
  engine::Task<std::shared_ptr<types::BatchResponse>> reply = BatchAsync(request, headers ? std::move(*headers) : _metadata);
  std::shared_ptr<types::BatchResponse> response;
  // The failure is kept rather than thrown on, because the recorded calls must be settled in
  // either case; otherwise their tasks would stay pending.
  std::exception_ptr failure;
  try {
    response = co_await reply;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    recorder->Metadata()->SetException(failure);
  } else {
    recorder->Metadata()->SetResult("");
  }
  recorder->Distribute(failure, response);

  std::vector<std::shared_ptr<types::RpcResult>> answers;
  answers.reserve(calls.size());
  // Awaited in the order the function returned them. The first failed call throws here, so the
  // caller sees that error and none of the answers.
  for (const auto& call : calls) answers.push_back(co_await call);
  co_return answers;
}

engine::Task<std::shared_ptr<types::RpcResult>> Api::ApiClient::OnBatchAsync(BatchFunction f,
                                                                             std::optional<messages::Metadata> headers) {
  StartLoading();
  core::ActionLock lock;

  std::vector<std::shared_ptr<types::RpcResult>> answers;
  std::exception_ptr failure;
  try {
    answers = co_await OnBatchAsyncBase(f, std::move(headers));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failure clears the action lock even if someone held it before this batch, while the
    // success path puts back the state it found.
    lock.Release();
    EndLoading();
    std::rethrow_exception(failure);
  }

  for (const auto& answer : answers) {
    // Each answer is checked just before its own merge. If the third of four fails, the first two
    // are in the store and the last two are dropped.
    if (!GoStore() && FailsStructVersionGate(answer->StructVersion())) {
      // The answers before this one stay merged; the clock keeps its base.
      EndLoading();
      co_await ErrorHandling::Call(ErrorHandling::Type::AppUpdate, -1);
      // Set only after the dialog has ended; from then on batches skip the gate. The null result
      // tells the caller that the batch was stopped.
      SetGoStore(true);
      co_return nullptr;
    }
    GrpcUtil::Update(GrpcUtil::RpcResult(), [](std::shared_ptr<types::RpcResult> r) { GrpcUtil::SetRpcResult(std::move(r)); },
                     answer);
  }

  lock.Restore();
  EndLoading();
  // An empty batch has no answer to take the time from and leaves the clock alone.
  if (!answers.empty()) {
    if (const auto& time = answers.back()->Time()) {
      ServerClock::SetBase(base::Timestamp{time->Seconds(), time->Nanos()});
    } else {
      core::Debug::LogWarning("batch: the last answer carries no time; the server clock keeps its base");
    }
  }
  co_return GrpcUtil::RpcResult();
}

}  // namespace kavro::api

// Static state this file owns, reset by the test environment after each test.
namespace {
// The flag outlives every client, so a test that passed the gate would otherwise switch it off for
// the tests after it.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Api, "ApiClientGoStore", [] { ::kavro::api::Api::ApiClient::SetGoStore(false); });
}  // namespace
