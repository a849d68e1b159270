/*
 * Ties the UI's work to fixed points of the frame: queued input, then layout, graphics and
 * rendering at the end of the frame, with culling as the GraphicsFinish work. The subscription
 * handles are shared by the whole file, so there is one attachment at a time.
 */
#include "engine/ui/ui_system.h"

#include "engine/loop/frame_loop.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "base/reset_registry.h"

namespace engine::ui {
namespace {

SubscriptionHandle g_input;
SubscriptionHandle g_rebuild;

}  // namespace

void UISystem::AttachToMainLoop() {
  // Without this a second attach would overwrite the handles and leave the first subscriptions
  // running with no way to remove them.
  DetachFromMainLoop();
  g_input = MainLoop::Subscribe(Phase::Input, 0, [] { EventSystem::ProcessQueued(); });
  g_rebuild = MainLoop::Subscribe(Phase::EndOfFrame, kRebuildOrder, [] {
    PerformUpdate();
    Camera::RenderFrame();
  });
  FrameLoop::SetWork(LoopKey::GraphicsFinish, [] { Camera::CullAll(); });
}

void UISystem::DetachFromMainLoop() {
  if (g_input) MainLoop::Unsubscribe(g_input);
  if (g_rebuild) MainLoop::Unsubscribe(g_rebuild);
  g_input = {};
  g_rebuild = {};
  FrameLoop::SetWork(LoopKey::GraphicsFinish, nullptr);
}

void UISystem::PerformUpdate() {
  // Layout goes first because resizing a rectangle can dirty its graphic, which the next line then
  // rebuilds in the same pass.
  LayoutRebuilder::RebuildMarked();
  Graphic::RebuildDirtyGraphics();
}

// The main loop subscriptions are left as they are; DetachFromMainLoop ends those.
void UISystem::Reset() {
  EventSystem::Reset();
  Graphic::ResetRegistry();
  LayoutRebuilder::Reset();
  Screen::Reset();
}

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "UISystem", [] { ::engine::ui::UISystem::Reset(); });
}  // namespace
