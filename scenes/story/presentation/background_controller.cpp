/*
 * Draws the story background and changes it behind a cover: the current screen is captured into a
 * texture, laid over the stage, and then dissolved by a tween while the new picture already stands
 * beneath. MaskImage is that cover and turns a range from 1 to 0 into shader values, while
 * BackgroundController loads pictures, takes the capture and runs the tween. Shaking uses a second
 * layer that copies the picture and is moved in its place, with the actors' layer following it. A
 * run counter and the layer's LastEvent tie each shake to the call that started it, so starting or
 * stopping one ends the one before.
 */
#include "scenes/story/presentation/background_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/round.h"
#include "binding/color_binders.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/media/graphics.h"
#include "engine/task/cancellation.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/observable_extension.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/resource_manager.h"

namespace adv {
namespace {

using common::Transition;
using engine::media::Pixel;
using engine::media::Texture2D;
using engine::media::TexturePtr;

// The size the picture gets when it has no loaded texture to measure.
constexpr float kStageWidth = 1280, kStageHeight = 720;

engine::media::Texture2DPtr Filled(int width, int height, Pixel colour) {
  auto texture = std::make_shared<Texture2D>(width, height);
  texture->Fill(colour);
  return texture;
}

// Rounding comes before the clamp, so an out-of-range colour such as 1.2 gives 306 and then 255
// instead of wrapping round in eight bits.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(base::mathf::RoundToInt(v * 255), 0, 255)); }

// Built on first use and then shared by each caller, so nobody may draw into it.
const TexturePtr& WhiteTexture() {
  static const TexturePtr white = Filled(4, 4, {255, 255, 255, 255});
  return white;
}

}  // namespace

// ---- mask image ----------------------------------------------------------------------------

void MaskImage::Awake() { gray = Filled(1280, 720, {128, 128, 128, 255}); }

// The materials are shared and may outlive this component, so their texture slots are cleared too;
// otherwise they would keep the capture and the mask alive.
void MaskImage::OnDestroy() {
  gray.reset();
  maskTexture.reset();
  for (const auto& m : Materials) {
    if (!m) continue;
    m->SetMainTexture(nullptr);
    m->SetTexture("_MaskTex", nullptr);
  }
}

engine::RectTransform* MaskImage::Rect() {
  if (!_rect) _rect = GetNode()->GetRectTransform();
  return _rect.Get();
}

void MaskImage::SetRange(float range) {
  cutoutRange = range;
  UpdateMaskCutout(range);
}

// The range is the share of the cover that is still visible, and the shader takes its complement:
// 1 gives _Range 0, 0.25 gives 0.75. A positive range also switches the component on, and zero or
// less switches it off, so setting the range alone can show or hide the cover.
void MaskImage::UpdateMaskCutout(float range) {
  SetEnabled(true);
  if (material) material->SetFloat("_Range", 1 - range);
  if (range <= 0) SetEnabled(false);
}

// Chooses the material by fade: 0, or a value not below the material count, takes the first one,
// which uses the mask; 1 takes the second, which uses width and rotation. With three materials,
// fade 3 takes the first, while fade 2 or a negative value returns with nothing changed.
void MaskImage::UpdateTexture(TexturePtr texture, TexturePtr mask, int fade, float width, float rotate) {
  const int count = static_cast<int>(Materials.size());
  const bool rule = fade == 0 || fade >= count;
  if (count == 0 || (!rule && fade != 1)) return;
  const auto& m = Materials[rule ? 0 : 1];
  if (!m) return;
  // SetRange writes to this material, so a new wipe has to choose it here before setting its
  // range.
  material = m;
  m->SetMainTexture(texture);
  // Without a mask, the even gray texture from Awake is used, so a mask from an earlier wipe does
  // not linger.
  maskTexture = mask ? mask : TexturePtr(gray);
  if (rule) m->SetTexture("_MaskTex", maskTexture);
  m->SetColor("_Color", color);
  if (!rule) {
    m->SetFloat("_Width", width);
    m->SetFloat("_Rotate", rotate);
    const engine::Rect r = Rect() ? Rect()->GetRect() : engine::Rect{};
    m->SetFloat("_ScreenWidth", r.width);
    m->SetFloat("_ScreenHeight", r.height);
  }
  SetMaterialDirty();
}

// Falls back to plain white, so callers get a texture even before the first wipe.
TexturePtr MaskImage::mainTexture() const {
  if (material && material->mainTexture()) return material->mainTexture();
  return WhiteTexture();
}

// ---- background ----------------------------------------------------------------------------

void BackgroundController::Awake() { _image = GetNode()->GetComponent<engine::ui::RawImage>(); }

void BackgroundController::Start() {
  // One material serves both the picture and the shake layer, so a shader value set on it shows on
  // both. It is also entered in the manager's list, from which OnDestroy removes it.
  _material = std::make_shared<engine::ui::Material>(shader);
  _material->SetFloat("time", 1);
  if (engine::ui::RawImage* picture = _image.Get()) picture->material = _material;
  if (TransitionController* layer = quake.Get()) {
    if (auto* graphic = layer->GetNode()->GetComponent<engine::ui::Graphic>()) graphic->material = _material;
  }
  if (manager::ADVManager* m = manager::ADVManager::Instance()) m->ADVMaterials.push_back(_material);
}

// While the shake layer is enabled, the actors' layer copies its position each frame, so both move
// together. With the layer off, the position is left as it is.
void BackgroundController::LateUpdate() {
  auto* shake = quake ? quake->GetNode()->GetComponent<engine::ui::RawImage>() : nullptr;
  if (!shake || !shake->Enabled() || !Bustshots) return;
  Bustshots->SetAnchoredPosition(quake->GetNode()->GetRectTransform()->AnchoredPosition());
}

void BackgroundController::OnDestroy() {
  // The wipe ends first, since its steps would otherwise go on driving the cover during the
  // teardown.
  _wipe.Dispose();
  if (engine::ui::RawImage* picture = _image.Get()) picture->material = nullptr;
  if (manager::ADVManager* m = manager::ADVManager::Instance()) std::erase(m->ADVMaterials, _material);
  Release(_renderTexture);
  Release(_prevMaskTexture);
  _captureTexture.reset();
  if (_screenTarget) _screenTarget->Release();
  _screenTarget.reset();
}

// Hands the asset back and clears the caller's own pointer, so a second call on the same field
// does nothing.
void BackgroundController::Release(TexturePtr& texture) {
  if (texture) kavro::addressable::AddressablesUtil::ReleaseAsset(texture);
  texture.reset();
}

std::string BackgroundController::CurrentImageName() const {
  const engine::ui::RawImage* picture = _image.Get();
  return picture && picture->texture ? picture->texture->Name() : std::string();
}

float BackgroundController::Alpha() const { return _image ? _image->color.a : 0; }

void BackgroundController::SetAlpha(float alpha) {
  if (engine::ui::RawImage* picture = _image.Get()) {
    picture->color.a = alpha;
    // The colour is written straight into the field, so the image has to be told to rebuild its
    // vertices.
    picture->SetVerticesDirty();
  }
}

void BackgroundController::SetRotate(engine::Vector3 degrees) {
  _rotate = degrees;
  GetNode()->SetLocalEulerAngles(degrees);
}

// The midpoint of the two anchors: (0, 0) and (1, 1) give (0.5, 0.5), which is also the answer
// without a rect. Both kinds of shake pass it to their transition.
engine::Vector2 BackgroundController::GetAnchor() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return {0.5f, 0.5f};
  return (rect->AnchorMin() + rect->AnchorMax()) * 0.5f;
}

