/*
 * Runs the frame and event work of small UI components, from scroll views and scrollbar handles to
 * pixel hit tests, text colours, input carets and audio. Several look up a companion component on
 * their own object on first use, keep it in a Ref and do nothing while it is missing. Longer
 * actions are split in two: ScrollTo and Play record state and return at once, and the matching
 * Update carries the action on and ends it. Handle sizes are corrected in LateUpdate. The hit
 * tests share one conversion to corner coordinates.
 */
#include "ui/widgets/scroll_utils.h"

#include <algorithm>
#include <cmath>

#include "base/parse.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "ui/effects/tap_effector.h"

namespace kavro::controls::scrollview {

using Movement = engine::ui::ScrollRect::MovementType;

void ScrollRectEx::Awake() {
  for (engine::ui::Scrollbar* bar : {verticalScrollbar.Get(), horizontalScrollbar.Get()}) {
    // A bar that already carries the component does not get a second one.
    if (bar && !bar->GetComponent<scenes::game::DisableTapEffectOnDragging>()) {
      bar->GetNode()->AddComponent<scenes::game::DisableTapEffectOnDragging>();
    }
  }
}

// Update returns early until this has run, so movementType keeps its set value till then.
void ScrollRectEx::Start() { _rect = GetNode() ? GetNode()->GetRectTransform() : nullptr; }

// Chooses movementType anew each frame, because the content can grow or shrink, so a value set
// elsewhere is overwritten. Equal sizes count as full: a view 200 high is Elastic over content of
// 200 or 1000 and Clamped over content of 100.
void ScrollRectEx::Update() {
  engine::RectTransform* own = _rect.Get();
  engine::RectTransform* c = content.Get();
  if (!own || !c) return;
  const engine::Vector2 mine = own->SizeDelta();
  const engine::Vector2 theirs = c->SizeDelta();
  bool elastic;
  if (horizontal && vertical) {
    // With both axes on, one short axis is enough to clamp both.
    elastic = mine.y <= theirs.y && mine.x <= theirs.x;
  } else if (horizontal) {
    elastic = mine.x <= theirs.x;
  } else {
    // Also taken when neither axis is enabled.
    elastic = mine.y <= theirs.y;
  }
  movementType = elastic ? Movement::Elastic : Movement::Clamped;
}

// The handle size is a fraction, so 100 units become 100 / h of the view's height: a view 200 high
// gets at least 0.5. A larger handle is left alone, and a view without height is skipped before
// the division.
void ScrollRectEx::KeepHandleSize() {
  engine::ui::Scrollbar* bar = verticalScrollbar.Get();
  engine::RectTransform* view = ViewRect();
  if (!bar || !view) return;
  const float h = view->RectSize().y;
  if (h > 0 && 100 / h > bar->size()) bar->SetSize(100 / h);
}

void ScrollRectEx::LateUpdate() {
  // The base pass goes first, so that a handle size it sets cannot undo the minimum.
  ScrollRect::LateUpdate();
  KeepHandleSize();
}

void ScrollRectEx::SetLayoutVertical() {
  ScrollRect::SetLayoutVertical();
  KeepHandleSize();
}

void ScrollRectEx::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Disable();
}

void ScrollRectEx::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Enable();
}

// A view destroyed in the middle of a drag may get no OnEndDrag, which would leave the tap effect
// off. The effect is switched on here whether or not a drag was under way.
void ScrollRectEx::OnDestroy() {
  ScrollRect::OnDestroy();
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Enable();
}

engine::ui::ScrollRect* ScrollView::ScrollRect() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  return _scrollRect.Get();
}

// Turns the child's depth in the content into a normalized position, where 1 is the top and 0 the
// bottom. A child at y = -200 in content 1000 high gives ratio 0.2 and target 0.8. Missing content
// or zero height gives target 1. A null child changes nothing, so a scroll under way goes on.
void ScrollView::ScrollTo(engine::RectTransform* scrollTo) {
  if (!scrollTo) return;
  engine::ui::ScrollRect* sr = ScrollRect();
  engine::RectTransform* c = sr ? sr->content.Get() : nullptr;
  const float height = c ? c->SizeDelta().y : 0;
  const float ratio = height != 0 ? -scrollTo->GetNode()->LocalPosition().y / height : 0;
  _scrollTo = 1 - std::clamp(ratio, 0.0f, 1.0f);
  _enable = true;
}

