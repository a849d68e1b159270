// The slot's life, its coordinate model and saved state, and show and erase.
#include "scenes/story/presentation/bustshot_controller.h"

#include <algorithm>
#include "engine/task/when_all.h"
#include <cmath>
#include <utility>

#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/mono_behaviour_extensions.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/picture_commands.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/presentation/stage_effects.h"
#include "story/script_parser.h"

namespace adv {
namespace {

using Transition = common::Transition;
using kavro::addressable::AddressablesUtil;

// Placement counts 1080 units on both axes from the anchor.
constexpr float kPlacementUnits = 1080;

float DepthScale(int z) { return ScriptParser::ConvertZtoScale(static_cast<float>(z)); }

// A tween that ends at once without a value.
BustshotController::Tween EmptyTween() {
  // Completing still runs a completion callback added with Tap, so an erase that has nothing to
  // animate hides the slot and lets the story go on.
  return BustshotController::Tween([](const BustshotController::Tween::Emitter& e) {
    e->Completed();
    return core::Disposable();
  });
}

// Empties the member before disposing, so code run by the disposal finds no handle there any more.
void Drop(core::Disposable& d) { std::exchange(d, core::Disposable()).Dispose(); }

manager::EaseFunction Sigmoid() {
  // The manager's own curve comes first, with the built-in one as the fallback when there is no
  // manager or it has none set.
  manager::ADVManager* m = manager::ADVManager::Instance();
  return m && m->TweenSigmoid ? m->TweenSigmoid : manager::EaseFunction(commands::TweenSigmoid);
}

}  // namespace

// ---- life ------------------------------------------------------------------------------------

void BustshotController::Awake() {
  // The picture is expected on the first child. Every slot gets materials of its own, because
  // effects are set as material values and would otherwise show on other slots too.
  engine::Node* node = GetNode();
  if (engine::Node* first = node->GetChild(0)) Image = first->GetComponent<engine::ui::RawImage>();
  Material = std::make_shared<engine::media::Material>(Shader);
  if (Image) Image->material = Material;
  for (auto* text : {Text.Get(), PrevText.Get()}) {
    if (text) text->material = std::make_shared<engine::media::Material>(TextShader);
  }
  if (!node->GetComponent<engine::ui::CanvasGroup>()) node->AddComponent<engine::ui::CanvasGroup>();
  Textures.fill(std::nullopt);
  Materials.fill(nullptr);
  node->SetLocalPosition({0, 0, 0});
  SetAlpha(0);
  // The saved state is the resting state: scale 1 with depth 0 in its z. The first show starts
  // from it.
  lastPosition = {};
  lastPivot = Pivot();
  lastScale = {1, 1, 0};
  lastRotation = {};
  if (engine::Node* holder = node->Parent()) parent = holder->GetComponent<TransitionController>();
}

void BustshotController::Start() {
  // Registers the slot so that it hears of message events; OnDestroy takes it out of
  // MessageReceivers again.
  if (manager::ADVManager* m = manager::ADVManager::Instance()) {
    m->ADVMaterials.push_back(Material);
    m->MessageReceivers.push_back(this);
  }
  // A slot stays off until a show activates it.
  GetNode()->SetActive(false);
}

void BustshotController::OnDestroy() {
  StopFloat();
  StopQuake();
  // The saved placement is not loaded, as the node is going away.
  StopEvent(false);
  StopAnimation();
  Drop(_crossFadeObservable);
  if (manager::ADVManager* m = manager::ADVManager::Instance()) {
    // The list holds plain pointers, so an entry left behind would dangle.
    std::erase(m->MessageReceivers, static_cast<commands::IMessageReceiver*>(this));
  }
  // The frames were loaded by LoadAnimation and belong to the slot, so they are given back here.
  for (const auto& frame : animations) AddressablesUtil::ReleaseAsset(frame);
  animations.clear();
  Materials.fill(nullptr);
  // Takes the back texture out of the material before that texture is released below.
  if (Material) Material->SetTexture("_texback", nullptr);
  Material.reset();
  ReleaseOtherTexture();
  ReleaseTextureBack();
  if (Texture) {
    Texture->Release();
    Texture->Destroy();
    Texture.reset();
  }
  if (engine::ui::RawImage* image = Image.Get()) {
    image->texture.reset();
    image->material.reset();
  }
  for (auto* text : {Text.Get(), PrevText.Get()}) {
    if (text) text->material.reset();
  }
  _group = nullptr;
  _textGroup = nullptr;
  _prevTextGroup = nullptr;
}

bool BustshotController::IsActive() const { return GetNode()->ActiveSelf(); }

engine::ui::CanvasGroup* BustshotController::Group() const {
  // Looked up at first use and kept; a reference that has become empty is looked up again.
  if (!_group) _group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
  return _group.Get();
}

engine::ui::CanvasGroup* BustshotController::TextGroup(const engine::Ref<engine::ui::Text>& text) const {
  // The cache is chosen by the address of the argument, so callers must pass the member Text or
  // PrevText itself. A copy of Text would end up in the cache of PrevText.
  engine::Ref<engine::ui::CanvasGroup>& cache = &text == &Text ? _textGroup : _prevTextGroup;
  if (!cache && text) cache = text->GetNode()->GetComponent<engine::ui::CanvasGroup>();
  return cache.Get();
}

engine::RectTransform* BustshotController::ImageRect() const {
  return Image ? Image->GetNode()->GetRectTransform() : nullptr;
}

float BustshotController::Alpha() const {
  const engine::ui::CanvasGroup* group = Group();
  // A slot without a group counts as fully opaque.
  return group ? group->alpha : 1;
}

void BustshotController::SetAlpha(float alpha) {
  if (engine::ui::CanvasGroup* group = Group()) group->alpha = alpha;
}

void BustshotController::SetRotate(engine::Vector3 degrees) {
  // The degrees are kept as given, and SaveState and the erase code read them from here, not from
  // the node.
  _rotate = degrees;
  GetNode()->SetLocalEulerAngles(degrees);
}

// ---- coordinates -----------------------------------------------------------------------------

int BustshotController::ClampDepth(int z) {
  // Only the upper end is limited; negative depths pass unchanged.
  if (z <= kMaxDepth) return z;
  core::Debug::LogWarning("depth " + std::to_string(z) + " is beyond " + std::to_string(kMaxDepth) + ": taken as " +
                          std::to_string(kMaxDepth));
  return kMaxDepth;
}

// Turns a script x into a local x, scaled by depth about the centre of the placement area. The two
// terms in p cancel, which leaves s * (x + a) - a. At scale 1 that is x itself; with the anchor at
// 0, a is 540, and x = 100 at scale 2 gives 2 * 640 - 540 = 740. GetPositionX undoes this formula.
float BustshotController::CalcPositionX(float x, int z, engine::Vector2 pivot, engine::Vector2 size,
                                        engine::Vector2 anchor) {
  const float s = DepthScale(z);
  const float a = (0.5f - anchor.x) * kPlacementUnits;
  const float p = size.x * (0.5f - pivot.x);
  return s * (x + a - p) - a + s * p;
}

// The same for y with the direction turned round, since script y grows downwards: the result is a
// - s * (y + a), which is -y at scale 1.
float BustshotController::CalcPositionY(float y, int z, engine::Vector2 pivot, engine::Vector2 size,
                                        engine::Vector2 anchor) {
  const float s = DepthScale(z);
  const float a = (0.5f - anchor.y) * kPlacementUnits;
  const float p = size.y * (0.5f - pivot.y);
  return a - s * (y + a + p) + s * p;
}

// The z of the scale is not a scale but the depth itself. SaveState, PosZ, GetSize and the show
// and erase steps read the depth back from there, so a scale set in another way loses it.
engine::Vector3 BustshotController::CalcScale(int z) {
  const float s = DepthScale(z);
  return {s, s, static_cast<float>(z)};
}

engine::Vector2 BustshotController::Pivot() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  return rect ? rect->Pivot() : engine::Vector2{0.5f, 0.5f};
}