// Finds the largest centred area with the stage's aspect. A 1600x720 screen gives a width of 1280
// starting at x 160; 1024x768 gives a height of 576 starting at y 96.
engine::Rect BackgroundController::CaptureRect(int width, int height, bool debugMode) {
  const float wide = debugMode ? 1730.0f : 1280.0f;
  const float aspect = wide / 720.0f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  engine::Rect rect{0, 0, w, h};
  if (w / h > aspect) {
    const int cw = base::mathf::RoundToInt(h * aspect);
    rect = {static_cast<float>((width - cw) / 2), 0, static_cast<float>(cw), h};
  } else if (w / h < aspect) {
    const int ch = base::mathf::RoundToInt(w / aspect);
    rect = {0, static_cast<float>((height - ch) / 2), w, static_cast<float>(ch)};
  }
  // In debug mode the area is first fitted to 1730:720, then narrowed from the right, because x
  // stays put. At 1730x720 this keeps about the left 1280 pixels.
  if (debugMode) rect.width *= 1280.0f / wide;
  return rect;
}

// Scales a picture by one side and keeps its proportions: 2000x1000 is wider than 16:9 and becomes
// 1440x720, while 1000x1000 becomes 1280x1280. A size of zero or less yields the stage size, which
// also avoids dividing by zero.
engine::Vector2 BackgroundController::CoverSize(int width, int height) {
  if (width <= 0 || height <= 0) return {kStageWidth, kStageHeight};
  if (width / 16 > height / 9) return {720.0f * static_cast<float>(width) / static_cast<float>(height), 720};
  return {1280, 1280.0f * static_cast<float>(height) / static_cast<float>(width)};
}

