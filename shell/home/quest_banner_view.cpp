/*
 * Runs the vertical stage list, in which the banner at rest in the middle is the selected one.
 * Step does the work once a frame: it plays a slide in or out, or watches for a drag, or scrolls
 * towards a banner and selects it on arrival. GetIndexFromVertical and GetVerticalFromIndex
 * translate between banner index and scroll position. _selectedItem is negative while the list
 * moves, and a _moveTo of 0 means there is no goal. A tap calls Select, which scrolls to a banner
 * off the middle or opens the one in it.
 */
#include "shell/home/quest_banner_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/round.h"
#include "binding/data_binding.h"
#include "engine/loop/time.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/platform/device_services.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/game_shell.h"
#include "framework/input_ex.h"
#include "framework/message_box.h"
#include "framework/save_manager.h"
#include "framework/scene_data.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "shell/home/home_scene.h"
#include "ui/effects/tap_effector.h"

namespace kavro::scenes::home::home::questbanner {

namespace {

// Start delays in seconds for the five banners around the centre, from two places before it to two
// after. The centre one starts first; with 1/6 s per slide the outer ones end after about 0.37 s.
constexpr float kDelays[5] = {0.2f, 0.075f, 0.0f, 0.15f, 0.2f};

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

void SetLocalX(engine::Node* node, float x) {
  engine::Vector3 p = node->LocalPosition();
  if (p.x == x) return;
  p.x = x;
  node->SetLocalPosition(p);
}

}  // namespace

// ---- the banner ---------------------------------------------------------------------------

engine::RectTransform* QuestBannerItem::RectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  return _rectTransform.Get();
}

engine::ui::CanvasGroup* QuestBannerItem::CanvasGroup() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  return _canvasGroup.Get();
}

QuestBannerView* QuestBannerItem::QuestBannerView() {
  if (!_view) _view = GetComponentInParent<home::questbanner::QuestBannerView>(true);
  return _view.Get();
}

kavro::scenes::home::HomeScene* QuestBannerItem::HomeScene() {
  if (!_homeScene) _homeScene = GetComponentInParent<kavro::scenes::home::HomeScene>(true);
  return _homeScene.Get();
}

std::shared_ptr<api::types::master::Stage> QuestBannerItem::Stage() {
  return engine::reflect::AsShared<api::types::master::Stage>(GetData());
}

bool QuestBannerItem::IsNodata() { return GetData().IsNull(); }

bool QuestBannerItem::IsStageValid() {
  auto stage = Stage();
  return stage && stage->IsValid();
}

namespace {

// The prologue story from its beginning or, with `loadSave`, from its instant save.
engine::Task<void> StartPrologue(std::shared_ptr<api::types::master::Stage> stage, bool loadSave) {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  auto data = std::make_shared<core::SceneData>();
  data->Set("StartScript", stage->Address());
  data->Set("Stage", stage->Id());
  data->Set("BaseImageColor", engine::Color{0, 0, 0, 1});
  data->Set("ShowExit", true);
  data->Set("IsPrologue", true);
  if (loadSave) data->Set("IsLoadSave", true);
  co_await core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data,
                                          core::GameManager::LoadingType::Fast);
}

}  // namespace

void QuestBannerItem::OnPointerClick(engine::ui::PointerEventData&) { engine::Forget(Select()); }