engine::Vector2 BustshotController::Size() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  return rect ? rect->SizeDelta() : engine::Vector2{};
}

// Turns an offset in units into a fraction of the width. For a sprite it counts from the left
// edge, otherwise from the centre: 50 of 200 gives 0.25 or 0.75. With no width yet the present
// pivot is kept, which avoids a division by zero.
float BustshotController::CalcPivotX(float ox) const {
  const float width = Size().x;
  if (width == 0) return Pivot().x;
  return isSprite ? ox / width : ox / width + 0.5f;
}

// Counts from the top edge, while pivots count from the bottom: 100 of 400 gives 0.75.
float BustshotController::CalcPivotY(float oy) const {
  const float height = Size().y;
  if (height == 0) return Pivot().y;
  return 1 - oy / height;
}

// Uses the current size and anchor, so both should be final before placing. The local z is set to
// 0, as depth shows in the scale only.
void BustshotController::SetPositionX(float x, int z, engine::Vector2 pivot) {
  engine::Node* node = GetNode();
  const engine::Vector3 local = node->LocalPosition();
  node->SetLocalPosition({CalcPositionX(x, z, pivot, Size(), GetAnchor()), local.y, 0});
}

void BustshotController::SetPositionY(float y, int z, engine::Vector2 pivot) {
  engine::Node* node = GetNode();
  const engine::Vector3 local = node->LocalPosition();
  node->SetLocalPosition({local.x, CalcPositionY(y, z, pivot, Size(), GetAnchor()), 0});
}