// Renders the stage into a texture that is reused while the size stays the same. The next capture
// therefore overwrites the pixels of the one returned earlier, so a caller that needs to keep them
// must copy them.
engine::media::Texture2DPtr BackgroundController::CaptureScreen() {
  engine::ui::Canvas* canvas = storyCanvas.Get();
  if (canvas) {
    // The canvas is tied to the story camera so that the camera's render includes it. Afterwards
    // it is put into overlay mode, whatever mode it had before.
    canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = storyCamera.Get();
  }
  engine::Node* window = messageWindow.Get();
  // The message window is left out of the capture, and its former state is remembered so that a
  // hidden window is not shown afterwards.
  const bool windowShown = window && window->ActiveSelf();
  if (window) window->SetActive(false);

  const int w = engine::ui::Screen::width(), h = engine::ui::Screen::height();
  const manager::ADVManager* m = manager::ADVManager::Instance();
  const engine::Rect rect = CaptureRect(w, h, m && m->DebugMode);
  if (!_screenTarget || _screenTarget->width() != w || _screenTarget->height() != h) {
    if (_screenTarget) _screenTarget->Release();
    _screenTarget = std::make_shared<engine::media::RenderTexture>(w, h, 24);
  }
  if (engine::ui::Camera* camera = storyCamera.Get()) camera->RenderInto(_screenTarget);
  const engine::media::RenderTexturePtr active = engine::media::Graphics::ActiveRenderTexture();
  // ReadPixels reads from the active render texture, so the target is made active for the copy and
  // the previous one is put back.
  engine::media::Graphics::SetActiveRenderTexture(_screenTarget);
  const int cw = static_cast<int>(rect.width), ch = static_cast<int>(rect.height);
  if (!_captureTexture || _captureTexture->width() != cw || _captureTexture->height() != ch) {
    _captureTexture = std::make_shared<Texture2D>(cw, ch, engine::media::TextureFormat::RGB24, false);
  }
  _captureTexture->ReadPixels(rect, 0, 0);
  _captureTexture->Apply();
  engine::media::Graphics::SetActiveRenderTexture(active);

  if (canvas) {
    canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->worldCamera = nullptr;
  }
  if (window) window->SetActive(windowShown);
  return _captureTexture;
}

engine::Task<void> BackgroundController::Show(std::string filename, std::string mask, float duration,
                                              manager::Callback onNext, bool changeScene, int fade, int width,
                                              int rotate, manager::EaseFunction ease) {
  return Wipe(std::move(filename), std::move(mask), duration, std::move(onNext), changeScene, fade, width, rotate,
              std::move(ease), false);
}

// Starts the wipe without waiting for it; the caller learns of its end only through onNext.
void BackgroundController::Erase(std::string mask, float duration, manager::Callback onNext, bool changeScene,
                                 int fade, int width, int rotate, manager::EaseFunction ease) {
  engine::Forget(
      Wipe("", std::move(mask), duration, std::move(onNext), changeScene, fade, width, rotate, std::move(ease), true));
}