engine::Task<void> QuestBannerItem::Select() {
  auto stage = Stage();
  if (!stage) co_return;
  auto* view = QuestBannerView();
  auto* home = HomeScene();
  if (!view || !home) co_return;
  const int s = view->SelectedItem();
  // A negative selection means the list is still moving; taps are ignored until it rests.
  if (s < 0) co_return;
  if (s != Index) {
    // A banner off the middle is just scrolled there: with 3 selected, a tap on 5 moves by 2.
    // Opening it takes another tap.
    if (stage->IsValid()) view->Move(Index - s);
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  // The stage is set before the notice goes out, so that bindings on Scene.SelectedStage can read
  // the new one.
  home->SelectStage(stage);
  core::binding::DataBinding::Notify("Scene.SelectedStage");
  // The order matters: the sortie limit comes before the kind of stage, and only a prologue banner
  // outside a story group gets as far as the search for an instant save.
  if (!stage->CanSortieNumberLimit()) {
    home->SortieNumberLimitError();
  } else if (!stage->IsPrologueBannerDesign() || stage->IsStoryGroup()) {
    if (stage->IsGroup() || stage->IsStoryGroup())
      home->ChangeQuest(stage);
    else if (stage->IsTraining())
      home->OpenTrainingQuestDialog();
    else
      home->OpenStageDialog();
  } else if (adv::manager::SaveManager::ExistInstantSaveData(stage->Address())) {
    // The buttons act after Select has moved on, so the lambdas hold the stage by their own shared
    // pointer.
    std::function<void()> fromStart = [stage] { engine::Forget(StartPrologue(stage, false)); };
    std::function<void()> resume = [stage] { engine::Forget(StartPrologue(stage, true)); };
    std::vector<core::ButtonActionPtr> buttons{core::MakeButton("キャンセル", [] {}),
                                               core::MakeButton("初めから開始", fromStart, {.muteCloseSE = true}),
                                               core::MakeButton("再開", resume, {.muteCloseSE = true})};
    core::OpenMessageBox("プロローグが中断されています\n前回の続きから再開しますか？", buttons);
  } else {
    co_await StartPrologue(stage, false);
  }
}

void QuestBannerItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _rectTransform.Reset();
  _canvasGroup.Reset();
  _view.Reset();
  _homeScene.Reset();
}

// ---- the list ------------------------------------------------------------------------------

QuestBannerView::QuestBannerView() { vertical = true, horizontal = false; }

// Besides the base part this copies just SelectedObjects and the curve; selection, goal, cached
// references and listeners start afresh in the copy.
QuestBannerView::QuestBannerView(const QuestBannerView& other)
    : CloneableComponent(other),
      SelectedObjects(other.SelectedObjects),
      TransitionAnimationCurve(other.TransitionAnimationCurve) {}

kavro::scenes::home::HomeScene* QuestBannerView::HomeScene() {
  if (!_homeScene) _homeScene = GetComponentInParent<kavro::scenes::home::HomeScene>(true);
  return _homeScene.Get();
}

core::repeater::Repeater* QuestBannerView::ContentRepeater() {
  if (!_contentRepeater && content) _contentRepeater = content->GetComponent<core::repeater::Repeater>();
  return _contentRepeater.Get();
}

// Takes inactive and disabled banners too, unlike Items, so an index into one list need not fit
// the other.
std::vector<QuestBannerItem*> QuestBannerView::AllItems() const {
  std::vector<QuestBannerItem*> out;
  if (!content) return out;
  for (engine::Node* child : content->GetNode()->Children())
    if (auto* item = child->GetComponent<QuestBannerItem>()) out.push_back(item);
  return out;
}

std::vector<QuestBannerItem*> QuestBannerView::Items() const {
  std::vector<QuestBannerItem*> out;
  if (!content) return out;
  for (engine::Node* child : content->GetNode()->Children()) {
    if (!child->ActiveInHierarchy()) continue;
    auto* item = child->GetComponent<QuestBannerItem>();
    if (item && item->Enabled()) out.push_back(item);
  }
  return out;
}

int QuestBannerView::ItemCount() {
  auto* home = HomeScene();
  // There are four places more than stages. ClampIndex keeps the centre two places from either
  // end, so six stages make ten places and a centre from 2 to 7.
  return home ? static_cast<int>(home->Stages().size()) + 4 : 0;
}

// One banner step as a share of the scroll range, which is the content height, m * kItemPitch -
// kSpacing, less the viewport.
float QuestBannerView::GetItemHeight() {
  auto* home = HomeScene();
  if (!home) return 1;
  const float m = static_cast<float>(home->Stages().size() + 4);
  return kItemPitch / (m * kItemPitch - kSpacing - kViewport);
}

int QuestBannerView::GetIndexFromVertical(float v) {
  auto* home = HomeScene();
  if (!home) return 0;
  const float m = static_cast<float>(home->Stages().size() + 4);
  // The position falls as the index rises, and 0.5 is the middle of the list. With ten places that
  // is 4.5, which rounds to the even 4.
  return static_cast<int>(base::RoundHalfToEven((m - 1) * 0.5f - (v - 0.5f) / GetItemHeight()));
}

