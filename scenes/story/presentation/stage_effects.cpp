/*
 * Runs the full-stage effects of a story: the colour film, the camera-like zoom, the caption, the
 * target of a transition and the system overlay. Most of them work alike: a method sets the
 * starting state, starts a tween whose steps write one value, and settles on the exact end value
 * before it calls the story's callback. Steps are wrapped in WhileAlive, so they do nothing once
 * their component is gone. Film filters are written to materials shared through the ADVManager,
 * while the other effects change their own nodes.
 */
#include "scenes/story/presentation/stage_effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "framework/observable_extension.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/fade.h"

namespace adv {
namespace {

using manager::FilmMode;

constexpr float kStageWidth = 1280;
constexpr float kStageHeight = 720;

// Writes both values each time, so turning one filter on also turns the other off. Empty material
// slots are passed over, and without a manager nothing is written.
void WriteFilters(float gray, float negative) {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m) return;
  for (const auto& material : m->ADVMaterials) {
    if (!material) continue;
    material->SetFloat("_gray", gray);
    material->SetFloat("_negative", negative);
  }
}

// The part of the stage a zoom state shows, x to the right and y downwards from its centre.
struct View {
  float left, top, width, height;
};

// The view shrinks as the scale grows and moves against the content. For x = 100, y = 50, s = 2 it
// is 640 x 360 with left -420 and top -130, so its centre is (-100, 50). The scale is a divisor
// and must not be 0.
View ViewOf(float x, float y, float s) {
  return {-(kStageWidth / 2 / s + x), y - kStageHeight / 2 / s, kStageWidth / s, kStageHeight / s};
}

// Clamps t, so an easing function that overshoots 0 to 1 cannot carry an edge past its start or
// target.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---- film ----------------------------------------------------------------------------------

void FilmController::Awake() {
  if (!image) image = GetNode()->GetComponent<engine::ui::Image>();
}

void FilmController::OnDestroy() {
  if (_flashTimer) engine::MainLoop::Unsubscribe(_flashTimer);
  _flashTimer = {};
}

void FilmController::SetMaterial(FilmMode mode) {
  engine::ui::Image* film = image.Get();
  if (!film) return;
  // Only the modes that draw the image choose a material; Monochrome and Negative disable the
  // image in SetTime.
  if (mode == FilmMode::Add) film->material = AddMaterial;
  if (mode == FilmMode::Normal) film->material = NormalMaterial;
  film->SetMaterialDirty();
}

// Applies one strength, 0 to 1, in the way the current Mode asks for: as the image's alpha, or as
// a filter value on the story's materials. Mode must therefore be set before this is called.
void FilmController::SetTime(float strength) {
  _time = strength;
  engine::ui::Image* film = image.Get();
  switch (Mode) {
    case FilmMode::Normal:
    case FilmMode::Add:
      if (film) {
        // At strength 0 the image is disabled, not merely transparent. The strength replaces the
        // alpha of the colour that was passed in.
        film->SetEnabled(strength != 0);
        film->color.a = strength;
        film->SetVerticesDirty();
      }
      // Clears a filter that an earlier Monochrome or Negative film may have left on the
      // materials.
      WriteFilters(0, 0);
      break;
    case FilmMode::Monochrome:
      WriteFilters(strength, 0);
      if (film) film->SetEnabled(false);
      break;
    case FilmMode::Negative:
      WriteFilters(0, strength);
      if (film) film->SetEnabled(false);
      break;
  }
}

void FilmController::SetFilm(engine::Color color, float duration, FilmMode mode, manager::Callback onNext) {
  SetMaterial(mode);
  Mode = mode;
  if (engine::ui::Image* film = image.Get()) film->color = color;
  // Starts from nothing in the new mode, which also clears what the previous mode left behind.
  SetTime(0);
  // The story goes on even when the film is gone.
  Fade(
      this, duration, engine::WhileAlive(this, [](FilmController* f, float e) { f->SetTime(e); }),
      [shown = engine::WhileAlive(this, [](FilmController* f) { f->SetTime(1); }),
       onNext = std::move(onNext)]() mutable {
        // The film reaches its exact end before the callback, which may start the next effect on
        // it.
        shown();
        if (onNext) onNext();
      });
}

// Fades from full strength to none in the mode set last, so a filter film is taken off as a filter
// and a coloured one as an image.
void FilmController::Erase(float duration, manager::Callback onNext) {
  // The story goes on even when the film is gone.
  Fade(
      this, duration, engine::WhileAlive(this, [](FilmController* f, float e) { f->SetTime(1 - e); }),
      [erased = engine::WhileAlive(this, [](FilmController* f) { f->SetTime(0); }),
       onNext = std::move(onNext)]() mutable {
        erased();
        if (onNext) onNext();
      });
}

void FilmController::Flash(int repeatCount, float interval, engine::Color color, FilmMode mode,
                           manager::Callback onNext) {
  SetMaterial(mode);
  Mode = mode;
  if (engine::ui::Image* film = image.Get()) film->color = color;
  // A flash still running gives up its timer, so its later firings and its callback do not mix
  // with the new one.
  if (_flashTimer) engine::MainLoop::Unsubscribe(_flashTimer);
  _flashTimer = {};
  // Fires at once, then every `interval` seconds, repeatCount + 1 times in all.
  Flashed(1, repeatCount, interval, onNext);
  // With no repeats the first firing was also the last: Flashed has already called onNext, inside
  // this call.
  if (repeatCount < 1) return;
  auto fired = std::make_shared<int>(1);
  auto due = std::make_shared<double>(engine::Time::timeAsDouble() + interval);
  _flashTimer = engine::MainLoop::Subscribe(
      engine::Phase::Update, 0,
      engine::WhileAlive(this, [fired, due, repeatCount, interval, onNext](FilmController* f) {
        // At most one firing a frame. The due time moves on by the interval and not from the
        // current time, so late frames do not add up to a drift.
        if (engine::Time::timeAsDouble() + 1e-6 < *due) return;
        *due += interval;
        ++*fired;
        // With repeatCount = 2 and an interval of 0.5 s the firings come at 0, 0.5 and 1 s; the
        // third makes fired 3 and ends the timer.
        if (*fired > repeatCount) {
          // Released before Flashed runs, because onNext may start a new flash whose timer must
          // not be cleared afterwards.
          engine::MainLoop::Unsubscribe(f->_flashTimer);
          f->_flashTimer = {};
        }
        f->Flashed(*fired, repeatCount, interval, onNext);
      }));
}

void FilmController::Flashed(int fired, int repeatCount, float interval, manager::Callback onNext) {
  // Each firing jumps to full strength and fades out over one interval.
  Fade(
      this, interval, engine::WhileAlive(this, [](FilmController* f, float e) { f->SetTime(1 - e); }),
      engine::WhileAlive(this, [](FilmController* f) { f->SetTime(0); }));
  if (fired <= repeatCount) return;
  // The last firing: the story goes on while its flash still fades.
  SetTime(0);
  if (onNext) onNext();
}

// ---- zoom ----------------------------------------------------------------------------------

float ZoomController::EaseInOut(float v) {
  // Two parabolas that meet at one half: v = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
  const float w = 2 * v;
  return w <= 1 ? w * w / 2 : 0.5f - (w - 1) * (w - 3) / 2;
}

engine::RectTransform* ZoomController::ScaleTransform() {
  if (!_scaleTransform) _scaleTransform = GetNode()->GetRectTransform();
  return _scaleTransform.Get();
}

void ZoomController::Zoom(float toX, float toY, float toScale, float time, manager::EaseFunction easeX,
                          manager::EaseFunction easeY, manager::Callback onNext, bool isAsync) {
  // Moves the edges of the visible part from the current view to the target view, and derives
  // scale and position from them at each step. Going from scale 1 to 2 around the centre, the
  // halfway view is 960 wide, which gives a scale of 1.33 and not 1.5.
  engine::RectTransform* scaled = ScaleTransform();
  engine::RectTransform* moved = PositionTransform.Get();
  const engine::Vector2 at = moved ? moved->AnchoredPosition() : engine::Vector2{};
  const float s0 = scaled ? scaled->GetNode()->LocalScale().x : 1;
  // A missing transform counts as unmoved and unscaled, and a scale that is not positive is read
  // as 1 because ViewOf divides by it.
  const View a = ViewOf(at.x, at.y, s0 > 0 ? s0 : 1);
  const View b = ViewOf(toX, toY, toScale);
  if (!easeX) easeX = Linear;
  if (!easeY) easeY = Linear;
  auto step = [a, b, easeX, easeY](ZoomController* z, float progress) {
    // The horizontal edges follow easeX and the vertical ones easeY, so the view may lose the
    // stage's proportions on the way.
    const float tx = easeX(progress), ty = easeY(progress);
    const float left = Lerp(a.left, b.left, tx), right = Lerp(a.left + a.width, b.left + b.width, tx);
    const float top = Lerp(a.top, b.top, ty), bottom = Lerp(a.top + a.height, b.top + b.height, ty);
    const float width = right - left, height = bottom - top;
    if (!(width > 0) || !(height > 0)) return;
    // The larger scale wins, so what is shown never reaches beyond the interpolated view on either
    // axis.
    const float scale = std::max(kStageWidth / width, kStageHeight / height);
    if (engine::RectTransform* s = z->ScaleTransform()) {
      engine::Node* node = s->GetNode();
      const engine::Vector3 old = node->LocalScale();
      node->SetLocalScale({scale, scale, old.z});
    }
    if (engine::RectTransform* p = z->PositionTransform.Get()) {
      // The inverse of ViewOf: a view centred on (-100, 50) gives the position (100, 50).
      p->SetAnchoredPosition({-(left + width / 2), top + height / 2});
    }
  };
  auto completed = std::make_shared<bool>(false);
  auto finish = [step, onNext, isAsync, completed](ZoomController* z) {
    *completed = true;
    step(z, 1);
    // Cleared before onNext, which may start another zoom and store its handle here.
    z->zoomEvent = core::Disposable();
    if (!isAsync && onNext) onNext();
  };
  auto tween = common::Transition::Tween(this, time, common::Transition::EaseType::LINEAR);
  core::Disposable handle = extensions::ObservableExtension::SubscribeWithoutException<float>(
      tween, engine::WhileAlive(this, [step](ZoomController* z, const float& v) { step(z, v); }),
      engine::WhileAlive(this, finish));
  // A zoom of no time has completed inside the call.
  if (!*completed) zoomEvent = handle;
  // An asynchronous zoom lets the story go on at once, and finish then leaves the callback out, so
  // it is called once either way.
  if (isAsync && onNext) onNext();
}

void ZoomController::Cancel(float time, manager::EaseFunction easeX, manager::EaseFunction easeY,
                            manager::Callback onNext, bool isAsync) {
  // Position (0, 0) and scale 1 are the unzoomed stage, so cancelling is an ordinary zoom back to
  // it.
  Zoom(0, 0, 1, time, std::move(easeX), std::move(easeY), std::move(onNext), isAsync);
}

// Drops a running zoom and puts the stage back at once, without a tween or a callback. The zoom
// goes first, since its next step would overwrite the reset; the scale's z is kept.
void ZoomController::Scene() {
  zoomEvent.Dispose();
  zoomEvent = core::Disposable();
  if (engine::RectTransform* s = ScaleTransform()) {
    engine::Node* node = s->GetNode();
    node->SetLocalScale({1, 1, node->LocalScale().z});
  }
  if (engine::RectTransform* p = PositionTransform.Get()) p->SetAnchoredPosition({0, 0});
}

void ZoomController::OnDestroy() { zoomEvent.Dispose(); }

// ---- telop ---------------------------------------------------------------------------------

engine::ui::CanvasGroup* TelopController::Group() {
  if (!_canvasGroup) _canvasGroup = GetNode()->GetComponent<engine::ui::CanvasGroup>();
  return _canvasGroup.Get();
}

void TelopController::Show(std::string telopText, manager::TelopAlign align, float time, manager::Callback next) {
  if (auto* g = Group()) g->alpha = 0;
  if (engine::ui::Text* text = TelopText.Get()) {
    // Scripts write a line break as a backslash followed by n; it becomes a real one here.
    text->SetText(base::Replace(telopText, "\\n", "\n"));
    switch (align) {
      case manager::TelopAlign::left:
        text->alignment = engine::ui::TextAnchor::LowerLeft;
        break;
      case manager::TelopAlign::center:
        text->alignment = engine::ui::TextAnchor::LowerCenter;
        break;
      case manager::TelopAlign::right:
        text->alignment = engine::ui::TextAnchor::LowerRight;
        break;
    }
    text->SetVerticesDirty();
  }
  Run(0, 1, time, std::move(next));
}

void TelopController::Hide(float time, manager::Callback next) {
  // Starts from full alpha whatever the caption showed before, to match the from value given to
  // Run.
  if (auto* g = Group()) g->alpha = 1;
  Run(1, 0, time, std::move(next));
}

void TelopController::Run(float from, float to, float time, manager::Callback next) {
  // On the story's frames, and only while it does not skip: a skip jumps to the end.
  engine::Component* host = manager::ADVManager::Instance();
  if (!host) host = this;
  // The earlier fade is dropped first, so that two fades do not write the same alpha.
  _tween.Dispose();
  _tween = Fade(
      host, time,
      engine::WhileAlive(this,
                         [from, to](TelopController* t, float e) {
                           if (auto* g = t->Group()) g->alpha = from + (to - from) * e;
                         }),
      // The story goes on even when the caption is gone.
      [settled = engine::WhileAlive(this,
                                    [to](TelopController* t) {
                                      if (auto* g = t->Group()) g->alpha = to;
                                    }),
       next = std::move(next)]() mutable {
        // The end alpha is set before next, which may show or hide the caption again.
        settled();
        if (next) next();
      },
      nullptr, [] { return !StorySkipping(); });
}

void TelopController::OnDestroy() { _tween.Dispose(); }

// ---- transition target ---------------------------------------------------------------------

void TransitionController::Awake() { _image = GetNode()->GetComponent<engine::ui::Graphic>(); }

void TransitionController::OnDestroy() { LastEvent.Dispose(); }

float TransitionController::Alpha() const {
  const engine::ui::Graphic* image = _image.Get();
  // Without a graphic the target counts as opaque, and SetAlpha leaves it alone.
  return image ? image->color.a : 1;
}

void TransitionController::SetAlpha(float alpha) {
  engine::ui::Graphic* image = _image.Get();
  if (!image) return;
  image->color.a = alpha;
  // The colour is changed as a plain field, so the graphic has to be told that its vertices are
  // out of date.
  image->SetVerticesDirty();
}

void TransitionController::SetRotate(engine::Vector3 degrees) {
  // Keeps the angles as they were given, beside applying them to the node.
  _rotate = degrees;
  GetNode()->SetLocalEulerAngles(degrees);
}

// ---- system overlay ------------------------------------------------------------------------

engine::ui::Image* SystemOverlayController::rawImage() {
  if (!_rawImage) _rawImage = GetNode()->GetComponent<engine::ui::Image>();
  return _rawImage.Get();
}

void SystemOverlayController::SetColor(engine::Color color) {
  if (engine::ui::Image* image = rawImage()) {
    image->color = color;
    image->SetVerticesDirty();
  }
}

void SystemOverlayController::ShowOpaque() {
  // A fade still running would go on writing its own alpha over the opaque one.
  _fade.Dispose();
  GetNode()->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 1;
}

// Fades the story out by fading the overlay in: its alpha goes from 0 to 1, and the node stays
// active to keep the stage covered.
void SystemOverlayController::FadeOut(manager::Callback next) {
  GetNode()->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 0;
  _fade.Dispose();
  _fade = Fade(
      this, kFadeSeconds,
      engine::WhileAlive(this,
                         [](SystemOverlayController* o, float e) {
                           if (o->canvasGroup) o->canvasGroup->alpha = e;
                         }),
      // The story goes on even when the overlay is gone.
      [covered = engine::WhileAlive(this,
                                    [](SystemOverlayController* o) {
                                      if (o->canvasGroup) o->canvasGroup->alpha = 1;
                                    }),
       next = std::move(next)]() mutable {
        covered();
        if (next) next();
      });
}

// Uncovers the story: the overlay starts opaque, goes to alpha 0 and is then deactivated.
void SystemOverlayController::FadeIn(manager::Callback next) {
  GetNode()->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 1;
  _fade.Dispose();
  _fade = Fade(
      this, kFadeSeconds,
      engine::WhileAlive(this,
                         [](SystemOverlayController* o, float e) {
                           if (o->canvasGroup) o->canvasGroup->alpha = 1 - e;
                         }),
      // The story goes on even when the overlay is gone.
      [cleared = engine::WhileAlive(this,
                                    [](SystemOverlayController* o) {
                                      if (o->canvasGroup) o->canvasGroup->alpha = 0;
                                      o->GetNode()->SetActive(false);
                                    }),
       next = std::move(next)]() mutable {
        // The node is switched off before next runs, so a callback that calls FadeOut or
        // ShowOpaque finds its activation left in place.
        cleared();
        if (next) next();
      });
}

void SystemOverlayController::FadeOutIn(manager::Callback next) {
  // The story goes on even when the overlay is gone.
  FadeOut([next = std::move(next), fadeIn = engine::WhileAlive(this, [](SystemOverlayController* o) {
             o->FadeIn(nullptr);
           })]() mutable {
    // Runs while the stage is fully covered, so what next changes is hidden until the overlay
    // starts to clear. The fade-in is skipped if the overlay is gone by then.
    if (next) next();
    fadeIn();
  });
}

void SystemOverlayController::OnDestroy() { _fade.Dispose(); }

// Defaulted here and not in the class, so their bodies are generated in this file.
TransitionController::TransitionController() = default;
TransitionController::TransitionController(const TransitionController&) = default;
TransitionController::~TransitionController() = default;

}  // namespace adv
