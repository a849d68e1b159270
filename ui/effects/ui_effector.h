// Glyph-by-glyph effects on a UI graphic's mesh: each rebuild turns the mesh into a stream of
// quads (six vertices each), which a member reshapes or recolours.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mesh_builder.h"
#include "ui/effects/object_pool.h"

namespace kavro::uieffector {

using engine::ui::UIVertex;
using VertexStream = std::vector<UIVertex>;

// One quad of a stream. Corners by stream position: right-bottom 0 (also written to 5),
// right-top 1, left-top 2 (also written to 3), left-bottom 4.
class UIVertexRect {
 public:
  UIVertexRect(VertexStream* stream, int index) : Stream(stream), Index(index) {}

  VertexStream* Stream;
  int Index;

  UIVertex& operator[](int i);
  engine::Vector3 RightBottom() const { return At(0).position; }
  engine::Vector3 RightTop() const { return At(1).position; }
  engine::Vector3 LeftTop() const { return At(2).position; }
  engine::Vector3 LeftBottom() const { return At(4).position; }
  void SetRightBottom(engine::Vector3 p);
  void SetRightTop(engine::Vector3 p);
  void SetLeftTop(engine::Vector3 p);
  void SetLeftBottom(engine::Vector3 p);

  engine::Vector3 CenterPosition() const;
  void LerpPosition(engine::Vector3 target, float value);
  static UIVertex LerpPosition(UIVertex from, engine::Vector3 to, float time);
  void MultipleSize(float value);
  void Translate(engine::Vector3 translation);
  void SetColor(engine::Color color);

 private:
  const UIVertex& At(int i) const { return (*Stream)[static_cast<size_t>(Index + i)]; }
};

// The quads of one stream; Count follows the stream's size.
class UIVertexRects {
 public:
  explicit UIVertexRects(VertexStream* stream);
  std::vector<UIVertexRect> Rects;
  int Count() const { return static_cast<int>(_stream->size() / 6); }
  UIVertexRect& operator[](int index) { return Rects.at(static_cast<size_t>(index)); }
  // Appends copies of `rect`'s six vertices and a view of them.
  UIVertexRect Add(UIVertexRect rect);
  auto begin() { return Rects.begin(); }
  auto end() { return Rects.end(); }

 private:
  VertexStream* _stream;
};

struct EffectorPoolTag {};
using EffectorListPool = effects::ListPool<UIVertex, EffectorPoolTag>;

class UIEffector : public engine::Component, public engine::ui::IMeshModifier {
 public:
  bool Dirty = false;

  void ModifyMesh(engine::ui::MeshBuilder& builder) override;
  virtual void Modify(VertexStream& stream) { (void)stream; }
  void Update() override;

 protected:
  engine::ui::Graphic* TargetGraphic() const { return GetComponent<engine::ui::Graphic>(); }
  engine::RectTransform* Rect();

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
 public:
  using RefFields = engine::RefFields<&UIEffector::_rectTransform>;
};

// Shows the first LetterCount glyphs that are not part of a rich-text tag.
class TextTypingEffect : public engine::CloneableComponent<TextTypingEffect, UIEffector> {
 public:
  static constexpr const char* SupportedTagRegexPattersn =
      "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";
  int LetterCount = 0;
  void Modify(VertexStream& stream) override;

 private:
  engine::Ref<engine::ui::Text> _text;
 public:
  using RefFields = engine::RefFields<&TextTypingEffect::_text>;
};

// Progress of glyph i of n for the sequential members.
float GlyphProgress(int i, int n, float time, float animationTime, float nextTime);

// Glyphs that come in one after the other as `time` runs from 0 to 1.
class GlyphSequenceEffect : public UIEffector {
 public:
  float time = 0;
  float AnimationTime = 6;
  float NextTime = 1;

 protected:
  float Progress(int i, int n) const { return GlyphProgress(i, n, time, AnimationTime, NextTime); }
};

class TextFadeEffect : public engine::CloneableComponent<TextFadeEffect, GlyphSequenceEffect> {
 public:
  void Modify(VertexStream& stream) override;
};

class TextFlashEffect : public engine::CloneableComponent<TextFlashEffect, GlyphSequenceEffect> {
 public:
  int FlashCount = 3;
  void Modify(VertexStream& stream) override;
  void LateUpdate() override;
};

class TextFadeFlashEffect : public engine::CloneableComponent<TextFadeFlashEffect, GlyphSequenceEffect> {
 public:
  int FlashCount = 3;
  void Modify(VertexStream& stream) override;
};

class GachaLabelEffect : public engine::CloneableComponent<GachaLabelEffect, UIEffector> {
 public:
  float time = 0;
  float animationtime = 0.05f;
  float gap = 1;
  void Modify(VertexStream& stream) override;
};

// Passes the rectangle's size and pivot to the material of the image beside it.
class OutlineEffect : public engine::CloneableComponent<OutlineEffect, UIEffector> {
 public:
  std::shared_ptr<engine::media::Material> _material;
  void Modify(VertexStream& stream) override;
};

}  // namespace kavro::uieffector