float QuestBannerView::GetVerticalFromIndex(int index) {
  auto* home = HomeScene();
  if (!home) return 0;
  const float m = static_cast<float>(home->Stages().size() + 4);
  return 0.5f - GetItemHeight() * (static_cast<float>(index) - (m - 1) * 0.5f);
}

int QuestBannerView::ClampIndex(int index) {
  const int last = static_cast<int>(Items().size()) - 3;
  // The lower bound is applied last, so a list with fewer than five banners still gives 2.
  return std::max(std::min(index, last), 2);
}

void QuestBannerView::SetSelectedItem(int value) {
  _selectedItem = value;
  // A value of -1 marks the list as moving and hides these objects; this method leaves the back
  // button and the map alone until the next selection.
  for (const auto& object : SelectedObjects)
    if (object) object->SetActive(value > 0);
  auto* home = HomeScene();
  if (value > 0 && home && home->BackButton) home->BackButton->SetBool("Open", home->CurrentStage() != nullptr);
  const auto items = Items();
  if (home && value >= 0 && value < static_cast<int>(items.size())) home->SetMap(items[value]->Stage());
}

void QuestBannerView::Move(int direction) {
  const int centre = ClampIndex(GetIndexFromVertical(VerticalNormalizedPosition()));
  // The goal counts from the banner nearest the middle, and Step clamps it later. Dropping the
  // selection and the drag flag sends Step into its scrolling branch.
  _moveTo = centre + direction;
  SetSelectedItem(-1);
  _isDragging = false;
}

engine::Task<void> QuestBannerView::Reset(int position, bool force) {
  // The banners must be rebuilt before the height is set, and the height set before the position,
  // because the position is a share of the scrollable height.
  if (auto* repeater = ContentRepeater()) co_await repeater->RebuildAsync();
  if (content) {
    // The content holds the banners 170 apart; the layout places them.
    const float m = static_cast<float>(ItemCount());
    content->SetSizeDelta({content->SizeDelta().x, std::max(m * kItemPitch - kSpacing, 0.0f)});
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content.Get());
  }
  const float v = GetVerticalFromIndex(position);
  SetVerticalNormalizedPosition(v);
  // Slide holds the list at this position until the transition ends; a negative value means
  // nothing is held.
  if (force) _resetVerticalNormalizedPosition = VerticalNormalizedPosition();
  SetSelectedItem(-1);
  _moveTo = position;
  auto* home = HomeScene();
  if (home && home->BackButton) home->BackButton->SetBool("Open", home->CurrentStage() != nullptr);
  _isDragging = false;
}

void QuestBannerView::TransitionIn(std::function<void()> action) {
  // Zero means no transition, so a start at time 0 is stored as the smallest normal float instead.
  _transitionIn = std::max(engine::Time::time(), std::numeric_limits<float>::min());
  _onTransitionIn = std::move(action);
}

void QuestBannerView::TransitionOut(std::function<void()> action) {
  _transitionOut = std::max(engine::Time::time(), std::numeric_limits<float>::min());
  _onTransitionOut = std::move(action);
}

void QuestBannerView::SetAnimator(bool enable) {
  if (!content) return;
  for (auto* animator : content->GetNode()->GetComponentsInChildren<engine::media::Animator>(true))
    animator->SetEnabled(enable);
}

// *t is the banner's own progress and stays 0 until its delay has passed: offset -1 at 0.16 s
// gives (0.16 - 0.075) * 6 = 0.51. With a curve from 0 to 1, sliding in ends at kRestX and sliding
// out at kRestX + kSlideX.
float QuestBannerView::SlideX(int offset, float elapsed, bool in, float* t) const {
  *t = Clamp01((elapsed - kDelays[offset + 2]) * 6);
  const float b = TransitionAnimationCurve.Evaluate(*t);
  return (in ? 1 - b : b) * kSlideX + kRestX;
}