void BustshotController::SetPosition(float x, float y, int z, engine::Vector2 pivot) {
  SetPositionX(x, z, pivot);
  SetPositionY(y, z, pivot);
}

void BustshotController::SetScale(int z) { GetNode()->SetLocalScale(CalcScale(z)); }

void BustshotController::SetPivotX(float ox, int) {
  engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return;
  rect->SetPivot({CalcPivotX(ImagePivot.x) + CalcPivotX(ox), rect->Pivot().y});
}

void BustshotController::SetPivotY(float oy, int) {
  engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return;
  rect->SetPivot({rect->Pivot().x, CalcPivotY(ImagePivot.y) + CalcPivotY(oy)});
}

void BustshotController::SetPivot(float x, float y, int z) {
  SetPivotX(x, z);
  SetPivotY(y, z);
}

engine::Vector2 BustshotController::GetAnchor() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return {0, 0};
  // With stretched anchors the midpoint stands for the anchor.
  return (rect->AnchorMin() + rect->AnchorMax()) * 0.5f;
}

// Recovers the script x from the saved state, not from the node, so it answers where a running
// tween will end. With an anchor of 0, a saved 740 at scale 2 gives (740 + 540) / 2 - 540 = 100.
// The cast cuts fractions off towards zero.
int BustshotController::GetPositionX() const {
  const float s = DepthScale(static_cast<int>(lastScale.z));
  const float a = (0.5f - GetAnchor().x) * kPlacementUnits;
  return static_cast<int>((lastPosition.x + a) / s - a);
}

int BustshotController::GetPositionY() const {
  const float s = DepthScale(static_cast<int>(lastScale.z));
  const float a = (0.5f - GetAnchor().y) * kPlacementUnits;
  return static_cast<int>((a - lastPosition.y) / s - a);
}

// Uses the node's present depth, unlike GetPositionX and GetPositionY, which use the saved one.
engine::Vector2 BustshotController::GetSize() const {
  const float s = DepthScale(static_cast<int>(GetNode()->LocalScale().z));
  return Size() * s;
}

int BustshotController::GetWidth() const {
  // Texture sizes are brought to layout units by AssetScale, or by 1 when there is no manager.
  manager::ADVManager* m = manager::ADVManager::Instance();
  return static_cast<int>(static_cast<float>(textureWidth) * (m ? m->AssetScale : 1.0f));
}

int BustshotController::GetHeight() const {
  manager::ADVManager* m = manager::ADVManager::Instance();
  return static_cast<int>(static_cast<float>(textureHeight) * (m ? m->AssetScale : 1.0f));
}

// The raw local position, with no depth or anchor worked in; GetPositionX gives the script
// coordinate.
int BustshotController::PosX() const { return static_cast<int>(GetNode()->LocalPosition().x); }

int BustshotController::PosY() const { return -static_cast<int>(GetNode()->LocalPosition().y); }

