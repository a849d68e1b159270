// One portrait or sprite slot of the story stage. It draws one picture composed from up to eight
// layer pictures into a render target of its own (cross-fading from the previous composite in
// its material), can carry a text, and is placed, moved, hopped, floated, shaken, animated and
// scrolled by tweens. Script coordinates are integer slot pixels (X right, Y down, Z a depth
// step); every action keeps the state it ends in, so a following command starts from there.
// The slot sits in a holder (a TransitionController on its parent) that the float and the
// shake move.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref_fields.h"
#include "engine/loop/main_loop.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "framework/transition.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class TransitionController;

class BustshotController : public engine::CloneableComponent<BustshotController>,
                           public manager::IBustshotController,
                           public common::Transition::ITransitionController,
                           public commands::IMessageReceiver {
 public:
  BustshotController();
  BustshotController(const BustshotController&);
  ~BustshotController() override;
  using Control = common::Transition::Control;
  using Tween = core::Observable<float>;
  using Callback = manager::Callback;
  using EaseFunction = manager::EaseFunction;
  // Prepares a deferred action and gives its tween (end actions attached).
  using ShowEventAction = std::function<engine::Task<Tween>()>;

  // Starts a tween; the handle cancels it (its end step and end actions run).
  static core::Disposable Run(const Tween& tween);

  static constexpr int kLayers = 8;
  // Depth steps beyond this scale a slot to (almost) nothing and the read-back divides by it.
  static constexpr int kMaxDepth = 2000;
  // The blend factors of the slot image: alpha blending, or the stage multiplied by the slot.
  static constexpr int kSrcAlpha = 5, kOneMinusSrcAlpha = 10, kZero = 0, kSrcColor = 3;
  static inline const std::string SrcFactor = "_SrcFactor";
  static inline const std::string DstFactor = "_DstFactor";

  // --- scene data ---
  std::shared_ptr<engine::media::Shader> Shader;
  std::shared_ptr<engine::media::Shader> TextShader;
  // A transparent picture, the base of a slot that shows only text; never released.
  engine::media::TexturePtr ClearImage;
  engine::Ref<engine::ui::Text> Text;
  engine::Ref<engine::ui::Text> PrevText;
  // A pivot offset in slot pixels added by SetPivotX and SetPivotY.
  engine::Vector2 ImagePivot;

  // --- layers ---
  std::array<std::optional<std::string>, kLayers> Textures;
  std::array<std::shared_ptr<engine::media::Material>, kLayers> Materials;
  engine::media::RenderTexturePtr Texture;
  engine::media::RenderTexturePtr TextureBack;
  engine::Ref<engine::ui::RawImage> Image;
  std::shared_ptr<engine::media::Material> Material;
  // A picture from outside the layer list (an animation frame or ClearImage).
  engine::media::TexturePtr OtherTexture;
  int textureWidth = 0, textureHeight = 0;

  // --- state ---
  bool isAsync = false;
  bool isSprite = false;
  int animationCount = 0;
  float animationDuration = 1.0f / 15;
  std::vector<engine::media::TexturePtr> animations;
  bool isAnimationPlaying = false, isTextureAnimationPlaying = false;
  bool isFloat = false, isQuake = false;
  bool showAsyncWithScene = false;
  bool isStopMovement = false;
  bool canChangeFaceAtIntervals = false;
  bool IsSetDebugValue = false;
  core::Disposable animationEvent;
  core::Disposable movementEvent;
  core::Disposable lastEvent;
  core::Disposable scrollEvent;
  core::Disposable changeLayersEvent;
  core::Disposable _crossFadeObservable;
  engine::Vector2 lastPivot;
  engine::Vector3 lastPosition;
  engine::Vector3 lastScale{1, 1, 0};
  engine::Vector3 lastRotation;
  ShowEventAction GetShowEventAction;
  engine::Ref<TransitionController> parent;

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- coordinates ---
  static float CalcPositionX(float x, int z, engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 anchor);
  static float CalcPositionY(float y, int z, engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 anchor);
  static engine::Vector3 CalcScale(int z);
  static engine::Vector3 CalcRotation(float rotation) { return {0, 0, rotation}; }
  // Depth steps past kMaxDepth are taken as kMaxDepth, with a warning.
  static int ClampDepth(int z);
  float CalcPivotX(float ox) const;
  float CalcPivotY(float oy) const;
  void SetPositionX(float x, int z, engine::Vector2 pivot);
  void SetPositionY(float y, int z, engine::Vector2 pivot);
  void SetPosition(float x, float y, int z, engine::Vector2 pivot);
  void SetScale(int z);
  void SetRotation(float rotation) { SetRotate(CalcRotation(rotation)); }
  void SetPivotX(float ox, int z);
  void SetPivotY(float oy, int z);
  void SetPivot(float x, float y, int z);
  engine::Vector2 Pivot() const;
  int GetPositionX() const;
  int GetPositionY() const;
  engine::Vector2 GetSize() const;
  engine::Vector2 GetAnchor() const;
  int GetWidth() const;
  int GetHeight() const;
  void SetPosX(int x);
  void SetPosY(int y);
  int PosZ() const;
  void SetPosZ(int z);

  // --- saved state ---
  void SaveState();
  void SaveState(const Control& route);
  void SaveState(const std::vector<Control>& routes);
  void LoadState();
  void StopEvent(bool load);
  void Hide(bool save);

  // --- show and erase ---
  engine::Task<core::Disposable> ShowAsync(manager::BustshotShowArgs args);
  engine::Task<core::Disposable> Active(bool isScene);
  core::Disposable EraseAsync(manager::BustshotEraseArgs args);
  core::Disposable EraseAt(int x, int y, float duration, float rotation, bool isAsync, int order, Callback onNext);
  void LastEventSkip();
  bool MovingByLastEvent() const { return !lastEvent.IsDisposed(); }

  // --- layers ---
  float CrossTime() const;
  void SetCrossTime(float value);
  engine::Task<void> SetLayers(std::optional<std::vector<std::string>> filenames, float duration,
                               std::optional<int> cx, std::optional<int> cy, std::optional<float> cz,
                               int patternNum, int patternCount, bool isText);
  engine::Task<void> Rebuild();
  void CrossFade(float duration);
  void SetBlendMode(int index, bool multiply);
  void SetTexture(const std::string& filename, int i);
  void SetTexture(engine::media::TexturePtr texture);
  void ClearLayer();
  std::vector<std::string> GetTextureFileName() const override;

  // --- motion ---
  core::Disposable JumpAsync(int x, int y, float duration, bool isAsync, int order, Callback onNext);
  void Float(int initSpeed, int vector, engine::Vector3 vec, int r, int rSpeed, int route, float duration);
  core::Disposable QuakeAsync(int level, int vector, float duration, bool isEndless, Callback onNext);
  void ResetParent();
  bool MovingByMovementEvent() const { return !movementEvent.IsDisposed(); }

  // --- animation, timed layer changes, scroll ---
  core::Disposable ChangeLayers(std::vector<std::vector<std::string>> filenamelist, float duration,
                                std::vector<float> intervallist, int count, bool isSkip);
  core::Disposable Scroll(int vector);
  void StopAnimation();
  // A folder animation's load while it runs.
  bool IsLoadingAnimation() const { return _animationLoad.has_value(); }

  // --- IBustshotController ---
  bool IsActive() const override;
  int PosX() const override;
  int PosY() const override;
  int lastScale_z() const override { return static_cast<int>(lastScale.z); }
  float lastRotation_z() const override { return lastRotation.z; }
  int order() const override { return _order; }
  void SetOrder(int order) override { _order = order; }
  int FlipType() const override { return _flipType; }
  void SetFlipType(int flipType) { _flipType = flipType; }
  engine::Vector2 Size() const override;
  engine::Task<void> Show(manager::BustshotShowArgs args) override;
  void Erase(manager::BustshotEraseArgs args) override { EraseAsync(std::move(args)); }
  void Erase(int x, int y, float duration, float rotation, bool isAsync, int order, EaseFunction ease,
             Callback onNext) override;
  void Jump(int x, int y, float duration, bool isAsync, int order, Callback onNext) override {
    JumpAsync(x, y, duration, isAsync, order, std::move(onNext));
  }
  void Quake(int level, int vector, float duration, bool isEndless, Callback onNext) override {
    QuakeAsync(level, vector, duration, isEndless, std::move(onNext));
  }
  void StopQuake() override;
  void Float(int initSpeed, int vector, engine::Vector3 direction, float duration) override {
    Float(initSpeed, vector, direction, 0, 0, 0, duration);
  }
  void StopFloat() override;
  void StartMovement(std::vector<Control> routes, std::vector<float> controlDurations, int count,
                     Callback onNext) override;
  void StopMovement() override { isStopMovement = true; }
  void ChangeLayersAtIntervals(std::vector<std::vector<std::string>> sets, float duration, std::vector<float> times,
                               int count, bool isSkip) override {
    ChangeLayers(std::move(sets), duration, std::move(times), count, isSkip);
  }
  void ScrollSpriteContinuously(int vector) override { Scroll(vector); }
  engine::Task<void> SetAnimation(std::string directory, float duration) override;
  engine::Task<void> SetAnimationSprite(std::string filename, int x, int y, int ox, int oy, int interval,
                                        int patternCount) override;
  engine::Task<void> SetLayers(std::vector<std::string> filenames, float duration, int cx, int cy, float cz,
                               int patternNum, int patternCount, bool isText) override;
  void SetText(std::string text, int tx, int ty, int tw, int th, int ts, engine::Color color,
               manager::TextAnchor align, std::string effect) override;
  void StartAnimation(bool loopPlay) override;

  // --- ITransitionController ---
  float Alpha() const override;
  void SetAlpha(float alpha) override;
  engine::Node* transform() const override { return GetNode(); }
  engine::Vector3 Rotate() const override { return _rotate; }
  void SetRotate(engine::Vector3 degrees) override;

  // --- IMessageReceiver ---
  void OnMessageNext() override;
  void OnMessageShow() override;

  // Percent sizes of a rich text made absolute against the base size, from the last span back.
  static std::string ConvertRelativeSizes(const std::string& text, int ts);

 private:
  engine::ui::CanvasGroup* Group() const;
  engine::ui::CanvasGroup* TextGroup(const engine::Ref<engine::ui::Text>& text) const;
  engine::RectTransform* ImageRect() const;
  // The show step: prepares the slot and gives the show's tween (no end action yet).
  engine::Task<Tween> ShowStep(manager::BustshotShowArgs args);
  Tween EraseStep(const manager::BustshotEraseArgs& args);
  Tween EraseAtStep(int x, int y, float duration, float rotation, int order);
  // The start placement of a show or erase; gives the depth step used.
  void PlaceAtStart(const manager::BustshotShowArgs& args);
  std::shared_ptr<Control> Route(float dx, float dy, int dz, float rotation, float alpha) const;
  Tween Mapped(float duration, common::Transition::EaseType type, int param, EaseFunction ease,
               std::shared_ptr<Control> route, bool backto, bool random, TransitionController* target = nullptr);
  void Resort() const;
  void HideAndSort(int order);
  struct Movement;
  engine::Task<void> RunMovement(std::vector<Control> routes, std::vector<float> durations, int count,
                                 std::shared_ptr<Movement> movement);
  engine::Task<void> PlayAnimation(bool loopPlay);
  engine::Task<void> ShowFrame(size_t index);
  engine::Task<void> LoadAnimation(std::string directory);
  void ChangeLayersStep(const std::vector<std::string>& set, float duration);
  void ReleaseTextureBack();
  void ReleaseOtherTexture();
  engine::Task<core::Disposable> ShowNow(manager::BustshotShowArgs args);
  engine::Task<void> RunNotKept(ShowEventAction action);
  engine::Task<bool> Compose();
  void FloatCycle(std::shared_ptr<Control> route, std::shared_ptr<Control> rest, float period);
  void QuakeCycle(Control route, std::shared_ptr<Control> rest, bool random);

  int _order = 0;
  int _flipType = 0;
  engine::Vector3 _rotate;
  mutable engine::Ref<engine::ui::CanvasGroup> _group;
  mutable engine::Ref<engine::ui::CanvasGroup> _textGroup;
  mutable engine::Ref<engine::ui::CanvasGroup> _prevTextGroup;
  std::optional<engine::Task<void>> _animationLoad;
  std::shared_ptr<Movement> _movement;
  // The composition started last; an older one that finishes later leaves the slot alone.
  int _composition = 0;

 public:
  using RefFields = engine::RefFields<&BustshotController::Text, &BustshotController::PrevText,
                                      &BustshotController::Image, &BustshotController::parent,
                                      &BustshotController::_group, &BustshotController::_textGroup,
                                      &BustshotController::_prevTextGroup>;
};

}  // namespace adv
