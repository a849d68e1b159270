// A camera: it maps world points to the screen and renders, once per call, what the canvases
// drawn through it hold into its target texture (or the screen). Headless, a render records
// which canvases it saw and at what plane distance; nothing is rasterised.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "engine/media/texture.h"

namespace engine::ui {

class Canvas;

// A component on a camera's node that makes the rendered image: given what the camera drew, it
// writes the image the camera shows (a copy, or the picture drawn through a material).
class ICameraImageHook {
 public:
  virtual ~ICameraImageHook() = default;
  virtual void OnRenderImage(const engine::media::Texture& source, engine::media::RenderTexture& destination) = 0;
};

class Camera;

// A component on a camera's node told after each of the camera's renders, in component order.
class ICameraRenderListener {
 public:
  virtual ~ICameraRenderListener() = default;
  virtual void OnPostRender(Camera& camera) = 0;
};

// A component on a camera's node told just before the camera culls, each frame it draws.
class ICameraPreCullHook {
 public:
  virtual ~ICameraPreCullHook() = default;
  virtual void OnPreCull() = 0;
};

class Camera : public CloneableComponent<Camera> {
 public:
  Camera();
  Camera(const Camera&);
  struct RenderedCanvas {
    std::string name;
    int sortingOrder = 0;
    float planeDistance = 0;
  };
  struct RenderRecord {
    // Null when the camera drew to the screen.
    engine::media::RenderTexturePtr target;
    std::vector<RenderedCanvas> canvases;
  };

  engine::media::RenderTexturePtr targetTexture;
  // Rendered by the frame's render pass (the UI's end-of-frame pass), once a frame.
  bool renderEachFrame = false;
  // The main camera: the one the presentations look along.
  bool isMainCamera = false;
  // The first enabled camera marked main, or null.
  static Camera* main();
  // Half the visible height in world units when orthographic (single precision).
  bool orthographic = true;
  float orthographicSize = 5;
  // Screen pixels per world unit.
  float pixelsPerUnit = 1;
  // The part of the screen drawn into, in normalised viewport units (0 to 1).
  Rect rect{0, 0, 1, 1};
  // The vertical field of view in degrees when perspective.
  float fieldOfView = 60;

  // The screen point of a world point: the offset from the camera's position, scaled, about
  // the screen centre.
  Vector2 WorldToScreenPoint(Vector3 world) const;
  // The world point under a screen point; its z is the point's distance along the camera's
  // forward axis (the inverse of WorldToScreenPoint in x and y).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The camera's viewing direction in the world.
  Vector3 forward() const;

  // Draws once: records the active canvases in camera mode whose world camera this is, ordered
  // by plane distance, farthest first. With a target texture, the image hooks of the camera's
  // node then make the image from what was drawn, in component order.
  // Then the render listeners of the node are told.
  void Render();
  // Renders once into `target` (the screen when null) and restores the camera's own target.
  void RenderInto(engine::media::RenderTexturePtr target);
  // The latest renders, oldest first (the last 64).
  const std::vector<RenderRecord>& Renders() const { return _renders; }
  // Renders every enabled camera on an active node that renders each frame, in the order
  // they were enabled.
  static void RenderFrame();

  // The enabled cameras, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The frame's culling (the graphics-finish step of the frame): each enabled camera tells the
  // pre-cull hooks of its node, in camera order.
  static void CullAll();
  // Whether drawing runs on a thread of its own; here it never does (tests set it).
  static bool RendersOnSeparateThread();
  static void SetRendersOnSeparateThread(bool value);

  void OnEnable() override;
  void OnDisable() override;
  // A camera destroyed without being disabled first leaves the enabled list too.
  ~Camera() override;

 private:
  void DrawImageHooks();

  std::vector<RenderRecord> _renders;
};

}  // namespace engine::ui