void BustshotController::SetPosX(int x) {
  engine::Node* node = GetNode();
  engine::Vector3 local = node->LocalPosition();
  local.x = static_cast<float>(x);
  node->SetLocalPosition(local);
}

void BustshotController::SetPosY(int y) {
  engine::Node* node = GetNode();
  engine::Vector3 local = node->LocalPosition();
  local.y = -static_cast<float>(y);
  node->SetLocalPosition(local);
}

int BustshotController::PosZ() const { return static_cast<int>(GetNode()->LocalScale().z); }

// Changes the depth and keeps the script coordinates: they are read from the saved state with the
// saved depth, then placed again with the new one. The saved state itself does not change, so a
// later LoadState brings the old depth back.
void BustshotController::SetPosZ(int z) {
  z = ClampDepth(z);
  SetScale(z);
  SetPositionX(static_cast<float>(GetPositionX()), z, Pivot());
  SetPositionY(static_cast<float>(GetPositionY()), z, Pivot());
}

// ---- saved state -----------------------------------------------------------------------------

void BustshotController::SaveState() {
  // Saves placement only: pivot, scale with depth, position and rotation. Alpha is not part of it.
  engine::Node* node = GetNode();
  lastPivot = Pivot();
  lastScale = node->LocalScale();
  lastPosition = node->LocalPosition();
  lastRotation = _rotate;
}

void BustshotController::SaveState(const Control& route) { SaveState(std::vector<Control>{route}); }

void BustshotController::SaveState(const std::vector<Control>& routes) {
  // Saves where the routes will end, not where the slot is now. A tween that is broken off can
  // then be brought to its goal by LoadState. Each route starts from the result of the one before,
  // and the factor 1 stands for its end.
  SaveState();
  for (const Control& route : routes) {
    Control start;
    start.position = lastPosition;
    start.z = static_cast<int>(lastScale.z);
    start.rotation = lastRotation.z;
    start.size = Size();
    lastScale = Transition::ApplyToScale(start, route, 1);
    lastPosition = Transition::ApplyToPosition(start, route, Pivot(), GetAnchor(), 1);
    lastRotation = Transition::ApplyToRotation(start, route, 1);
  }
}

void BustshotController::LoadState() {
  engine::Node* node = GetNode();
  if (engine::RectTransform* rect = node->GetRectTransform()) rect->SetPivot(lastPivot);
  node->SetLocalScale(lastScale);
  node->SetLocalPosition(lastPosition);
  SetRotate(lastRotation);
}

// Ends whatever moves the slot or changes its layers. With `load` the slot then takes its saved
// placement, which for a running show is the goal of that show.
void BustshotController::StopEvent(bool load) {
  Drop(lastEvent);
  Drop(movementEvent);
  Drop(scrollEvent);
  // Disposing an unfinished series of layer changes applies its last set at once.
  Drop(changeLayersEvent);
  // Comes after the handles are dropped, so that no running tween can move the slot away again.
  if (load) LoadState();
}

// Takes the slot back to its resting state: stops all motion, drops pictures and texts and resets
// the placement.
void BustshotController::Hide(bool save) {
  StopFloat();
  StopQuake();
  StopEvent(true);
  StopAnimation();
  engine::Node* node = GetNode();
  node->SetActive(false);
  // Sprites rest on their centre, other pictures on the middle of their bottom edge. EraseAtStep
  // saves the same pivots.
  const engine::Vector2 pivot = isSprite ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0.5f, 0};
  if (engine::RectTransform* rect = node->GetRectTransform()) rect->SetPivot(pivot);
  SetScale(0);
  SetPositionX(0, 0, pivot);
  SetPositionY(0, 0, pivot);
  SetRotation(0);
  // Without saving, the next show would start from the placement of the picture just removed.
  if (save) SaveState();
  ClearLayer();
  ReleaseTextureBack();
  if (Texture) {
    Texture->Release();
    Texture->Destroy();
    Texture.reset();
  }
  if (engine::ui::RawImage* image = Image.Get()) image->texture.reset();
  ReleaseOtherTexture();
  // With the base name gone, a later set whose first name is empty is turned down as having no
  // base.
  Textures.fill(std::nullopt);
  if (engine::ui::Text* text = PrevText.Get()) text->SetText("");
  if (engine::ui::Text* text = Text.Get()) text->SetText("");
}