// The task finishes once the tween has started, not when the cover is gone; onNext marks that
// later moment. Cancellation is passed on without calling onNext.
engine::Task<void> BackgroundController::Wipe(std::string filename, std::string mask, float duration,
                                              manager::Callback onNext, bool changeScene, int fade, int width,
                                              int rotate, manager::EaseFunction ease, bool erase) {
  // Called once, also when a step fails, so that the story never waits for ever.
  auto called = std::make_shared<bool>(false);
  manager::Callback once = [called, onNext = std::move(onNext)] {
    if (*called) return;
    *called = true;
    if (onNext) onNext();
  };
  bool failed = false;
  try {
    if (!ease) ease = [](float v) { return v; };
    // A new picture stops the shake before the capture, so the frozen image shows the layers at
    // rest. An erase lets it run on until the wipe is done.
    if (!erase) QuakeStop();
    // Must come before the first wait and before the picture is touched, as it has to show the old
    // scene.
    engine::media::Texture2DPtr capture = CaptureScreen();
    Release(_prevMaskTexture);
    if (!mask.empty()) _prevMaskTexture = co_await manager::ResourceManager::LoadTexture(mask, true);
    if (MaskImage* cover = overlay.Get()) {
      cover->UpdateTexture(capture, _prevMaskTexture, fade, static_cast<float>(width), static_cast<float>(rotate));
      cover->color = engine::ui::kWhite;
      // The cover is fully opaque to the wipe from here on, so the picture and the stage can
      // change behind it.
      cover->SetRange(1);
      cover->SetEnabled(true);
    }
    engine::ui::RawImage* picture = _image.Get();
    if (!erase) {
      Release(_renderTexture);
      TexturePtr loaded = co_await manager::ResourceManager::LoadTextures(filename, true);
      // Fetched again because the image may have gone away while the load was suspended.
      picture = _image.Get();
      engine::Vector2 size{kStageWidth, kStageHeight};
      if (loaded) {
        size = CoverSize(loaded->width(), loaded->height());
        // Only render textures are kept in this field, and so only they are released by the next
        // change or by OnDestroy.
        if (std::dynamic_pointer_cast<engine::media::RenderTexture>(loaded)) _renderTexture = loaded;
      } else {
        // When nothing was loaded, the name is read as a colour: one parsed as (1, 0, 0, 1) fills
        // the picture with {255, 0, 0, 255}. A name that is no colour gives white. The texture
        // keeps the name, so CurrentImageName still reports it.
        const engine::Color c = core::binder::ParseHtmlColor(filename).value_or(engine::ui::kWhite);
        loaded = Filled(1280, 720, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)});
        loaded->SetName(filename);
      }
      if (picture) {
        picture->GetNode()->GetRectTransform()->SetSizeDelta(size);
        picture->texture = loaded;
        picture->color = engine::ui::kWhite;
        picture->SetEnabled(true);
        picture->SetAllDirty();
      }
    } else if (picture) {
      picture->texture = nullptr;
      picture->color = engine::Color{0, 0, 0, 0};
      picture->SetEnabled(true);
      picture->SetAllDirty();
    }
    if (changeScene) co_await ClearStage();
    co_await core::MonoBehaviourExtensions::WaitFrame(this);
    StartWipe(duration, std::move(ease), erase, once);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("BackgroundController: the background change failed: ") + e.what());
    failed = true;
  }
  if (failed) {
    // Takes the frozen capture away, which would otherwise go on hiding the stage, before the
    // story moves on.
    if (MaskImage* cover = overlay.Get()) cover->SetRange(0);
    once();
  }
}

// Drops the subscription of an earlier wipe first, so that two tweens do not both set the range.
// Progress is linear and the ease is applied in each step: at 0.25 with the default ease, the
// range is 0.75.
void BackgroundController::StartWipe(float duration, manager::EaseFunction ease, bool erase, manager::Callback onNext) {
  _wipe.Dispose();
  auto tween = Transition::Tween(this, duration, Transition::EaseType::LINEAR);
  std::function<void(BackgroundController*, const float&)> step = [ease, erase](BackgroundController* b,
                                                                               const float& e) {
    MaskImage* cover = b->overlay.Get();
    // A cover that has been switched off stays off during a show, since setting a positive range
    // would turn it on again. An erase sets the range regardless.
    if (cover && (erase || cover->Enabled())) cover->SetRange(1 - ease(e));
  };
  std::function<void(BackgroundController*)> done = [erase, onNext](BackgroundController* b) {
    if (MaskImage* cover = b->overlay.Get()) {
      cover->SetRange(0);
      cover->SetEnabled(false);
    }
    if (erase) b->QuakeStop();
    if (onNext) onNext();
  };
  _wipe = extensions::ObservableExtension::SubscribeWithoutException<float>(tween, engine::WhileAlive(this, step),
                                                                            engine::WhileAlive(this, done));
}

// The actors are cleared and waited for before the zoom is reset. Either part is skipped if its
// object is missing.
engine::Task<void> BackgroundController::ClearStage() {
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (m && m->presentation.bustshots) co_await m->presentation.bustshots->Scene(0);
  if (ZoomController* z = zoom.Get()) z->Scene();
}

engine::Task<void> BackgroundController::Init() {
  try {
    co_await ClearStage();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // A failed clearing is only logged, so the picture is still reset to opaque black and the
    // shake still stopped.
    core::Debug::LogError(std::string("BackgroundController: clearing the stage failed: ") + e.what());
  }
  if (engine::ui::RawImage* picture = _image.Get()) {
    picture->texture = nullptr;
    picture->color = engine::Color{0, 0, 0, 1};
    picture->SetEnabled(true);
    picture->SetAllDirty();
  }
  QuakeStop();
}

// ---- shake ---------------------------------------------------------------------------------

void BackgroundController::AlignLayers() {
  // Takes the background's own position as the resting place, which undoes any offset a shake has
  // left on the other two layers.
  const engine::Vector2 at = GetNode()->GetRectTransform()->AnchoredPosition();
  if (quake) quake->GetNode()->GetRectTransform()->SetAnchoredPosition(at);
  if (Bustshots) Bustshots->SetAnchoredPosition(at);
}

