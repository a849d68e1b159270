// The story's screenshot for its save records: a request is served after the next render of
// the capturer's camera, reading the centred 16:9 rectangle of the finished frame.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "engine/ui/camera.h"
#include "scenes/story/story_presentation.h"
#include "story/save_records.h"

namespace adv {

// A captured picture as a save record keeps it.
struct CapturedScreenShot : manager::ScreenShotImage {
  explicit CapturedScreenShot(engine::media::Texture2DPtr texture) : texture(std::move(texture)) {}
  engine::media::Texture2DPtr texture;
};

class CaptureScreenShot : public engine::CloneableComponent<CaptureScreenShot>,
                          public engine::ui::ICameraRenderListener {
 public:
  // The living capturer, or null.
  static CaptureScreenShot* Instance();
  // Asks for a picture; `takeCallback` runs once it is ready. A later request before it is
  // served replaces the callback. Without a capturer the callback runs at once, with no picture.
  static void Capture(manager::Callback takeCallback);
  // The last picture of the living capturer.
  static engine::media::Texture2DPtr Image();
  // The centred 16:9 rectangle of a screen of that size.
  static engine::Rect CaptureRect(int width, int height);

  void Awake() override;
  void OnDestroy() override;
  void OnPostRender(engine::ui::Camera& camera) override;

 private:
  engine::Task<void> Take();

  engine::media::Texture2DPtr texture;
  bool _taking = false;
};

}  // namespace adv