// ---- show and erase --------------------------------------------------------------------------

std::shared_ptr<BustshotController::Control> BustshotController::Route(float dx, float dy, int dz, float rotation,
                                                                        float alpha) const {
  // A route holds changes, not goals: position, depth and rotation are differences from the start,
  // and y is negated because script y grows downwards. Alpha is passed on as given.
  auto route = std::make_shared<Control>();
  route->position = {dx, -dy, 0};
  route->z = dz;
  route->rotation = rotation;
  route->alpha = alpha;
  route->size = Size();
  return route;
}

BustshotController::Tween BustshotController::Mapped(float duration, Transition::EaseType type, int param,
                                                     EaseFunction ease, std::shared_ptr<Control> route, bool backto,
                                                     bool random, TransitionController* target) {
  Tween tween = Transition::Tween(this, duration, type, param, std::move(ease));
  // Without a separate target the slot itself is moved.
  Transition::ITransitionController* driven = target ? static_cast<Transition::ITransitionController*>(target) : this;
  return Transition::To(std::move(tween), driven, std::move(route), GetAnchor(), backto, random);
}

// The order among slots comes from _order, so callers set that first.
void BustshotController::Resort() const {
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (m && m->presentation.bustshots) m->presentation.bustshots->Sort();
}

void BustshotController::HideAndSort(int order) {
  Hide(true);
  _order = order;
  Resort();
}

// Applies only the start values that were given. The depth comes first, then the pivot, and the
// position last, since it is worked out with the depth and the pivot just set. Without a given
// depth the saved one is used.
void BustshotController::PlaceAtStart(const manager::BustshotShowArgs& a) {
  const int z = a.isSetZ ? ClampDepth(static_cast<int>(a.iz)) : static_cast<int>(lastScale.z);
  if (a.isSetZ) SetScale(z);
  if (a.isSetPivotX) SetPivotX(a.ox, z);
  if (a.isSetPivotY) SetPivotY(a.oy, z);
  if (a.isSetX) SetPositionX(a.ix, z, Pivot());
  if (a.isSetY) SetPositionY(a.iy, z, Pivot());
}

engine::Task<BustshotController::Tween> BustshotController::ShowStep(manager::BustshotShowArgs a) {
  const bool active = IsActive();
  // The route needs the turn still to be made: a saved 30 degrees and a wanted 90 give 60.
  float rotation = a.rotation - lastRotation.z;
  // A slot not yet on screen takes its rotation at once, and nothing is left for the tween to
  // turn.
  if (!active) {
    SetRotate({_rotate.x, _rotate.y, rotation});
    rotation = 0;
  }
  std::shared_ptr<Control> route = Route(a.dx, a.dy, static_cast<int>(a.dz), rotation, a.alpha);
  _flipType = a.flipType;
  _order = a.order;
  Resort();
  // An inactive slot must not load its saved state here, as that would undo the rotation just set.
  StopEvent(active);
  // The step ends early with a tween that completes at once, so a waiting onNext still gets its
  // call.
  if (a.filenames && !a.filenames->empty() && a.filenames->front().empty() && !Textures[0] && !a.isText) {
    manager::DebugManager::LogWarning("no base texture", "");
    co_return EmptyTween();
  }
  // When the slot comes in together with a scene change, the change itself does the fading, so the
  // duration is 0.
  const float d = showAsyncWithScene ? 0 : a.duration;
  // Waited for before placing, because pivot and position are worked out from the slot's size.
  co_await SetLayers(a.filenames, d, a.cx, a.cy, a.cz, 0, 1, a.isText);
  const int z = a.isSetZ ? ClampDepth(static_cast<int>(a.iz)) : static_cast<int>(lastScale.z);
  // Limits the depth at the end of the route and turns it back into a difference: a start 10 below
  // kMaxDepth with a change of 30 leaves a change of 10.
  route->z = ClampDepth(z + route->z) - z;
  PlaceAtStart(a);
  // The goal is saved before the tween exists, so stopping it at any time leads to the right end
  // state.
  SaveState(*route);
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (m && m->DebugMode) IsSetDebugValue = false;
  co_await core::MonoBehaviourExtensions::WaitFrame(this);
  co_return Mapped(d, Transition::EaseType::CUSTOM, 0, a.ease, route, false, false);
}

