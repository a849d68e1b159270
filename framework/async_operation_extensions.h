// Turns engine operations (scene loads and unloads, asset unloading) into awaitable tasks.
#pragma once

#include <exception>

#include "engine/task/task.h"

namespace core {

class AsyncOperationExtensions {
 public:
  // Raised for an operation that completes without being done.
  class Exception : public std::exception {
   public:
    const char* what() const noexcept override { return "AsyncOperationExtensions.Exception"; }
  };

  // Completes with 0 when the operation reports completion while done, fails with Exception
  // when it reports completion without being done.
  static engine::Task<int> GetTask(engine::Task<bool> operation);
};

}  // namespace core