// Step passes true and drives the slide; Layout passes false, which puts the banners in place
// again but does not end the slide.
void QuestBannerView::Slide(bool pinAndAct) {
  const bool in = _transitionIn > 0;
  const float elapsed = engine::Time::time() - (in ? _transitionIn : _transitionOut);
  if (pinAndAct && _resetVerticalNormalizedPosition >= 0) SetVerticalNormalizedPosition(_resetVerticalNormalizedPosition);
  int centre = GetIndexFromVertical(VerticalNormalizedPosition());
  if (pinAndAct && _moveTo != 0) {
    _isDragging = false;
    // During a slide the goal is selected at once, not scrolled to. The scroll bar is detached and
    // vertical scrolling switched off while the slide runs; Step gives both back afterwards.
    SetSelectedItem(_moveTo);
    if (verticalScrollbar) {
      _verticalScrollbar = verticalScrollbar;
      verticalScrollbar.Reset();
    }
    vertical = false;
    centre = _moveTo;
    _moveTo = 0;
  }
  const auto items = Items();
  bool moving = false;
  for (int offset = -2; offset <= 2; ++offset) {
    const int i = centre + offset;
    if (i < 0 || i >= static_cast<int>(items.size())) continue;
    float t = 0;
    SetLocalX(items[i]->GetNode(), SlideX(offset, elapsed, in, &t));
    if (t < 1) moving = true;
  }
  if (moving) return;
  // Banners more than two places from the centre took no part above and get their end position
  // here.
  for (auto* item : items) SetLocalX(item->GetNode(), in ? kRestX : kRestX + kSlideX);
  if (!pinAndAct) return;
  std::function<void()> action;
  if (in) {
    // Time and callback are cleared before the call, so the action may start another transition
    // without having it wiped. The Step after it then carries on in the same frame.
    _transitionIn = 0;
    action = std::move(_onTransitionIn);
    _onTransitionIn = nullptr;
  } else {
    _transitionOut = 0;
    action = std::move(_onTransitionOut);
    _onTransitionOut = nullptr;
  }
  _resetVerticalNormalizedPosition = -1;
  if (action) {
    action();
    Step();
  }
  if (in)
    if (auto* repeater = ContentRepeater()) repeater->SetDirty(false);
}

void QuestBannerView::Layout() {
  if (IsSliding()) {
    Slide(false);
    return;
  }
  for (auto* item : Items()) SetLocalX(item->GetNode(), kRestX);
}

void QuestBannerView::OnValueChanged(engine::Vector2 position) {
  const int i = GetIndexFromVertical(position.y);
  const auto all = AllItems();
  // The sound marks a banner with a valid stage reaching the middle. The first such banner after
  // Awake just sets the flag, so opening the list is silent.
  if (i >= 0 && i != _index && i < static_cast<int>(all.size()) && all[i]->IsStageValid()) {
    _index = i;
    if (_isInitialized && !IsSliding()) engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE007.wav"));
    _isInitialized = true;
  }
  if (!content) return;
  engine::RectTransform* view = ViewRect();
  const float viewHeight = view ? view->RectSize().y : 0;
  const float contentY = content->AnchoredPosition().y;
  for (auto* item : Items()) {
    engine::RectTransform* rect = item->RectTransform();
    const float h = rect ? rect->RectSize().y : 0;
    const float p = -(contentY + item->GetNode()->LocalPosition().y - 0.25f * h) / (viewHeight + 0.5f * h);
    // Banners outside the view keep their last look.
    if (p < -0.25f || p > 1.25f) continue;
    // k is 1 in the middle and falls to both sides: p = 0.25 gives k = 0.5, scale 0.8 and alpha
    // 0.65.
    const float k = 1 - std::fabs((p - 0.5f) * 2);
    const float scale = 0.6f + 0.4f * k;
    engine::Node* node = item->GetNode();
    if (node->LocalScale().x != scale) node->SetLocalScale({scale, scale, 1});
    if (auto* group = item->CanvasGroup()) group->alpha = 0.3f + 0.7f * k;
  }
}

void QuestBannerView::Awake() {
  if (verticalScrollbar && !verticalScrollbar->GetComponent<game::DisableTapEffectOnDragging>())
    verticalScrollbar->GetNode()->AddComponent<game::DisableTapEffectOnDragging>();
  _index = 0;
  _isInitialized = false;
}