engine::Task<core::Disposable> BustshotController::ShowAsync(manager::BustshotShowArgs a) {
  // Ends a series of timed layer changes at its next due step, so that it cannot replace the
  // layers of this show.
  canChangeFaceAtIntervals = false;
  if (!a.isAsync) return ShowNow(std::move(a));
  isAsync = true;
  showAsyncWithScene = false;
  Callback onNext = std::move(a.onNext);
  a.onNext = nullptr;
  // An async show is only stored; Active runs it later, or OnMessageShow if nothing has done so by
  // then. A second async call before that replaces the first.
  GetShowEventAction = [this, a] { return ShowStep(a); };
  // The story goes on at once, since nothing is played yet. The callback was taken out of the
  // arguments beforehand so that the stored step does not keep it.
  if (onNext) onNext();
  return engine::TaskFromResult(lastEvent);
}

engine::Task<core::Disposable> BustshotController::ShowNow(manager::BustshotShowArgs a) {
  Callback onNext = std::move(a.onNext);
  Tween tween = co_await ShowStep(std::move(a));
  co_await Active(false);
  showAsyncWithScene = false;
  // Here onNext waits for the tween to complete, in contrast to the async case.
  lastEvent = Run(tween.Tap(nullptr, std::move(onNext)));
  co_return lastEvent;
}

engine::Task<void> BustshotController::Show(manager::BustshotShowArgs args) { co_await ShowAsync(std::move(args)); }

engine::Task<core::Disposable> BustshotController::Active(bool isScene) {
  StopEvent(true);
  // Has to be set before the stored step runs, because ShowStep and EraseStep read it to choose
  // their duration.
  showAsyncWithScene = isScene;
  GetNode()->SetActive(true);
  isAsync = false;
  if (GetShowEventAction) {
    // The step is taken out before it is awaited, so another call in the meantime cannot run it
    // twice.
    ShowEventAction action = std::exchange(GetShowEventAction, nullptr);
    Tween tween = co_await action();
    lastEvent = Run(tween);
  }
  co_return lastEvent;
}

BustshotController::Tween BustshotController::EraseStep(const manager::BustshotEraseArgs& a) {
  // The route ends at alpha 0, whatever the arguments say about place and turn.
  std::shared_ptr<Control> route = Route(a.dx, a.dy, static_cast<int>(a.dz), a.rotation - lastRotation.z, 0);
  _order = a.order;
  Resort();
  StopEvent(true);
  // Nothing to animate: the empty tween completes at once, and the callback added by EraseAsync
  // hides the slot.
  if (!IsActive() || a.duration == 0) return EmptyTween();
  // The start values are the same as for a show, so they are copied over to share PlaceAtStart.
  manager::BustshotShowArgs place;
  place.ix = a.ix;
  place.iy = a.iy;
  place.iz = a.iz;
  place.ox = a.ox;
  place.oy = a.oy;
  place.isSetX = a.isSetX;
  place.isSetY = a.isSetY;
  place.isSetZ = a.isSetZ;
  place.isSetPivotX = a.isSetPivotX;
  place.isSetPivotY = a.isSetPivotY;
  const int z = a.isSetZ ? ClampDepth(static_cast<int>(a.iz)) : static_cast<int>(lastScale.z);
  // Limits the final depth in the same way as ShowStep.
  route->z = ClampDepth(z + route->z) - z;
  PlaceAtStart(place);
  SaveState(*route);
  const float d = showAsyncWithScene ? 0 : a.duration;
  return Mapped(d, Transition::EaseType::CUSTOM, 0, a.ease, route, false, false);
}