void ScrollView::Update() {
  if (!_enable) return;
  engine::ui::ScrollRect* sr = ScrollRect();
  if (!sr) return;
  float p = sr->VerticalNormalizedPosition();
  // Speed is in normalized units per second: at 4, a frame of 0.025 s moves 0.1 and the full range
  // takes a quarter of a second.
  const float step = Speed * engine::Time::deltaTime();
  if (p < _scrollTo) {
    p = std::min(p + step, _scrollTo);
    if (p >= _scrollTo) _enable = false;
  } else {
    p -= step;
    // Ends only when the step passes below the target. Landing exactly on it takes one more frame,
    // which snaps back to the target and stops.
    if (p < _scrollTo) {
      p = _scrollTo;
      _enable = false;
    }
  }
  sr->SetVerticalNormalizedPosition(p);
}

void ScrollButton::OnClick() {
  // With no position linked, ScrollTo gets null and returns at once.
  if (auto* view = ScrollView.Get()) view->ScrollTo(ScrollPosition.Get());
}

void FixedSizeScrollBar::FixedSizeBar() {
  if (auto* bar = Scrollbar.Get()) bar->SetSize(FixedSize);
}

ScrollRectEx::ScrollRectEx() = default;
ScrollRectEx::ScrollRectEx(const ScrollRectEx&) = default;
ScrollRectEx::~ScrollRectEx() = default;

}  // namespace kavro::controls::scrollview

namespace core::ui::common {

// A negative minimum, the default, switches its axis off. Handles are only enlarged, and at most
// one axis is handled in a frame.
void ScrollRectHandleSize::LateUpdate() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  engine::ui::ScrollRect* sr = _scrollRect.Get();
  if (!sr) return;
  if (MinHorizontalHandleSize >= 0 && sr->horizontalScrollbar) {
    engine::ui::Scrollbar* bar = sr->horizontalScrollbar.Get();
    if (bar->size() < MinHorizontalHandleSize) bar->SetSize(MinHorizontalHandleSize);
    // Leaves even when the horizontal handle was large enough, so the vertical minimum works only
    // if the horizontal one is off or has no bar.
    return;
  }
  if (MinVerticalHandleSize >= 0 && sr->verticalScrollbar) {
    engine::ui::Scrollbar* bar = sr->verticalScrollbar.Get();
    if (bar->size() < MinVerticalHandleSize) bar->SetSize(MinVerticalHandleSize);
  }
}

void SiblingOrder::SetOrder(int order) {
  // The sort runs on every call, so setting several siblings in turn sorts the group after each.
  _order = order;
  Sort();
}

void SiblingOrder::Sort() {
  engine::Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
  if (!parent) return;
  // The carriers are gathered before any is moved, so the child list is not reordered while it is
  // walked.
  std::vector<SiblingOrder*> current;
  for (engine::Node* child : parent->Children()) {
    if (auto* s = child->GetComponent<SiblingOrder>()) current.push_back(s);
  }
  std::vector<SiblingOrder*> sorted = current;
  // Stable, so siblings with equal numbers, such as the default 0, keep their present order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const SiblingOrder* a, const SiblingOrder* b) {
    // Widened to 64 bits, as the difference of two ints can overflow.
    return static_cast<int64_t>(a->_order) - b->_order < 0;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != current[i]) sorted[i]->GetNode()->SetSiblingIndex(static_cast<int>(i));
  }
}

}  // namespace core::ui::common

namespace core::ui {
namespace {

// The point from the rectangle's lower-left corner.
bool LocalFromCorner(const engine::RectTransform& rect, engine::Vector2 screenPoint, engine::Vector2& p) {
  engine::Vector2 local;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, local)) {
    return false;
  }
  const engine::Vector2 size = rect.RectSize();
  // The local point is measured from the pivot. In a 40 x 2 rectangle with pivot (0.5, 0.5),
  // (-19.5, -0.5) plus (20, 1) gives (0.5, 0.5).
  p = local + engine::Vector2::Scale(rect.Pivot(), size);
  return true;
}

}  // namespace

