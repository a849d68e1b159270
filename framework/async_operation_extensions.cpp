/*
 * Awaits the operation and turns an answer of false into a thrown exception.
 */
#include "framework/async_operation_extensions.h"

namespace core {

engine::Task<int> AsyncOperationExtensions::GetTask(engine::Task<bool> operation) {
  bool done = co_await operation;
  if (!done) throw Exception();
  co_return 0;
}

}  // namespace core