core::Disposable BustshotController::EraseAsync(manager::BustshotEraseArgs a) {
  canChangeFaceAtIntervals = false;
  showAsyncWithScene = false;
  const int order = a.order;
  Callback onNext = std::move(a.onNext);
  a.onNext = nullptr;
  if (a.isAsync) {
    isAsync = true;
    // The erase waits for Active like an async show, and hides the slot when its tween completes.
    GetShowEventAction = [this, a, order] {
      return engine::TaskFromResult(EraseStep(a).Tap(nullptr, [this, order] { HideAndSort(order); }));
    };
    if (onNext) onNext();
    return lastEvent;
  }
  Tween tween = EraseStep(a).Tap(nullptr, [this, order, onNext] {
    // The slot is hidden and sorted before the story goes on, so the next command finds it free.
    HideAndSort(order);
    if (onNext) onNext();
  });
  lastEvent = Run(tween);
  return lastEvent;
}

BustshotController::Tween BustshotController::EraseAtStep(int x, int y, float duration, float rotation, int) {
  // The resting state is saved before the tween starts, so stopping this erase puts the slot at
  // rest and not at the point (x, y).
  lastPosition = {};
  lastScale = {1, 1, 0};
  lastRotation = {};
  lastPivot = isSprite ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0.5f, 0};
  if (!IsActive() || duration == 0) return EmptyTween();
  const engine::Vector3 scale = GetNode()->LocalScale();
  auto route = std::make_shared<Control>();
  // The way to the goal is measured from the live position and multiplied by the scale: from PosX
  // 40 to x 100 at scale 2 makes 120. The y difference is taken the other way round because script
  // y grows downwards.
  route->position = {scale.x * static_cast<float>(x - PosX()), scale.y * static_cast<float>(PosY() - y), 0};
  route->z = 0;
  // Measured from the live rotation, as the saved one was just reset.
  route->rotation = rotation - _rotate.z;
  route->alpha = 0;
  route->size = Size();
  return Mapped(duration, Transition::EaseType::CUSTOM, 0, Sigmoid(), route, false, false);
}

core::Disposable BustshotController::EraseAt(int x, int y, float duration, float rotation, bool async, int order,
                                             Callback onNext) {
  // Done before either branch, so the slot stands at its saved placement when EraseAtStep measures
  // the way.
  StopEvent(true);
  if (async) {
    isAsync = true;
    GetShowEventAction = [this, x, y, duration, rotation, order] {
      return engine::TaskFromResult(
          EraseAtStep(x, y, duration, rotation, order).Tap(nullptr, [this, order] { HideAndSort(order); }));
    };
    if (onNext) onNext();
    return lastEvent;
  }
  Tween tween = EraseAtStep(x, y, duration, rotation, order).Tap(nullptr, [this, order, onNext] {
    HideAndSort(order);
    if (onNext) onNext();
  });
  lastEvent = Run(tween);
  return lastEvent;
}

void BustshotController::Erase(int x, int y, float duration, float rotation, bool async, int order, EaseFunction,
                               Callback onNext) {
  // The ease argument is not used: EraseAtStep takes its curve from Sigmoid. The handle stays
  // available in lastEvent.
  EraseAt(x, y, duration, rotation, async, order, std::move(onNext));
}

void BustshotController::LastEventSkip() { Drop(lastEvent); }

core::Disposable BustshotController::Run(const Tween& tween) {
  // Subscribing is what starts a tween. The values are ignored here, as Mapped already ties them
  // to the slot; the returned handle stops it.
  return tween.Subscribe([](const float&) {});
}

engine::Task<void> BustshotController::RunNotKept(ShowEventAction action) {
  Tween tween = co_await action();
  // The handle is not put into lastEvent, so StopEvent does not reach this tween.
  Run(tween);
}

// Catches an async show or erase that nothing has started by the time a message appears: it warns
// and then runs the stored step. Active lowers isAsync, so in the regular case this returns at
// once.
void BustshotController::OnMessageShow() {
  if (!isAsync) return;
  manager::DebugManager::LogWarning("no execute command", "");
  isAsync = false;
  if (!GetShowEventAction) return;
  GetNode()->SetActive(true);
  ShowEventAction action = std::exchange(GetShowEventAction, nullptr);
  engine::Forget(RunNotKept(std::move(action)));
}

BustshotController::BustshotController() = default;
BustshotController::BustshotController(const BustshotController&) = default;
BustshotController::~BustshotController() = default;

}  // namespace adv
