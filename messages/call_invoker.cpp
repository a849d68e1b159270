/*
 * Keeps one outcome, bytes or error, for the callbacks of a call; the first completion wins and
 * later ones are ignored.
 */
#include "messages/call_invoker.h"

namespace kavro::messages {

void CompletionSource::OnComplete(Callback callback) {
  if (_done) {
    callback(_error, _bytes);
  } else {
    _callbacks.push_back(std::move(callback));
  }
}

void CompletionSource::SetResult(std::string bytes) {
  if (_done) return;
  _bytes = std::move(bytes);
  Finish();
}

void CompletionSource::SetException(std::exception_ptr error) {
  if (_done) return;
  _error = std::move(error);
  Finish();
}

void CompletionSource::Finish() {
  // Set before the loop, so a callback that calls OnComplete again is answered at once.
  _done = true;
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& cb : callbacks) cb(_error, _bytes);
}

}  // namespace kavro::messages
