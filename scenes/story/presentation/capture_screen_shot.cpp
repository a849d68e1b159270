/*
 * Takes a 16:9 picture of the screen on request and calls the requester back when it is ready. One
 * static request, shared by all capturers, holds the current instance, the pending flag and the
 * callback. Capture only files the request; the next OnPostRender starts the coroutine that reads
 * the pixels at the end of the frame. The callback runs a frame later, and Image then hands out
 * the texture.
 */
#include "scenes/story/presentation/capture_screen_shot.h"

#include <utility>

#include "base/reset_registry.h"
#include "base/round.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "framework/debug.h"

namespace adv {

// The request waiting for the next render, shared by every capturer.
struct CaptureRequest {
  CaptureScreenShot* instance = nullptr;
  bool capture = false;
  manager::Callback callback;
};

CaptureRequest& CaptureRequests() {
  static CaptureRequest state;
  return state;
}

CaptureScreenShot* CaptureScreenShot::Instance() { return CaptureRequests().instance; }

void CaptureScreenShot::Capture(manager::Callback takeCallback) {
  CaptureRequest& state = CaptureRequests();
  if (!state.instance) {
    // Nothing would ever serve it: the save goes on without a picture.
    core::Debug::LogWarning("CaptureScreenShot: no capturer; the picture is left out");
    if (takeCallback) takeCallback();
    return;
  }
  state.capture = true;
  state.callback = std::move(takeCallback);
}

engine::media::Texture2DPtr CaptureScreenShot::Image() {
  return CaptureRequests().instance ? CaptureRequests().instance->texture : nullptr;
}

engine::Rect CaptureScreenShot::CaptureRect(int width, int height) {
  const float aspect = 1280.0f / 720.0f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float screen = w / h;
  if (screen > aspect) {
    // A 1600 by 720 screen is too wide: 720 * 16 / 9 = 1280, leaving 160 on each side. A 1280 by
    // 800 one is cut to 720 high, with 40 above and below.
    const int cw = base::mathf::RoundToInt(h * 16.0f / 9.0f);
    return {static_cast<float>((width - cw) / 2), 0, static_cast<float>(cw), h};
  }
  if (screen < aspect) {
    const int ch = base::mathf::RoundToInt(w / (16.0f / 9.0f));
    return {0, static_cast<float>((height - ch) / 2), w, static_cast<float>(ch)};
  }
  return {0, 0, w, h};
}

void CaptureScreenShot::Awake() { CaptureRequests().instance = this; }

void CaptureScreenShot::OnDestroy() {
  CaptureRequest& state = CaptureRequests();
  // A capturer that has been replaced must not clear its successor's request.
  if (state.instance != this) return;
  // The callback is moved out and run last, after the reset, so a requester is not left waiting
  // and finds no instance registered.
  manager::Callback pending = state.capture ? std::move(state.callback) : nullptr;
  state = CaptureRequest();
  texture.reset();
  if (pending) pending();
}

void CaptureScreenShot::OnPostRender(engine::ui::Camera&) {
  // The flag stays set until the pixels are read, so _taking keeps another render in the meantime
  // from starting a second take.
  if (!CaptureRequests().capture || _taking) return;
  engine::Forget(Take());
}

engine::Task<void> CaptureScreenShot::Take() {
  _taking = true;
  texture.reset();
  const engine::Rect rect = CaptureRect(engine::ui::Screen::width(), engine::ui::Screen::height());
  texture = std::make_shared<engine::media::Texture2D>(static_cast<int>(rect.width), static_cast<int>(rect.height),
                                                       engine::media::TextureFormat::RGB24, false);
  // A capturer destroyed meanwhile has already called the request back and dropped its picture:
  // the wait ends its coroutine.
  co_await engine::EndOfFrame();
  texture->ReadPixels(rect, 0, 0);
  texture->Apply();
  CaptureRequests().capture = false;
  _taking = false;
  co_await engine::WaitUntil([this] { return texture != nullptr; });
  co_await engine::NextFrame();
  // Taken out of the shared state before the call, so a callback that requests another picture
  // does not have its new request wiped.
  manager::Callback callback = std::move(CaptureRequests().callback);
  CaptureRequests().callback = nullptr;
  if (callback) callback();
}

}  // namespace adv

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Game, "CaptureScreenShot", [] { ::adv::CaptureRequests() = ::adv::CaptureRequest(); });
}  // namespace