void QuestBannerView::Start() {
  OnValueChanged(NormalizedPosition());
  _valueListener = onValueChanged.AddListener(engine::WhileAlive(this, &QuestBannerView::OnValueChanged));
  // Back in focus, the banners are styled again where the list stands.
  _focusHandler = engine::platform::Application::AddFocusHandler(engine::WhileAlive(this, [](QuestBannerView* view, bool focus) {
    if (focus) view->OnValueChanged(view->NormalizedPosition());
  }));
}

void QuestBannerView::Update() { Step(); }

void QuestBannerView::Step() {
  if (IsSliding()) {
    Slide(true);
    return;
  }
  if (_verticalScrollbar) {
    verticalScrollbar = _verticalScrollbar;
    _verticalScrollbar.Reset();
    vertical = true;
  } else if (!vertical) {
    vertical = true;
  }
  // Ends a drag when no finger is down, even if OnEndDrag has not come.
  if (_isDragging && game::InputEx::touchCount() == 0) _isDragging = false;
  float position = VerticalNormalizedPosition();
  const float delta = std::fabs(position - _normalizedPosition);
  if (_selectedItem >= 0 || _isDragging) {
    // The limit is the smallest positive float, so any change since the last frame counts. With a
    // banner selected, Step does not scroll, so the movement came from elsewhere and is treated as
    // a drag.
    if (delta > std::numeric_limits<float>::denorm_min()) {
      _isDragging = true;
      SetSelectedItem(-1);
    }
  } else {
    const float pitch = GetItemHeight();
    const float dt = engine::Time::deltaTime();
    // Without a goal the nearest banner drifts in at 2 banners a second; with one the list runs at
    // 12 and slows to 4 when less than two banners away.
    float step = 2 * pitch * dt;
    int centre = GetIndexFromVertical(position);
    if (_moveTo != 0) {
      step = (std::abs(_moveTo - centre) < 2 ? 4 : 12) * pitch * dt;
      centre = _moveTo;
    }
    centre = ClampIndex(centre);
    // Positions outside 0..1 cannot be reached: the view holds its position in that range.
    const float target = Clamp01(GetVerticalFromIndex(centre));
    bool arrived = position == target;
    if (position < target) {
      // A long way is cut short: from 15 banners off, the list jumps to four off and scrolls the
      // rest.
      if (position < target - 4 * pitch) position = target - 4 * pitch;
      position += step;
      arrived = position >= target;
    } else if (position > target) {
      if (position > target + 4 * pitch) position = target + 4 * pitch;
      position -= step;
      arrived = position <= target;
    }
    if (arrived) {
      // The last step may overshoot, so the exact target is set.
      SetVerticalNormalizedPosition(target);
      SetSelectedItem(centre);
      _moveTo = 0;
    } else {
      SetVerticalNormalizedPosition(position);
    }
  }
  // Stored after the list's own scrolling, so the next frame's delta leaves that out.
  _normalizedPosition = VerticalNormalizedPosition();
}

void QuestBannerView::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  _isDragging = true;
  SetSelectedItem(-1);
  if (auto* effector = game::TapEffector::OfShell()) effector->Disable();
}

void QuestBannerView::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  _isDragging = false;
  if (auto* effector = game::TapEffector::OfShell()) effector->Enable();
}

void QuestBannerView::OnDestroy() {
  if (_focusHandler) engine::platform::Application::RemoveFocusHandler(_focusHandler);
  _focusHandler = 0;
  // The view may go away in mid-drag, after OnBeginDrag has disabled the effector and before
  // OnEndDrag could enable it.
  if (auto* effector = game::TapEffector::OfShell()) effector->Enable();
  _homeScene.Reset();
  _contentRepeater.Reset();
}

// ---- the layout ----------------------------------------------------------------------------

QuestBannerView* QuestBannerLayout::View() {
  if (!_view) _view = GetComponentInParent<home::questbanner::QuestBannerView>(true);
  return _view.Get();
}

void QuestBannerLayout::SetLayoutVertical() {
  VerticalLayoutGroup::SetLayoutVertical();
  // The base layout places the banners first; Layout then sets their x again, so a rebuild in
  // mid-slide keeps the slide's positions.
  if (auto* view = View()) view->Layout();
}

}  // namespace kavro::scenes::home::home::questbanner
