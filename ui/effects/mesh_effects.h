// Mesh effects on UI graphics: a soft drop shadow of stacked copies, a full-screen scan quad, an
// image curved in depth along its canvas, and binders driving shadow and outline settings.
#pragma once

#include <vector>

#include "binding/color_binders.h"
#include "engine/media/animation_curve.h"
#include "engine/ui/graphic.h"
#include "ui/effects/object_pool.h"

// The namespace of the core UI effects; not "kavro::core", which would hide the global core
// namespace from code inside kavro.
namespace kavro::coreui {

class DropShadow : public engine::CloneableComponent<DropShadow, engine::ui::BaseMeshEffect> {
 public:
  float Distance() const { return m_Distance; }
  void SetDistance(float v) { Set(m_Distance, v); }
  int Divisions() const { return m_Divisions; }
  void SetDivisions(int v) { Set(m_Divisions, v); }
  engine::Color EffectColor() const { return m_EffectColor; }
  void SetEffectColor(engine::Color v) { Set(m_EffectColor, v); }
  engine::Vector2 Offset() const { return m_Offset; }
  void SetOffset(engine::Vector2 v) { Set(m_Offset, v); }
  const engine::media::AnimationCurve& DecayRate() const { return m_DecayRate; }
  void SetDecayRate(engine::media::AnimationCurve v) { Set(m_DecayRate, std::move(v)); }

  void ModifyMesh(engine::ui::MeshBuilder& builder) override;
  // One layer: vertices [start, end) are copied to the end unchanged and become the shadow.
  static void ApplyShadow(std::vector<engine::ui::UIVertex>& verts, engine::Color32 color, int start, int end,
                          float x, float y);

 private:
  template <class T>
  void Set(T& field, T value) {
    field = std::move(value);
    if (engine::ui::Graphic* g = graphic()) g->SetVerticesDirty();
  }

  struct Layer {
    engine::Color32 color;
    engine::Vector3 offset;
  };
  // Reused from pass to pass; only their capacity outlives a pass.
  std::vector<engine::ui::UIVertex> _list;
  std::vector<Layer> _layers;
  engine::ui::Mesh _block;
  float m_Distance = 4;
  int m_Divisions = 8;
  engine::Color m_EffectColor{0, 0, 0, 0.5f};
  engine::Vector2 m_Offset{0, 0};
  engine::media::AnimationCurve m_DecayRate = engine::media::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace kavro::coreui

namespace core::binder {

class DropShadowColorBinder
    : public ColorBinderBase<DropShadowColorBinder, kavro::coreui::DropShadow, ColorRegistration::WhenFound> {
 public:
  bool IsBindAlpha = false;

 protected:
  void Apply(kavro::coreui::DropShadow& shadow, engine::Color color) override;
};

}  // namespace core::binder

namespace kavro::materials::ui {

struct ScanEffectPoolTag {};
using ScanEffectListPool = effects::ListPool<engine::ui::UIVertex, ScanEffectPoolTag>;

// Adds a 1920 x 1080 quad centred on the graphic's origin for a scanning material.
class ScanEffect : public engine::CloneableComponent<ScanEffect>, public engine::ui::IMeshModifier {
 public:
  void ModifyMesh(engine::ui::MeshBuilder& builder) override;
  void OnDestroy() override { _rectTransform.Reset(); }

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
 public:
  using RefFields = engine::RefFields<&ScanEffect::_rectTransform>;
};

}  // namespace kavro::materials::ui

namespace kavro::materials::_3d {

// An image bent in depth along half an ellipse spanning its canvas, deepest at the centre.
class CurveImage : public engine::CloneableComponent<CurveImage, engine::ui::Image> {
 public:
  bool IsCurve = true;
  engine::Ref<engine::ui::Canvas> BaseCanvas;
  float Depth = 100;
  float Accuracy = 10;

  void Update() override { SetVerticesDirty(); }

 protected:
  void OnPopulateMesh(engine::ui::MeshBuilder& builder) override;

 private:
  bool _reportedAccuracy = false;
 public:
  using RefFields = engine::RefFields<&CurveImage::BaseCanvas>;
};

}  // namespace kavro::materials::_3d

// Drives the shadow and outline settings of the mesh effect on its node from bound values.
class OutlineAnimator : public engine::CloneableComponent<OutlineAnimator, core::binding::DataBinder> {
 public:
  std::string Color;
  std::string Alpha;
  std::vector<float> outlineSize;
  float size = 1;
  float blur = 1;

  engine::ui::ShadowOutline* UIEFfect();
  void Update() override;
  void OnDestroy() override { _UIEFfect.Reset(); }

 private:
  engine::Ref<engine::ui::ShadowOutline> _UIEFfect;
  // The blurs set in the layout, read once: each frame sets base × blur.
  float _baseBlur = 0;
  std::vector<float> _baseAdditionalBlurs;
  bool _baseCaptured = false;
  bool _reportedShadows = false;
 public:
  using RefFields = engine::RefFields<&OutlineAnimator::_UIEFfect>;
};