void RaycastImage::BuildMask(const engine::media::SpritePtr& sprite) {
  _mask.clear();
  // Stored before the checks, so a sprite that could not be rendered is not tried again at each
  // hit test; its mask stays empty and its taps are refused.
  _sprite = sprite;
  if (!sprite) return;
  auto rendered = kavro::addressable::AddressablesUtil::ConvertSpriteToTexture(sprite);
  if (!rendered) return;
  const auto& pixels = rendered->Pixels();
  _mask.reserve(pixels.size());
  for (const auto& px : pixels) _mask.push_back(px.a > 0 ? 1 : 0);
}

bool RaycastImage::IsRaycastLocationValid(engine::Vector2 screenPoint, void*) {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = _image.Get();
  if (!image) return false;
  // Compares pointers: new pixels in the same sprite do not rebuild the mask.
  if (_sprite != image->sprite) BuildMask(image->sprite);
  engine::RectTransform* rect = GetNode() ? GetNode()->GetRectTransform() : nullptr;
  if (!_sprite || _mask.empty() || !rect) return false;
  engine::Vector2 p;
  if (!LocalFromCorner(*rect, screenPoint, p)) return false;
  // One rectangle unit counts as one sprite pixel; the point is not scaled to the size the image
  // is drawn at.
  const int width = static_cast<int>(std::trunc(_sprite->rect.width));
  const int height = static_cast<int>(std::trunc(_sprite->rect.height));
  // Kept as floats until the range is tested, since converting a negative or too large float to an
  // unsigned integer is undefined.
  const float tx = std::trunc(p.x), ty = std::trunc(p.y);
  // Outside the sprite's pixels is a hit, never a read past the mask.
  if (tx < 0 || ty < 0 || tx >= static_cast<float>(width) || ty >= static_cast<float>(height)) return true;
  // Row by row from the bottom: in a 4 x 2 sprite, (3.5, 1.5) gives 3 + 1 * 4 = 7.
  const std::size_t pos = static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * static_cast<std::size_t>(width);
  // The mask's length comes from the rendered texture, not from the sprite's rect, so the index is
  // checked against it too.
  if (pos >= _mask.size()) return true;
  return _mask[pos] == 1;
}

void RaycastImage::OnDestroy() {
  _image.Reset();
  _sprite.reset();
  _mask.clear();
}

bool RaycastMask::IsRaycastLocationValid(engine::Vector2 screenPoint, void*) {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = _image.Get();
  engine::RectTransform* rect = GetNode() ? GetNode()->GetRectTransform() : nullptr;
  if (!image || !rect || !image->sprite || !image->sprite->texture) return false;
  const auto& sprite = image->sprite;
  engine::Vector2 p;
  if (!LocalFromCorner(*rect, screenPoint, p)) return false;
  const engine::Rect t = sprite->textureRect;
  const engine::Vector2 r = rect->RectSize();
  float u, v;
  if (image->type == engine::ui::Image::Type::Sliced) {
    const engine::Vector4 b = sprite->border;
    // Maps one axis. With a 4 pixel texture, borders of 1 and a rectangle of 40, x = 0.5 stays
    // 0.5, x = 39.5 becomes 4 - 0.5 = 3.5, and x = 10 becomes 1 + 9 / 38 * 2, about 1.47.
    auto axis = [](float x, float lo, float hi, float tStart, float tSize, float rSize) {
      if (x < lo) return tStart + x;
      if (x > rSize - hi) return tStart + tSize - (rSize - x);
      return lo + tStart + (x - lo) / (rSize - lo - hi) * (tSize - lo - hi);
    };
    // The border holds left, bottom, right and top in x, y, z and w, hence the pairs x with z and
    // y with w.
    u = axis(p.x, b.x, b.z, t.x, t.width, r.x);
    v = axis(p.y, b.y, b.w, t.y, t.height, r.y);
  } else {
    u = t.x + t.width * p.x / r.x;
    v = t.y + t.height * p.y / r.y;
  }
  try {
    // Floor and not a bare cast, which would turn -0.5 into pixel 0.
    const auto pixel = sprite->texture->GetPixel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    return pixel.a > 0;
  } catch (const engine::media::UnreadableTextureError& e) {
    core::Debug::LogError(e.what());
    // This tap is refused; once the component is gone, later ones are no longer filtered by it.
    engine::Object::Destroy(this);
    return false;
  }
}

