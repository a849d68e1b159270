/*
 * Maps points between world and screen and runs camera renders, with the enabled cameras kept in
 * one static list. Enabling a camera appends it, disabling or destroying it takes it out, and the
 * main-camera lookup, the culling and the per-frame pass walk the list. A render first records the
 * canvases drawn through the camera, then lets the node's image hooks rewrite the target texture,
 * and last tells the node's render listeners.
 */
#include "engine/ui/camera.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"

namespace engine::ui {

// Uses only the camera's position, not its rotation or the point's z. At 100 pixels per unit on a
// screen 800 wide, a point 2 units right of the camera gets x = 2 * 100 + 400 = 600.
Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 origin = GetNode() ? GetNode()->Position() : Vector3{};
  return {(world.x - origin.x) * pixelsPerUnit + Screen::width() * 0.5f,
          (world.y - origin.y) * pixelsPerUnit + Screen::height() * 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 origin = GetNode() ? GetNode()->Position() : Vector3{};
  // A scale of 0 counts as 1, which avoids a division by zero.
  const float scale = pixelsPerUnit != 0 ? pixelsPerUnit : 1;
  return {(screen.x - Screen::width() * 0.5f) / scale + origin.x, (screen.y - Screen::height() * 0.5f) / scale + origin.y,
          origin.z + screen.z};
}

namespace {

// The enabled cameras, in the order they were enabled; a camera freed without being disabled
// (a world reset) reads as gone.
std::vector<Ref<Camera>>& EnabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  for (const Ref<Camera>& ref : EnabledCameras())
    if (Camera* camera = ref.Get(); camera && camera->isMainCamera) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : EnabledCameras())
    if (Camera* camera = ref.Get()) out.push_back(camera);
  return out;
}

namespace {
bool g_separateRenderThread = false;
}  // namespace

bool Camera::RendersOnSeparateThread() { return g_separateRenderThread; }
void Camera::SetRendersOnSeparateThread(bool value) { g_separateRenderThread = value; }

void Camera::CullAll() {
  const std::vector<Ref<Camera>>& cameras = EnabledCameras();
  // Goes by index and reads the size at each step, because a hook that enables a camera grows this
  // vector and would invalidate iterators.
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* camera = cameras[i].Get();
    Node* node = camera ? camera->GetNode() : nullptr;
    if (!node) continue;
    for (int c = 0; c < node->ComponentCount(); ++c) {
      Component* component = node->GetComponentAt(c);
      if (!component || !component->Enabled()) continue;
      if (auto* hook = dynamic_cast<ICameraPreCullHook*>(component)) hook->OnPreCull();
    }
  }
}

void Camera::OnEnable() { EnabledCameras().emplace_back(this); }

void Camera::OnDisable() {
  // Entries whose camera no longer exists are dropped too, so dead handles do not pile up after a
  // world reset.
  std::erase_if(EnabledCameras(), [this](const Ref<Camera>& ref) { return !ref.Get() || ref.Get() == this; });
}

Camera::~Camera() {
  std::erase_if(EnabledCameras(), [this](const Ref<Camera>& ref) { return !ref.Get() || ref.Get() == this; });
}

Vector3 Camera::forward() const { return GetNode() ? GetNode()->Forward() : Vector3{0, 0, 1}; }

void Camera::Render() {
  RenderRecord record;
  record.target = targetTexture;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    if (canvas->renderMode != Canvas::RenderMode::ScreenSpaceCamera || canvas->worldCamera != this) continue;
    record.canvases.push_back({canvas->Name(), canvas->sortingOrder, canvas->planeDistance});
  }
  // The sort is stable, so canvases at equal distance keep the order in which ActiveCanvases gave
  // them.
  std::stable_sort(record.canvases.begin(), record.canvases.end(),
                   [](const RenderedCanvas& a, const RenderedCanvas& b) { return a.planeDistance > b.planeDistance; });
  constexpr size_t kKeptRenders = 64;
  // Makes room before the push, so the list never exceeds 64 records.
  if (_renders.size() >= kKeptRenders) _renders.erase(_renders.begin());
  _renders.push_back(std::move(record));
  // The record is already stored, so a camera without a node still shows up in Renders.
  if (!GetNode()) return;
  // Hooks read and write the target's pixels, so a render to the screen skips them. They run
  // before the listeners, which thus see the finished image.
  if (targetTexture) DrawImageHooks();
  // Collected before any call, since a listener may change the node's components. The handles and
  // the second Enabled check below then skip those destroyed or disabled by an earlier listener.
  std::vector<Ref<Component>> listeners;
  for (int i = 0; i < GetNode()->ComponentCount(); ++i) {
    Component* c = GetNode()->GetComponentAt(i);
    if (c && c->Enabled() && dynamic_cast<ICameraRenderListener*>(c)) listeners.emplace_back(c);
  }
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (c && c->Enabled()) dynamic_cast<ICameraRenderListener*>(c)->OnPostRender(*this);
  }
}

void Camera::RenderInto(engine::media::RenderTexturePtr target) {
  engine::media::RenderTexturePtr own = std::move(targetTexture);
  // Render reads the member, so the record, the hooks and the listeners all see the passed target
  // during this call.
  targetTexture = std::move(target);
  Render();
  targetTexture = std::move(own);
}

void Camera::RenderFrame() {
  // A copy, because a listener called by Render may enable or disable cameras and so change the
  // shared list.
  std::vector<Ref<Component>> cameras;
  for (const Ref<Camera>& ref : EnabledCameras()) {
    Camera* camera = ref.Get();
    if (camera && camera->renderEachFrame) cameras.emplace_back(camera);
  }
  for (const Ref<Component>& ref : cameras) {
    auto* camera = static_cast<Camera*>(ref.Get());
    if (camera && camera->IsActiveAndEnabled()) camera->Render();
  }
}

void Camera::DrawImageHooks() {
  std::vector<Ref<Component>> hooks;
  for (int i = 0; i < GetNode()->ComponentCount(); ++i) {
    Component* c = GetNode()->GetComponentAt(i);
    if (c && c->Enabled() && dynamic_cast<ICameraImageHook*>(c)) hooks.emplace_back(c);
  }
  for (const Ref<Component>& ref : hooks) {
    auto* hook = dynamic_cast<ICameraImageHook*>(ref.Get());
    if (!hook) continue;
    // What was drawn, as it stands before this hook.
    engine::media::RenderTexture drawn(targetTexture->width(), targetTexture->height());
    // Copied anew for each hook, so a hook can overwrite the target while reading its source, and
    // a second hook starts from the first one's result.
    drawn.Pixels() = targetTexture->Pixels();
    hook->OnRenderImage(drawn, *targetTexture);
  }
}

Camera::Camera() = default;
Camera::Camera(const Camera&) = default;

}  // namespace engine::ui