void BackgroundController::QuakeStop() {
  // Raised even without a layer: an endless pass that carries an older number gives up when it
  // next runs.
  ++_quakeRun;
  if (!quake) return;
  // The running tween is dropped before the layers are aligned, or it could move them off again.
  quake->LastEvent.Dispose();
  quake->LastEvent = core::Disposable();
  AlignLayers();
  if (auto* shake = quake->GetNode()->GetComponent<engine::ui::RawImage>()) shake->SetEnabled(false);
}

// Moves a copy of the picture while the background itself stays in place. The unnamed duration has
// no effect. Without a shake layer, onNext is called at once so that the story goes on.
void BackgroundController::Quake(int level, int vector, float, bool isEndless, manager::Callback onNext) {
  QuakeStop();
  TransitionController* layer = quake.Get();
  auto* shake = layer ? layer->GetNode()->GetComponent<engine::ui::RawImage>() : nullptr;
  if (!shake) {
    if (onNext) onNext();
    return;
  }
  // Taken before onNext can run. If that callback stops the shake or starts another, the counter
  // moves on and the endless pass below returns at once.
  const int run = _quakeRun;
  engine::RectTransform* own = GetNode()->GetRectTransform();
  shake->texture = _image ? _image->texture : nullptr;
  layer->GetNode()->GetRectTransform()->SetAnchoredPosition(own->AnchoredPosition());
  layer->GetNode()->GetRectTransform()->SetSizeDelta(own->SizeDelta());
  shake->SetEnabled(true);

  // Level counts only for an endless shake, and the division is whole: level 12 gives 2, which is
  // later multiplied to 8, while a level below 5 gives no movement. A single shake uses 2 whatever
  // the level.
  const float step = static_cast<float>(isEndless ? level / 5 : 2);
  engine::Vector2 offset;
  switch (vector) {
    case 0: offset = {step, 0}; break;
    case 1: offset = {-step, step}; break;
    case 2: offset = {0, step}; break;
    case 3:
    // Directions 3 and 4 share the same diagonal offset; 4 also passes the random flag to the
    // transition.
    case 4: offset = {step, step}; break;
    default: break;
  }
  auto to = std::make_shared<Transition::Control>();
  to->position = {offset.x, offset.y, 0};
  to->size = own->GetRect().Size();
  const bool random = vector == 4;
  if (isEndless) {
    // An endless shake has no end to report, so the story is released before the first pass.
    if (onNext) onNext();
    to->position = to->position * 4.0f;
    EndlessPass(to, random, run);
    return;
  }
  auto moved = Transition::To(Transition::Tween(layer, 0.2f, Transition::EaseType::QUAKE, 10), layer, to,
                              GetAnchor(), true, random);
  std::function<void(BackgroundController*)> done = [onNext](BackgroundController* b) {
    // The layers return to rest before the copy is hidden, because LateUpdate stops moving the
    // actors once it is off.
    b->AlignLayers();
    if (b->quake) {
      if (auto* s = b->quake->GetNode()->GetComponent<engine::ui::RawImage>()) s->SetEnabled(false);
    }
    if (onNext) onNext();
  };
  layer->LastEvent = extensions::ObservableExtension::SubscribeWithoutException<float>(
      moved, [](const float&) {}, engine::WhileAlive(this, done));
}

// Runs one short tween whose completion starts the next pass, until the run number is out of date
// or the layer is gone or disabled. Each pass replaces LastEvent, so QuakeStop disposes of the
// current one.
void BackgroundController::EndlessPass(std::shared_ptr<Transition::Control> to, bool random, int run) {
  TransitionController* layer = quake.Get();
  auto* shake = layer ? layer->GetNode()->GetComponent<engine::ui::RawImage>() : nullptr;
  if (run != _quakeRun || !shake || !shake->Enabled()) return;
  auto moved = Transition::To(Transition::Tween(layer, 0.02f, Transition::EaseType::SIN), layer, to, GetAnchor(),
                              true, random);
  std::function<void(BackgroundController*)> again = [to, random, run](BackgroundController* b) {
    b->EndlessPass(to, random, run);
  };
  layer->LastEvent = extensions::ObservableExtension::SubscribeWithoutException<float>(
      moved, [](const float&) {}, engine::WhileAlive(this, again));
}

BackgroundController::BackgroundController() = default;
BackgroundController::BackgroundController(const BackgroundController&) = default;
BackgroundController::~BackgroundController() = default;

}  // namespace adv