void GraphicCast::OnPopulateMesh(engine::ui::MeshBuilder& builder) {
  Graphic::OnPopulateMesh(builder);
  // Cleared after the base call, which drops whatever that call added.
  builder.Clear();
}

void TextColorChanger::Awake() {
  _text = GetComponent<engine::ui::Text>();
  // Taken before the first Update can overwrite it; this is the colour a failed comparison
  // restores.
  if (auto* t = _text.Get()) _defaultColor = t->color;
}

namespace {

template <class T>
std::optional<int32_t> NumberOf(const engine::Ref<engine::Node>& node) {
  // A missing node, a missing component and a text that is no integer all give nullopt, and the
  // callers then leave the colour as it is.
  engine::Node* n = node.Get();
  T* t = n ? n->GetComponent<T>() : nullptr;
  if (!t) return std::nullopt;
  return base::TryParseInt32(t->text);
}

}  // namespace

void TextColorChanger::Update() {
  engine::ui::Text* t = _text.Get();
  if (!t) return;
  if (!Comparison) {
    t->color = TextColor;
    return;
  }
  auto a = NumberOf<engine::ui::Text>(CondTextValue1);
  auto b = NumberOf<engine::ui::Text>(CondTextValue2);
  if (!a || !b) return;
  // 120 against 100 gives TextColor; 100 against 100 gives the default colour.
  t->color = *b >= *a ? _defaultColor : TextColor;
}

void TextMeshColorChanger::TextColorChange() {
  if (!_text) _text = GetComponent<engine::ui::TextMesh>();
  if (auto* t = _text.Get()) t->color = TextColor;
}

// Keeps no default colour: once TextColor is set, a comparison that no longer holds does not bring
// the old colour back.
void TextMeshColorChanger::Update() {
  if (Comparison) {
    auto a = NumberOf<engine::ui::TextMesh>(CondTextValue1);
    auto b = NumberOf<engine::ui::TextMesh>(CondTextValue2);
    if (!a || !b || *b >= *a) return;
  }
  TextColorChange();
}

}  // namespace core::ui

namespace kavro::controls::input {

void FixInputFieldCaret::OnSelect(engine::ui::BaseEventData&) {
  engine::Node* node = GetNode();
  if (!node || !node->GetComponent<engine::ui::InputField>()) return;
  // The caret is found by name alone, so renaming the node without its caret child ends the
  // correction.
  const std::string caretName = node->Name() + " Input Caret";
  for (engine::Node* child : node->Children()) {
    if (child->Name() != caretName) continue;
    if (auto* r = child->GetRectTransform()) r->SetAnchoredPosition(FixPosition);
    return;
  }
}

}  // namespace kavro::controls::input

namespace kavro::controls::audio {

engine::media::AudioSource* AudioPlayer::Source() {
  if (!_audioSource) _audioSource = GetComponent<engine::media::AudioSource>();
  return _audioSource.Get();
}

engine::Task<int> AudioPlayer::Play() {
  // Must come before the new completion source is made: it ends the previous task, and run later
  // it would end the new one.
  Stop();
  _isPlaying = true;
  _finishedTask = std::make_shared<engine::TaskCompletionSource<int>>();
  auto task = _finishedTask->GetTask();
  if (auto* s = Source()) s->Play();
  return task;
}

void AudioPlayer::Stop() {
  // The move empties the field first, so a repeated Stop finds nothing to complete.
  if (auto finished = std::move(_finishedTask)) finished->TrySetResult(0);
  _isPlaying = false;
  if (auto* s = Source()) s->Stop();
}

void AudioPlayer::Update() {
  auto* s = Source();
  // Catches a sound that ran out, and a missing source, where the task from Play would otherwise
  // stay open.
  if (_isPlaying && (!s || !s->isPlaying())) Stop();
}

void AudioPlayer::OnDestroy() {
  _audioSource.Reset();
  // Completes the task so that whoever awaits it is not left waiting after the component is gone.
  if (auto finished = std::move(_finishedTask)) finished->TrySetResult(0);
}

}  // namespace kavro::controls::audio
